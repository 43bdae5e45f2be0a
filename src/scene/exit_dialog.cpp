#include "flow/ui_manager.hpp"
#include "platform/scene.hpp"
#include "scene/main_scene.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

void buildExitDialog(Scene& scene, UI_Manager& flow) {
    flow.game_exitDialogCanvas = &makeCanvas(scene, "game_exitDialogCanvas", 40, false);
}

}  // namespace qp::scene
