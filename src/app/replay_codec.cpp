/*
 * Turns a finished round into replay bytes and back. encodeReplay writes the fields through a
 * Writer in one fixed order, deflates that body, and puts magic, format version and plain size
 * before it and a CRC-32 after it. decodeReplay takes these layers off from the outside in and
 * hands the body to readBody, whose helpers mirror the write helpers one for one. A Reader carries
 * the first problem along while the helpers go on, so the result counts only once failed() has
 * been checked at the end. Any change to the order or width of a field must be made on both sides.
 */
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <zlib.h>

#include "app/replay.hpp"

// The byte layout of a replay file (docs/replays.md): little-endian, lengths and counts as
// varints, every length checked against the bytes left before anything is made of it.
namespace qp::app {

namespace {

constexpr std::string_view kMagic = "QPRY";
// Four magic bytes and two of format version, six in all; decodeReplay picks the version out of
// bytes 4 and 5 directly.
constexpr std::size_t kHeaderBytes = kMagic.size() + 2;
constexpr std::size_t kChecksumBytes = 4;
// What the deflated body may open out to: far beyond any round, and a bound on what a file can
// make the reader hold, whatever length it claims.
constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxVersionBytes = 64;
constexpr std::size_t kMaxResultBytes = 4096;
constexpr std::uint32_t kMaxTicksPerSecond = 1000;
// Quarter pixels within the reach Input keeps positions to.
constexpr std::int64_t kFarthestStep = 4'000'000;
// An event's first byte: its kind in the low five bits, the ticks since the last event in the
// top three; a gap of seven or more is written after it.
constexpr unsigned kKindBits = 5;
// Three bits hold 0 to 7, and 7 is given up as the mark for "more follows", so gaps of 0 to 6 need
// no extra byte.
constexpr unsigned kLongGap = 7;
// Five bits leave room for 32 kinds; one more would spill into the gap bits.
static_assert(static_cast<unsigned>(InputEvent::Kind::Count) <= 1u << kKindBits);

// The numbers are stored in replay files and also index kModeNames, so the two lists must keep the
// same order and a new mode goes just before Count.
enum class Mode : std::uint8_t { Candy, Time, Classic, Count };
constexpr std::string_view kModeNames[] = {"candy", "time", "classic"};

// These values are stored in the options byte; renumbering one would change what existing replays
// say.
enum OptionBits : std::uint8_t {
    kFullscreen = 1,
    kPauseOnFocusLoss = 2,
    kAimGuide = 4,
    kReducedMotion = 8,
};
enum HeldBits : std::uint8_t { kPointerDown = 1, kBackDown = 2, kBackUsed = 4 };

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it, -1 would be a 64-bit number of all ones and take ten bytes.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
    // The low bit, negated, is either all zeros or all ones, and the xor then flips the number
    // back: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Rounds to the nearest step, so positions lose what lies between steps: at four steps to a pixel,
// 10.3 is 41.2 and is kept as 41, which reads back as 10.25.
std::int64_t steps(float v, float perUnit) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * perUnit));
}

class Writer {
  public:
    void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as
    // 0xAC 0x02. Zero still takes one byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    void signedVarint(std::int64_t v) { varint(zigzag(v)); }
    void fixed32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Writes the bit pattern rather than a rounded number, so the float comes back exactly as it
    // was.
    void f32(float v) { fixed32(std::bit_cast<std::uint32_t>(v)); }
    void text(std::string_view s) {
        varint(s.size());
        out_.append(s);
    }
    void raw(std::string_view s) { out_.append(s); }
    // Gives the buffer itself, which lets encodeReplay checksum what is written so far and then
    // move it out without a copy.
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Each read fails once for good: after the first problem every read gives zero and the first
// problem is the one reported.
class Reader {
  public:
    // Keeps a view only, so the bytes must outlive the Reader.
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    std::size_t left() const { return in_.size() - at_; }
    void fail(std::string why) {
        // An empty problem_ is what means "no failure", so a reason passed in must not be empty.
        if (problem_.empty()) problem_ = std::move(why);
    }

