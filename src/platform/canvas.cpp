/*
 * A canvas stores no shown flag: its object's active state is the answer.
 */
#include "platform/canvas.hpp"

#include "platform/game_object.hpp"

namespace qp {

bool Canvas::shown() const {
    return gameObject().activeInHierarchy();
}

void Canvas::setShown(bool shown) {
    gameObject().setActive(shown);
}

}  // namespace qp
