#include <gtest/gtest.h>

#include "platform/sdl/letterbox.hpp"

namespace qp {
namespace {

// Window pixels count from the top left; logical pixels from the bottom left of the
// 1024 x 600 screen, wherever the letterbox puts it.
TEST(SdlLetterboxTest, WindowPixelsMapToLogicalPixels) {
    const struct {
        const char* window;
        Vec2 size;
        Vec2 pixel;
        Vec2 logical;
    } cases[] = {
        {"twice the size", {2048, 1200}, {0, 0}, {0, 600}},
        {"twice the size", {2048, 1200}, {2048, 1200}, {1024, 0}},
        {"twice the size", {2048, 1200}, {1024, 600}, {512, 300}},
        {"twice the size", {2048, 1200}, {200, 1000}, {100, 100}},
        // Taller than wide enough: bars of 84 pixels above and below.
        {"1024 x 768", {1024, 768}, {0, 84}, {0, 600}},
        {"1024 x 768", {1024, 768}, {1024, 684}, {1024, 0}},
        {"1024 x 768", {1024, 768}, {512, 384}, {512, 300}},
        {"1024 x 768", {1024, 768}, {10, 10}, {10, 674}},  // in the top bar: above the screen
        // Wider: bars of 153.6 pixels left and right at a scale of 1.2.
        {"1536 x 720", {1536, 720}, {153.6f, 720}, {0, 0}},
        {"1536 x 720", {1536, 720}, {768, 360}, {512, 300}},
        {"1536 x 720", {1536, 720}, {1382.4f, 0}, {1024, 600}},
    };
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::fit(c.size);
        const Vec2 got = box.toLogical(c.pixel);
        EXPECT_NEAR(got.x, c.logical.x, 1e-3)
            << c.window << " at " << c.pixel.x << ", " << c.pixel.y;
        EXPECT_NEAR(got.y, c.logical.y, 1e-3)
            << c.window << " at " << c.pixel.x << ", " << c.pixel.y;
        const Vec2 back = box.toOutput(got);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3) << c.window;
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3) << c.window;
    }
}

TEST(SdlLetterboxTest, TheScreenKeepsSquarePixelsAndIsCentred) {
    const Letterbox tall = Letterbox::fit({1024, 768});
    EXPECT_FLOAT_EQ(tall.scale, 1);
    EXPECT_FLOAT_EQ(tall.offset.x, 0);
    EXPECT_FLOAT_EQ(tall.offset.y, 84);
    const Letterbox wide = Letterbox::fit({3000, 600});
    EXPECT_FLOAT_EQ(wide.scale, 1);
    EXPECT_FLOAT_EQ(wide.offset.x, 988);
    EXPECT_FLOAT_EQ(wide.offset.y, 0);
}

}  // namespace
}  // namespace qp
