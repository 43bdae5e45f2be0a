#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/autoplay.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// Stands in for a window closed by the person watching: the quit flag goes up in the render
// step of one frame, as the window front end raises it.
class QuitAtFrame : public FrameRenderer {
  public:
    explicit QuitAtFrame(std::uint64_t frame) : frame_(frame) {}
    void render(Engine& engine) override {
        if (engine.clock().frameCount >= frame_) engine.requestQuit();
    }

  private:
    std::uint64_t frame_;
};

struct StopCase {
    app::AutoplayMode mode;
    std::uint64_t quitFrame;  // inside the first round, or on the way to it
};

class AutoplayStopTest : public test::SessionTest,
                         public ::testing::WithParamInterface<StopCase> {};

TEST_P(AutoplayStopTest, TheQuitFlagEndsThePlayAfterItsFrameWithNoRoundReported) {
    startSession();
    QuitAtFrame quit(GetParam().quitFrame);
    engine().setRenderer(&quit);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mode = GetParam().mode;
    options.challenge = 30;
    options.rounds = 3;
    app::AutoplayPlayer player(*session_, options);
    int reported = 0;
    EXPECT_EQ(player.play([&](const nlohmann::json&) { ++reported; }), "");
    engine().setRenderer(nullptr);
    EXPECT_EQ(engine().clock().frameCount, GetParam().quitFrame);
    EXPECT_EQ(reported, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoplayStopTest,
                         ::testing::Values(StopCase{app::AutoplayMode::Candy, 60},
                                           StopCase{app::AutoplayMode::Candy, 400},
                                           StopCase{app::AutoplayMode::Time, 400},
                                           StopCase{app::AutoplayMode::Classic, 60},
                                           StopCase{app::AutoplayMode::Classic, 400}));

}  // namespace
}  // namespace qp
