#pragma once

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace qp {

// Keeps the background music playing across scene loads: the first one loaded survives every
// load, and a copy that comes with a later scene removes its own object, music and all. The
// music itself is the audio source on the same object.
class BgSoundController : public Cloneable<BgSoundController, Behaviour> {
  public:
    void awake() override;

    // The surviving keeper, or null before one was loaded. Never makes one.
    static BgSoundController* Instance() { return instance.get(); }

    static inline Ref<BgSoundController> instance;
};

}  // namespace qp
