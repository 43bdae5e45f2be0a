#pragma once

#include <string>

#include "platform/behaviour.hpp"

namespace qp {

// A control that leads to another scene: its click calls `open`.
class SceneLink : public Cloneable<SceneLink, Behaviour> {
  public:
    std::string sceneName;

    const CallTable& callTable() const override;
    void open();
};

}  // namespace qp
