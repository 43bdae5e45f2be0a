#pragma once

#include "platform/ref.hpp"

namespace qp {

class GameObject;

// Remembers the control just pressed, so that a handler shared by many buttons can tell which
// one it was by that control's name. It stays selected until another control is clicked (or
// the object is destroyed).
class EventSystem {
  public:
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* selected) { selected_ = selected; }

  private:
    Ref<GameObject> selected_;
};

}  // namespace qp
