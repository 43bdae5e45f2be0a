#pragma once

#include <string>

namespace qp {

class Engine;

// The two links out of the game, both to the app store. Formerly `TsAdsManager`, with
// `RateUs` and `LoadMoreFun`; it never held advertisements.
class StoreLinks {
  public:
    // Settings with their defaults; the store page is the prefix followed by the
    // application id the device reports.
    static inline std::string detailsPagePrefix = "https://play.google.com/store/apps/details?id=";
    static inline std::string moreGamesUri =
        "https://play.google.com/store/search?q=quiverpop&c=apps";

    static void openRatingPage(Engine& engine);
    static void openMoreGames(Engine& engine);
};

}  // namespace qp
