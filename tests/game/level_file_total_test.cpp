#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/resources.hpp"
#include "state/level_file.hpp"

namespace qp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string levelsStartingWith(const std::string& first) {
    std::string text = first;
    for (int n = 2; n <= kLevelCount; ++n) text += "|\n2,candy (1)";
    return text;
}

// A round counts the candies still to collect in one int: counts that each fit but together
// do not would overflow it when the level is set up.
TEST(LevelFileTotalTest, CountsThatTogetherPassAnIntAreRefusedAtTheFieldThatTipsThem) {
    const Resources resources{QP_TEST_ASSETS};
    EXPECT_THAT(
        validateLevelFile(levelsStartingWith("2147483646,candy (1),1,candy (2)"), resources, 4),
        IsEmpty());
    EXPECT_THAT(
        validateLevelFile(levelsStartingWith("2147483647,candy (1),1,candy (2),5,candy (3)"),
                          resources, 4),
        ElementsAre(HasSubstr("level 1, field 3 (count): the counts so far add up to "
                              "2147483648 candies")));
}

}  // namespace
}  // namespace qp
