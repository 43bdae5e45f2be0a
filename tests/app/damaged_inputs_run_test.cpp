#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

extern char** environ;

namespace qp {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    struct Outcome {
        bool exited = false;  // false when a signal ended it
        int code = -1;
        std::string out, err;
    };

    Outcome run(std::vector<std::string> args) const {
        args.insert(args.begin(), {QP_BINARY, "--headless"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = dir_.path() / "stdout", err = dir_.path() / "stderr";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome outcome;
        const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (failed) return outcome;
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.exited = WIFEXITED(status);
        outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
        outcome.out = readAll(out);
        outcome.err = readAll(err);
        return outcome;
    }

    // A copy of the game's assets to break.
    fs::path assetsCopy() const {
        const fs::path copy = dir_.path() / "assets";
        fs::copy(QP_TEST_ASSETS, copy, fs::copy_options::recursive);
        return copy;
    }

    fs::path writeScript(const std::string& text) const {
        const fs::path file = dir_.path() / "script.txt";
        std::ofstream(file) << text;
        return file;
    }

    fs::path data() const { return dir_.path() / "data"; }

    test::TempDir dir_;
};

TEST_F(DamagedInputsRunTest, AMissingSpriteAndSoundAreNamedOnceAndThePlayGoesOn) {
    const fs::path assets = assetsCopy();
    fs::remove(assets / "sprites" / "menu_bg.svg");
    fs::remove(assets / "sounds" / "click.ogg");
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
    EXPECT_EQ(readAll(regularFile), "a player's file");
}

}  // namespace
}  // namespace qp
