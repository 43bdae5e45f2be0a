#include <string>

#include "flow/ui_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "scene/main_scene.hpp"
#include "scene/screen_parts.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

namespace {

constexpr int kTargetSlots = 4;
constexpr Vec3 kHidden{0, 0, 0};

UiImage& makeBar(GameObject& parent, const char* frameName, const char* fillName,
                 const char* fillSprite, Box box) {
    GameObject& frame = makeImage(parent, frameName, "bar_frame", box);
    GameObject& fill = makeImage(frame, fillName, fillSprite, {{0, 0}, box.size});
    auto* image = fill.getComponent<UiImage>();
    image->setFillMethod(FillMethod::Horizontal);
    return *image;
}

void buildCounters(GameObject& canvas, UI_Manager& flow) {
    GameObject& corner = makeGroup(canvas, "hud_corner", {{-480, 262}, {10, 10}});
    GameObject& coins = makeGroup(corner, "Coins", {{176, -1.80004f}, {160, 50}});
    makeImage(coins, "coin_icon", "coin", {{-50, 0}, {44, 44}});
    GameObject& coinText = makeLabel(coins, "coin_Text", "0", {{20, 0}, {100, 44}},
                                     theme::kButtonTextSize, theme::kWhite);
    coinText.getComponent<UiText>()->setAlign(TextAlign::Left);

    GameObject& score = makeGroup(canvas, "score", {{300, 262}, {180, 50}});
    makeImage(score, "score_icon", "icon_star", {{-60, 0}, {44, 44}});
    GameObject& scoreText = makeLabel(score, "score_Text", "0", {{15, 0}, {110, 44}},
                                      theme::kButtonTextSize, theme::kWhite);
    scoreText.getComponent<UiText>()->setAlign(TextAlign::Left);
    flow.coin_Text = coinText.getComponent<UiText>();
    flow.score_Text = scoreText.getComponent<UiText>();
}

void buildTargetSlots(GameObject& canvas, UI_Manager& flow) {
    GameObject& slots = makeGroup(canvas, "Specific_Target", {{-455, 140}, {112, 440}});
    for (int i = 0; i < kTargetSlots; ++i) {
        GameObject& slot =
            makeImage(slots, "slot" + std::to_string(i + 1), "target_slot", {{0, -static_cast<float>(i) * 92}, {112, 112}});
        makeLabel(slot, "count", "", {{30, -34}, {60, 40}}, theme::kButtonTextSize, theme::kInk);
        slot.transform().setLocalScale(kHidden);
    }
    flow.Specific_Target = &slots;
}

}  // namespace

void buildRoundDisplay(Scene& scene, UI_Manager& flow) {
    GameObject& canvas = makeCanvas(scene, "game_playCanvas", 5, false);
    flow.timebar = &makeBar(canvas, "timebar_frame", "timebar", "timer_bar_fill",
                            {{0, 262}, {400, 40}});
    GameObject& reloadFrame = makeGroup(canvas, "reload_frame", {{-330, -262}, {300, 30}});
    flow.bow_ArrowReady_timebar =
        &makeBar(reloadFrame, "reload_bar_frame", "bow_ArrowReady_timebar", "reload_bar_fill",
                 {{0, 0}, {300, 30}});
    flow.bow_ArrowReady_timebar->setFillAmount(0);
    reloadFrame.transform().setLocalScale(kHidden);
    buildCounters(canvas, flow);
    buildTargetSlots(canvas, flow);
    flow.game_playCanvas = &canvas;
}

}  // namespace qp::scene
