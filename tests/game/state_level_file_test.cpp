/*
 * Checks the level text on its way from one string to usable levels. The first fixture writes a
 * level file to a temporary folder, runs an engine over it for one frame and inspects the parser
 * that started there. Plain tests cover the reading of single fields, and the last fixture passes
 * whole texts to validateLevelFile and compares the messages. Bars separate levels, commas
 * separate fields, and fields alternate between a count and a candy name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/resources.hpp"
#include "platform/scene.hpp"
#include "state/data_parser.hpp"
#include "state/level_file.hpp"
#include "support/log_capture.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Fields = std::vector<std::string>;

// A DataParser that has started on its own level file.
class StateDataParserTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine_.reset();
        // The engine goes first, so its assets folder is not deleted while it is still alive.
        fs::remove_all(dir_);
    }

    // The parser belongs to the scene of engine_, so the reference is good only until the next
    // call or TearDown. An empty string writes an empty file, while nullopt writes none and leaves
    // a file from an earlier call in place.
    DataParser& parserOn(std::optional<std::string> levelText) {
        fs::create_directories(dir_ / "texts");
        if (levelText)
            std::ofstream(dir_ / "texts" / (std::string(kLevelFileName) + ".txt"), std::ios::binary)
                << *levelText;
        engine_ =
            std::make_unique<Engine>(EngineConfig{.assets = dir_, .storeFile = {}, .seed = 1});
        DataParser* parser = nullptr;
        engine_->scene().load(
            [&](Scene& s) { parser = &s.create("gameManager").addComponent<DataParser>(); });
        // The parser reads its file when it starts, so a frame must run before a test looks at its
        // fields.
        HeadlessDriver(*engine_).stepFrames(1);
        return *parser;
    }

    // Process id and test name keep test processes that run side by side out of each other's
    // folders.
    fs::path dir_ = fs::path(::testing::TempDir()) /
                    ("qp-levels-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine> engine_;
};

TEST_F(StateDataParserTest, CutsPiecesAtBarsAndFieldsAtCommasKeepingEmptyOnes) {
    struct Case {
        const char* text;
        int index;
        Fields fields;
    };
    // A closing bar opens one more piece, and an empty piece still has one empty field, so
    // "3,candy (1)|" at index 1 gives {""}. A line break separates nothing and stays at the front
    // of the next count, as in "\n4".
    const Case cases[] = {
        {"a,b|c", 0, {"a", "b"}},
        {"a,b|c", 1, {"c"}},
        {"3,candy (1)|", 1, {""}},
        {"2,,3", 0, {"2", "", "3"}},
        {"3,candy (1),2,candy (4)|\n4,candy (2)", 1, {"\n4", "candy (2)"}},
        {"", 0, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " index " +
                     std::to_string(c.index));
        DataParser& parser = parserOn(c.text);
        EXPECT_EQ(parser.GetLevelData(c.index), c.fields);
        EXPECT_EQ(parser.levelData, c.fields);
    }
}

TEST_F(StateDataParserTest, StartKeepsEveryPieceAndPreviewsTheSecondLevel) {
    DataParser& parser = parserOn("1,candy (1)|2,candy (2)|3,candy (3)|");
    const Fields pieces{"1,candy (1)", "2,candy (2)", "3,candy (3)", ""};
    EXPECT_EQ(parser.allLevelData, pieces);
    EXPECT_EQ(parser.GetAllLevel(), pieces);
    // Index 1 is already in levelData although no test code has called GetLevelData yet.
    EXPECT_EQ(parser.levelData, (Fields{"2", "candy (2)"}));
}

TEST_F(StateDataParserTest, AnIndexOutsideThePiecesGivesNothingAndNamesTheIndex) {
    DataParser& parser = parserOn("1,candy (1)|2,candy (2)");
    // Two pieces make 0 and 1 the valid indexes, so 2 is the first one past the end.
    for (int index : {2, -1, 30}) {
        SCOPED_TRACE(index);
        test::LogCapture log;
        EXPECT_TRUE(parser.GetLevelData(index).empty());
        EXPECT_TRUE(log.contains("level index " + std::to_string(index)))
            << ::testing::PrintToString(log.lines());
    }
}

TEST_F(StateDataParserTest, AMissingLevelFileIsLoggedAndGivesNoLevels) {
    // Capturing must begin before parserOn, because the message is logged while the parser starts.
    test::LogCapture log;
    DataParser& parser = parserOn(std::nullopt);
    EXPECT_TRUE(log.contains("Bubble Data Level"));
    // No value at all, unlike an empty file, which gives one empty piece.
    EXPECT_FALSE(parser.allLevelData);
    EXPECT_TRUE(parser.GetLevelData(0).empty());
}

TEST(StateLevelFieldTest, LettersAndNumbersOfAField) {
    EXPECT_EQ(DataParser::GetCharacter("AB12cd"), "AB");
    EXPECT_EQ(DataParser::GetCharacter("candy (3)"), "");
    EXPECT_EQ(DataParser::GetNumber("x12y3"), 123);
    EXPECT_EQ(DataParser::GetNumber("007"), 7);
    // No digits and too many digits both give 0, so only the log tells them from a real zero.
    for (const char* field : {"candy", "", "99999999999"}) {
        SCOPED_TRACE(field);
        test::LogCapture log;
        EXPECT_EQ(DataParser::GetNumber(field), 0);
        EXPECT_FALSE(log.lines().empty());
    }
}

TEST(StateLevelFieldTest, CountsReadAsSignedDecimalIntsWithWhiteSpaceAround) {
    struct Case {
        const char* field;
        std::optional<int> count;
    };
    // White space is allowed around the number but not inside it, and one sign may stand directly
    // before the digits. Leading zeros stay decimal, and a value one past the largest int gives no
    // count instead of wrapping.
    const Case cases[] = {
        {"7", 7},
        {" 7", 7},
        {"7\n", 7},
        {"\r\n\t7 ", 7},
        {"+7", 7},
        {"-3", -3},
        {"0012", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"99999999999999999999", {}},
        {"", {}},
        {" ", {}},
        {"7a", {}},
        {"a7", {}},
        {"1 2", {}},
        {"- 7", {}},
        {"+-7", {}},
        {"+", {}},
        {"7.0", {}},
        {"candy (1)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.field)));
        EXPECT_EQ(parseCount(c.field), c.count);
    }
}

// 30 good levels, one per line, with level `number` (from 1) replaced.
std::string levelsWith(int number, const std::string& piece, int levels = kLevelCount) {
    // Number 0 matches no level, so every level stays good. Each level after the first begins with
    // a line break: levelsWith(2, "x", 2) gives "2,candy (1),3,candy (2)|\nx".
    std::string text;
    for (int n = 1; n <= levels; ++n) {
        if (n > 1) text += "|\n";
        text += n == number ? piece : "2,candy (1),3,candy (2)";
    }
    return text;
}

class StateLevelValidationTest : public ::testing::Test {
  protected:
    std::vector<std::string> problems(std::string_view text) const {
        return validateLevelFile(text, resources_, kTargetSlots);
    }
    static constexpr int kTargetSlots = 4;
    Resources resources_{QP_TEST_ASSETS};
};

TEST_F(StateLevelValidationTest, WellFormedFilesHaveNoProblems) {
    const std::string fourKinds = "1,candy (1),2,candy (2),3,candy (3),4,candy (4)";
    // Four kinds fill the four slots exactly, which is the largest level still accepted.
    const std::string cases[] = {
        levelsWith(0, ""),         levelsWith(30, fourKinds),
        levelsWith(0, "") + "|",  // a bar after the last level
        levelsWith(0, "") + "|\n", levelsWith(5, " +7,candy (5)"),
        levelsWith(0, "", 31),  // more levels than the game asks for
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(text.size() - 40));
        EXPECT_THAT(problems(text), ::testing::IsEmpty());
    }
}

TEST_F(StateLevelValidationTest, EachFaultIsNamedByLevelAndField) {
    struct Case {
        const char* fault;
        std::string text;
        std::string message;
    };
    // Levels and fields count from 1, so a fifth candy kind begins at field 2 * 4 + 1 = 9. The
    // message for level 2 shows "\n" because levelsWith puts a line break before that level. White
    // space is accepted around a count but belongs to a candy name.
    const Case cases[] = {
        {"odd number of fields", levelsWith(7, "3,candy (2),4"),
         "level 7, field 3 (count): \"4\" has no candy name after it"},
        {"empty level", levelsWith(1, ""), "level 1, field 1 (count): \"\" has no candy name"},
        {"count not a number", levelsWith(7, "3,candy (2),x4,candy (3)"),
         "level 7, field 3 (count): \"x4\" is not a whole number"},
        {"count too big for an int", levelsWith(2, "4294967296,candy (2)"),
         "level 2, field 1 (count): \"\\n4294967296\" is not a whole number"},
        {"count below one", levelsWith(9, "0,candy (2)"),
         "level 9, field 1 (count): 0 candies to collect"},
        {"candy with no sprite", levelsWith(7, "3,candy (2),5,candy (44)"),
         "level 7, field 4 (candy name): \"candy (44)\" names no sprite"},
        {"blank after a candy name", levelsWith(3, "3,candy (2) "),
         "level 3, field 2 (candy name): \"candy (2) \" names no sprite"},
        {"line break after the last level's name", levelsWith(0, "") + "\n",
         "level 30, field 4 (candy name): \"candy (2)\\n\" names no sprite"},
        {"more kinds than target slots",
         levelsWith(20, "1,candy (1),1,candy (2),1,candy (3),1,candy (4),1,candy (5)"),
         "level 20, field 9 (count): 5 candy kinds, but the target panel has 4 slots"},
        {"too few levels", levelsWith(0, "", 29),
         "the level file holds 29 levels, but the game has 30: level 30 is the first one missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::vector<std::string> found = problems(c.text);
        // One fault must give one message: an empty level is reported for its missing name and not
        // again for its unreadable count. Stopping here also keeps front() off an empty list.
        ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
        EXPECT_THAT(found.front(), HasSubstr(c.message));
    }
}

TEST_F(StateLevelValidationTest, EveryFaultOfALevelIsListedInFieldOrder) {
    // Field 1 is no number, field 2 names no sprite and field 3 has no name after it, so one fault
    // does not end the check of a level.
    const std::vector<std::string> found = problems(levelsWith(4, "x,candy (0),2"));
    ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
    EXPECT_THAT(found[0], HasSubstr("level 4, field 1"));
    EXPECT_THAT(found[1], HasSubstr("level 4, field 2"));
    EXPECT_THAT(found[2], HasSubstr("level 4, field 3"));
}

}  // namespace
}  // namespace qp
