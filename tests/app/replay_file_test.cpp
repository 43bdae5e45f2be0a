/*
 * Tests the replay file format by writing, reading and damaging it. One full Replay goes through
 * encodeReplay and decodeReplay and must come back equal; then its bytes are changed or cut and
 * must be refused. For faults that a checksum would hide, Layout builds a body by hand, packs it
 * and signs it with a fitting checksum, so that the reader gets as far as the field in question.
 * Refusals are compared by their text, which problemOf takes from the decoded result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <variant>

#include <zlib.h>

#include "app/replay.hpp"

namespace qp::app {
namespace {

using ::testing::HasSubstr;
using Kind = InputEvent::Kind;

// A round with one event of every kind, positions far apart and close, every kind of saved
// value, something held and options off their defaults.
Replay everyKind() {
    Replay r;
    r.gameVersion = "0.1.0";
    r.ticksPerSecond = 60;
    // Above 2147483647, the largest signed 32-bit number, so a seed passing through a signed type
    // on the way would show.
    r.seed = 4'000'000'123u;
    r.round = {"time", 90};
    r.options = {
        .musicVolume = 0.25f, .effectsVolume = 0.5f, .pauseOnFocusLoss = false, .aimGuide = true};
    // Buttons and keys are sets of bits, one per index, and the axes include both ends of the
    // range, -1 and 1.
    r.held = {.pointerPosition = {512.25f, 300.5f},
              .pointerDown = true,
              .backUsed = true,
              .keysDown = 1u << indexOf(Key::Space),
              .keysUsed = 1u << indexOf(Key::Space),
              .padDown = 1u << indexOf(PadButton::A),
              .padAxes = {0.5f, -1, 0, 0, 0, 1},
              .padCount = 1,
              .lastDevice = InputDevice::Pad};
    // The -7 needs its sign kept, and the string has a zero byte in the middle, so its length must
    // be stored and not found by looking for the end.
    r.store = {{.key = "Candy_GameModeLevelCount_Unit_Key0", .intValue = 1},
               {.key = "Candy_GameModeLevelCount_Unit_Key1", .intValue = -7},
               {.key = "Score", .kind = ValueKind::Float, .floatValue = 12.5f},
               {.key = "name", .kind = ValueKind::String, .stringValue = std::string("a\0b", 3)}};
    // The pointer moves by a quarter while the finger jumps from one far corner to the other, so
    // both small and very large steps between positions are covered. The axis value 0.123 has no
    // exact binary form and must still come back equal.
    const InputEvent events[] = {
        {.kind = Kind::PointerDown, .position = {10, 20}},
        {.kind = Kind::PointerMove, .position = {10.25f, 19.75f}},
        {.kind = Kind::PointerUp},
        {.kind = Kind::TouchDown, .fingerId = 3, .position = {-1000, 900000}},
        {.kind = Kind::TouchMove, .fingerId = 3, .position = {1000, -900000}},
        {.kind = Kind::TouchUp, .fingerId = 3},
        {.kind = Kind::TouchCancel, .fingerId = -2},
        {.kind = Kind::BackDown},
        {.kind = Kind::BackUp},
        {.kind = Kind::KeyDown, .key = Key::Left},
        {.kind = Kind::KeyUp, .key = Key::Other},
        {.kind = Kind::PadPlugged},
        {.kind = Kind::PadUnplugged},
        {.kind = Kind::PadDown, .button = PadButton::DpadRight},
        {.kind = Kind::PadUp, .button = PadButton::Start},
        {.kind = Kind::PadAxisMoved, .axis = PadAxis::RightTrigger, .value = 0.123f},
        {.kind = Kind::FocusLost},
        {.kind = Kind::FocusGained},
    };
    // Gaps of none, a few, exactly the short limit and far beyond it.
    const std::uint32_t gaps[] = {1, 0, 3, 7, 6, 100000, 0, 2};
    std::uint32_t tick = 0;
    for (std::size_t i = 0; i < std::size(events); ++i) {
        // The eight gaps repeat over the eighteen events: the ticks begin 1, 1, 4, 11, 17, 100017
        // and the last is 200039. Equal ticks are allowed, and the order of events within a tick
        // has to survive.
        tick += gaps[i % std::size(gaps)];
        r.events.push_back({tick, events[i]});
    }
    r.endTick = tick + 5;
    r.result = {{"mode", "time"}, {"score", 125}, {"coin_balance", 30.0}};
    return r;
}

// An empty answer means the bytes were read as a replay, so tests for a refusal ask for anything
// but "".
std::string problemOf(std::string_view bytes) {
    auto decoded = decodeReplay(bytes);
    const auto* problem = std::get_if<std::string>(&decoded);
    return problem ? *problem : "";
}

// Puts a checksum that fits on bytes changed on purpose, so that the reader's own checks
// are what is tested.
std::string signedAgain(std::string bytes) {
    // The last four bytes are dropped whatever they hold, so the input needs at least four. The
    // checksum covers everything before them, the magic and the version included.
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = crc32(bytes);
    // Lowest byte first: a checksum of 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(crc >> (8 * i)));
    return bytes;
}

TEST(ReplayFileTest, EveryPartComesBackAsItWasWritten) {
    const Replay written = everyKind();
    auto decoded = decodeReplay(encodeReplay(written));
    // The text after the assertion is evaluated only when it fails, which is when the variant does
    // hold a string.
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<std::string>(decoded);
    const Replay& read = std::get<Replay>(decoded);
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.ticksPerSecond, written.ticksPerSecond);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.round, written.round);
    EXPECT_EQ(read.options, written.options);
    EXPECT_EQ(read.held, written.held);
    // Asserted because the loop reads both lists by the same index. Fields are compared one at a
    // time, so a failure names the one that differs.
    ASSERT_EQ(read.store.size(), written.store.size());
    for (std::size_t i = 0; i < read.store.size(); ++i) {
        SCOPED_TRACE(written.store[i].key);
        EXPECT_EQ(read.store[i].key, written.store[i].key);
        EXPECT_EQ(read.store[i].kind, written.store[i].kind);
        EXPECT_EQ(read.store[i].intValue, written.store[i].intValue);
        EXPECT_EQ(read.store[i].floatValue, written.store[i].floatValue);
        EXPECT_EQ(read.store[i].stringValue, written.store[i].stringValue);
    }
    EXPECT_EQ(read.events, written.events);
    EXPECT_EQ(read.endTick, written.endTick);
    EXPECT_EQ(read.result, written.result);
}

TEST(ReplayFileTest, AnyOneByteChangedIsRefused) {
    const std::string good = encodeReplay(everyKind());
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The lowest bit, the highest bit and all eight. None of these is zero, so the exclusive
        // or really changes the byte each time. A CRC-32 detects every change that stays within 32
        // neighbouring bits, so no position can slip through.
        for (const int flip : {0x01, 0x80, 0xff}) {
            std::string bad = good;
            bad[at] = static_cast<char>(static_cast<unsigned char>(bad[at]) ^ flip);
            EXPECT_NE(problemOf(bad), "") << "byte " << at << " changed by " << flip;
        }
    }
}

TEST(ReplayFileTest, AFileCutShortAnywhereIsRefused) {
    const std::string good = encodeReplay(everyKind());
    // Runs from nothing at all up to one byte short, so it cuts inside the magic, the version, the
    // length, the packed body and the checksum.
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_NE(problemOf(good.substr(0, size)), "") << "cut to " << size << " bytes";
}

TEST(ReplayFileTest, ItsBeginningSaysWhatItIs) {
    const std::string good = encodeReplay(everyKind());
    std::string newer = good, unknown = good;
    // Byte 4 is the low byte of the version, right after the four of the magic. Neither copy is
    // signed again, yet the answer must be about the version: the reader has to look at it before
    // the checksum, or a newer file would be reported as damaged.
    newer[4] = 2;
    unknown[4] = 0;
    const struct {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"nothing", "", "is not a replay"},
        {"a PNG", "\x89PNG\r\n\x1a\n", "is not a replay"},
        {"the magic alone", "QPRY", "is cut short"},
        {"a newer format", newer, "replay format 2, newer than this game reads (1)"},
        {"format 0", unknown, "replay format 0, which no game wrote"},
        {"a wrong checksum", good.substr(0, good.size() - 1) + "x", "checksum does not match"},
    };
    for (const auto& c : cases) EXPECT_THAT(problemOf(c.bytes), HasSubstr(c.problem)) << c.what;
}

// A body laid out by hand, for lengths and values no writer makes, sealed as the writer seals
// one: deflated after the magic and the version, its length before it, a checksum after.
class Layout {
  public:
    // Keeps the low eight bits. Returning the object lets a body be written as one chain in file
    // order.
    Layout& byte(unsigned b) {
        bytes_.push_back(static_cast<char>(b));
        return *this;
    }
    // Seven bits to a byte, lowest first, with the top bit set on each byte but the last. So 300
    // becomes AC 02: its low seven bits are 44, or 2C, plus the 80 mark, and 300 >> 7 leaves 2.
    // Zero takes a single byte.
    Layout& varint(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) byte(static_cast<unsigned>(v & 0x7f) | 0x80);
        return byte(static_cast<unsigned>(v));
    }
    // The float's bits go out lowest byte first, so 1.0 is written as 00 00 80 3F. Working on the
    // bits also carries a NaN through.
    Layout& f32(float v) {
        for (int i = 0; i < 4; ++i) byte((std::bit_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
        return *this;
    }
    Layout& text(std::string_view s) {
        varint(s.size());
        bytes_.append(s);
        return *this;
    }
    // The game version, ticks, seed, a candy round of level 1.
    static Layout header() { return Layout().text("0.1.0").varint(60).varint(1).byte(0).varint(1); }
    // The first volume can be chosen so that a bad one can be put in an otherwise sound body.
    Layout& options(float volume = 1) { return f32(volume).f32(1).byte(2); }
    // The held input with every part zero, including the six pad axes. The order and number of
    // these fields must follow the reader's, or each case built on them would be refused for the
    // wrong reason.
    Layout& nothingHeld() {
        varint(0).varint(0).byte(0).varint(0).varint(0).varint(0).varint(0);
        for (int i = 0; i < 6; ++i) f32(0);
        return varint(0).byte(0);
    }
    // The length written in front is given separately from the body, so a file can lie about it
    // while its checksum still fits.
    std::string sealed(std::uint64_t claimedLength) const {
        // compressBound gives room for the worst case; compress2 then sets size to what it really
        // used, and the buffer is cut to that.
        uLongf size = compressBound(static_cast<uLong>(bytes_.size()));
        std::string packed(size, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes_.data()), static_cast<uLong>(bytes_.size()),
                  Z_DEFAULT_COMPRESSION);
        packed.resize(size);
        Layout file;
        file.bytes_ = "QPRY";
        // The version, 1, takes two bytes, low byte first, and the length follows as a varint
        // outside the packed part.
        file.byte(1).byte(0).varint(claimedLength);
        // The last four characters only hold the place that signedAgain removes and fills with the
        // real checksum.
        return signedAgain(file.bytes_ + packed + "crc!");
    }
    std::string sealed() const { return sealed(bytes_.size()); }

  private:
    std::string bytes_;
};

TEST(ReplayFileTest, LengthsAndValuesTheFileCannotHoldAreRefused) {
    // Large enough that careless arithmetic wraps: four times this is 0 in 64 bits, so a check
    // that multiplies a count by an item size could be fooled.
    constexpr std::uint64_t kHuge = std::uint64_t{1} << 62;
    // Everything up to the number of events, with an empty store. Each call gives a new Layout, so
    // the cases do not add to one another.
    const auto upToEvents = [] { return Layout::header().options().nothingHeld().varint(0); };
    // No events, an end at tick 9 and an empty result: 58 bytes in all, which the false lengths 90
    // and 9 below lie on either side of.
    const std::string shortBody = upToEvents().varint(0).varint(9).text("{}").sealed();
    // An event's first byte holds its kind in the low five bits and a short gap in the top three.
    // So 2 | 5 << 5 is kind 2 at tick 5, past the end at tick 3, and 31 is a kind that does not
    // exist. Ten varint bytes carry 70 bits, enough for a 64-bit number, so the eleven 0x80 bytes
    // of the last case must be refused without looking for an end.
    const struct {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"a body claimed longer than it is", upToEvents().varint(0).varint(9).text("{}").sealed(90),
         "does not unpack to its length"},
        {"a body claimed shorter than it is", upToEvents().varint(0).varint(9).text("{}").sealed(9),
         "does not unpack to its length"},
        {"a huge body", upToEvents().sealed(kHuge), "the body's length is out of range"},
        {"a game version longer than the body", Layout().varint(50).byte('0').sealed(),
         "the game version is out of range"},
        {"a huge game version length", Layout().varint(kHuge).sealed(),
         "the game version is out of range"},
        {"a huge key length",
         Layout::header().options().nothingHeld().varint(1).varint(0).varint(kHuge).sealed(),
         "a key is out of range"},
        {"a huge number of keys", Layout::header().options().nothingHeld().varint(kHuge).sealed(),
         "the number of saved keys is out of range"},
        {"a huge number of events", upToEvents().varint(kHuge).sealed(),
         "the number of events is out of range"},
        {"an event of no kind", upToEvents().varint(1).byte(31).varint(1).text("{}").sealed(),
         "an unknown event"},
        {"an event after the end",
         upToEvents().varint(1).byte(2 | 5 << 5).varint(3).text("{}").sealed(),
         "events after the round's end"},
        {"a volume that is not a number", Layout::header().options(std::nanf("")).sealed(),
         "a volume"},
        {"a result that is not an object", upToEvents().varint(0).varint(9).text("[1]").sealed(),
         "its result is not a JSON object"},
        {"bytes after the result", upToEvents().varint(0).varint(9).text("{}").byte(0).sealed(),
         "bytes past its end"},
        {"the largest number there is", upToEvents().varint(~std::uint64_t{0}).sealed(),
         "the number of events is out of range"},
        {"a number that never ends",
         upToEvents()
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .byte(0x80)
             .sealed(),
         "a number runs on past ten bytes"},
    };
    // If this plain body were refused, the cases below could fail to decode because of the layout
    // and not the fault each one adds.
    EXPECT_EQ(problemOf(shortBody), "") << "the layout itself is a replay";
    for (const auto& c : cases) EXPECT_THAT(problemOf(c.bytes), HasSubstr(c.problem)) << c.what;
}

}  // namespace
}  // namespace qp::app
