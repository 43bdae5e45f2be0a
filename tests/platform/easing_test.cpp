/*
 * Checks the easing curves at known points, their behaviour at and beyond the ends of the 0 to 1
 * range, and the lookup of a curve by name. The lookup tests capture the log, since an unknown
 * name is answered with a usable curve and shows up only as a warning.
 */
#include "platform/easing.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "support/log_capture.hpp"

namespace qp {
namespace {

// One sample of a curve. For example, EaseOutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
// EaseOutElastic there is 1 + 0.03125 * 0.5 = 1.015625, already past its end.
struct CurvePoint {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out by hand from the textbook forms of each curve.
constexpr CurvePoint kCurvePoints[] = {
    {Ease::Linear, 0, 0},
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::Linear, 1, 1},
    {Ease::EaseOutSine, 0, 0},
    {Ease::EaseOutSine, 0.5f, 0.70710678f},
    {Ease::EaseOutSine, 1, 1},
    {Ease::EaseOutQuad, 0, 0},
    {Ease::EaseOutQuad, 0.5f, 0.75f},
    {Ease::EaseOutQuad, 1, 1},
    {Ease::EaseOutElastic, 0, 0},
    {Ease::EaseOutElastic, 0.5f, 1.015625f},
    {Ease::EaseOutElastic, 1, 1},
    {Ease::Spring, 0, 0},
    {Ease::Spring, 0.5f, 1.05101580f},
    {Ease::Spring, 1, 1},
};

class EasingCurve : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EasingCurve, MatchesItsReferenceValue) {
    const CurvePoint& p = GetParam();
    EXPECT_NEAR(evaluate(p.ease, p.t), p.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(KnownPoints, EasingCurve, ::testing::ValuesIn(kCurvePoints));

TEST(EasingEnds, OvershootingCurvesStillLandExactlyOnTheirEnds) {
    for (Ease ease : {Ease::Spring, Ease::EaseOutElastic}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Compared exactly, because the plain elastic formula gives about 1.0005 at 1 and would
        // leave a moved object slightly off its target. Times outside the range are held to the
        // nearer end.
        EXPECT_EQ(evaluate(ease, 1), 1.0f);
        EXPECT_EQ(evaluate(ease, 1.5f), 1.0f);
        EXPECT_EQ(evaluate(ease, -0.5f), 0.0f);
    }
}

class EasingNames : public ::testing::Test {
  protected:
    std::size_t warningsNaming(std::string_view word) const { return log_.warningsNaming(word); }

  private:
    // A member, so capturing has begun before the test body looks up its first name.
    test::LogCapture log_;
};

TEST_F(EasingNames, KnownNamesGiveTheirCurve) {
    const struct {
        std::string_view name;
        Ease ease;
    } cases[] = {
        {"linear", Ease::Linear},
        {"spring", Ease::Spring},
        {"easeOutSine", Ease::EaseOutSine},
        {"easeOutQuad", Ease::EaseOutQuad},
        {"easeOutElastic", Ease::EaseOutElastic},
    };
    for (const auto& c : cases) EXPECT_EQ(easeFromName(c.name), c.ease) << c.name;
    EXPECT_EQ(warningsNaming(""), 0u);
}

TEST_F(EasingNames, UnknownNamePlaysLinearAndIsLogged) {
    EXPECT_EQ(easeFromName("easeOutBounce"), Ease::Linear);
    // Names are matched with their case: this differs from a known one only in its first letter,
    // yet gives Linear and a warning of its own.
    EXPECT_EQ(easeFromName("EaseOutQuad"), Ease::Linear);
    EXPECT_EQ(warningsNaming("easeOutBounce"), 1u);
    EXPECT_EQ(warningsNaming("EaseOutQuad"), 1u);
}

}  // namespace
}  // namespace qp
