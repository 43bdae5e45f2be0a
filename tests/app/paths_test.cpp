/*
 * Tests where the game keeps its files and how player settings survive there. The path tests pass
 * dataPaths a lookup over a map, so the real environment plays no part. The settings tests save
 * and load real files in a temporary folder, including damaged ones, which must be moved aside and
 * not lost. The last test checks that a volume setting scales what reaches the audio backend.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/data_paths.hpp"
#include "app/player_settings.hpp"
#include "support/temp_dir.hpp"

namespace qp::app {
namespace {

namespace fs = std::filesystem;

// One row of the path table: the variables that are set, the data folder from the command line,
// empty if none, and the folders expected for progress, config and state in that order.
struct PathsCase {
    const char* name;
    std::map<std::string, std::string> environment;
    fs::path dataDir;
    DataPaths expected;
};

// Answers as getenv does: null for a variable that is not set, but an empty string for one set to
// nothing. The lookup refers to the map and hands out pointers into it, so the map must outlive
// the lookup.
EnvironmentLookup lookupIn(const std::map<std::string, std::string>& environment) {
    return [&environment](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    };
}

TEST(PathsTest, FollowTheXdgBaseDirectoriesUnlessADataDirIsGiven) {
    const std::map<std::string, std::string> home{{"HOME", "/home/ana"}};
    const std::map<std::string, std::string> all{{"HOME", "/home/ana"},
                                                 {"XDG_DATA_HOME", "/xdg/data"},
                                                 {"XDG_CONFIG_HOME", "/xdg/config"},
                                                 {"XDG_STATE_HOME", "/xdg/state"}};
    // A relative value falls back just as a missing one does: "data" gives /home/ana/.local/share
    // and not a folder under the current directory. In the last row the data folder wins over all
    // variables and gets no quiverpop subfolder.
    const PathsCase cases[] = {
        {"only HOME",
         home,
         {},
         {"/home/ana/.local/share/quiverpop", "/home/ana/.config/quiverpop",
          "/home/ana/.local/state/quiverpop"}},
        {"every XDG variable",
         all,
         {},
         {"/xdg/data/quiverpop", "/xdg/config/quiverpop", "/xdg/state/quiverpop"}},
        {"relative and empty values are ignored",
         {{"HOME", "/home/ana"},
          {"XDG_DATA_HOME", "data"},
          {"XDG_CONFIG_HOME", ""},
          {"XDG_STATE_HOME", "./state"}},
         {},
         {"/home/ana/.local/share/quiverpop", "/home/ana/.config/quiverpop",
          "/home/ana/.local/state/quiverpop"}},
        {"one variable set",
         {{"HOME", "/home/ana"}, {"XDG_STATE_HOME", "/run/st"}},
         {},
         {"/home/ana/.local/share/quiverpop", "/home/ana/.config/quiverpop", "/run/st/quiverpop"}},
        {"--data-dir holds everything", all, "/tmp/run", {"/tmp/run", "/tmp/run", "/tmp/run"}},
    };
    for (const PathsCase& c : cases) {
        // The environment belongs to the row, which outlives this call, so the lookup's reference
        // holds.
        const DataPaths got = dataPaths(c.dataDir, lookupIn(c.environment));
        EXPECT_EQ(got.progress, c.expected.progress) << c.name;
        EXPECT_EQ(got.config, c.expected.config) << c.name;
        EXPECT_EQ(got.state, c.expected.state) << c.name;
    }
}

TEST(PathsTest, EachFileHasItsOwnPlace) {
    const std::map<std::string, std::string> all{
        {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}};
    // HOME is not set here: three absolute XDG folders are enough by themselves.
    const DataPaths paths = dataPaths({}, lookupIn(all));
    EXPECT_EQ(paths.settingsFile().parent_path(), "/c/quiverpop");
    EXPECT_EQ(paths.windowStateFile().parent_path(), "/s/quiverpop");
    EXPECT_EQ(paths.logFile(), "/s/quiverpop/quiverpop.log");
}

// Each test gets a new fixture and with it an empty folder of its own, so no settings file carries
// over from one test to the next.
class PathsSettingsTest : public ::testing::Test {
  protected:
    fs::path write(const std::string& text) {
        const fs::path file = dir_.path() / "settings.json";
        // The stream closes at the end of the statement, so the text is complete on disk before
        // the path is returned.
        std::ofstream(file) << text;
        return file;
    }
    test::TempDir dir_;
};

TEST_F(PathsSettingsTest, SettingsComeBackAsSavedIntoAFolderNotYetThere) {
    // Two folders are missing above the file, so saving has to create both.
    const fs::path file = dir_.path() / "config" / "quiverpop" / "settings.json";
    EXPECT_EQ(loadPlayerSettings(file), PlayerSettings{}) << "no file yet";
    // The effects volume of 0 and the false focus setting check that such values are stored and
    // read as choices and not mistaken for missing keys.
    const PlayerSettings chosen{.volume = 0.25f,
                                .options = {.musicVolume = 0.5f,
                                            .effectsVolume = 0,
                                            .fullscreen = true,
                                            .pauseOnFocusLoss = false,
                                            .aimGuide = true,
                                            .reducedMotion = true}};
    ASSERT_TRUE(savePlayerSettings(file, chosen));
    EXPECT_EQ(loadPlayerSettings(file), chosen);
    // The new text goes to a file beside the old one and then takes its name, so a leftover here
    // would mean the last step did not happen.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "the temporary file is renamed";
}

TEST_F(PathsSettingsTest, DamagedSettingsGiveTheDefaultsAndAreKeptAside) {
    // In turn: text cut short, an array where an object belongs, a string as a volume, a number as
    // a flag, and an empty file. Unlike a missing file, an empty one counts as damaged.
    for (const char* text : {"{\"volume\": 0.5, \"fullscreen\": tr", "[1, 2]",
                             "{\"volume\": \"loud\"}", "{\"fullscreen\": 1}", ""}) {
        const fs::path file = write(text);
        EXPECT_EQ(loadPlayerSettings(file), PlayerSettings{}) << text;
        EXPECT_FALSE(fs::exists(file)) << text;
        std::vector<fs::path> aside;
        for (const auto& item : fs::directory_iterator(dir_.path())) aside.push_back(item.path());
        // The file under its new name must be all the folder holds, so it was moved and not
        // copied. The check also guards the use of the first entry below.
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_NE(aside[0].filename().string().find("settings.json.damaged-"), std::string::npos);
        std::ifstream in(aside[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "kept as it was";
        // Cleared away so that the next text again finds an empty folder and the count of one
        // holds.
        fs::remove(aside[0]);
    }
    // A number out of range is not damage: 7 is brought down to 1 and the file is still read.
    EXPECT_EQ(loadPlayerSettings(write("{\"volume\": 7}")).volume, 1.0f) << "held to 0..1";
    EXPECT_EQ(loadPlayerSettings(write("{\"volume\": 0.5}")), (PlayerSettings{.volume = 0.5f}))
        << "a missing key keeps its default";
}

TEST_F(PathsSettingsTest, ADirectoryInTheSettingsPlaceIsKeptAsideAndNeverRead) {
    const fs::path file = dir_.path() / "settings.json";
    fs::create_directory(file);
    std::ofstream(file / "inside") << "a player's file";
    EXPECT_EQ(loadPlayerSettings(file), PlayerSettings{});
    // A file cannot be renamed onto a directory, so saving can succeed only once the folder has
    // left this path.
    ASSERT_TRUE(savePlayerSettings(file, {.volume = 0.5f}));
    EXPECT_EQ(loadPlayerSettings(file).volume, 0.5f);
}

TEST_F(PathsSettingsTest, KeysThisVersionDoesNotKnowSurviveASave) {
    // The "future" key stands for a setting written by some other version, nested so that a
    // shallow copy of plain values would not be enough.
    const fs::path file = write(R"({"volume": 0.5, "musicVolume": 0.25, "future": {"a": [1, 2]}})");
    PlayerSettings settings = loadPlayerSettings(file);
    settings.volume = 0.75f;
    settings.options.fullscreen = true;
    ASSERT_TRUE(savePlayerSettings(file, settings));
    std::ifstream in(file);
    const auto saved = nlohmann::json::parse(in);
    // 0.75 is exact in binary, so the float that was saved equals the double read back.
    EXPECT_EQ(saved["volume"], 0.75);
    EXPECT_EQ(saved["fullscreen"], true);
    EXPECT_EQ(saved["musicVolume"], 0.25);
    EXPECT_EQ(saved["future"]["a"][1], 2);
}

// Notes the volumes that arrive at the backend, from starting a voice and from changing one, in a
// single list in the order of the calls. Every voice gets the id 1, which is enough for a test
// with one sound.
class RecordingAudio : public AudioBackend {
  public:
    VoiceId start(const VoiceRequest& request) override {
        volumes.push_back(request.volume);
        return 1;
    }
    void stop(VoiceId) override {}
    void setVolume(VoiceId, float volume) override { volumes.push_back(volume); }
    bool isPlaying(VoiceId) const override { return true; }
    std::vector<float> volumes;
};

TEST(PathsVolumeTest, TheSettingsVolumeScalesEverySound) {
    auto recording = std::make_unique<RecordingAudio>();
    // Taken before the pointer is moved away. The object itself stays where it is and now belongs
    // to the scaling backend, so this reference is valid while that one lives.
    RecordingAudio& heard = *recording;
    auto scaled = withVolume(std::move(recording), 0.5f);
    const VoiceId voice = scaled->start({.clip = "pop", .volume = 0.8f});
    scaled->setVolume(voice, 0.2f);
    // Half of 0.8 is 0.4 and half of 0.2 is 0.1. Halving only changes a float's exponent, so exact
    // comparison works here.
    EXPECT_EQ(heard.volumes, (std::vector<float>{0.4f, 0.1f}));
}

}  // namespace
}  // namespace qp::app
