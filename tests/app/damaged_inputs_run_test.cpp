/*
 * Runs the real binary against missing, broken, unreadable or absurd inputs and checks that each
 * run ends by itself, with the expected code and message. The fixture supplies a private copy of
 * the assets to damage, a script file and a data folder, all under one temporary folder. The first
 * tests each take one kind of damage. After them comes a table whose entries prepare their own
 * damage and return the arguments, while one parameterised test applies the same checks to them
 * all.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a comparison with the
// expected text then fails.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts lines, not occurrences: a line that holds the part twice adds one. Expecting 1 therefore
// means the message was logged once, and a part that contains a line break could never match.
std::size_t linesHolding(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos) ++count;
    return count;
}

// The game binary run as a player would run it, headless, its output kept in files.
class DamagedInputsRunTest : public ::testing::Test {
  protected:
    using Outcome = test::ProcessOutcome;

    // Puts the binary and --headless in front, so callers pass only what differs.
    Outcome run(std::vector<std::string> args) const {
        args.insert(args.begin(), {QP_BINARY, "--headless"});
        return test::runProcess(std::move(args), test::currentEnvironment(), dir_.path());
    }

    // A copy of the game's assets to break.
    fs::path assetsCopy() const {
        const fs::path copy = dir_.path() / "assets";
        // Works once per test: without an overwrite option, a second copy would throw on the first
        // file already there.
        fs::copy(QP_TEST_ASSETS, copy, fs::copy_options::recursive);
        return copy;
    }

    fs::path writeScript(const std::string& text) const {
        const fs::path file = dir_.path() / "script.txt";
        std::ofstream(file) << text;
        return file;
    }

    // Only the path; nothing is created here, so a test that needs the folder beforehand has to
    // make it.
    fs::path data() const { return dir_.path() / "data"; }

    test::TempDir dir_;
};

TEST_F(DamagedInputsRunTest, AMissingSpriteAndSoundAreNamedOnceAndThePlayGoesOn) {
    const fs::path assets = assetsCopy();
    fs::remove(assets / "sprites" / "menu_bg.svg");
    fs::remove(assets / "sounds" / "click.ogg");
    // The second screenshot comes after both presses, so two.png exists only if the run got past
    // the missing files. The names are relative and end up in the data folder.
    const fs::path script = writeScript(
        "wait 1.6\npress play\nscreenshot one.png\npress Candy_GameMode\n"
        "screenshot two.png\n");

    const Outcome o = run({"--script", script, "--assets", assets, "--data-dir", data()});
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(linesHolding(o.err, "the sprite \"menu_bg\" is missing"), 1u) << o.err;
    EXPECT_EQ(linesHolding(o.err, (assets / "sprites" / "menu_bg.svg").string()), 1u) << o.err;
    EXPECT_EQ(linesHolding(o.err, "the sound \"click\" is missing"), 1u) << o.err;
    EXPECT_TRUE(fs::exists(data() / "two.png")) << "the run went on to its last line";
}

TEST_F(DamagedInputsRunTest, ABrokenOrMissingLevelFileStopsStartUpWithOneMessage) {
    const fs::path assets = assetsCopy();
    const fs::path levels = assets / "texts" / "Bubble Data Level.txt";
    const fs::path script = writeScript("wait 0.1\n");
    std::string shipped = readAll(levels);
    // Breaks the start of level 2 by turning bar, newline, "4," into bar, newline, "x4,". The bar
    // ends level 1, so the newline belongs to the next field, which is why the message quotes it
    // as \nx4, escaped and on one line. If the shipped file no longer held this text, find would
    // give npos and replace would throw, so the test cannot pass on an undamaged file.
    shipped.replace(shipped.find("|\n4,"), 4, "|\nx4,");
    struct Case {
        const char* fault;
        std::string levelText;  // empty: no level file at all
        std::string message;
    };
    const Case cases[] = {
        {"count not a number", shipped,
         "the level file \"Bubble Data Level\" is broken: level 2, field 1 (count): \"\\nx4\" is "
         "not a whole number"},
        {"no level file", "",
         "the level file \"Bubble Data Level\" is missing from " + (assets / "texts").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Clears what the case before left behind; with an empty levelText nothing is written
        // again, and the file stays missing.
        fs::remove(levels);
        if (!c.levelText.empty()) std::ofstream(levels) << c.levelText;
        const Outcome o = run({"--script", script, "--assets", assets, "--data-dir", data()});
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(linesHolding(o.err, "quiverpop: "), 1u) << o.err;
        EXPECT_EQ(linesHolding(o.err, c.message), 1u) << o.err;
    }
}

TEST_F(DamagedInputsRunTest, ADataFolderThatCannotBeMadeIsNamedAndTheRoundIsPlayedUnsaved) {
    const fs::path regularFile = dir_.path() / "not-a-folder";
    std::ofstream(regularFile) << "a player's file";
    struct Case {
        const char* where;
        fs::path folder;
        const char* reason;
    };
    // The reasons are the system's own error texts. /proc takes no new folders even from root, so
    // this case does not depend on who runs the test.
    const Case cases[] = {
        {"a regular file", regularFile, "Not a directory"},
        {"inside /proc", "/proc/quiverpop-data", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Outcome o = run({"--autoplay", "--mode", "candy", "--level", "1", "--rounds", "1",
                               "--data-dir", c.folder});
        ASSERT_TRUE(o.exited) << o.err;
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(linesHolding(o.err, "cannot create the data folder " + c.folder.string() + ": " +
                                          c.reason),
                  1u)
            << o.err;
        EXPECT_EQ(linesHolding(o.err, "progress will not be kept this session"), 1u) << o.err;
        EXPECT_EQ(linesHolding(o.out, "\"mode\":\"candy\""), 1u) << "the round was still played";
    }
    // The file that stood in the way must come through both cases unchanged.
    EXPECT_EQ(readAll(regularFile), "a player's file");
}

// Not damage: the file may be good, so it stays exactly as it is and the round is played
// unsaved. Root reads it all the same; the test command runs this one as "nobody".
TEST_F(DamagedInputsRunTest, AStoreThePlayerCannotReadIsLeftAsItIsAndTheRoundIsPlayed) {
    fs::create_directories(data());
    const fs::path store = data() / "progress.db";
    std::ofstream(store, std::ios::binary) << "whatever the player's store holds";
    fs::permissions(store, fs::perms::none);
    // Asks the system whether this user can read the file, and does not go by a user id.
    if (::access(store.c_str(), R_OK) == 0) GTEST_SKIP() << "this user (root?) reads it anyway";

    const Outcome o = run({"--autoplay", "--mode", "time", "--challenge", "30", "--rounds", "1",
                           "--data-dir", data()});
    ASSERT_TRUE(o.exited) << o.err;
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(linesHolding(o.err, "cannot be read (Permission denied)"), 1u) << o.err;
    EXPECT_EQ(linesHolding(o.out, "\"mode\":\"time\""), 1u) << "the round was played";
    // Read permission comes back only after the run, so that the test itself can compare the
    // content.
    fs::permissions(store, fs::perms::owner_read);
    EXPECT_EQ(readAll(store), "whatever the player's store holds");
    // A name with this mark would mean that the store had been taken for a damaged one.
    for (const auto& item : fs::directory_iterator(data()))
        EXPECT_EQ(item.path().filename().string().find(".damaged-"), std::string::npos);
}

// [SECTION] Hostile inputs

// Something put where the game reads a file, or on its command line. Each ends in a play or
// in one clear message, never in an abort, and leaves nothing outside the data folder.
struct HostileInput {
    // Also used as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Breaks the copy of the assets and returns the arguments after --headless.
    std::function<std::vector<std::string>(const fs::path& assets, const fs::path& dir)> setUp;
    // The expected exit code; a negative value accepts any code but 0.
    int code;
    // Empty when no particular message is looked for.
    const char* message;  // a part of one line of standard error
};

fs::path scriptIn(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "script.txt", std::ios::binary) << text;
    return dir / "script.txt";
}

// Passes both the assets copy and the data folder, so the run sees the damage and writes under the
// test's own folder.
std::vector<std::string> playScript(const fs::path& assets, const fs::path& dir,
                                    const std::string& text) {
    return {"--script", scriptIn(dir, text), "--assets", assets, "--data-dir", dir / "data"};
}

fs::path levelFile(const fs::path& assets) {
    return assets / "texts" / "Bubble Data Level.txt";
}

// The game opens the name it expects and lands on the target. The file has to go first, since a
// link cannot be made over an existing name.
void replaceWithLink(const fs::path& file, const fs::path& target) {
    fs::remove(file);
    fs::create_symlink(target, file);
}

const HostileInput kHostileInputs[] = {
    {"LevelFileIsAnEndlessDevice",
     [](const fs::path& assets, const fs::path& dir) {
         // Reading this device to its end would never finish, so the refusal has to come without
         // waiting for one.
         replaceWithLink(levelFile(assets), "/dev/zero");
         return playScript(assets, dir, "wait 0.1\n");
     },
     1, "\" cannot be used: "},
    {"LevelFileIsADirectory",
     [](const fs::path& assets, const fs::path& dir) {
         fs::remove(levelFile(assets));
         fs::create_directory(levelFile(assets));
         return playScript(assets, dir, "wait 0.1\n");
     },
     1, "Bubble Data Level.txt is a directory"},
    {"LevelFileIsHuge",
     [](const fs::path& assets, const fs::path& dir) {
         // 3 MiB of separators, which is 3145728 bytes, so the size alone is reason enough to
         // refuse the file.
         std::ofstream(levelFile(assets)) << std::string(3 * 1024 * 1024, '|');
         return playScript(assets, dir, "wait 0.1\n");
     },
     1, "is larger than"},
    {"SpriteIsADirectory",
     [](const fs::path& assets, const fs::path& dir) {
         // Unlike the level file in the same state, a sprite that cannot be used does not stop the
         // game, hence the expected code 0.
         fs::remove(assets / "sprites" / "menu_bg.svg");
         fs::create_directory(assets / "sprites" / "menu_bg.svg");
         return playScript(assets, dir, "wait 1.6\nscreenshot menu.png\n");
     },
     0, "the sprite \"menu_bg\" cannot be used: the file is a directory"},
    {"SpriteIsAnEndlessDevice",
     [](const fs::path& assets, const fs::path& dir) {
         replaceWithLink(assets / "sprites" / "menu_bg.svg", "/dev/zero");
         return playScript(assets, dir, "wait 1.6\nscreenshot menu.png\n");
     },
     0, "the sprite \"menu_bg\" cannot be used: the file is a device"},
    {"ScriptIsAnEndlessDevice",
     [](const fs::path& assets, const fs::path& dir) {
         return std::vector<std::string>{"--script", "/dev/zero",  "--assets",
                                         assets,     "--data-dir", dir / "data"};
     },
     1, "cannot read the script /dev/zero: it is a device"},
    {"ScriptStoresAFloatBeyondFloats",
     [](const fs::path& assets, const fs::path& dir) {
         // 1e308 fits a double but is far above the largest 32-bit float, about 3.4e38, so it is
         // the range that is refused and not the spelling.
         return playScript(assets, dir, "store-float TotalCoinCount_KeyTotalCoinCount_Key 1e308\n");
     },
     1, "store-float needs a number a 32-bit float holds"},
    {"ScriptDumpsStoreTextThatIsNotUtf8",
     [](const fs::path& assets, const fs::path& dir) {
         // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte sequence that the
         // line break cuts short. The dump must still be written.
         return playScript(assets, dir,
                           "store-string LastSelectedItem_Keyodd \xff\xfe\xc3\nwait 0.1\n"
                           "dump state.json\n");
     },
     0, ""},
    {"ScriptWithNoLineBreaksAtAll",
     [](const fs::path& assets, const fs::path& dir) {
         // 4 MiB without a space or a newline, so the whole script is a single unknown word.
         return playScript(assets, dir, std::string(4 * 1024 * 1024, 'w'));
     },
     1, "unknown action"},
    {"LevelThatIsNotANumber",
     [](const fs::path& assets, const fs::path& dir) {
         return std::vector<std::string>{"--autoplay", "--mode", "candy",      "--level",   "nan",
                                         "--assets",   assets,   "--data-dir", dir / "data"};
     },
     -1, ""},
    {"RoundsBeyondAnyInt",
     [](const fs::path& assets, const fs::path& dir) {
         // A well-formed number far beyond the range of int, so it must be refused by name and not
         // converted.
         return std::vector<std::string>{"--autoplay", "--mode", "time",       "--rounds",  "1e99",
                                         "--assets",   assets,   "--data-dir", dir / "data"};
     },
     2, "--rounds"},
    {"AssetsThatAreADevice",
     [](const fs::path&, const fs::path& dir) {
         return std::vector<std::string>{"--autoplay", "--mode",     "time",      "--assets",
                                         "/dev/zero",  "--data-dir", dir / "data"};
     },
     2, "--assets"},
    {"ScriptThatIsADirectory",
     [](const fs::path& assets, const fs::path& dir) {
         // A directory is refused as a command line fault with 2, while the device above gets as
         // far as being read and ends with 1.
         return std::vector<std::string>{"--script", dir,          "--assets",
                                         assets,     "--data-dir", dir / "data"};
     },
     2, "--script"},
    // Not a folder at all: the round is played unsaved, and nothing is written anywhere.
    {"DataFolderThatIsADevice",
     [](const fs::path& assets, const fs::path&) {
         return std::vector<std::string>{"--autoplay", "--mode",     "time",     "--challenge",
                                         "30",         "--rounds",   "1",        "--assets",
                                         assets,       "--data-dir", "/dev/null"};
     },
     0, "progress will not be kept this session"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileInput; without it a failure would print the struct's raw bytes.
void PrintTo(const HostileInput& input, std::ostream* out) {
    *out << input.name;
}

class HostileInputRunTest : public DamagedInputsRunTest,
                            public ::testing::WithParamInterface<HostileInput> {};

TEST_P(HostileInputRunTest, EndsInAPlayOrOneMessageAndWritesOnlyInTheDataFolder) {
    const HostileInput& input = GetParam();
    const fs::path assets = assetsCopy();
    // The copy must exist before setUp runs, since most entries damage files inside it.
    const Outcome o = run(input.setUp(assets, dir_.path()));

    ASSERT_TRUE(o.exited) << "ended by a signal: " << o.err;
    if (input.code >= 0) {
        EXPECT_EQ(o.code, input.code) << o.err;
    } else {
        EXPECT_NE(o.code, 0) << o.err;
    }
    // The C++ runtime prints this when an exception goes uncaught.
    EXPECT_EQ(o.err.find("terminate called"), std::string::npos) << o.err;
    if (o.code != 0) {
        EXPECT_EQ(linesHolding(o.err, "quiverpop: "), 1u) << o.err;
    }
    if (*input.message) {
        EXPECT_GE(linesHolding(o.err, input.message), 1u) << o.err;
    }
    // Looks only at the top level, so the game may put what it likes inside data. The script comes
    // from the test, and stdout and stderr hold the output of the run.
    for (const auto& item : fs::directory_iterator(dir_.path())) {
        const std::string name = item.path().filename();
        EXPECT_TRUE(name == "assets" || name == "data" || name == "script.txt" ||
                    name == "stdout" || name == "stderr")
            << "written outside the data folder: " << name;
    }
    // Applies to the entry that dumps the store. These three bytes are U+FFFD in UTF-8, which must
    // stand where the invalid bytes were.
    if (fs::exists(data() / "state.json")) {
        const std::string dump = readAll(data() / "state.json");
        EXPECT_NE(dump.find("\xef\xbf\xbd"), std::string::npos) << "replacement characters";
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInputRunTest, ::testing::ValuesIn(kHostileInputs),
                         [](const auto& input) { return std::string(input.param.name); });

}  // namespace
}  // namespace qp
