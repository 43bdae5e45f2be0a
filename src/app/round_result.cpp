/*
 * Builds the JSON account of a round, with fields that depend on its mode. A classic round is
 * answered from the bow-and-arrow instance alone. The other modes put in their own fields first,
 * from the preferences and the shared counters, and then share the score and coin fields at the
 * end. A mode that is neither "classic" nor "candy" is handled as a time round.
 */
#include "app/round_result.hpp"

#include "classic/bow_and_arrow.hpp"
#include "state/game_names.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"

namespace qp::app {

using nlohmann::json;

namespace {

json classicResult() {
    // The instance may be null; score and arrows are then reported as 0.
    const bowAndArrow* classic = bowAndArrowFields::instance.get();
    return {{"mode", "classic"},
            {"score", classic ? classic->score : 0},
            {"arrows_left", classic ? classic->arrows : 0}};
}

}  // namespace

json roundResult(const RoundStart& round) {
    if (round.mode == "classic") return classicResult();
    json out;
    if (round.mode == "candy") {
        out["mode"] = "candy";
        out["level"] = round.level;
        // The key is built from the level less one: level 5 reads the stars under index 4, while
        // "level" still says 5.
        out["stars"] = static_cast<int>(PrefsManager::GetMode_LevelPlayed_Key(
            names::kCandyMode, round.level - 1, PrefsManager::Star_Unit_Key));
        out["collected"] = UI_ManagerFields::candyPick_count;
        out["required"] = UI_ManagerFields::totalcandy_count;
    } else {
        const std::string challenge = names::challenge(round.level);
        out["mode"] = "time";
        out["challenge"] = round.level;
        out["stage"] = PrefsManager::Get_Unit_Key(challenge, PrefsManager::ChallengeState_Unit_Key);
        out["target"] = PrefsManager::Get_Unit_Key(challenge, PrefsManager::Target_Unit_Key);
    }
    out["score"] = UI_ManagerFields::score;
    out["coins"] = UI_ManagerFields::no_coins;
    out["coin_balance"] = PrefsManager::GetTotalCount(PrefsManager::TotalCoinCount_Key);
    return out;
}

}  // namespace qp::app
