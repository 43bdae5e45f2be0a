#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qp {

// The run's plain singleton: the mute and exit-dialog flags and the current candy level's
// targets. CandyName and CandyCount are parallel: entry i of CandyCount is how many of the
// candy CandyName[i] are still wanted, as decimal text.
class GameManager {
  public:
    // Made on first use and kept until the app ends.
    static GameManager& Instance();
    // Puts the instance's fields back at their first values. The object itself stays, so a
    // reference taken before stays valid.
    static void Reset();

    bool b_ExitDialogEnable = false;
    bool Allsound = false;
    std::string s_DialogObjectName;
    std::vector<std::string> CandyName;
    std::vector<std::string> CandyCount;

  private:
    GameManager() = default;
    static inline std::unique_ptr<GameManager> instance;
};

}  // namespace qp