    std::uint8_t byte() {
        if (failed()) return 0;
        if (left() == 0) {
            fail("is cut short");
            return 0;
        }
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Shifts run 0, 7, up to 63, which makes ten bytes, enough for 64 bits. After a failure
        // byte() gives 0, whose clear top bit ends the loop at once.
        for (unsigned shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("is damaged: a number runs on past ten bytes");
        return 0;
    }
    // A count or a number that must stay at most `most`.
    std::uint64_t bounded(std::uint64_t most, const char* what) {
        const std::uint64_t v = varint();
        if (v > most) fail(std::string("is damaged: ") + what + " is out of range");
        // Gives 0 rather than the refused number, so a caller that reserves or indexes with the
        // result does not act on a value out of range.
        return failed() ? 0 : v;
    }
    std::int64_t signedVarint() { return unzigzag(varint()); }
    std::uint32_t fixed32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
    float f32() { return std::bit_cast<float>(fixed32()); }
    std::string text(std::size_t most, const char* what) {
        const std::size_t n = bounded(std::min(most, left()), what);
        if (failed()) return {};
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }

  private:
    std::string_view in_;
    std::size_t at_ = 0;
    std::string problem_;
};

// The place in kModeNames is the Mode value. An unknown name gives nullopt and leaves the choice
// of fallback to the caller.
std::optional<Mode> modeNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kModeNames); ++i)
        if (kModeNames[i] == name) return static_cast<Mode>(i);
    return std::nullopt;
}

void writeOptions(Writer& w, const PlayerOptions& o) {
    w.f32(o.musicVolume);
    w.f32(o.effectsVolume);
    // Packs the four switches into one byte: fullscreen and aim guide alone give 1 + 4 = 5.
    w.byte(static_cast<std::uint8_t>(
        (o.fullscreen ? kFullscreen : 0) | (o.pauseOnFocusLoss ? kPauseOnFocusLoss : 0) |
        (o.aimGuide ? kAimGuide : 0) | (o.reducedMotion ? kReducedMotion : 0)));
}

PlayerOptions readOptions(Reader& r) {
    PlayerOptions o;
    o.musicVolume = r.f32();
    o.effectsVolume = r.f32();
    // The test is written as "not within" because NaN fails every comparison: "below 0 or above 1"
    // would let it through.
    for (const float volume : {o.musicVolume, o.effectsVolume})
        if (!(volume >= 0 && volume <= 1)) r.fail("is damaged: a volume is not between 0 and 1");
    const std::uint8_t bits = r.byte();
    // 15 is the sum of the four option bits; a fifth bit needs this limit raised with it, or its
    // replays are refused.
    if (bits > 15) r.fail("is damaged: unknown option bits");
    o.fullscreen = bits & kFullscreen;
    o.pauseOnFocusLoss = bits & kPauseOnFocusLoss;
    o.aimGuide = bits & kAimGuide;
    o.reducedMotion = bits & kReducedMotion;
    return o;
}

void writeHeld(Writer& w, const HeldInput& h) {
    w.signedVarint(steps(h.pointerPosition.x, Input::kPositionSteps));
    w.signedVarint(steps(h.pointerPosition.y, Input::kPositionSteps));
    w.byte(static_cast<std::uint8_t>((h.pointerDown ? kPointerDown : 0) |
                                     (h.backDown ? kBackDown : 0) | (h.backUsed ? kBackUsed : 0)));
    for (const std::uint32_t bits : {h.keysDown, h.keysUsed, h.padDown, h.padUsed}) w.varint(bits);
    for (const float axis : h.padAxes) w.f32(axis);
    // A negative count cast to unsigned would become a huge number, which readHeld refuses above
    // 64, so it is written as 0.
    w.varint(static_cast<std::uint64_t>(std::max(0, h.padCount)));
    w.byte(static_cast<std::uint8_t>(h.lastDevice));
}

float position(Reader& r) {
    const std::int64_t v = r.signedVarint();
    if (v < -kFarthestStep || v > kFarthestStep) r.fail("is damaged: a position is off the map");
    // Dividing by the same kPositionSteps that steps() multiplied by gives pixels again. After a
    // failure the value is still returned, but the whole replay is dropped in the end.
    return static_cast<float>(v) / Input::kPositionSteps;
}

float axisValue(Reader& r) {
    const float v = r.f32();
    // As with the volumes, the negated form refuses NaN along with anything beyond -1 to 1.
    if (!(v >= -1 && v <= 1)) r.fail("is damaged: a stick value is out of range");
    return v;
}

