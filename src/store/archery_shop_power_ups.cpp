/*
 * Sells power-ups in the archery shop and lights the indicators that show how far each has come. A
 * pressed buy button is traced to its row through its parent, whose name must be in the table and
 * is also the key for the stored level. After a purchase the indicators are drawn from the stored
 * levels, so no level is kept here.
 */
#include <algorithm>
#include <array>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/ui_image.hpp"
#include "state/game_names.hpp"
#include "state/prefs_manager.hpp"
#include "store/archery_shop.hpp"

namespace qp {

namespace {

struct PowerUpRow {
    std::string_view name;
    // A pointer to member, so the table can be constexpr and is applied to a shop through this->*.
    Ref<GameObject> ArcheryShop::*indicators;
};

constexpr std::array<PowerUpRow, 4> kPowerUps{{
    {names::kBombPowerUp, &ArcheryShop::Bomb_PowerUp},
    {names::kSwordPowerUp, &ArcheryShop::Sword_PowerUp},
    {names::kBladePowerUp, &ArcheryShop::Blade_PowerUp},
    {names::kSlowDownPowerUp, &ArcheryShop::SlowDown_PowerUp},
}};

constexpr Color kLit{1, 1, 1, 1};

bool isPowerUp(std::string_view name) {
    return std::any_of(kPowerUps.begin(), kPowerUps.end(),
                       [&](const PowerUpRow& row) { return row.name == name; });
}

}  // namespace

void ArcheryShop::lightPowerUpIndicators() {
    for (const PowerUpRow& row : kPowerUps) {
        const Ref<GameObject>& indicators = this->*(row.indicators);
        if (!indicators) continue;
        // A level stored above the top, or a row with fewer indicators, lights what there is.
        const int lit = std::min(
            {PrefsManager::GetPowerUp_Key(row.name), kPowerUpTopLevel, indicators->childCount()});
        // Level 2 under a top of 3, with five children, lights children 0 and 1; level 0 lights
        // none.
        for (int i = 0; i < lit; ++i)
            if (auto* image = indicators->child(i)->getComponent<UiImage>()) image->setColor(kLit);
    }
}

void ArcheryShop::powerUp_StatusUpdate() {
    lightPowerUpIndicators();
    Update_ArcheryShop();
}

void ArcheryShop::powerUp() {
    const GameObject* button = pressedControl();
    if (!button) return;
    const GameObject* row = button->parent();
    if (!row || !isPowerUp(row->name())) {
        log::warn("store: \"{}\" is not the buy button of a power-up", button->name());
        return;
    }
    const std::string& name = row->name();
    // Coins are checked before the level, so a player short of coins is told so even at the top
    // level.
    if (PrefsManager::GetTotalCount(PrefsManager::TotalCoinCount_Key) <
        static_cast<float>(kPowerUpPrice)) {
        showInsufficientCoins();
        return;
    }
    if (PrefsManager::GetPowerUp_Key(name) >= kPowerUpTopLevel) {
        log::info("store: {} is already at its top level", name);
        return;
    }
    // Both refusals have returned by now, so a refused press leaves coins and level alone.
    PrefsManager::SetTotalCount(-static_cast<float>(kPowerUpPrice),
                                PrefsManager::TotalCoinCount_Key);
    PrefsManager::SetPowerUp_Key(name);
    // Comes last because the redraw reads the stored levels back.
    powerUp_StatusUpdate();
}

}  // namespace qp
