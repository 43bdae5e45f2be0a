/*
 * Starts the game binary with real command lines and checks what a player would see and find on
 * disk. The fixture gives each test its own home, temporary and scratch folders, and the tests
 * compare those folders after a run with what was there before. Covered are flag combinations that
 * must be refused, autoplay keeping away from the player's save, and a binary copied away from its
 * data. Exit code 2 stands for a refused command line, and 1 for a start that fails later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

// Reads each regular file under the folder whole, keyed by its path, so comparing two of these
// maps with == notices a file added, removed or changed by a single byte. Folders themselves leave
// no trace in the map, and a missing top folder throws.
std::map<fs::path, std::string> filesUnder(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The game as a player starts it, with a home and a temporary folder of its own and no XDG
// variables, so that whatever it writes lands where the test can see it.
class CommandLineRunTest : public ::testing::Test {
  protected:
    // The folders must exist before a run, since fs::is_empty and the recursive iterator throw on
    // a path that is missing.
    void SetUp() override {
        for (const fs::path& folder : {home(), temporary(), scratch()})
            fs::create_directories(folder);
        std::ofstream(script()) << "wait 0.1\n";
    }
    fs::path home() const { return dir_.path() / "home"; }
    fs::path temporary() const { return dir_.path() / "tmp"; }
    // Kept beside home and temporary rather than inside them, so that the script and anything put
    // here during a run do not disturb the checks that those two are empty or unchanged.
    fs::path scratch() const { return dir_.path() / "scratch"; }
    fs::path script() const { return scratch() / "script.txt"; }

    test::ProcessOutcome run(std::vector<std::string> args) const {
        args.insert(args.begin(), QP_BINARY);
        return test::runProcess(
            args,
            {"HOME=" + home().string(), "TMPDIR=" + temporary().string(), "PATH=/usr/bin:/bin",
             "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
            scratch());
    }

    test::TempDir dir_;
};

struct Refused {
    std::vector<std::string> args;
    const char* flag;  // the one the refusal names
};

// Each is a run that would have gone ahead with a flag silently ignored.
TEST_F(CommandLineRunTest, FlagsThatMeanNothingTogetherAreRefusedBeforeAnythingIsWritten) {
    // A file that really exists, so a refusal cannot be put down to a missing path.
    const std::string file = script().string();
    const Refused cases[] = {
        {{"--headless"}, "--headless"},
        {{"--headless", "--mute", "--seed", "4"}, "--headless"},
        {{"--autoplay", "--mode", "time", "--level", "5"}, "--level"},
        {{"--headless", "--autoplay", "--mode", "classic", "--level", "2"}, "--level"},
        {{"--level", "3"}, "--level"},
        {{"--mode", "candy", "--challenge", "60"}, "--mode"},
        {{"--headless", "--autoplay", "--mode", "candy", "--challenge", "60"}, "--challenge"},
        {{"--headless", "--autoplay", "--challenge", "90"}, "--challenge"},
        {{"--headless", "--autoplay", "--mode", "classic", "--challenge", "30"}, "--challenge"},
        {{"--mode", "classic", "--level", "7"}, "--mode"},
        {{"--challenge", "30"}, "--challenge"},
        {{"--rounds", "3"}, "--rounds"},
        {{"--headless", "--script", file, "--rounds", "3"}, "--rounds"},
        {{"--headless", "--autoplay", "--quit-after", "5"}, "--quit-after"},
        {{"--headless", "--script", file, "--quit-after", "5"}, "--quit-after"},
        {{"--autoplay", "--quit-after", "5"}, "--quit-after"},
        {{"--headless", "--autoplay", "--fullscreen"}, "--fullscreen"},
        {{"--headless", "--script", file, "--windowed"}, "--windowed"},
        {{"--script", file}, "--script"},
        {{"--headless", "--autoplay", "--script", file}, "--script"},
        {{"--fullscreen", "--windowed"}, "--fullscreen"},
        {{"--verify"}, "--verify"},
        {{"--headless", "--replay", file}, "--replay"},
        {{"--headless", "--autoplay", "--replay", file, "--verify"}, "--replay"},
        {{"--headless", "--replay", file, "--verify", "--data-dir", file}, "--data-dir"},
    };
    for (const Refused& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const test::ProcessOutcome o = run(c.args);
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.code, 2);
        // One newline in all of standard error means that the refusal is a single line with no log
        // output around it.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.err.starts_with("quiverpop: ")) << o.err;
        EXPECT_NE(o.err.find(c.flag), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
        // The cases share one home and one temporary folder, so a file left by one case fails the
        // later ones too; the first trace printed is the one to look at.
        EXPECT_TRUE(fs::is_empty(home())) << "something was made under HOME";
        EXPECT_TRUE(fs::is_empty(temporary())) << "something was made under TMPDIR";
    }
}

// The player's stars and coins are theirs: the built-in player keeps its own progress in a
// folder of its own and takes it away when it is done.
TEST_F(CommandLineRunTest, AutoplayWithoutADataDirLeavesThePlayersSaveAlone) {
    // The usual data folder when XDG_DATA_HOME is unset, which is how run() starts the game.
    const fs::path save = home() / ".local" / "share" / "quiverpop";
    // Plays a round into the player's own folder by naming it outright, so the runs below have a
    // real save that they could spoil.
    const test::ProcessOutcome seeded = run({"--headless", "--autoplay", "--mode", "candy",
                                             "--level", "1", "--rounds", "1", "--data-dir", save});
    ASSERT_EQ(seeded.code, 0) << seeded.err;
    ASSERT_TRUE(fs::exists(save / "progress.db"));
    // Taken once, after the seeding; each later run is held against this same state.
    const auto before = filesUnder(home());

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--mode", "candy", "--level", "1", "--seed", "9"},
          std::vector<std::string>{"--mode", "time", "--challenge", "30"},
          std::vector<std::string>{"--mode", "classic"}}) {
        std::vector<std::string> all{"--headless", "--autoplay", "--rounds", "1", "-v"};
        all.insert(all.end(), args.begin(), args.end());
        // Each list has at least two entries, so args[1] exists; the last one gives the trace
        // "--mode classic".
        SCOPED_TRACE(args.front() + " " + args[1]);
        const test::ProcessOutcome o = run(all);
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << "one round: " << o.out;
        // Only the start of the folder's name is matched, and whatever follows the last dash is
        // left open.
        EXPECT_NE(o.err.find("autoplay plays in " + (temporary() / "quiverpop-autoplay-").string()),
                  std::string::npos)
            << o.err;
        EXPECT_EQ(filesUnder(home()), before) << "the player's files changed";
        EXPECT_TRUE(fs::is_empty(temporary())) << "the throwaway folder was left behind";
    }
}

// A binary away from its build tree and its data does not quietly play from the source tree
// of the machine it was built on; it says where it looked.
TEST_F(CommandLineRunTest, ABinaryWithoutItsInstalledDataSaysWhereItLooked) {
    // With the binary in bin, the data would belong in the share folder beside it. That folder is
    // never made here, and its path is what the message has to name.
    const fs::path binary = dir_.path() / "bin" / "quiverpop";
    fs::create_directories(binary.parent_path());
    fs::copy_file(QP_BINARY, binary);
    // Goes to the process runner directly, because run() would put the binary from the build tree
    // in front.
    const test::ProcessOutcome o =
        test::runProcess({binary.string(), "--headless", "--autoplay", "--data-dir", scratch()},
                         {"HOME=" + home().string(), "SDL_VIDEODRIVER=dummy"}, scratch());
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("not installed where this binary looks for it, " +
                         (dir_.path() / "share").string()),
              std::string::npos)
        << o.err;
    // The message must also name the flag that gets the player out of this.
    EXPECT_NE(o.err.find("--assets DIR"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

}  // namespace
}  // namespace qp