HeldInput readHeld(Reader& r) {
    HeldInput h;
    h.pointerPosition.x = position(r);
    h.pointerPosition.y = position(r);
    const std::uint8_t bits = r.byte();
    if (bits > 7) r.fail("is damaged: unknown held bits");
    h.pointerDown = bits & kPointerDown;
    h.backDown = bits & kBackDown;
    h.backUsed = bits & kBackUsed;
    // A mask with one bit for each key: 5 keys would give 31, so any larger number has a bit that
    // stands for no key. The shift is done in 32 bits, which needs the counts of keys and buttons
    // to stay below 32.
    const std::uint64_t keyMask = (1u << indexOf(Key::Count)) - 1;
    const std::uint64_t padMask = (1u << indexOf(PadButton::Count)) - 1;
    h.keysDown = static_cast<std::uint32_t>(r.bounded(keyMask, "a held key"));
    h.keysUsed = static_cast<std::uint32_t>(r.bounded(keyMask, "a held key"));
    h.padDown = static_cast<std::uint32_t>(r.bounded(padMask, "a held button"));
    h.padUsed = static_cast<std::uint32_t>(r.bounded(padMask, "a held button"));
    for (float& axis : h.padAxes) axis = axisValue(r);
    h.padCount = static_cast<int>(r.bounded(64, "the number of controllers"));
    const std::uint8_t device = r.byte();
    // Pad is the highest device accepted; one added after it needs this check moved along.
    if (device > static_cast<std::uint8_t>(InputDevice::Pad))
        r.fail("is damaged: an unknown input device");
    h.lastDevice = static_cast<InputDevice>(device);
    return h;
}

void writeStore(Writer& w, const std::vector<StoreEntry>& entries) {
    w.varint(entries.size());
    std::string_view previous;
    for (const StoreEntry& e : entries) {
        // Keys come sorted and share long beginnings: each is written as what it keeps of the
        // key before and what it adds.
        std::size_t shared = 0;
        while (shared < previous.size() && shared < e.key.size() &&
               previous[shared] == e.key[shared])
            ++shared;
        // After "level_1", the key "level_2" is written as 6 shared characters and the text "2".
        // The first key has nothing before it and is written whole.
        w.varint(shared);
        w.text(std::string_view(e.key).substr(shared));
        previous = e.key;
        // The kind goes before the value because the reader needs it to know which of the three
        // forms follows.
        w.byte(static_cast<std::uint8_t>(e.kind));
        switch (e.kind) {
            case ValueKind::Int:
                w.signedVarint(e.intValue);
                break;
            case ValueKind::Float:
                w.f32(e.floatValue);
                break;
            case ValueKind::String:
                w.text(e.stringValue);
                break;
        }
    }
}

std::vector<StoreEntry> readStore(Reader& r) {
    // An entry takes at least four bytes, which bounds what a count can make us hold.
    const std::size_t count = r.bounded(r.left() / 4, "the number of saved keys");
    // The four bytes are one each at the least for the shared length, the length of the added
    // text, the kind and the value.
    std::vector<StoreEntry> entries;
    entries.reserve(count);
    std::string previous;
    for (std::size_t i = 0; i < count && !r.failed(); ++i) {
        StoreEntry e;
        const std::size_t shared = r.bounded(previous.size(), "a saved key's length");
        // Rebuilds the key from the start of the one before, so entries can only be read in order,
        // each from the last.
        e.key = previous.substr(0, shared) + r.text(SettingsStore::kMaxSavedEntryBytes, "a key");
        if (!r.failed() && (e.key.empty() || (i > 0 && e.key <= previous)))
            r.fail("is damaged: the saved keys are not in order");
        const std::uint8_t kind = r.byte();
        if (kind > static_cast<std::uint8_t>(ValueKind::String))
            r.fail("is damaged: a saved value of no known kind");
        e.kind = static_cast<ValueKind>(kind);
        if (e.kind == ValueKind::Int) {
            // Read at 64 bits and checked before narrowing, so a number too large for 32 bits is
            // refused instead of wrapping into another value.
            const std::int64_t v = r.signedVarint();
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                r.fail("is damaged: a saved number is out of range");
            e.intValue = static_cast<std::int32_t>(v);
        } else if (e.kind == ValueKind::Float) {
            e.floatValue = r.f32();
        } else {
            e.stringValue = r.text(SettingsStore::kMaxSavedEntryBytes, "a saved text");
        }
        // Copied before the entry is moved into the list, since the move leaves e.key unspecified.
        previous = e.key;
        entries.push_back(std::move(e));
    }
    return entries;
}

