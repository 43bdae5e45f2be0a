/*
 * Checks that a fill amount written to a UiImage reads back held between 0 and 1, first with
 * single values and then by stepping a bar past both ends.
 */
#include <cmath>
#include <limits>

#include "platform/ui_image.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

class UiImageTest : public EngineTest {
  protected:
    UiImage& image() {
        // Added on first use, so each test works on one component throughout.
        if (!image_) image_ = &scene().create("bar").addComponent<UiImage>();
        return *image_;
    }

  private:
    UiImage* image_ = nullptr;
};

TEST_F(UiImageTest, FillIsHeldBetweenEmptyAndFull) {
    const struct {
        float written, read;
    } cases[] = {{1.008f, 1}, {-0.1f, 0}, {0.25f, 0.25f},
                 {1, 1},      {0, 0},     {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        image().setFillAmount(c.written);
        EXPECT_EQ(image().fillAmount(), c.read) << "written " << c.written;
    }
}

TEST_F(UiImageTest, BarsSteppedPastTheirEndsLandExactlyOnThem) {
    image().setFillAmount(0);
    int steps = 0;
    while (image().fillAmount() < 1) {
        image().setFillAmount(image().fillAmount() + 0.016f);
        ++steps;
    }
    // 62 steps reach about 0.992; the 63rd would give 1.008, which reads back as 1.
    EXPECT_EQ(steps, 63);
    EXPECT_EQ(image().fillAmount(), 1.0f);

    while (image().fillAmount() > 0) image().setFillAmount(image().fillAmount() - 0.3f);
    EXPECT_EQ(image().fillAmount(), 0.0f);
}

}  // namespace
}  // namespace qp
