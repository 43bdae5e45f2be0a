/*
 * Writes a settings file that mixes good values with a single bad one, loads it with
 * loadPlayerSettings and compares the result with default options. The log is captured during the
 * load, since the warning is half of what is promised.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "app/player_settings.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace qp::app {
namespace {

struct HostileValue {
    const char* json;
    const char* key;
};

class HostileSettingTest : public ::testing::TestWithParam<HostileValue> {};

// One key of the wrong kind or out of its range takes its default with a line naming it and the
// file; the rest of the file still counts.
TEST_P(HostileSettingTest, FallsBackToItsDefaultWithALineNamingIt) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.json";
    std::ofstream(file) << "{\"volume\": 0.5, \"aim_guide\": true, " << GetParam().json << "}";
    // Set up before the load, so that the warning is caught.
    test::LogCapture log;
    const PlayerSettings read = loadPlayerSettings(file);
    EXPECT_EQ(read.volume, 0.5f);
    const PlayerOptions defaults;
    PlayerOptions expected = defaults;
    // The aim_guide row puts that key in the file twice, first good and then bad, and the default
    // is expected. In the other rows the good `true` must survive.
    expected.aimGuide = std::string(GetParam().key) == "aim_guide" ? defaults.aimGuide : true;
    EXPECT_EQ(read.options, expected) << GetParam().json;
    // Looks for the quoted key directly followed by the file's path, such as "music_volume" in
    // quotes, then " in " and the path.
    EXPECT_TRUE(log.contains(std::string("\"") + GetParam().key + "\" in " + file.string()))
        << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileSettingTest,
    ::testing::Values(HostileValue{"\"music_volume\": 5", "music_volume"},
                      HostileValue{"\"music_volume\": -0.1", "music_volume"},
                      HostileValue{"\"effects_volume\": 1e308", "effects_volume"},
                      HostileValue{"\"effects_volume\": \"loud\"", "effects_volume"},
                      HostileValue{"\"pause_on_focus_loss\": 0", "pause_on_focus_loss"},
                      HostileValue{"\"reduced_motion\": null", "reduced_motion"},
                      HostileValue{"\"aim_guide\": [true]", "aim_guide"}));

}  // namespace
}  // namespace qp::app
