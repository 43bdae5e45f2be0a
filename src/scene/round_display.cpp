#include <string>

#include "flow/first_shot_hint.hpp"
#include "flow/sound_look.hpp"
#include "flow/ui_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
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
// Under the bow, drawn at 0.64 of this size while the next arrow is readied.
constexpr Box kReloadBar{{-330, -262}, {300, 30}};

UiImage& makeBar(GameObject& parent, const char* frameName, const char* fillName,
                 const char* fillSprite, Box box) {
    GameObject& frame = makeImage(parent, frameName, "bar_frame", box);
    GameObject& fill = makeImage(frame, fillName, fillSprite, {{0, 0}, box.size});
    auto* image = fill.getComponent<UiImage>();
    image->setFillMethod(FillMethod::Horizontal);
    return *image;
}

void buildCounters(GameObject& canvas, UI_Manager& flow) {
    // Placed so that the coins flying to the counter's world point (1.45, 4.45) end on it.
    GameObject& corner = makeGroup(canvas, "hud_corner", {{-104, 224}, {10, 10}});
    GameObject& coins = makeGroup(corner, "Coins", {{176, -1.80004f}, {160, 50}});
    makeImage(coins, "coin_icon", "coin", {{-50, 0}, {44, 44}});
    GameObject& coinText =
        makeCounter(coins, "coin_Text", "0", {{20, 0}, {100, 44}}, theme::kButtonTextSize);
    coinText.getComponent<UiText>()->setAlign(TextAlign::Left);

    GameObject& score = makeGroup(canvas, "score", {{-110, 222}, {160, 44}});
    makeImage(score, "score_icon", "icon_star", {{-28, 0}, {36, 36}});
    GameObject& scoreText =
        makeCounter(score, "score_Text", "0", {{34, 0}, {80, 40}}, theme::kButtonTextSize);
    scoreText.getComponent<UiText>()->setAlign(TextAlign::Left);
    flow.coin_Text = coinText.getComponent<UiText>();
    flow.score_Text = scoreText.getComponent<UiText>();
}

// A column of wanted candies down the left edge, each count beside its candy, clear of it at
// any length the count can reach ("18", "-3"), and clear of the bow.
void buildTargetSlots(GameObject& canvas, UI_Manager& flow) {
    GameObject& slots = makeGroup(canvas, "Specific_Target", {{-442, 140}, {96, 440}});
    for (int i = 0; i < kTargetSlots; ++i) {
        GameObject& slot = makeImage(slots, "slot" + std::to_string(i + 1), "target_slot",
                                     {{0, -static_cast<float>(i) * 92}, {96, 96}});
        makeCounter(slot, "count", "", {{84, 0}, {72, 48}}, theme::kButtonTextSize);
        slot.transform().setLocalScale(kHidden);
    }
    flow.Specific_Target = &slots;
}

// The settings menu: its first children slide out below the gear, which never moves; child i
// goes (i + 1) steps down. The shadow, third, slides to just under the sound button, second.
constexpr float kSlideStep = 63;
constexpr float kSoundOpenY = -2 * kSlideStep;
constexpr float kTailRestY = kSoundOpenY - 40 + 3 * kSlideStep;

void buildSettingsMenu(GameObject& canvas, UI_Manager& flow) {
    GameObject& menu = makeGroup(canvas, "setting_btn", {{375, 258}, {84, 84}});
    GameObject& home =
        makeIconButton(menu, "settinghomebtn", "button_round", "icon_home", {{0, 0}, kRoundButton});
    onClick(home, flow.gameObject(), "tap_uibtns", 1);
    GameObject& sound = makeIconButton(menu, "settingsoundbtn", "button_round", "icon_sound_on",
                                       {{0, 0}, kRoundButton});
    onClick(sound, flow.gameObject(), "tap_uibtns", 2);
    auto& soundIcon = sound.findChild("icon")->addComponent<SoundLook>();
    soundIcon.soundOnSprite = "icon_sound_on";
    soundIcon.mutedSprite = "icon_sound_off";
    // Slides furthest, so that open it lies under the lowest button; shut, the gear covers it.
    makeImage(menu, "settingmenu_tail", "drop_shadow", {{0, kTailRestY}, {70, 18}});
    for (GameObject* b : {&home, &sound}) b->getComponent<UiButton>()->setInteractable(false);
    GameObject& gear =
        makeIconButton(menu, "settingbtn", "button_round", "icon_settings", {{0, 0}, kRoundButton});
    onClick(gear, flow.gameObject(), "tap_setting_btn");
    flow.setting_btn = &menu;
}

void buildRoundButtons(GameObject& canvas, UI_Manager& flow) {
    GameObject& pause = makeIconButton(canvas, "pausebtn", "button_round", "icon_pause",
                                       {{465, 258}, kRoundButton});
    onClick(pause, flow.gameObject(), "tap_uibtns", 3);
    answers(pause, {Shortcut::Back, Shortcut::Pause});
    GameObject& store = makeIconButton(canvas, "storebtn", "button_round", "icon_store",
                                       {{465, -250}, kRoundButton});
    onClick(store, flow.gameObject(), "tap_openShop");
    buildSettingsMenu(canvas, flow);
}

void buildFirstShotHint(GameObject& canvas) {
    GameObject& hint = makeGroup(canvas, "first_shot_hint", {{-170, 60}, {300, 200}});
    auto& teacher = hint.addComponent<FirstShotHint>();
    makeImage(hint, "hint_panel", "panel_small", {{0, 0}, {300, 170}});
    makeImage(hint, "hint_hand", "hint_hand", {{-90, 0}, {96, 96}});
    teacher.words = makeLabel(hint, "hint_text", FirstShotHint::kPointerWords,
                              {{45, 0}, {190, 120}}, theme::kSmallSize, theme::kInk)
                        .getComponent<UiText>();
    for (int i = 0; i < hint.childCount(); ++i) hint.child(i)->setActive(false);
}

}  // namespace

void buildRoundDisplay(Scene& scene, UI_Manager& flow) {
    GameObject& canvas = makeCanvas(scene, "game_playCanvas", 5, false);
    flow.timebar =
        &makeBar(canvas, "timebar_frame", "timebar", "timer_bar_fill", {{0, 262}, {400, 40}});
    // The bar's own frame is what the reload shows and hides by its scale.
    flow.bow_ArrowReady_timebar = &makeBar(canvas, "reload_bar_frame", "bow_ArrowReady_timebar",
                                           "reload_bar_fill", kReloadBar);
    flow.bow_ArrowReady_timebar->setFillAmount(0);
    flow.bow_ArrowReady_timebar->gameObject().parent()->transform().setLocalScale(kHidden);
    buildCounters(canvas, flow);
    buildTargetSlots(canvas, flow);
    buildRoundButtons(canvas, flow);
    buildFirstShotHint(canvas);
    buildRoundPanels(canvas, flow);
    flow.game_playCanvas = &canvas;
}

}  // namespace qp::scene
