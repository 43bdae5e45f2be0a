/*
 * Plays the store inside the running game: saved values are written first, taps go through a
 * scripted pointer, and the outcome is read back from the preferences, the balance text and the
 * scene objects. The parameterised suites repeat the same steps for the two item lists, the four
 * tabs and two balances under a price. A test has to call openStore before it presses or waits,
 * because that call creates the driver and the input the other helpers use.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "effects/rotation.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "state/prefs_manager.hpp"
#include "store/archery_shop.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// The z is 0, so a scale of 1, 1, 1 that the shop has not touched does not compare equal to this.
constexpr Vec3 kShown{1, 1, 0};
constexpr Vec3 kHidden{0, 0, 0};
// Opaque white marks an item in use or a power-up level reached; an item owned but not in use has
// the same colour with alpha 0.
constexpr Color kLit{1, 1, 1, 1};

// The whole game at its main menu, with the store canvas shown over it the way the round's
// store button shows it, and presses made through the pointer like a player's.
class StoreTest : public test::SessionTest {
  protected:
    // `prepared`: store-int / store-string lines written before the game starts.
    void openStore(int coins, const std::string& prepared = "") {
        // The prepared text is joined in front as it stands, so each of its lines must end in a
        // newline or the balance line would run into it.
        play(prepared + "store-float TotalCoinCount_KeyTotalCoinCount_Key " +
             std::to_string(coins) + "\nwait 1.5\n");
        driver_ = std::make_unique<HeadlessDriver>(engine());
        input_ = std::make_unique<ScriptedInput>(*driver_);
        object("game_mainMenuCanvas").setActive(false);
        object("game_archeryStoreCanvas").setActive(true);
        shop().Update_ArcheryShop();
        // One frame passes between the refresh and the first press, so the newly shown canvas has
        // been through a step before its buttons are looked up.
        input_->stepFrames(1);
    }

    // Fails unless exactly one pressable button has the name and a hit test at its centre finds
    // that very button, so a duplicate or covered control is reported instead of the tap landing
    // elsewhere. A failed ASSERT leaves only this helper, and the calling test carries on.
    void press(const std::string& name) {
        const std::vector<UiButton*> buttons = engine().ui().pressableButtons(name);
        ASSERT_EQ(buttons.size(), 1u) << "no single shown, enabled control " << name;
        const Vec2 at = buttons[0]->gameObject().getComponent<UiNode>()->worldRect().centre();
        ASSERT_EQ(engine().ui().hitAt(at).button, buttons[0]) << name << " is covered";
        // The tap is put on the coming frame and that frame is then stepped, so callers can check
        // its effects straight away.
        input_->tap(input_->nextFrame(), at);
        input_->stepFrames(1);
    }
    void wait(double seconds) { input_->runFor(seconds); }
    // A tab opens its panel once the pointer has slid there.
    void openTab(const std::string& tab) {
        press(tab);
        wait(0.2);
    }

    ArcheryShop& shop() { return *object("game_archeryStoreCanvas").getComponent<ArcheryShop>(); }
    float balance() { return PrefsManager::GetTotalCount("TotalCoinCount_Key"); }
    std::string balanceShown() { return shop().TotalScore_text->text(); }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    Color look(const std::string& item) { return object(item).getComponent<UiImage>()->color(); }
    // Item children are shown and hidden through their scale, not by being deactivated, so the
    // tests look at localScale. For the priced items child 1 is the price tag.
    Vec3 childScale(const std::string& item, int index) {
        return object(item).child(index)->transform().localScale();
    }
    GameObject& unlockPicture() { return *object("NewItem_Unlock").child(3); }

    // Declared ahead of input_, which is built from it; members are destroyed in reverse order, so
    // the input goes first.
    std::unique_ptr<HeadlessDriver> driver_;
    std::unique_ptr<ScriptedInput> input_;
};

// One item list of the shop. The list name serves both as the key of the last selected item and as
// the name of the test instance.
struct ListCase {
    const char* tab;
    const char* list;
    const char* firstItem;   // owned and in use from the first run
    const char* pricedItem;  // costs 500
    const char* picture;     // what the unlock pop-up shows for it
    const char* dearItem;    // costs 1200
};

// GoogleTest finds this by the argument's namespace and prints the list name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.list;
}

class StoreItemTest : public StoreTest, public ::testing::WithParamInterface<ListCase> {};

// The balance equals the price of 500, which pins the boundary: equality is enough to buy, and 0
// is left.
TEST_P(StoreItemTest, ExactlyThePriceBuysTheItemPutsItInUseAndCelebratesFor3_5Seconds) {
    const ListCase& c = GetParam();
    openStore(500);
    openTab(c.tab);
    press(c.pricedItem);

    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(balanceShown(), "0");
    EXPECT_EQ(PrefsManager::GetPurchasedItemStatus(c.pricedItem), 1);
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key(c.list), c.pricedItem);
    EXPECT_EQ(look(c.pricedItem), kLit);
    EXPECT_EQ(childScale(c.pricedItem, 0), kHidden);
    EXPECT_EQ(childScale(c.pricedItem, 1), kHidden);
    // The item given up is drawn owned, not in use.
    EXPECT_EQ(look(c.firstItem), (Color{1, 1, 1, 0}));
    EXPECT_EQ(childScale(c.firstItem, 0), kShown);
    EXPECT_EQ(childScale(c.firstItem, 1), kHidden);

    ASSERT_TRUE(shown("NewItem_Unlock"));
    EXPECT_EQ(unlockPicture().getComponent<UiImage>()->sprite(), c.picture);
    wait(1.2);
    // By 1.2 s the entry animation is over: the picture has come to the origin and child 1 has
    // settled at scale 1.
    EXPECT_EQ(unlockPicture().transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(object("NewItem_Unlock").child(1)->transform().localScale().x, 1);
    // The waits add up to 1.2 + 2.2 = 3.4 s here, just short of closing, and the next 0.2 brings
    // 3.6 s, just past it.
    wait(2.2);
    EXPECT_TRUE(shown("NewItem_Unlock")) << "closed before 3.5 s";
    wait(0.2);
    EXPECT_FALSE(shown("NewItem_Unlock"));
    // Once closed, the picture is back at height 592 without its Rotation, and child 1 is enlarged
    // again. Its scale is checked against the bounds 4 and 7, not one exact value.
    EXPECT_EQ(unlockPicture().transform().localPosition(), (Vec3{0, 592, 0}));
    EXPECT_EQ(unlockPicture().getComponent<Rotation>(), nullptr);
    const float burst = object("NewItem_Unlock").child(1)->transform().localScale().x;
    EXPECT_GE(burst, 4);
    EXPECT_LE(burst, 7);
}

// The other side of the boundary: 499 is one under the price, so the balance, the ownership and
// the item in use must all stay as they were.
TEST_P(StoreItemTest, OneCoinShortShowsTheDialogAndChangesNothing) {
    const ListCase& c = GetParam();
    openStore(499);
    openTab(c.tab);
    press(c.pricedItem);

    EXPECT_TRUE(shown("InsufficientCoins_DialogBox"));
    EXPECT_FALSE(shown("NewItem_Unlock"));
    EXPECT_EQ(balance(), 499);
    EXPECT_EQ(PrefsManager::GetPurchasedItemStatus(c.pricedItem), 0);
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key(c.list), c.firstItem);
    EXPECT_EQ(childScale(c.pricedItem, 1), (Vec3{1, 1, 1})) << "price tag hidden";

    press("insufficientokbtn");
    EXPECT_FALSE(shown("InsufficientCoins_DialogBox"));
}

TEST_P(StoreItemTest, AnOwnedItemGoesInUseWhateverTheBalanceAndCostsNothing) {
    const ListCase& c = GetParam();
    // The key is the prefix, spelled this way, joined to the item name, as in
    // Purachased_Keystore_bowbtn6. It makes the 1200-coin item owned before the game starts, so
    // pressing it with no coins selects it and buys nothing.
    openStore(0, std::string("store-int Purachased_Key") + c.dearItem + " 1\n");
    openTab(c.tab);
    press(c.dearItem);

    EXPECT_FALSE(shown("InsufficientCoins_DialogBox"));
    EXPECT_FALSE(shown("NewItem_Unlock"));
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key(c.list), c.dearItem);
    EXPECT_EQ(look(c.dearItem), kLit);

    // Switching back is free as well, since the first item is owned from the start.
    press(c.firstItem);
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key(c.list), c.firstItem);
    EXPECT_EQ(balance(), 0);
}

INSTANTIATE_TEST_SUITE_P(StoreLists, StoreItemTest,
                         ::testing::Values(ListCase{"storemenu1", "bows", "store_bowbtn1",
                                                    "store_bowbtn4", "Bow 4", "store_bowbtn6"},
                                           ListCase{"storemenu2", "arrows", "store_arrowbtn1",
                                                    "store_arrowbtn4", "Arrow 4",
                                                    "store_arrowbtn6"}),
                         [](const auto& c) { return std::string(c.param.list); });

// The price comes from the name of the item's child 1, so renaming that child to text without
// digits leaves nothing to charge. With 5000 coins a lack of money cannot be the reason for the
// refusal.
TEST_F(StoreTest, APriceTagWithoutANumberSellsNothing) {
    openStore(5000);
    openTab("storemenu1");
    object("store_bowbtn4").child(1)->setName("price_tag");
    press("store_bowbtn4");

    EXPECT_EQ(balance(), 5000);
    EXPECT_EQ(PrefsManager::GetPurchasedItemStatus("store_bowbtn4"), 0);
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key("bows"), "store_bowbtn1");
    EXPECT_FALSE(shown("NewItem_Unlock"));
}

// The first pop-up would time out 3.5 s after its purchase, which is about 2.5 s into the second
// one. Looking at 3.2 s catches a leftover timer, and 3.2 + 0.4 = 3.6 s shows that the second
// pop-up still closes by itself.
TEST_F(StoreTest, APopUpClosedByHandLeavesTheNextOneItsFull3_5Seconds) {
    openStore(5000);
    openTab("storemenu1");
    press("store_bowbtn2");
    wait(1);
    press("unlockokbtn");
    EXPECT_FALSE(shown("NewItem_Unlock"));
    press("store_bowbtn3");
    wait(3.2);
    EXPECT_TRUE(shown("NewItem_Unlock")) << "closed by the first purchase's timer";
    wait(0.4);
    EXPECT_FALSE(shown("NewItem_Unlock"));
}

// The panel is a child index under bigstore_bg, and the two flags tell which item list the tab
// brings up to date.
struct TabCase {
    const char* tab;
    int panel;
    bool bowsRefreshed;
    bool arrowsRefreshed;
};

void PrintTo(const TabCase& c, std::ostream* out) {
    *out << c.tab;
}

class StoreTabTest : public StoreTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(StoreTabTest, ATabOpensItsPanelAfterThePointerSlidesAndRefreshesOnlyItsList) {
    const TabCase& c = GetParam();
    openStore(0);
    // Uses press and not openTab, because openTab would wait out the slide and miss the moment
    // when all four panels are still closed.
    press(c.tab);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shop().bigstore_bg->child(i)->activeSelf());

    wait(0.2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shop().bigstore_bg->child(i)->activeSelf(), i == c.panel) << "panel " << i;
    EXPECT_NEAR(drawnOnce("pointer").centre().y, drawnOnce(c.tab).centre().y, 0.5f)
        << "the marker points at the tab pressed";
    // The first items are in use from the first run; a list not refreshed still shows the
    // look it was built with.
    EXPECT_EQ(childScale("store_bowbtn1", 0), c.bowsRefreshed ? kHidden : kShown);
    EXPECT_EQ(childScale("store_arrowbtn1", 0), c.arrowsRefreshed ? kHidden : kShown);
    EXPECT_EQ(object(c.tab).getComponent<UiImage>()->sprite(), "store_tab_selected");
    // Picks a tab other than the one pressed: storemenu0 is compared with storemenu1, and the rest
    // with storemenu0.
    const char* other = c.panel == 0 ? "storemenu1" : "storemenu0";
    EXPECT_EQ(object(other).getComponent<UiImage>()->sprite(), "store_tab");
}

INSTANTIATE_TEST_SUITE_P(StoreTabs, StoreTabTest,
                         ::testing::Values(TabCase{"storemenu0", 0, false, false},
                                           TabCase{"storemenu1", 1, true, false},
                                           TabCase{"storemenu2", 2, false, true},
                                           TabCase{"storemenu3", 3, false, false}),
                         [](const auto& c) { return std::string(c.param.tab); });

// 1250 coins are five times the price of 250, so four levels leave exactly enough for a fifth. The
// last press is therefore stopped by the top level and not by the balance, which is why no dialog
// may appear.
TEST_F(StoreTest, FourPowerUpLevelsLightFourIndicatorsForAThousandCoinsAndAFifthDoesNothing) {
    openStore(1250, "store-int PowerUp_KeyBomb_PowerUp 2\n");
    GameObject& bomb = *shop().Bomb_PowerUp;
    // A stored level of 2 lights the indicators at index 0 and 1 and leaves index 2 unlit.
    EXPECT_EQ(bomb.child(1)->getComponent<UiImage>()->color(), kLit) << "stored level not shown";
    EXPECT_NE(bomb.child(2)->getComponent<UiImage>()->color(), kLit);

    GameObject& blade = *shop().Blade_PowerUp;
    for (int level = 1; level <= 4; ++level) {
        press("buy_Blade_PowerUp");
        EXPECT_EQ(PrefsManager::GetPowerUp_Key("Blade_PowerUp"), level);
        EXPECT_EQ(balance(), static_cast<float>(1250 - 250 * level));
        // Indicator i is lit when i is below the level: at level 3 those are 0, 1 and 2, and 3
        // stays unlit.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(blade.child(i)->getComponent<UiImage>()->color() == kLit, i < level)
                << "indicator " << i << " at level " << level;
    }
    EXPECT_EQ(balanceShown(), "250");

    press("buy_Blade_PowerUp");
    EXPECT_EQ(PrefsManager::GetPowerUp_Key("Blade_PowerUp"), 4);
    EXPECT_EQ(balance(), 250);
    EXPECT_FALSE(shown("InsufficientCoins_DialogBox"));
    EXPECT_EQ(PrefsManager::GetPowerUp_Key("Sword_PowerUp"), 0);
}

struct ShortCase {
    int coins;
    int swordLevel;
};

void PrintTo(const ShortCase& c, std::ostream* out) {
    *out << c.coins << " coins";
}

class StorePowerUpShortTest : public StoreTest, public ::testing::WithParamInterface<ShortCase> {};

// 249 is one coin under the price. The case of 100 coins at level 4 fixes the order of the checks:
// the balance is judged before the top level, so the dialog appears although there is no level
// left to buy.
TEST_P(StorePowerUpShortTest, ABalanceUnderThePriceShowsTheDialogEvenAtTheTopLevel) {
    const ShortCase& c = GetParam();
    openStore(c.coins, "store-int PowerUp_KeySword_PowerUp " + std::to_string(c.swordLevel) + "\n");
    press("buy_Sword_PowerUp");
    EXPECT_TRUE(shown("InsufficientCoins_DialogBox"));
    EXPECT_EQ(PrefsManager::GetPowerUp_Key("Sword_PowerUp"), c.swordLevel);
    EXPECT_EQ(balance(), static_cast<float>(c.coins));
}

// Instances are named after their coins alone, so two cases with the same balance would clash.
INSTANTIATE_TEST_SUITE_P(StorePowerUps, StorePowerUpShortTest,
                         ::testing::Values(ShortCase{249, 0}, ShortCase{100, 4}),
                         [](const auto& c) { return "balance" + std::to_string(c.param.coins); });

}  // namespace
}  // namespace qp
