/*
 * Sells bow and arrow items, puts them in use and draws their state. A press reaches
 * open_BowAndArrow, which calls buy for an item not yet owned, saves the choice and redraws the
 * list through bowAndArrow_subMenu_Update. A purchase also opens the unlock pop-up, which a
 * delayed call to NewItem_UnlockFun closes and puts back in its starting pose. Ownership, balance
 * and the item in use are read from PrefsManager each time, so changes must be saved before a
 * redraw.
 */
#include <string>

#include "effects/rotation.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/resources.hpp"
#include "platform/tween_service.hpp"
#include "platform/ui_image.hpp"
#include "state/prefs_manager.hpp"
#include "store/archery_shop.hpp"

namespace qp {

namespace {

constexpr Color kOwnedLook{1, 1, 1, 0};
constexpr Color kInUseLook{1, 1, 1, 1};
constexpr Vec3 kShown{1, 1, 0};
constexpr Vec3 kHidden{0, 0, 0};
constexpr int kMarker = 0;
constexpr int kPriceTag = 1;
constexpr int kUnlockBurst = 1;
constexpr int kUnlockPicture = 3;
// The picture is put back here when the pop-up closes, so that the next opening has a height to
// drop from.
constexpr Vec3 kPictureDropFrom{0, 592, 0};
constexpr float kBurstSmallest = 4;
constexpr float kBurstLargest = 7;
constexpr float kUnlockTween = 1;

void setLook(GameObject& item, Color color) {
    if (auto* image = item.getComponent<UiImage>()) image->setColor(color);
}

// Children are shown and hidden by scale; an item that lacks the child is passed over.
void scaleChild(const GameObject& item, int index, Vec3 scale) {
    if (GameObject* child = item.child(index)) child->transform().setLocalScale(scale);
}

void drawInUse(GameObject& item) {
    setLook(item, kInUseLook);
    scaleChild(item, kMarker, kHidden);
    scaleChild(item, kPriceTag, kHidden);
}

// Looks at child 0 of each slot, since the slots carry the layout and the controls inside them the
// item names. Null when no control has that name.
GameObject* findItem(const GameObject& list, std::string_view name) {
    for (int i = 0; i < list.childCount(); ++i) {
        GameObject* item = list.child(i)->child(0);
        if (item && item->name() == name) return item;
    }
    return nullptr;
}

}  // namespace

std::optional<int> ArcheryShop::priceOf(const GameObject& item) {
    const GameObject* tag = item.child(kPriceTag);
    if (!tag) {
        log::warn("store: \"{}\" has no price tag, so it is not for sale", item.name());
        return std::nullopt;
    }
    // The last run of digits counts, so a tag named "price_2_150" would mean 150 coins.
    const std::optional<int> price = numberIn(tag->name());
    if (!price)
        log::warn("store: the price tag \"{}\" of \"{}\" carries no price, so it is not for sale",
                  tag->name(), item.name());
    return price;
}

void ArcheryShop::open_BowAndArrow(GameObject* submenu) {
    GameObject* item = pressedControl();
    if (!item) return;
    if (!submenu) {
        log::warn("store: \"{}\" was pressed with no list to put it in", item->name());
        return;
    }
    // Ownership decides first: an item already paid for is put in use whatever the balance.
    if (PrefsManager::GetPurchasedItemStatus(item->name()) == 0 && !buy(*item, *submenu)) return;
    drawInUse(*item);
    // Saved before the refresh, which reads the item in use back from the store. The refresh then
    // gives the item used before its owned look and marker again.
    PrefsManager::SetLastSelectedItem_Key(item->name(), submenu->name());
    bowAndArrow_subMenu_Update(submenu);
}

// True only once the coins are taken and the item is recorded as owned; each refusal comes before
// the first write, so it costs nothing. A balance equal to the price is enough: 150 coins buy an
// item for 150 and leave 0.
bool ArcheryShop::buy(GameObject& item, const GameObject& list) {
    const std::optional<int> price = priceOf(item);
    if (!price) return false;
    if (PrefsManager::GetTotalCount(PrefsManager::TotalCoinCount_Key) <
        static_cast<float>(*price)) {
        showInsufficientCoins();
        return false;
    }
    // Negative because SetTotalCount adds its argument to the balance.
    PrefsManager::SetTotalCount(-static_cast<float>(*price), PrefsManager::TotalCoinCount_Key);
    PrefsManager::SetPurchasedItemStatus(item.name());
    // Gives the picture its name: "store_bowbtn3" in the list "bows" becomes "Bow 3". For a list
    // of another name the picture text stays empty and the pop-up keeps the image it has.
    const std::string number = std::to_string(numberIn(item.name()).value_or(0));
    const char* kind = list.name() == "bows"     ? "Bow "
                       : list.name() == "arrows" ? "Arrow "
                                                 : nullptr;
    openUnlockPopUp(kind ? kind + number : std::string{});
    return true;
}

void ArcheryShop::openUnlockPopUp(const std::string& picture) {
    GameObject* burst = NewItem_Unlock ? NewItem_Unlock->child(kUnlockBurst) : nullptr;
    GameObject* shown = NewItem_Unlock ? NewItem_Unlock->child(kUnlockPicture) : nullptr;
    // Leaving here does not undo the purchase, which buy has already saved; the player just sees
    // no pop-up.
    if (!burst || !shown) {
        log::warn("store: the unlock pop-up is missing or lacks its burst and picture");
        return;
    }
    NewItem_Unlock->setActive(true);
    // A second purchase while the pop-up is still up keeps the one spin it has.
    if (!shown->getComponent<Rotation>()) shown->addComponent<Rotation>();
    if (auto* image = shown->getComponent<UiImage>(); image && !picture.empty()) {
        if (!engine().resources().hasSprite(picture))
            log::warn("store: there is no picture \"{}\" for the unlock pop-up", picture);
        image->setSprite(picture);
    }
    TweenService& tweens = engine().tweens();
    // The target scale is 1, so after an earlier pop-up the burst shrinks from the random size of
    // 4 to 7 that NewItem_UnlockFun left.
    tweens.start(*burst, {.kind = TweenKind::Scale,
                          .to = {1, 1, 0},
                          .axes = Axes::XY,
                          .time = kUnlockTween,
                          .ease = Ease::Linear});
    tweens.start(*shown, {.kind = TweenKind::Move,
                          .to = {0, 0, 0},
                          .axes = Axes::XY,
                          .local = true,
                          .time = kUnlockTween,
                          .ease = Ease::EaseOutElastic});
    // The pop-up closes a whole 3.5 s after this opening, not earlier at the call left by a
    // pop-up closed by hand just before.
    cancelInvoke();
    invoke("NewItem_UnclockFun", kUnlockSeconds);
}

void ArcheryShop::NewItem_UnlockFun() {
    if (!NewItem_Unlock) return;
    TweenService& tweens = engine().tweens();
    if (GameObject* burst = NewItem_Unlock->child(kUnlockBurst)) {
        // A tween still running would go on writing over the scale set below; the same holds for
        // the picture and its position.
        tweens.stop(*burst);
        Random& random = engine().effectsRandom();
        burst->transform().setLocalScale({random.range(kBurstSmallest, kBurstLargest),
                                          random.range(kBurstSmallest, kBurstLargest),
                                          random.range(kBurstSmallest, kBurstLargest)});
    }
    if (GameObject* shown = NewItem_Unlock->child(kUnlockPicture)) {
        tweens.stop(*shown);
        // Removed so that the picture rests while hidden; openUnlockPopUp adds the spin again when
        // it finds none.
        if (auto* spin = shown->getComponent<Rotation>()) shown->removeComponent(*spin);
        shown->transform().setLocalPosition(kPictureDropFrom);
        shown->transform().setLocalRotation(Quat{});
    }
    NewItem_Unlock->setActive(false);
}

// Redraws a list in two passes: first every item gets its marker and the owned ones lose their
// price, then the one in use is drawn over that. The order matters, because the first pass would
// show the marker that drawInUse hides.
void ArcheryShop::bowAndArrow_subMenu_Update(GameObject* ba_submenu) {
    if (!ba_submenu) {
        log::warn("store: asked to refresh a list that does not exist");
        return;
    }
    for (int i = 0; i < ba_submenu->childCount(); ++i) {
        GameObject* item = ba_submenu->child(i)->child(0);
        if (!item) continue;
        // An item not owned keeps its look and its price tag as they are.
        if (PrefsManager::GetPurchasedItemStatus(item->name()) != 0) {
            setLook(*item, kOwnedLook);
            scaleChild(*item, kPriceTag, kHidden);
        }
        scaleChild(*item, kMarker, kShown);
    }
    // Looked up by the list's object name, the same text open_BowAndArrow saves under, so renaming
    // a list in the scene loses its saved choice.
    const std::string inUse = PrefsManager::GetLastSelectedItem_Key(ba_submenu->name());
    if (inUse.empty()) {
        lightPowerUpIndicators();
    } else if (GameObject* item = findItem(*ba_submenu, inUse)) {
        drawInUse(*item);
    } else {
        log::warn("store: the {} item in use, \"{}\", is not in the store", ba_submenu->name(),
                  inUse);
    }
    // Comes last on every path past the null check, so a purchase just made shows in the balance
    // at once.
    Update_ArcheryShop();
}

}  // namespace qp
