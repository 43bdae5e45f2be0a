#include "flow/ui_manager.hpp"
#include "platform/scene.hpp"
#include "scene/main_scene.hpp"

namespace qp::scene {

void buildRoundWorld(Scene& scene, UI_Manager& flow) {
    GameObject& world = scene.create("gamePlay_MainObjects");
    world.setActive(false);
    flow.gamePlay_MainObjects = &world;
}

}  // namespace qp::scene
