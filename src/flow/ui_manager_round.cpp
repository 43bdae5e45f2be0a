#include "flow/ui_manager.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"

namespace qp {

namespace {

constexpr Vec3 kCoinsPlace{176, -1.80004f, 0};

void setButtonOn(Scene& scene, const char* name, bool on) {
    GameObject* object = scene.find(name);
    if (auto* button = object ? object->getComponent<UiButton>() : nullptr)
        button->setInteractable(on);
}

}  // namespace

void UI_Manager::startGamePlay() {
    ending_status = false;
    total_time = 1;
    if (timebar) timebar->setFillAmount(1);
    if (bow_ArrowReady_timebar) bow_ArrowReady_timebar->setFillAmount(0);
    calculated_time = total_time / selected_time;
    showCanvas(game_playCanvas, true);
    if (gamePlay_MainObjects) gamePlay_MainObjects->setActive(true);
    Scene& scene = gameObject().scene();
    setButtonOn(scene, "pausebtn", true);
    setButtonOn(scene, "settingbtn", true);
    if (GameObject* coins = scene.find("Coins")) coins->transform().setLocalPosition(kCoinsPlace);
    gamepause_status = false;
}

}  // namespace qp
