#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "state/name_number_reader.hpp"

namespace qp {

class UiText;

// The store on its canvas: tabs with a sliding pointer, the bow and arrow lists, the power-up
// panel, the coin balance and the two pop-ups. What it decides lives in the progress store
// (balance, owned items, the item in use per list, power-up levels); the scene only shows it.
//
// Item lists hold one slot per item; a slot's child 0 is the item control, whose name is the
// store item name ("store_bowbtn3") and whose children are the marker (0) and the price tag
// (1), the price being the number in the tag's name.
class ArcheryShop : public Cloneable<ArcheryShop, Behaviour> {
  public:
    static constexpr float kUnlockSeconds = 3.5f;
    static constexpr int kPowerUpPrice = 250;
    static constexpr int kPowerUpTopLevel = 4;

    // Scene data, set where the store is built.
    Ref<GameObject> pointer;
    Ref<GameObject> bigstore_bg;
    Ref<GameObject> small_submenu;
    Ref<GameObject> bows_submenu;
    Ref<GameObject> arrows_submenu;
    Ref<GameObject> Bomb_PowerUp;
    Ref<GameObject> Sword_PowerUp;
    Ref<GameObject> Blade_PowerUp;
    Ref<GameObject> SlowDown_PowerUp;
    // Child 1 is the burst, child 3 the picture of the new item.
    Ref<GameObject> NewItem_Unlock;
    Ref<GameObject> InsufficientCoins_DialogBox;
    Ref<UiText> TotalScore_text;

    NameNumberReader numberReader;
    float totalCoin_Count = 0;

    void start() override;
    const CallTable& callTable() const override;

    void Update_ArcheryShop();
    void menuStore_Items();
    void open_SubMenu(int submenu_index);
    void open_BowAndArrow(GameObject* submenu);
    void bowAndArrow_subMenu_Update(GameObject* ba_submenu);
    // Called by name as "NewItem_UnclockFun" once the unlock has shown.
    void NewItem_UnlockFun();
    void InsufficientCoins_DialogBox_Ok();
    // The classic screens' store: in the classic scene this behaviour sits on the classic
    // controller's store canvas, which these show and hide around the classic pause flag.
    void shop_open();
    void shop_exit();

    void powerUp_StatusUpdate();
    void powerUp();

  private:
    GameObject* pressedControl() const;
    // The number in `name`, or none when it has none: unlike a bare splitNumber, a name
    // without digits never borrows the number of the name read before it.
    std::optional<int> numberIn(std::string_view name);
    std::optional<int> priceOf(const GameObject& item);
    bool buy(GameObject& item, const GameObject& list);
    void openUnlockPopUp(const std::string& picture);
    void showInsufficientCoins();
    void lightPowerUpIndicators();
};

}  // namespace qp