// Writer and reader both ask this and hasFinger which fields an event carries, so the two cannot
// disagree. TouchUp and TouchCancel have a finger but no position.
bool hasPosition(InputEvent::Kind k) {
    using Kind = InputEvent::Kind;
    return k == Kind::PointerDown || k == Kind::PointerMove || k == Kind::TouchDown ||
           k == Kind::TouchMove;
}
bool hasFinger(InputEvent::Kind k) {
    using Kind = InputEvent::Kind;
    return k == Kind::TouchDown || k == Kind::TouchMove || k == Kind::TouchUp ||
           k == Kind::TouchCancel;
}

// Positions are written as the step from the one before, in quarter pixels, so a pointer
// dragged a few pixels a tick takes a byte or two for each axis.
struct PositionCursor {
    // Starting from zero on both sides makes the first position a step from the origin, in effect
    // the position itself.
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Events must come in tick order: the gap is unsigned, and a tick lower than the one before would
// wrap to a huge gap. One cursor serves the pointer and every finger, so steps are taken between
// events, not along each finger's path.
void writeEvents(Writer& w, const std::vector<ReplayEvent>& events) {
    w.varint(events.size());
    std::uint32_t lastTick = 0;
    PositionCursor cursor;
    using Kind = InputEvent::Kind;
    for (const ReplayEvent& re : events) {
        const InputEvent& e = re.event;
        const std::uint32_t gap = re.tick - lastTick;
        lastTick = re.tick;
        const unsigned shortGap = std::min(gap, kLongGap);
        // A gap of 3 with kind 2 gives 2 | 3 << 5 = 98. A gap of 10 puts 7 in the top bits and
        // then writes 3 as a varint.
        w.byte(static_cast<std::uint8_t>(static_cast<unsigned>(e.kind) | shortGap << kKindBits));
        if (shortGap == kLongGap) w.varint(gap - kLongGap);
        if (hasFinger(e.kind)) w.signedVarint(e.fingerId);
        if (hasPosition(e.kind)) {
            const std::int64_t x = steps(e.position.x, Input::kPositionSteps);
            const std::int64_t y = steps(e.position.y, Input::kPositionSteps);
            w.signedVarint(x - cursor.x);
            w.signedVarint(y - cursor.y);
            // Keeps the rounded steps, not the float position, so rounding errors do not add up
            // over a long drag. Going from step 400 to 412 writes 12, a single byte.
            cursor = {x, y};
        }
        if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp)
            w.byte(static_cast<std::uint8_t>(e.key));
        if (e.kind == Kind::PadDown || e.kind == Kind::PadUp)
            w.byte(static_cast<std::uint8_t>(e.button));
        if (e.kind == Kind::PadAxisMoved) {
            w.byte(static_cast<std::uint8_t>(e.axis));
            w.f32(e.value);
        }
    }
}

// Reads a one-byte enum whose valid values run from 0 up to Count. A failure gives the value 0, so
// readBody can use the mode as an index into kModeNames without a further check.
template <typename E>
E enumValue(Reader& r, const char* what) {
    const std::uint8_t v = r.byte();
    if (v >= indexOf(E::Count)) r.fail(std::string("is damaged: an unknown ") + what);
    return static_cast<E>(r.failed() ? 0 : v);
}

InputEvent readEvent(Reader& r, std::uint8_t head, PositionCursor& cursor) {
    using Kind = InputEvent::Kind;
    InputEvent e;
    const unsigned kind = head & ((1u << kKindBits) - 1);
    if (kind >= static_cast<unsigned>(Kind::Count)) r.fail("is damaged: an unknown event");
    // Falls back to kind 0 after a failure, so the tests below work on a real enumerator.
    e.kind = static_cast<Kind>(r.failed() ? 0 : kind);
    if (hasFinger(e.kind)) {
        const std::int64_t finger = r.signedVarint();
        if (finger < std::numeric_limits<int>::min() || finger > std::numeric_limits<int>::max())
            r.fail("is damaged: a finger number is out of range");
        e.fingerId = static_cast<int>(finger);
    }
    if (hasPosition(e.kind)) {
        cursor.x += r.signedVarint();
        cursor.y += r.signedVarint();
        if (std::abs(cursor.x) > kFarthestStep || std::abs(cursor.y) > kFarthestStep)
            r.fail("is damaged: a position is off the map");
        e.position = {static_cast<float>(cursor.x) / Input::kPositionSteps,
                      static_cast<float>(cursor.y) / Input::kPositionSteps};
    }
    if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) e.key = enumValue<Key>(r, "key");
    if (e.kind == Kind::PadDown || e.kind == Kind::PadUp)
        e.button = enumValue<PadButton>(r, "button");
    if (e.kind == Kind::PadAxisMoved) {
        e.axis = enumValue<PadAxis>(r, "stick");
        e.value = axisValue(r);
    }
    return e;
}

