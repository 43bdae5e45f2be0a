/*
 * Checks how a name reader pulls the last run of digits that fits an int out of a name, first with
 * a fresh reader for each name, then with one reader given several names in turn. The answer is
 * both returned and left in lastNumber, so a name without a usable number gives back whatever the
 * same object found before.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/name_number_reader.hpp"

namespace qp {
namespace {

TEST(StateSplitNumberTest, GivesTheLastNumberThatFitsAnInt) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"store_bowbtn1", "1"},
        {"power_up (3)", "3"},
        {"ForTime60", "60"},
        {"Level30", "30"},
        {"7", "7"},
        {"level007", "7"},
        {"0", "0"},
        {"a1b22c333d", "333"},
        {"12 and 4 and", "4"},
        {"btn2_99999999999", "2"},  // the last run does not fit, so the one before it stands
        {"btn2147483647", "2147483647"},
        {"btn2147483648", nullptr},  // one past the int range: nothing fits
        {"-5", "5"},                 // a minus is not a digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each row: a reused one would answer btn2147483648 with the 2147483647
        // of the row before it instead of nothing.
        NameNumberReader common;
        const std::optional<std::string> expected =
            c.expected ? std::optional<std::string>(c.expected) : std::nullopt;
        EXPECT_EQ(common.splitNumber(c.name), expected);
        EXPECT_EQ(common.lastNumber, expected);
    }
}

TEST(StateSplitNumberTest, ANameWithoutANumberGivesThePreviousResultOfTheSameObject) {
    NameNumberReader common;
    EXPECT_EQ(common.splitNumber("no digits here"), std::nullopt);
    EXPECT_EQ(common.splitNumber(""), std::nullopt);
    EXPECT_EQ(common.splitNumber("storemenu2"), "2");
    EXPECT_EQ(common.splitNumber("bows"), "2");
    // Eleven nines overflow an int, so this counts as a name without a number and the 2 from
    // storemenu2 still stands.
    EXPECT_EQ(common.splitNumber("x99999999999"), "2");

    NameNumberReader other;
    EXPECT_EQ(other.splitNumber("bows"), std::nullopt);
}

}  // namespace
}  // namespace qp
