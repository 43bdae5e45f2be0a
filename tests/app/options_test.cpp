/*
 * Tests what parseCommandLine makes of its arguments: either Options for a run or a
 * CommandLineExit with a code and a text. Help and version leave with 0, refusals with 2 and a
 * single line. The tests call it through a helper that adds the program name, then check which of
 * the two came back before reading it. The help text is also held against the option names, the
 * data paths and the keys.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/data_paths.hpp"

namespace qp::app {
namespace {

std::variant<Options, CommandLineExit> parse(std::vector<const char*> args) {
    // The parser expects the program name in front, as main receives it, and the count includes
    // it. No null pointer follows the last argument, so the count marks the end.
    args.insert(args.begin(), "quiverpop");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsAnAutoplayRun) {
    const auto r = parse({"--headless", "--autoplay", "--mode", "time", "--challenge", "60",
                          "--rounds", "5", "--seed", "7", "--data-dir", "/tmp/qp"});
    // Asserted first, since std::get throws when the variant holds the other type.
    ASSERT_TRUE(std::holds_alternative<Options>(r));
    const Options& o = std::get<Options>(r);
    EXPECT_TRUE(o.headless && o.autoplay);
    EXPECT_EQ(o.mode, AutoplayMode::Time);
    EXPECT_EQ(o.challenge, 60);
    EXPECT_EQ(o.rounds, 5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/qp");
    // Neither --fullscreen nor --windowed was given, and that stays distinct from either choice:
    // the value is empty, not false.
    EXPECT_FALSE(o.fullscreen.has_value());
}

// The built-in player plays in the window as well; a script only ever runs headless.
TEST(CommandLineTest, AutoplaysInTheWindowButScriptsOnlyHeadless) {
    const auto windowed = parse({"--autoplay", "--mode", "time", "--challenge", "90"});
    ASSERT_TRUE(std::holds_alternative<Options>(windowed));
    EXPECT_TRUE(std::get<Options>(windowed).autoplay);
    EXPECT_FALSE(std::get<Options>(windowed).headless);

    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / "quiverpop-options-test-script.txt";
    // The script has to exist and be readable, or the refusal below could be about the file and
    // not about the missing --headless. The stream closes with this statement, before the parser
    // opens the file.
    std::ofstream(script) << "wait 0.016\n";
    const auto scripted = parse({"--script", script.c_str()});
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(scripted));
    EXPECT_EQ(std::get<CommandLineExit>(scripted).code, 2);
    EXPECT_NE(std::get<CommandLineExit>(scripted).text.find("--headless"), std::string::npos);
    // The same script with the flag added is taken, so the flag alone made the difference.
    EXPECT_TRUE(std::holds_alternative<Options>(parse({"--headless", "--script", script.c_str()})));
    std::filesystem::remove(script);
}

TEST(CommandLineTest, HelpAndVersionLeaveWithZero) {
    for (const char* flag : {"--help", "--version"}) {
        const auto r = parse({flag});
        ASSERT_TRUE(std::holds_alternative<CommandLineExit>(r)) << flag;
        EXPECT_EQ(std::get<CommandLineExit>(r).code, 0) << flag;
        EXPECT_NE(std::get<CommandLineExit>(r).text.find("quiverpop"), std::string::npos);
    }
    // Each option a player may look up has to appear in the help, so a new option should be added
    // to this list as well.
    const std::string help = std::get<CommandLineExit>(parse({"--help"})).text;
    for (const char* flag : {"--headless", "--autoplay", "--mode", "--level", "--challenge",
                             "--rounds", "--seed", "--script", "--data-dir", "--assets",
                             "--fullscreen", "--windowed", "--mute", "--verbose", "--version"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

// After the options a player learns where their progress is and which keys do what.
TEST(CommandLineTest, HelpEndsWithTheFoldersAndTheKeys) {
    const std::string help = std::get<CommandLineExit>(parse({"--help"})).text;
    // The newline in front ties each match to the start of a line, so the same word inside an
    // option's description does not count as the heading.
    const std::size_t files = help.find("\nFiles"), keys = help.find("\nKeys:");
    // Both positions serve as starting points for the searches below, so the test stops here if
    // either heading is missing.
    ASSERT_NE(files, std::string::npos) << help;
    ASSERT_NE(keys, std::string::npos) << help;
    // If --verbose were missing, find would give npos, the largest value there is, and this check
    // would fail too.
    EXPECT_LT(help.find("--verbose"), files) << "the folders come after the options";
    EXPECT_LT(files, keys);
    // The folders come from the environment the test runs in, with no data folder given, so the
    // help must show the real paths of this process and not fixed examples.
    const DataPaths here = dataPaths({});
    for (const std::filesystem::path& file :
         {here.progressFile(), here.settingsFile(), here.windowStateFile(), here.logFile()})
        EXPECT_NE(help.find(file.string(), files), std::string::npos) << file;
    // The search starts at the keys heading, so a mention earlier in the help does not count.
    for (const char* key : {"Escape", "F11", "Alt+Enter"})
        EXPECT_NE(help.find(key, keys), std::string::npos) << key;
}

// Each parameter is one whole command line without the program name.
class BadCommandLineTest : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(BadCommandLineTest, LeavesWithCodeTwoAndOneLine) {
    const auto r = parse(GetParam());
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(r));
    const CommandLineExit& e = std::get<CommandLineExit>(r);
    EXPECT_EQ(e.code, 2);
    // One newline means one line of text: neither a help page after the refusal nor a second
    // message.
    EXPECT_EQ(std::count(e.text.begin(), e.text.end(), '\n'), 1) << e.text;
}

// The rows cover an unknown flag, words and numbers outside what is allowed, an empty value, text
// in place of a number, flags that exclude each other and files that do not exist. "nan" and "inf"
// have rows of their own because the usual floating-point parsers read them as numbers, so a check
// for parse errors alone would let them through.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadCommandLineTest,
    ::testing::Values(std::vector<const char*>{"--jump"},
                      std::vector<const char*>{"--headless", "--autoplay", "--mode", "arcade"},
                      std::vector<const char*>{"--headless", "--autoplay", "--level", "31"},
                      std::vector<const char*>{"--headless", "--autoplay", "--challenge", "45"},
                      std::vector<const char*>{"--headless", "--autoplay", "--challenge", ""},
                      std::vector<const char*>{"--headless", "--autoplay", "--rounds", "0"},
                      std::vector<const char*>{"--seed", "minus"},
                      std::vector<const char*>{"--autoplay", "--script", "/no/such/file"},
                      std::vector<const char*>{"--fullscreen", "--windowed"},
                      std::vector<const char*>{"--quit-after", "nan"},
                      std::vector<const char*>{"--quit-after", "inf"},
                      std::vector<const char*>{"--headless", "--script", "/no/such/file"}));

}  // namespace
}  // namespace qp::app