std::vector<ReplayEvent> readEvents(Reader& r) {
    // Each event takes at least one byte.
    const std::size_t count = r.bounded(r.left(), "the number of events");
    std::vector<ReplayEvent> events;
    events.reserve(count);
    std::uint64_t tick = 0;
    PositionCursor cursor;
    for (std::size_t i = 0; i < count && !r.failed(); ++i) {
        const std::uint8_t head = r.byte();
        std::uint64_t gap = head >> kKindBits;
        // The remainder is added to the 7 already in gap, so a gap of 10 arrives as 7 and 3.
        if (gap == kLongGap) gap += r.bounded(std::numeric_limits<std::uint32_t>::max(), "a gap");
        // Summed in 64 bits so that passing the 32-bit limit can be seen. The check follows every
        // step and a failure ends the loop, so the sum itself cannot overflow.
        tick += gap;
        if (tick > std::numeric_limits<std::uint32_t>::max())
            r.fail("is damaged: an event lies beyond any round");
        const InputEvent e = readEvent(r, head, cursor);
        events.push_back({static_cast<std::uint32_t>(tick), e});
    }
    return events;
}

// Reads the fields in the very order encodeReplay writes them; nothing in the body names a field,
// so a swapped pair would be taken for each other.
void readBody(Reader& r, Replay& replay) {
    replay.gameVersion = r.text(kMaxVersionBytes, "the game version");
    replay.ticksPerSecond =
        static_cast<std::uint32_t>(r.bounded(kMaxTicksPerSecond, "the ticks per second"));
    // Zero is within what bounded accepts, so it needs a check of its own.
    if (!r.failed() && replay.ticksPerSecond == 0) r.fail("is damaged: it has no tick length");
    replay.seed =
        static_cast<std::uint32_t>(r.bounded(std::numeric_limits<std::uint32_t>::max(), "seed"));
    const Mode mode = enumValue<Mode>(r, "mode");
    replay.round.mode = std::string(kModeNames[static_cast<std::size_t>(mode)]);
    replay.round.level = static_cast<int>(r.bounded(1000, "the level"));
    replay.options = readOptions(r);
    replay.held = readHeld(r);
    replay.store = readStore(r);
    replay.events = readEvents(r);
    replay.endTick = static_cast<std::uint32_t>(
        r.bounded(std::numeric_limits<std::uint32_t>::max(), "the last tick"));
    // Gaps cannot be negative, so the last event has the highest tick and checking it covers them
    // all. An event in the end tick itself is accepted.
    if (!r.failed() && !replay.events.empty() && replay.events.back().tick > replay.endTick)
        r.fail("is damaged: it has events after the round's end");
    const std::string result = r.text(kMaxResultBytes, "the result");
    if (r.failed()) return;
    replay.result = nlohmann::json::parse(result, nullptr, false);
    // Parsing without exceptions gives a discarded value for bad JSON, which is no object either,
    // so one test covers both cases.
    if (!replay.result.is_object()) r.fail("is damaged: its result is not a JSON object");
    // Bytes left over mean that writer and reader disagree on the layout, even if each field
    // looked valid.
    if (!r.failed() && r.left() != 0) r.fail("is damaged: it has bytes past its end");
}

}  // namespace

// zlib declares a crc32 at global scope; calls within this namespace find this one instead.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Works out ahead what eight single-bit steps do to each byte value, so the loop below
            // needs one lookup a byte. The table is built once, at the first call.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (const char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xff] ^ (c >> 8);
    // Inverting at the start and the end makes leading zero bytes count and gives the usual
    // values: "123456789" comes to 0xCBF43926.
    return c ^ 0xffffffffu;
}

