/*
 * Turns a click into a scene change: "open" loads sceneName, or only logs a warning when the name
 * is empty.
 */
#include "scene/scene_link.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"

namespace qp {

const CallTable& SceneLink::callTable() const {
    static const CallTable table = CallTable{}.add("open", &SceneLink::open);
    return table;
}

void SceneLink::open() {
    if (sceneName.empty()) {
        log::warn("the scene link on \"{}\" names no scene", gameObject().name());
        return;
    }
    engine().loadScene(sceneName);
}

}  // namespace qp
