#pragma once

#include "platform/math.hpp"

namespace qp {

class GameObject;

// What a behaviour is told when the pointer goes down on, drags or is released from its
// object's collider.
struct PointerEvent {
    Vec2 position;    // logical pixels of the 1024 x 600 screen, origin at the bottom left
    Vec3 worldPoint;  // where the pointer's ray met the scene (see PointerPick)
    int button = 0;   // 0 is the primary button (or the first finger)
};

// The answer of the collider picker: the object whose collider lies under a pointer pixel
// (none when there is nothing), and the world point the pointer stands for there.
struct PointerPick {
    GameObject* object = nullptr;
    Vec3 worldPoint;
};

}  // namespace qp
