/*
 * Counts and logs requests for interstitials, which the component passes on to its engine's
 * provider without waiting.
 */
#include "platform/ads.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"

namespace qp {

void AdsProvider::requestInterstitial() {
    ++interstitialRequests_;
    log::info("interstitial {} asked for; none is shown on this platform", interstitialRequests_);
}

void AdsComponent::showInterstitial() {
    engine().ads().requestInterstitial();
}

}  // namespace qp
