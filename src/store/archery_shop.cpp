/*
 * Runs the store's tabs, coin text, too-few-coins dialog and the opening and closing of its
 * canvas. A tab press arrives in menuStore_Items, which hides the panels, remembers the tab's item
 * list in small_submenu and slides the pointer. When the slide ends, the tween calls open_SubMenu
 * by name with the tab's number; that shows the panel and refreshes the remembered list, which
 * also rewrites the balance. The control pressed comes from the event system, so the press
 * handlers depend on a current selection there.
 */
#include "store/archery_shop.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "flow/number_text.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/tween_service.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"

namespace qp {

namespace {

// The list is a pointer to member because the table is one constant for every shop, while the list
// itself belongs to the shop that handles the press.
struct TabStop {
    std::string_view name;
    Ref<GameObject> ArcheryShop::*list;  // the item list the tab refreshes, if any
};

// The digit in a tab's name is also the child index of its panel in bigstore_bg: "storemenu2"
// opens child 2. Renaming a tab or reordering the panels breaks that link.
constexpr std::array<TabStop, 4> kTabs{{
    {"storemenu0", nullptr},
    {"storemenu1", &ArcheryShop::bows_submenu},
    {"storemenu2", &ArcheryShop::arrows_submenu},
    {"storemenu3", nullptr},
}};

constexpr float kPointerDelay = 0.1f;
constexpr float kPointerSlide = 0.01f;
constexpr const char* kTabSprite = "store_tab";
constexpr const char* kSelectedTabSprite = "store_tab_selected";

// The tab strip shows which tab is open by its look as well as by the pointer.
void markSelectedTab(const GameObject& pressed) {
    const GameObject* strip = pressed.parent();
    if (!strip) return;
    // Walks the pressed tab's siblings; those whose names do not start with "storemenu" keep their
    // picture.
    for (int i = 0; i < strip->childCount(); ++i) {
        GameObject* tab = strip->child(i);
        auto* image = tab->getComponent<UiImage>();
        if (image && tab->name().starts_with("storemenu"))
            image->setSprite(tab == &pressed ? kSelectedTabSprite : kTabSprite);
    }
}

}  // namespace

const CallTable& ArcheryShop::callTable() const {
    // Tweens and delayed calls find methods by these strings, so each must match its caller letter
    // for letter: "open_SubMenu" in menuStore_Items and "NewItem_UnclockFun" in openUnlockPopUp.
    // The table is built on the first call and shared by all shops.
    static const CallTable table =
        CallTable{}
            .add("Update_ArcheryShop", &ArcheryShop::Update_ArcheryShop)
            .add("menuStore_Items", &ArcheryShop::menuStore_Items)
            .add("open_SubMenu", &ArcheryShop::open_SubMenu)
            .add("open_BowAndArrow", &ArcheryShop::open_BowAndArrow)
            .add("bowAndArrow_subMenu_Update", &ArcheryShop::bowAndArrow_subMenu_Update)
            .add("NewItem_UnclockFun", &ArcheryShop::NewItem_UnlockFun)
            .add("InsufficientCoins_DialogBox_Ok", &ArcheryShop::InsufficientCoins_DialogBox_Ok)
            .add("shop_open", &ArcheryShop::shop_open)
            .add("shop_exit", &ArcheryShop::shop_exit)
            .add("powerUp_StatusUpdate", &ArcheryShop::powerUp_StatusUpdate)
            .add("powerUp", &ArcheryShop::powerUp);
    return table;
}

void ArcheryShop::start() {
    numberReader = NameNumberReader{};
    powerUp_StatusUpdate();
}

GameObject* ArcheryShop::pressedControl() const {
    GameObject* pressed = engine().ui().eventSystem().currentSelectedGameObject();
    if (!pressed) log::warn("store: a handler ran with no control pressed");
    return pressed;
}

std::optional<int> ArcheryShop::numberIn(std::string_view name) {
    // Without this reset, a name with no digits read after "store_bowbtn3" would give 3.
    numberReader.lastNumber.reset();
    const std::optional<std::string> digits = numberReader.splitNumber(name);
    if (!digits) return std::nullopt;
    int value = 0;
    // The digits always fit, because splitNumber returns only runs within a 32-bit int, so the
    // result of the conversion needs no check.
    std::from_chars(digits->data(), digits->data() + digits->size(), value);
    return value;
}

void ArcheryShop::Update_ArcheryShop() {
    // A copy for display; purchases compare with the saved balance, not with this field.
    totalCoin_Count = PrefsManager::GetTotalCount(PrefsManager::TotalCoinCount_Key);
    if (TotalScore_text) TotalScore_text->setText(shortestText(totalCoin_Count));
}

void ArcheryShop::menuStore_Items() {
    GameObject* tab = pressedControl();
    if (!tab) return;
    const auto* stop = std::find_if(kTabs.begin(), kTabs.end(),
                                    [&](const TabStop& s) { return s.name == tab->name(); });
    const std::optional<int> number = numberIn(tab->name());
    // Checked before any panel is put away, so that a stray control never leaves the store
    // with no panel at all.
    if (stop == kTabs.end() || !number) {
        log::warn("store: \"{}\" is not one of the store's tabs", tab->name());
        return;
    }
    // No panel shows from here until open_SubMenu runs, 0.11 s later with the pointer's delay and
    // slide.
    if (bigstore_bg)
        for (int i = 0; i < bigstore_bg->childCount(); ++i) bigstore_bg->child(i)->setActive(false);
    // Set before the slide because open_SubMenu receives just the number. A tab without a list
    // empties the handle, so the list of the previous tab is not refreshed in its place.
    small_submenu = stop->list ? this->*(stop->list) : Ref<GameObject>{};
    markSelectedTab(*tab);
    if (!pointer) {
        log::warn("store: no pointer to slide; the tab opens at once");
        // With no tween there is no completion call, so the panel has to be opened directly.
        open_SubMenu(*number);
        return;
    }
    // The marker stops level with the tab pressed, wherever the strip puts its tabs.
    engine().tweens().start(*pointer, {.kind = TweenKind::Move,
                                       .to = {0, tab->transform().position().y, 0},
                                       .axes = Axes::Y,
                                       .time = kPointerSlide,
                                       .delay = kPointerDelay,
                                       .ease = Ease::Linear,
                                       .onComplete = "open_SubMenu",
                                       .onCompleteTarget = &gameObject(),
                                       .onCompleteArg = *number});
}

void ArcheryShop::open_SubMenu(int submenu_index) {
    GameObject* panel = bigstore_bg ? bigstore_bg->child(submenu_index) : nullptr;
    if (!panel) {
        log::warn("store: there is no panel {} to open", submenu_index);
        return;
    }
    panel->setActive(true);
    if (small_submenu) bowAndArrow_subMenu_Update(small_submenu.get());
}

void ArcheryShop::showInsufficientCoins() {
    if (InsufficientCoins_DialogBox)
        InsufficientCoins_DialogBox->setActive(true);
    else
        log::warn("store: too few coins, and no dialog to say so");
}

void ArcheryShop::InsufficientCoins_DialogBox_Ok() {
    if (InsufficientCoins_DialogBox) InsufficientCoins_DialogBox->setActive(false);
}

void ArcheryShop::shop_open() {
    // This is the classic scene's own flag; UI_ManagerFields has another of the same name, which
    // stays as it is.
    bowAndArrowFields::gamepause_status = true;
    gameObject().setActive(true);
}

void ArcheryShop::shop_exit() {
    gameObject().setActive(false);
    bowAndArrowFields::gamepause_status = false;
}

}  // namespace qp
