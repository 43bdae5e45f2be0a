#include "input/utility.hpp"

#include "platform/ads.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"

namespace qp {

void Utility::ShowAds(Scene& scene) {
    GameObject* holder = scene.find("AdMob");
    AdsComponent* ads = holder ? holder->getComponent<AdsComponent>() : nullptr;
    if (!ads) {
        log::warn("no ads component on \"AdMob\": no interstitial asked for");
        return;
    }
    ads->showInterstitial();
}

}  // namespace qp
