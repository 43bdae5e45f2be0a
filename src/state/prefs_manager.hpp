#pragma once

#include <string>
#include <string_view>

namespace qp {

class SettingsStore;

// Every key of the saved progress is built here, and the few rules on top of plain reads and
// writes live here: a time challenge's first values and its advance, a level's record, a
// level's stars and cleared flag. Keys are plain concatenations; the misspellings in them are
// the saved format and must stay.
class PrefsManager {
  public:
    static constexpr std::string_view Mode_LevelPlayed_Unit_Key = "Mode_LevelPlayed_Unit_Key";
    static constexpr std::string_view Played_Unit_Key = "Played_Unit_Key";
    static constexpr std::string_view Time_Unit_Key = "Time_Unit_Key";
    static constexpr std::string_view Star_Unit_Key = "Star_Unit_Key";
    static constexpr std::string_view LevelCount_Unit_Key = "LevelCount_Unit_Key";
    static constexpr std::string_view PowerUp_Unit_Key = "PowerUp_Unit_Key";
    static constexpr std::string_view Coins_Unit_Key = "Coins_Unit_Key";
    static constexpr std::string_view SpawnSpeed_Unit_Key = "SpawnSpeed_Unit_Key";
    static constexpr std::string_view ChallengeState_Unit_Key = "ChanllengeState_Unit_Key";
    static constexpr std::string_view Target_Unit_Key = "Target_Unit_Key";
    static constexpr std::string_view CollectedCandies_Unit_Key = "CollectedCandies_Unit_Key";
    static constexpr std::string_view TotalCoinCount_Key = "TotalCoinCount_Key";
    static constexpr std::string_view PowerUp_Key = "PowerUp_Key";
    static constexpr std::string_view Purchased_Key = "Purachased_Key";
    static constexpr std::string_view LastSelectedItem_Key = "LastSelectedItem_Key";
    // The classic round's best score, an integer.
    static constexpr std::string_view ClassicHighScore_Key = "Score";
    // 1 once the player has shot an arrow, so the first-shot hint is never shown again.
    static constexpr std::string_view FirstShotHintSeen_Key = "FirstShotHint_Seen";
    // Integers raised on the first start and never read; saved files carry them.
    static constexpr std::string_view ChallengeStateCounter_Keys[] = {
        "challengeState1", "challengeState2", "challengeState3"};

    // The store every operation works on. Start-up binds the engine's store; tests bind their
    // own. Until one is bound, reads give 0, 0.0 or "" and writes are dropped, with a log line.
    static void bind(SettingsStore* store);
    // Binds a store for its own life. Its end unbinds that store only if it is still the one
    // bound: a binding made meanwhile (a second session built before the first one has gone)
    // keeps its store.
    class StoreBinding {
      public:
        explicit StoreBinding(SettingsStore& store);
        ~StoreBinding();
        StoreBinding(const StoreBinding&) = delete;
        StoreBinding& operator=(const StoreBinding&) = delete;

      private:
        SettingsStore* store_;
    };

    // Time challenges ("ForTime30", "ForTime60", "ForTime90").
    static void Set_Unit_Key(std::string_view modeName);
    static float Get_Unit_Key(std::string_view modeName, std::string_view unit_name);
    // The stage or target as the challenge list shows it and the round's end compares with it:
    // any finite value as saved (tests and old saves may hold a target below zero), one that is
    // not finite as 0, so a damaged record shows and plays as a fresh one.
    static float GetChallengeRecord(std::string_view modeName, std::string_view unit_name);

    // Level records, by zero-based level index.
    static void SetMode_LevelPlayed_Key(std::string_view modeName, int level_no);
    static float GetMode_LevelPlayed_Key(std::string_view modeName, int level_no,
                                         std::string_view ModeLevel_unitname_value);
    static void SetStars(std::string_view modeName, int level_no, int no_OfStars);

    // Totals: the coin balance ("TotalCoinCount_Key") and the first-run marker.
    static void SetTotalCount(float Total, std::string_view Total_name);
    static float GetTotalCount(std::string_view Total_name);

    static void SetPowerUp_Key(std::string_view itemName);
    static int GetPowerUp_Key(std::string_view itemName);

    static void SetPurchasedItemStatus(std::string_view itemName);
    static int GetPurchasedItemStatus(std::string_view itemName);

    static void SetLastSelectedItem_Key(std::string_view itemName, std::string_view itemType);
    static std::string GetLastSelectedItem_Key(std::string_view itemType);

    // Written as 0 when it has never been written, so that the high-score screens always have a
    // number to show.
    static void SeedClassicHighScore();
    static int GetClassicHighScore();
    static void SetClassicHighScore(int score);

    static bool FirstShotHintSeen();
    static void SetFirstShotHintSeen();

    // On the first start (the first counter reads 0) each counter is raised by one, whatever
    // the others hold.
    static void SeedChallengeStateCounters();

    static std::string challengeKey(std::string_view unitName, std::string_view modeName);
    static std::string levelKey(std::string_view modeName, int level_no, std::string_view unitName);
};

}  // namespace qp
