#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "platform/behaviour.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// Takes the window's focus away once, at a given game time, and never gives it back.
class FocusThief : public Cloneable<FocusThief, Behaviour> {
  public:
    explicit FocusThief(double at) : at_(at) {}
    void update() override {
        if (done_ || engine().clock().time < at_) return;
        engine().device().notifyFocus(false);
        done_ = true;
    }

  private:
    double at_;
    bool done_ = false;
};

class AutoplayFocusTest : public test::SessionTest {};

// A watched autoplay whose window loses the focus mid-round resumes the round it paused and
// plays it to its end.
TEST_F(AutoplayFocusTest, APauseFromLosingTheFocusIsResumedAndTheRoundEnds) {
    startSession();
    GameObject& thief = engine().scene().create("focus_thief");
    thief.addComponent<FocusThief>(10.0);
    engine().scene().keepOnLoad(thief);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mode = app::AutoplayMode::Time;
    options.challenge = 30;
    options.rounds = 1;
    app::AutoplayPlayer player(*session_, options);
    std::vector<nlohmann::json> rounds;
    ASSERT_EQ(player.play([&](const nlohmann::json& r) { rounds.push_back(r); }), "");
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_FALSE(engine().device().hasFocus()) << "the focus was lost during the round";
}

}  // namespace
}  // namespace qp
