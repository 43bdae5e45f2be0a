#pragma once

#include <optional>
#include <string>

#include "platform/ref.hpp"

namespace qp {

class bowAndArrow;
class BubbleSpawner;

// The state of a run that behaviours share without accessors. Each struct holds the statics of
// one behaviour class, which inherits it, so game code writes `UI_Manager::score` wherever it
// is. None of it is saved: progress lives in the settings store behind PrefsManager.

struct UI_ManagerFields {
    static inline int score = 0;
    static inline int no_coins = 0;
    static inline int time = 0;
    static inline int candy_count = 0;
    static inline int candyPick_count = 0;
    static inline int totalcandy_count = 0;
    static inline bool gamepause_status = false;
    static inline std::optional<std::string> mode_name;
    static inline std::optional<std::string> mode_timer;
    static inline int mode_level = 0;
    static inline float total_time = 0.0f;
    static inline float calculated_time = 0.0f;
    static inline float selected_time = 0.0f;
    static inline bool instantiate_powerUp = false;
    static inline bool instantiate_coins = false;
    static inline bool LevelSelection_Position_status = false;
    static inline bool ending_status = false;
};

struct ArrowControllerFields {
    // Nothing spends arrows in the mode-based round, so it never runs dry.
    static constexpr int kArrowSupply = 20;

    static inline bool arrowSettled = false;
    static inline bool arrowShot = false;
    static inline bool arrowPrepared = false;
    static inline bool arrow_RotationController = false;
    static inline bool game = false;
    static inline int arrows = kArrowSupply;
};

struct bowAndArrowFields {
    static inline float scale_x = 0.0f;
    static inline int no_coins = 0;
    static inline bool gamepause_status = false;
    // A handle, so that the classic arrow finds nothing rather than a dangling controller once
    // the classic scene is gone.
    static inline Ref<bowAndArrow> instance;
};

struct BubbleSpawnerFields {
    static inline Ref<BubbleSpawner> instance;
    static inline bool bubbleinstantiate_check = false;
};

// Puts every shared field, GameManager's included, back at its value when the app starts, so
// that tests and repeated headless rounds begin from the same state.
void resetSharedState();

}  // namespace qp
