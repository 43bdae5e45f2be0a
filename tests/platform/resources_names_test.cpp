#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "platform/resources.hpp"

namespace qp {
namespace {

TEST(ResourcesNamesTest, ASpriteNameThatLeavesTheSpritesFolderNamesNoSprite) {
    const Resources resources{QP_TEST_ASSETS};
    ASSERT_TRUE(resources.hasSprite("candy (1)"));
    // This path does reach a real file, by a way out of the folder and back.
    ASSERT_TRUE(std::filesystem::is_regular_file(resources.spritePath("../sprites/candy (1)")));
    EXPECT_FALSE(resources.hasSprite("../sprites/candy (1)"));
    EXPECT_FALSE(resources.hasSprite("/candy (1)"));
}

TEST(ResourcesNamesTest, ANameWithANulNamesNoSprite) {
    const Resources resources{QP_TEST_ASSETS};
    using namespace std::string_view_literals;
    EXPECT_FALSE(resources.hasSprite("candy (1)\0junk"sv));
}

}  // namespace
}  // namespace qp
