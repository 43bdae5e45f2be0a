/*
 * Feeds short scripts to parseScript as text and checks which half of the returned variant comes
 * back: a Script with its actions in order, or a ScriptError with a line number and a message.
 * Accepted scripts are checked field by field, by action index. Refused ones go mostly through two
 * parameterised suites, one for the line number and one for the exact message about file paths.
 * Nothing is played here; the tests end at the parsed result.
 */
#include "app/script.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace qp::app {
namespace {

// The text has fifteen lines, but the comment and the blank one yield no action, so thirteen
// remain. The indices below follow that shorter list: the wait is actions[2], the screenshot
// actions[8], the two focus lines actions[11] and actions[12].
TEST(ScriptTest, ReadsEveryActionAndCountsTheLeadingStoreLines) {
    const auto parsed = parseScript(
        "store-int TotalCoinCount_KeyTotalCoinCount_Key 500\n"
        "store-string LastSelectedItem_Keybows store_bowbtn2\n"
        "# comment\n"
        "\n"
        "wait 1.5\n"
        "press Candy_GameMode\n"
        "pointer-down 120 80.5\n"
        "pointer-move 100 60\n"
        "pointer-up\n"
        "key back\n"
        "screenshot shots/menu.png\n"
        "dump out/state.json\n"
        "store-float late 2.5\n"
        "focus lost\n"
        "focus gained\n");
    // Asserted rather than expected, because std::get on the wrong alternative would throw instead
    // of reporting a plain failure.
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    const Script& s = std::get<Script>(parsed);
    ASSERT_EQ(s.actions.size(), 13u);
    // Two, not three: the later store-float comes after other actions, so it stays an ordinary
    // action and is left out of the leading run.
    EXPECT_EQ(s.preparedCount, 2u);
    EXPECT_EQ(s.actions[1].value, "store_bowbtn2");
    EXPECT_EQ(s.actions[2].kind, ScriptAction::Kind::Wait);
    EXPECT_DOUBLE_EQ(s.actions[2].seconds, 1.5);
    EXPECT_EQ(s.actions[2].line, 5);
    EXPECT_EQ(s.actions[3].text, "Candy_GameMode");
    EXPECT_FLOAT_EQ(s.actions[4].y, 80.5f);
    EXPECT_EQ(s.actions[8].text, "shots/menu.png");
    EXPECT_EQ(s.actions[11].kind, ScriptAction::Kind::Focus);
    EXPECT_FALSE(s.actions[11].focused);
    EXPECT_TRUE(s.actions[12].focused);
}

TEST(ScriptTest, ReadsKeysAndControllerPartsBySdlNamesInAnyCase) {
    const auto parsed = parseScript(
        "key ESCAPE\nkey back\nkey-down Space\nkey-up space\nkey Return\nkey-down left shift\n"
        "key f\npad A\npad dpup\npad-axis leftx -0.5\npad-axis RightTrigger 1\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    // A reference into `parsed`, which has to outlive every check below.
    const std::vector<ScriptAction>& a = std::get<Script>(parsed).actions;
    ASSERT_EQ(a.size(), 11u);
    // "ESCAPE" and "back" are two spellings of one thing: both set backKey.
    EXPECT_TRUE(a[0].backKey);
    EXPECT_TRUE(a[1].backKey);
    EXPECT_EQ(a[2].kind, ScriptAction::Kind::KeyDown);
    EXPECT_EQ(a[2].key, Key::Space);
    EXPECT_EQ(a[3].kind, ScriptAction::Kind::KeyUp);
    EXPECT_EQ(a[4].key, Key::Return);
    // "left shift" has a space in it, so the key name is everything after the command, not just
    // the next word.
    EXPECT_EQ(a[5].key, Key::Shift);
    EXPECT_EQ(a[6].key, Key::Other) << "a key the game does not use is still a key";
    EXPECT_EQ(a[7].button, PadButton::A);
    EXPECT_EQ(a[8].button, PadButton::DpadUp);
    EXPECT_EQ(a[9].axis, PadAxis::LeftX);
    // An axis line carries a single number, and it is kept in y, the field that pointer lines use
    // for their second coordinate.
    EXPECT_FLOAT_EQ(a[9].y, -0.5f);
    EXPECT_EQ(a[10].axis, PadAxis::RightTrigger);
}

TEST(ScriptTest, ABadKeyOrAxisIsNamedInTheMessage) {
    for (const char* line : {"key nosuchkey\n", "pad-axis sideways 1\n"}) {
        const auto parsed = parseScript(line);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << line;
        // Cuts out the word after the command: "pad-axis sideways 1\n" gives "sideways 1\n" here,
        // and the search below stops at the space, leaving "sideways". For "nosuchkey\n" it stops
        // at the newline.
        const std::string name = std::string(line).substr(std::string(line).find(' ') + 1);
        EXPECT_NE(
            std::get<ScriptError>(parsed).message.find(name.substr(0, name.find_first_of(" \n"))),
            std::string::npos)
            << std::get<ScriptError>(parsed).message;
    }
}

struct BadLine {
    const char* script;
    int line;
};

class ScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, StopsAtTheBadLineWithItsNumber) {
    const auto parsed = parseScript(GetParam().script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
    const ScriptError& e = std::get<ScriptError>(parsed);
    EXPECT_EQ(e.line, GetParam().line);
    EXPECT_FALSE(e.message.empty());
}

// Beside unknown words and missing or extra arguments, the rows cover numbers that read well but
// do not fit. 99999999999 is past a 32-bit int; 1e308 is a fine double but, like -3.5e38, too
// large for a float, whose limit is about 3.4e38; an axis of 1.5 is out of range. "nan" and "inf"
// are refused too.
INSTANTIATE_TEST_SUITE_P(
    BadLines, ScriptErrorTest,
    ::testing::Values(
        BadLine{"jump 3\n", 1}, BadLine{"wait 1\nwait -2\n", 2}, BadLine{"wait soon\n", 1},
        BadLine{"wait 1\n\npointer-down 10\n", 3}, BadLine{"pointer-down 1 2 3\n", 1},
        BadLine{"pointer-down 1e300 -1e300\n", 1}, BadLine{"press\n", 1}, BadLine{"key enter\n", 1},
        BadLine{"focus\n", 1}, BadLine{"focus away\n", 1}, BadLine{"store-int coins lots\n", 1},
        BadLine{"store-int coins 99999999999\n", 1}, BadLine{"store-float speed\n", 1},
        BadLine{"wait nan\n", 1}, BadLine{"store-float coins 1e308\n", 1},
        BadLine{"store-float coins -3.5e38\n", 1}, BadLine{"store-float coins inf\n", 1},
        BadLine{"key\n", 1}, BadLine{"key-down nosuchkey\n", 1}, BadLine{"pad\n", 1},
        BadLine{"pad trigger\n", 1}, BadLine{"pad-axis leftx\n", 1},
        BadLine{"pad-axis leftx 1.5\n", 1}, BadLine{"pad-axis leftx nan\n", 1},
        BadLine{"pad-axis +leftx 1\n", 1}, BadLine{"pad-axis up 1\n", 1}));

// What a store line will write, read once: the run writes exactly this and cannot fail on it.
TEST(ScriptTest, StoreNumbersAtTheEdgesOfTheirKindsAreReadAsTheyWillBeSaved) {
    const struct {
        const char* line;
        float floatValue;
        std::int32_t intValue;
    } cases[] = {
        {"store-float coins 1e-40", 1e-40f, 0},  // below the smallest normal float
        {"store-float coins 3.4e38", 3.4e38f, 0},      {"store-float coins -0", -0.0f, 0},
        {"store-int coins -2147483648", 0, INT32_MIN}, {"store-int coins 2147483647", 0, INT32_MAX},
    };
    for (const auto& c : cases) {
        // These lines have no newline at the end, so this also shows that a last line without one
        // is read.
        const auto parsed = parseScript(c.line);
        ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << c.line;
        const ScriptAction& a = std::get<Script>(parsed).actions.at(0);
        EXPECT_EQ(a.floatValue, c.floatValue) << c.line;
        // -0.0f == 0.0f holds, so the comparison above cannot see a lost minus sign; the sign bit
        // can.
        EXPECT_EQ(std::signbit(a.floatValue), std::signbit(c.floatValue)) << c.line;
        EXPECT_EQ(a.intValue, c.intValue) << c.line;
    }
}

struct OutsideFile {
    const char* script;
    const char* message;
};

class ScriptOutsideFileTest : public ::testing::TestWithParam<OutsideFile> {};

TEST_P(ScriptOutsideFileTest, RefusesAFileOutsideTheDataFolderWithItsLine) {
    const auto parsed = parseScript(std::string("wait 1\n") + GetParam().script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
    const ScriptError& e = std::get<ScriptError>(parsed);
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.message, GetParam().message);
}

// The three rows are an absolute path, a climb from the start, and a climb hidden behind a folder
// name. In the last, "shots/.." returns to the data folder and the second ".." leaves it.
INSTANTIATE_TEST_SUITE_P(
    Paths, ScriptOutsideFileTest,
    ::testing::Values(
        OutsideFile{"screenshot /tmp/x.png",
                    "screenshot: \"/tmp/x.png\" is not in the data folder: name it relative to it"},
        OutsideFile{"dump ../../x.json",
                    "dump: \"../../x.json\" leaves the data folder: \"..\" is not allowed"},
        OutsideFile{"screenshot shots/../../x.png",
                    "screenshot: \"shots/../../x.png\" leaves the data folder: \"..\" is not "
                    "allowed"}));

// ".." counts as a parent folder when it is a whole path part; as the start of "..state.json" or
// inside "a..b.png" it is just characters of a name. One refused line would turn the whole result
// into an error, so getting a Script covers both.
TEST(ScriptTest, KeepsNamesThatOnlyLookLikeParentFolders) {
    const auto parsed = parseScript("dump ..state.json\nscreenshot shots/a..b.png\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    EXPECT_EQ(std::get<Script>(parsed).actions[0].text, "..state.json");
}

}  // namespace
}  // namespace qp::app
