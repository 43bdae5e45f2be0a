/*
 * Moves an object each frame along its own axes.
 */
#include "effects/scroll_script.hpp"

#include "platform/engine.hpp"
#include "platform/transform.hpp"

namespace qp {

void ScrollScript::update() {
    // The defaults give -3 on x: three units a second towards the object's own left, whichever way
    // it is turned.
    const Vec3 velocity{speed.x * direction.x, speed.y * direction.y, 0};
    Transform& t = transform();
    t.setPosition(t.position() + t.rotation().rotate(velocity * engine().clock().deltaTime));
}

}  // namespace qp
