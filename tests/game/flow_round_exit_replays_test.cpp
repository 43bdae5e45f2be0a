// Scripted runs of ways into and out of a round that once left progress or the next round
// broken, replayed as `quiverpop --headless --script` plays them, and read back from their dumps.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/camera.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using nlohmann::json;

// One fact a dump must show: the value at a JSON pointer, or the text of the label at a path.
struct Fact {
    // Name of a file the script writes into the session's data folder; several facts may read the
    // same one.
    const char* dump;
    const char* where;  // "/json/pointer", or "label:path/of/the/label"
    // A null here means the dump holds nothing at that place, since factIn answers null for a
    // missing pointer or label.
    json value;
};

// The script is named without its extension. Its first two characters become the test's name, so
// no two replays may share them.
struct Replay {
    const char* script;
    std::vector<Fact> facts;
};

constexpr const char* kStars = "/store/Mode_LevelPlayed_Unit_KeyStar_Unit_KeyCandy_GameMode0";
constexpr const char* kLevel2Unlocked =
    "/store/Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode1";
constexpr const char* kStage30 = "/store/ChanllengeState_Unit_KeyForTime30";
constexpr const char* kResult = "/panels/Challenge_EndPanel/children";
constexpr const char* kPausePanel = "/panels/GamePlay_PausePanel/active";
constexpr const char* kEnded = "/state/UI_Manager/ending_status";
constexpr const char* kPaused = "/state/UI_Manager/gamepause_status";
// Counted as a share of the round, not in seconds: three steps of 1/30 leave 0.9.
constexpr const char* kTimeLeft = "/state/UI_Manager/total_time";
constexpr const char* kScore = "/state/UI_Manager/score";
constexpr const char* kAds = "/interstitials";
const json kNoResult = json::array({false, false, false, false, false});
// One flag per child of the result panel, in child order: index 3 shows for a beaten challenge,
// index 4 for a missed one.
const json kBeaten = json::array({false, false, false, true, false});
const json kMissed = json::array({false, false, false, false, true});
// Exactly one arrow, at rest on the bow. A stray second arrow fails on the array's length, a
// moving one on its velocity.
const json kNockedOnly = json::array(
    {{{"flying", false}, {"vx", 0.0}, {"vy", 0.0}, {"x", -5.900000095367432}, {"y", -1.5}}});

// The JSON constants must stay above this table: it copies them during static initialization,
// which runs in order of definition within a file.
const Replay kReplays[] = {
    {"01_challenge_from_candy_pause",
     {{"01_playing.json", "/state/UI_Manager/mode_name", "Time_GameMode"},
      {"01_ended.json", kResult, kBeaten},
      {"01_ended.json", kStage30, 2.0},
      {"01_ended.json", kStars, 3.0},
      {"01_ended.json", kLevel2Unlocked, nullptr}}},
    {"02_leave_in_the_last_second",
     {{"02_left_by_pause.json", kAds, 1},
      {"02_left_by_pause.json", kStars, 3.0},
      {"02_left_by_pause.json", "/panels/Challenge_EndPanel/active", false},
      {"02_left_by_settings.json", kAds, 2},
      {"02_left_by_settings.json", kStars, 3.0},
      {"02_left_by_settings.json", "/panels/Challenge_EndPanel/active", false},
      {"02_next_round.json", "/panels/Challenge_EndPanel/active", false},
      {"02_next_round.json", kAds, 3}}},
    {"03_score_not_carried",
     {{"03_scored.json", kScore, 30},
      {"03_next_round.json", kScore, 0},
      {"03_next_round_ended.json", kResult, kMissed},
      {"03_next_round_ended.json", kStage30, 1.0}}},
    {"04_challenge_list_fresh",
     {{"04_list.json", "/canvases", json::array({"CanvasTimeBased_SubModes"})},
      {"04_list.json", "label:CanvasTimeBased_SubModes/TimeModes_Bundles/ForTime30/stage",
       "challenge state: 2"},
      {"04_list.json", "label:CanvasTimeBased_SubModes/TimeModes_Bundles/ForTime30/target",
       "Target : 0"}}},
    {"05_arrow_in_flight",
     {{"05_after_the_store.json", "/world/arrows", kNockedOnly},
      {"05_next_round.json", "/world/arrows", kNockedOnly}}},
    {"06_quick_retry",
     {{"06_three_seconds_in.json", kTimeLeft, 0.9},
      {"06_last_second.json", kEnded, false},
      {"06_ended.json", kEnded, true},
      {"06_ended.json", kAds, 2}}},
    {"07_classic_store_takes_presses",
     {{"07_store.json", "/canvases",
       json::array({"menuCanvas", "menutitle", "CanvasArcheryStore"})},
      {"07_menu.json", "/canvases", json::array({"menuCanvas", "menutitle"})}}},
    {"08_store_close_shows_pause",
     {{"08_closed.json", kPausePanel, true},
      {"08_closed.json", kPaused, true},
      {"08_closed.json", kTimeLeft, 0.95},
      {"08_resumed.json", kPausePanel, false},
      {"08_resumed.json", kTimeLeft, 0.9}}},
    {"09_focus_loss_pauses",
     {{"09_back.json", kPausePanel, true},
      {"09_back.json", kEnded, false},
      {"09_back.json", kTimeLeft, 0.9},
      {"09_ended.json", kResult, kMissed}}},
    {"10_no_arrow_after_time_up",
     {{"10_last_second.json", kEnded, false},
      {"10_last_second.json", kTimeLeft, 0.0},
      {"10_last_second.json", "/world/arrows", json::array()}}},
};

// GoogleTest finds this overload by argument type and prints the script's name where it would
// otherwise dump the raw bytes of a Replay.
void PrintTo(const Replay& r, std::ostream* os) {
    *os << r.script;
}

