#pragma once

#include <string>

namespace qp {

class GameObject;
class Scene;
class UI_Manager;

namespace scene {

inline constexpr const char* kMainScene = "main";

// Builds the main scene: menus, selection screens, the round display and the objects the
// game finds by name.
void buildMainScene(Scene& scene);

// Screen groups, each filling in the flow controller's fields for what it builds.
void buildStartScreens(Scene& scene, UI_Manager& flow);
void buildSelectionScreens(Scene& scene, UI_Manager& flow);
void buildRoundDisplay(Scene& scene, UI_Manager& flow);
// The pause panel and the result panel over the round display.
void buildRoundPanels(GameObject& playCanvas, UI_Manager& flow);
// How a store's close button leaves it: a method called by name on an object; without an
// object, on the store's own canvas.
struct StoreExit {
    GameObject* target = nullptr;
    const char* method = "shop_exit";
};
// A store canvas, hidden until it is opened; it carries the ArcheryShop.
GameObject& buildStore(Scene& scene, std::string canvasName, int sortOrder, StoreExit exit);
// The store over the round, and the exit dialog over the main menu.
void buildStoreScreen(Scene& scene, UI_Manager& flow);
void buildExitDialog(Scene& scene, UI_Manager& flow);
// The settings screen, hidden until opened; its controller is the object returned.
GameObject& buildSettingsScreen(Scene& scene);
// The round's world: bows, arrows, walls, the bubble template and the objects found by name.
void buildRoundWorld(Scene& scene, UI_Manager& flow);

}  // namespace scene
}  // namespace qp