std::string encodeReplay(const Replay& replay) {
    Writer body;
    body.text(replay.gameVersion);
    body.varint(replay.ticksPerSecond);
    body.varint(replay.seed);
    // A mode name missing from kModeNames is stored as candy.
    body.byte(static_cast<std::uint8_t>(modeNamed(replay.round.mode).value_or(Mode::Candy)));
    body.varint(static_cast<std::uint64_t>(std::max(0, replay.round.level)));
    writeOptions(body, replay.options);
    writeHeld(body, replay.held);
    writeStore(body, replay.store);
    writeEvents(body, replay.events);
    body.varint(replay.endTick);
    body.text(replay.result.dump());

    // Steps of a pointer dragged tick after tick look much alike: deflated, a round drawn by
    // hand all through takes a few kilobytes.
    const std::string& plain = body.bytes();
    // compressBound gives the worst-case size to allocate; compress2 then puts the real size into
    // packedSize, and the resize cuts the string to it.
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    Writer w;
    w.raw(kMagic);
    w.byte(kReplayFormatVersion & 0xff);
    w.byte(kReplayFormatVersion >> 8);
    // The plain size goes first, outside the deflated part, so the reader knows how large a buffer
    // to make before unpacking.
    w.varint(plain.size());
    w.raw(packed);
    // The sum is taken before its own four bytes are added, and covers the magic, version and size
    // as well as the body.
    w.fixed32(crc32(w.bytes()));
    return std::move(w.bytes());
}

namespace {

struct Unpacked {
    // Holds the body when problem is empty; otherwise only problem counts.
    std::string plain;
    std::string problem;
};

// The body the deflated bytes open out to, or why they do not.
Unpacked inflated(std::string_view sealed) {
    Reader r(sealed);
    // The claimed length is held to kMaxBodyBytes before the buffer is made from it.
    const std::size_t size = r.bounded(kMaxBodyBytes, "the body's length");
    if (r.failed()) return {{}, r.problem()};
    // What the Reader has left begins just after the length: with 100 bytes and a length that took
    // two, left() is 98 and the view starts at 2.
    const std::string_view packed = sealed.substr(sealed.size() - r.left());
    std::string plain(size, '\0');
    uLongf plainSize = static_cast<uLongf>(size);
    uLong packedSize = static_cast<uLong>(packed.size());
    const int status = uncompress2(reinterpret_cast<Bytef*>(plain.data()), &plainSize,
                                   reinterpret_cast<const Bytef*>(packed.data()), &packedSize);
    // Besides zlib's own status, the output must fill the claimed size exactly and the input must
    // be used up, so neither a short body nor extra bytes behind it pass.
    if (status != Z_OK || plainSize != size || packedSize != packed.size())
        return {{}, "is damaged: its body does not unpack to its length"};
    return {std::move(plain), {}};
}

}  // namespace

std::variant<Replay, std::string> decodeReplay(std::string_view bytes) {
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic)
        return std::string("is not a replay (it does not begin with \"QPRY\")");
    // At least ten bytes from here on, which the version bytes and the checksum subtraction below
    // rely on.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) return std::string("is cut short");
    // char may be signed, so each byte goes through uint8_t first; otherwise 0x80 and above would
    // turn into large unsigned numbers.
    const unsigned version = static_cast<std::uint8_t>(bytes[4]) |
                             static_cast<unsigned>(static_cast<std::uint8_t>(bytes[5])) << 8;
    // Judged before the checksum, so a file from a newer game is named as such and its layout,
    // which may differ, is not read any further.
    if (version > kReplayFormatVersion)
        return "was written in replay format " + std::to_string(version) +
               ", newer than this game reads (" + std::to_string(kReplayFormatVersion) + ")";
    if (version != kReplayFormatVersion)
        return "is in replay format " + std::to_string(version) + ", which no game wrote";
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
    Reader trailer(bytes.substr(body.size()));
    // Checked before unpacking, so accidental damage is reported here and does not reach zlib or
    // the field readers.
    if (trailer.fixed32() != crc32(body))
        return std::string("is damaged or cut short: its checksum does not match");
    const Unpacked unpacked = inflated(body.substr(kHeaderBytes));
    if (!unpacked.problem.empty()) return unpacked.problem;
    Reader r(unpacked.plain);
    Replay replay;
    readBody(r, replay);
    // A replay that failed part way is dropped whole; only the problem's text goes back.
    if (r.failed()) return r.problem();
    return replay;
}

}  // namespace qp::app
