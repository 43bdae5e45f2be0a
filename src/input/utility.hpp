#pragma once

namespace qp {

class Scene;

// Stateless helpers the screens share.
class Utility {
public:
    // Asks the ads component on "AdMob" for an interstitial; the flow goes on at once.
    static void ShowAds(Scene& scene);
};

}  // namespace qp
