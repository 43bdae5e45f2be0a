/*
 * Assigns the starting value of every field in the shared structs, then lets GameManager reset its
 * own. The values repeat the initialisers in the header, so a field added there needs a line here
 * too, or its value carries over into the next round.
 */
#include "state/shared_state.hpp"

#include "state/game_manager.hpp"

namespace qp {

void resetSharedState() {
    using UI = UI_ManagerFields;
    UI::score = 0;
    UI::no_coins = 0;
    UI::time = 0;
    UI::candy_count = 0;
    UI::candyPick_count = 0;
    UI::totalcandy_count = 0;
    UI::gamepause_status = false;
    UI::mode_name.reset();
    UI::mode_timer.reset();
    UI::mode_level = 0;
    UI::total_time = 0.0f;
    UI::calculated_time = 0.0f;
    UI::selected_time = 0.0f;
    UI::instantiate_powerUp = false;
    UI::instantiate_coins = false;
    UI::LevelSelection_Position_status = false;
    UI::ending_status = false;

    using Arrow = ArrowControllerFields;
    Arrow::arrowSettled = false;
    Arrow::arrowShot = false;
    Arrow::arrowPrepared = false;
    Arrow::arrow_RotationController = false;
    Arrow::game = false;
    Arrow::arrows = Arrow::kArrowSupply;

    bowAndArrowFields::scale_x = 0.0f;
    bowAndArrowFields::no_coins = 0;
    bowAndArrowFields::gamepause_status = false;
    // Empties the handle, so lookups find no controller until one is assigned again.
    bowAndArrowFields::instance = {};

    BubbleSpawnerFields::instance = {};
    BubbleSpawnerFields::bubbleinstantiate_check = false;

    GameManager::Reset();
}

}  // namespace qp
