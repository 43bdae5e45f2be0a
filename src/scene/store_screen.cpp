#include "flow/ui_manager.hpp"
#include "platform/scene.hpp"
#include "scene/main_scene.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

void buildStoreScreen(Scene& scene, UI_Manager& flow) {
    flow.game_archeryStoreCanvas = &makeCanvas(scene, "game_archeryStoreCanvas", 20, false);
}

}  // namespace qp::scene
