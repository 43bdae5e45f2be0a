#include <string>
#include <vector>

#include "archery/target_popper.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "flow/ui_manager.hpp"
#include "platform/camera.hpp"
#include "state/game_manager.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// What the round display draws, read back from an offscreen frame.
class RoundDisplayTest : public test::SessionTest {};

// Level 30 wants four candies, two-digit counts of each.
constexpr const char* kToLevel30 =
    "store-float Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode28 1\n"
    "wait 1.5\npress play\npress Candy_GameMode\npress LevelSelection_right_btn\nwait 0.3\n"
    "press Level30\nwait 2\n";

bool overlap(const DrawnRect& a, const DrawnRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The wanted candy in its slot at the left edge, not a bubble's cargo of the same name.
DrawnRect slotOf(const DrawnParts& frame, const std::string& candy) {
    DrawnRect slot{1e9f, 0, 1e9f, 0};
    for (const DrawnRect& r : frame.of(candy))
        if (r.left < slot.left) slot = r;
    return slot;
}

bool plum(Rgba c) {
    return c.r < 140 && c.g < 80 && c.b < 140 && c.r > c.g;
}

// Every count stands clear of its candy and of the bow, however long it gets.
TEST_F(RoundDisplayTest, CandyCountsKeepClearOfTheirCandiesAndTheBow) {
    play(kToLevel30);
    GameManager& game = GameManager::Instance();
    ASSERT_EQ(game.CandyName.size(), 4u);
    for (const char* longest : {"", "-18"}) {
        if (*longest) game.CandyCount.assign(4, longest);
        then("wait 0.1\n");
        const DrawnRect bow = drawnOnce("Bow 1");
        const DrawnParts& frame = drawFrame();
        const auto counts = frame.of("count");
        ASSERT_EQ(counts.size(), 4u);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const DrawnRect candy = slotOf(frame, game.CandyName[i]);
            EXPECT_FALSE(overlap(counts[i], candy)) << game.CandyCount[i] << " on its candy";
            EXPECT_FALSE(overlap(counts[i], bow)) << game.CandyCount[i] << " on the bow";
            EXPECT_GE(counts[i].left, candy.right) << "beside it";
        }
    }
}

// Candies and coin packages popped one after another: the counters drawn after each show what
// the round has counted.
TEST_F(RoundDisplayTest, TheDrawnCountersAreTheRoundsCountAfterEveryPop) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 0.5\n");
    GameObject& manager = object("gameManager");
    for (const char* tag : {"candies", "coins", "candies", "candies", "coins"}) {
        GameObject& bubble = engine().scene().instantiate(
            *manager.getComponent<BubbleSpawner>()->bubble, &object("Instantiate_Bubbles"));
        bubble.transform().setPosition({3, 1, 0});
        bubble.child(0)->setTag(tag);
        bubble.setActive(true);
        manager.getComponent<TargetPopper>()->popBubble(&bubble);
        then("wait 0.05\n");
        const DrawnParts& frame = drawFrame();
        EXPECT_EQ(frame.shownBy("score_Text"),
                  std::vector<std::string>{std::to_string(UI_ManagerFields::score)});
        EXPECT_EQ(frame.shownBy("coin_Text"),
                  std::vector<std::string>{std::to_string(UI_ManagerFields::no_coins)});
    }
    EXPECT_EQ(UI_ManagerFields::score, 15);
    EXPECT_EQ(UI_ManagerFields::no_coins, 6);
}

// A cloud drifting behind the white counters: their plum rim keeps them readable.
TEST_F(RoundDisplayTest, TheRoundsCountersReadOverACloud) {
    play(kToLevel30);
    for (const char* counter : {"score_Text", "coin_Text"}) {
        const DrawnRect text = drawnOnce(counter);
        GameObject& cloud = object("cloud");
        const Camera& camera = *Camera::main(engine().scene());
        const Vec2 c = text.centre();
        const Vec3 world = camera.screenToWorld({c.x, 600 - c.y, 0});
        cloud.transform().setPosition({world.x, world.y, cloud.transform().position().z});
        drawFrame();
        int rim = 0;
        for (int x = static_cast<int>(text.left); x < static_cast<int>(text.right); ++x)
            for (int y = static_cast<int>(text.top); y < static_cast<int>(text.bottom); ++y)
                rim += plum(pixelAt(x, y));
        EXPECT_GT(rim, 20) << counter;
    }
}

}  // namespace
}  // namespace qp
