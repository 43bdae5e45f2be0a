#pragma once

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "state/shared_state.hpp"

namespace qp {

// The mode-based round's bow: equips the bow and arrow in use, nocks arrows, draws and shoots.
class ArrowController : public Cloneable<ArrowController, Behaviour>, public ArrowControllerFields {
public:
    Ref<GameObject> Bows_Bundles;
    Ref<GameObject> Arrows_Bundles;

    void BowInitializer(bool show);
    void createArrow(bool hitTarget, GameObject* obj);
};

}  // namespace qp
