#include "platform/tick_pacer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace qp {
namespace {

struct DisplayCase {
    const char* name;
    // When display frame n (from 1) starts, in seconds.
    std::function<double(int)> frameTime;
    int frames;
    int expectedTicks;
    int fewestPerFrame;
    int mostPerFrame;
};

class TickPacerDisplays : public ::testing::TestWithParam<DisplayCase> {};

// Game time keeps to the wall clock at every rate, and a display at about the tick rate whose
// frames come a millisecond early or late still runs one tick a frame, never none then two.
TEST_P(TickPacerDisplays, KeepToTheWallClockAtAnEvenPace) {
    const DisplayCase& c = GetParam();
    TickPacer pacer;
    ASSERT_EQ(pacer.ticksDue(0), 1);
    std::vector<int> perFrame;
    for (int n = 1; n <= c.frames; ++n) perFrame.push_back(pacer.ticksDue(c.frameTime(n)));
    EXPECT_EQ(1 + std::accumulate(perFrame.begin(), perFrame.end(), 0), c.expectedTicks);
    EXPECT_EQ(*std::min_element(perFrame.begin(), perFrame.end()), c.fewestPerFrame);
    EXPECT_EQ(*std::max_element(perFrame.begin(), perFrame.end()), c.mostPerFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, TickPacerDisplays,
    ::testing::Values(
        DisplayCase{"Sixty", [](int n) { return n / 60.0; }, 600, 601, 1, 1},
        DisplayCase{"Thirty", [](int n) { return n / 30.0; }, 300, 601, 2, 2},
        DisplayCase{"OneFortyFour", [](int n) { return n / 144.0; }, 1440, 601, 0, 1},
        DisplayCase{"SixtyAMillisecondEarlyOrLate",
                    [](int n) { return n / 60.0 + (n % 2 ? -0.001 : 0.001); }, 600, 601, 1, 1},
        DisplayCase{"FiftyNineNinetyFour", [](int n) { return n / 59.94; }, 5994, 6001, 1, 2}),
    [](const auto& display) { return std::string(display.param.name); });

TEST(TickPacer, TheNextTickIsDueOneTickAfterTheLastLessItsEarlyShare) {
    TickPacer pacer;
    pacer.ticksDue(10);
    EXPECT_NEAR(pacer.nextTickAt(), 10 + 0.75 / 60, 1e-12);
    EXPECT_EQ(pacer.ticksDue(pacer.nextTickAt() - 1e-6), 0);
    EXPECT_EQ(pacer.ticksDue(pacer.nextTickAt()), 1);
}

}  // namespace
}  // namespace qp
