#include <algorithm>
#include <string>

#include "effects/blink_effect.hpp"
#include "effects/sprite_renderer_blink_effect.hpp"
#include "platform/random.hpp"
#include "platform/sprite_renderer.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace qp {
namespace {

using test::EngineTest;

constexpr double kFrame = 1.0 / 60.0;
constexpr Color kHidden{1, 1, 1, 0};
constexpr Color kShown{1, 1, 1, 1};
// With this seed the first draw of a fresh generator is exactly 0, the one way to make a
// spell of no length come up.
constexpr std::uint32_t kSeedDrawingZeroFirst = 68341133;

template <class Blinker>
class BlinkEffectTest : public EngineTest {
  protected:
    void SetUp() override {
        scene().load([&](Scene& s) {
            GameObject& star = s.create("star");
            sprite = &star.addComponent<SpriteRenderer>("star");
            sprite->setColor({1, 0.4f, 0.2f, 0.8f});
            blinker = &star.addComponent<Blinker>();
        });
    }

    SpriteRenderer* sprite = nullptr;
    Blinker* blinker = nullptr;
};

using Blinkers = ::testing::Types<BlinkEffect, SpriteRendererBlinkEffect>;
TYPED_TEST_SUITE(BlinkEffectTest, Blinkers);

// A spell drawn as `time` ends at the first frame at least that long after it began, and never
// in the frame it began in.
TYPED_TEST(BlinkEffectTest, AlternatesHiddenAndShownWhiteForTheLengthsItDraws) {
    this->frames(1);
    ASSERT_EQ(this->sprite->color(), kHidden) << "the tint gives way to hidden white";
    bool hidden = true;
    float spell = this->blinker->time;
    int spellStart = 1;
    int spells = 0;
    // Longest and shortest spells seen, hidden ones first.
    float longest[2] = {0, 0};
    float shortest[2] = {1, 1};
    for (int frame = 2; spells < 60; ++frame) {
        ASSERT_LT(frame, 10000) << "the blinking stopped";
        this->frames(1);
        const Color now = this->sprite->color();
        ASSERT_TRUE(now == kHidden || now == kShown) << "frame " << frame;
        if ((now == kHidden) == hidden) continue;

        SCOPED_TRACE(::testing::Message()
                     << "spell of " << spell << " s ending at frame " << frame);
        EXPECT_TRUE(spell >= 0 && spell <= 1);
        const int lasted = frame - spellStart;
        EXPECT_GE(lasted * kFrame, spell - 1e-6);
        EXPECT_LT((lasted - 1) * kFrame, spell + 1e-6);
        longest[hidden ? 0 : 1] = std::max(longest[hidden ? 0 : 1], spell);
        shortest[hidden ? 0 : 1] = std::min(shortest[hidden ? 0 : 1], spell);
        hidden = !hidden;
        spell = this->blinker->time;
        spellStart = frame;
        ++spells;
    }
    // Thirty draws from 0..1 each way reach into both the bottom and the top fifth.
    for (int kind : {0, 1}) {
        EXPECT_LT(shortest[kind], 0.2f) << (kind == 0 ? "hidden" : "shown");
        EXPECT_GT(longest[kind], 0.8f) << (kind == 0 ? "hidden" : "shown");
    }
}

TYPED_TEST(BlinkEffectTest, ASpellOfNoLengthEndsAtTheNextFrame) {
    this->engine_.effectsRandom().reseed(kSeedDrawingZeroFirst);
    this->frames(1);
    ASSERT_EQ(this->blinker->time, 0.0f) << "the seed no longer draws 0 first";
    EXPECT_EQ(this->sprite->color(), kHidden);
    this->frames(1);
    EXPECT_EQ(this->sprite->color(), kShown);
}

TEST(BlinkEffectWithoutSpriteTest, LogsTheObjectAndStopsBlinking) {
    const test::LogCapture log;
    {
        Engine engine(test::testEngineConfig());
        HeadlessDriver driver(engine);
        engine.scene().load([](Scene& s) { s.create("bare star").addComponent<BlinkEffect>(); });
        driver.stepFrames(120);
    }
    const auto lines = log.lines();
    const auto naming = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("bare star") != std::string::npos;
    });
    EXPECT_EQ(naming, 1) << "one line naming the object, not one per spell";
}

}  // namespace
}  // namespace qp