// A file that can't be opened yields an empty string, not an exception, so the caller has to check
// for it.
std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(QP_TEST_FIXTURES) / "round_exits" / (name + ".script"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Numbers are compared to a few decimals: the round's time left is a sum of float steps.
bool same(const json& seen, const json& wanted) {
    // Integers and floats compare by value, so 2 matches 2.0. Null and booleans are not numbers: a
    // missing value never passes for 0.
    if (seen.is_number() && wanted.is_number())
        return std::abs(seen.get<double>() - wanted.get<double>()) < 1e-4;
    // Elements go back through this function so that numbers inside an array get the same
    // tolerance. Arrays of unequal length fall through to the exact comparison and fail there.
    if (seen.is_array() && wanted.is_array() && seen.size() == wanted.size()) {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!same(seen[i], wanted[i])) return false;
        return true;
    }
    // Equal sizes plus every wanted key present rule out extra keys. The contains check has to
    // come first, because indexing a const object with an absent key is undefined.
    if (seen.is_object() && wanted.is_object() && seen.size() == wanted.size()) {
        for (const auto& [key, value] : wanted.items())
            if (!seen.contains(key) || !same(seen[key], value)) return false;
        return true;
    }
    // Strings, booleans, nulls and values of differing kinds must match exactly.
    return seen == wanted;
}

json factIn(const json& dump, const std::string& where) {
    const std::string label = "label:";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (where.rfind(label, 0) != 0) {
        const json::json_pointer at(where);
        // An absent path turns into null, where at() alone would throw. This lets a fact state
        // that a store key was not written.
        return dump.contains(at) ? dump.at(at) : json(nullptr);
    }
    // The first label with the path wins. For "label:A/B" the six characters of the prefix are cut
    // off and "A/B" is looked up.
    for (const json& l : dump["labels"])
        if (l["path"] == where.substr(label.size())) return l["text"];
    return nullptr;
}

class RoundExitReplay : public test::SessionTest, public ::testing::WithParamInterface<Replay> {
  protected:
    // The file is parsed anew for each fact. A dump that was not written gives null, so a fact
    // that wants a value reports a mismatch and the remaining facts still run.
    json dump(const std::string& file) {
        std::ifstream in(data_.path() / file);
        return in ? json::parse(in) : json(nullptr);
    }
};

// The whole script plays first and the dumps are read afterwards. Mismatches do not stop the loop,
// so one run lists every wrong fact.
TEST_P(RoundExitReplay, ShowsTheSoundBehaviour) {
    const Replay& replay = GetParam();
    const std::string script = fixture(replay.script);
    ASSERT_FALSE(script.empty()) << replay.script;
    play(script);
    for (const Fact& f : replay.facts) {
        const json seen = factIn(dump(f.dump), f.where);
        EXPECT_TRUE(same(seen, f.value))
            << f.dump << " " << f.where << ": " << seen.dump() << ", not " << f.value.dump();
    }
}

// Test names may hold only letters, digits and underscores: "06_quick_retry" becomes "case06".
std::string caseName(const ::testing::TestParamInfo<Replay>& info) {
    return "case" + std::string(info.param.script).substr(0, 2);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundExitReplay, ::testing::ValuesIn(kReplays), caseName);

// The frames the player sees at the end of some of the replays, drawn and read back.
class RoundExitScreenReplay : public test::SessionTest {
  protected:
    // Recording is switched on before the render whose parts are returned. The result refers to
    // data held by screen_, not to a copy.
    const DrawnParts& drawn() {
        screen_.recordDrawnParts();
        screen_.render(engine());
        return screen_.drawnParts();
    }
    // The part must be drawn exactly once and lie wholly within the 1024 by 600 frame; no
    // rectangle at all, or two, counts as out of view.
    static bool inView(const std::vector<DrawnRect>& rects) {
        return rects.size() == 1 && rects[0].left >= 0 && rects[0].right <= 1024 &&
               rects[0].top >= 0 && rects[0].bottom <= 600;
    }

    OffscreenRenderer screen_;
};

// The next round after a shot that was left mid-flight starts with its camera at home: the
// bow and its arrow are on the screen, not empty sky.
TEST_F(RoundExitScreenReplay, AnArrowLeftInFlightTakesTheCameraWithIt) {
    play(fixture("05_arrow_in_flight"));
    // The position covers the scene's state; the rectangles below confirm that the picture agrees
    // with it.
    const Vec3 at = Camera::main(engine().scene())->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, 0);
    const DrawnParts& parts = drawn();
    EXPECT_TRUE(inView(parts.of("Bow 1")));
    EXPECT_TRUE(inView(parts.of("arrow")));
}

// A round left in its last second shows no result over the next round.
TEST_F(RoundExitScreenReplay, NoResultOfALeftRoundIsDrawnOverTheNext) {
    play(fixture("02_leave_in_the_last_second"));
    // Taking front() in the message below is valid for an empty list, because the message is built
    // only when the check fails.
    const std::vector<std::string> headings = drawn().shownBy("heading");
    EXPECT_TRUE(headings.empty()) << headings.front();
}

// Closing the store mid-round draws the pause panel: the round does not look hung.
TEST_F(RoundExitScreenReplay, ClosingTheStoreDrawsThePausePanel) {
    play(fixture("08_store_close_shows_pause"));
    // The replay includes a resume that hides the panel, so the store is opened and closed once
    // more before the frame is drawn.
    then("press storebtn\nwait 1\npress closestorebtn\n");
    EXPECT_EQ(drawn().shownBy("heading"), std::vector<std::string>{"Paused"});
}

}  // namespace
}  // namespace qp
