#pragma once

#include "platform/component.hpp"

namespace qp {

class Engine;

// Advertising. The desktop shows no ads: each interstitial asked for is counted and logged,
// and the game carries on at once, as it does on a phone when no ad is ready.
class AdsProvider {
  public:
    explicit AdsProvider(Engine& /*engine*/) {}

    void requestInterstitial();
    int interstitialRequests() const { return interstitialRequests_; }

  private:
    int interstitialRequests_ = 0;
};

// The ads component the game finds on its scene object "AdMob".
class AdsComponent : public Cloneable<AdsComponent, Component> {
  public:
    void showInterstitial();
};

}  // namespace qp
