#include "scene/replay_screen.hpp"

#include "flow/replay_controls.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui_text.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

namespace {

// Along the bottom edge, clear of the round's counters at the top, of its result panels, of the
// reload bar at the bottom left and of the store button at the bottom right.
constexpr float kBarY = -262;
constexpr Box kBar{{60, kBarY}, {480, 68}};
constexpr Box kSpeedButton{{120, 0}, {96, 56}};
constexpr Box kCloseButton{{200, 0}, {56, 56}};
constexpr int kOverEverything = 1000;

}  // namespace

void buildReplayScreen(Scene& scene) {
    GameObject& canvas = makeCanvas(scene, "ReplayCanvas", kOverEverything, true);
    auto& controls = canvas.addComponent<ReplayControls>();
    GameObject& bar = makeImage(canvas, "replaybar", "button_pill", kBar);
    makeImage(bar, "replayicon", "icon_replay", {{-200, 0}, {44, 44}});
    makeLabel(bar, "replaytitle", "Replay", {{-128, 2}, {100, 44}}, theme::kBodySize,
              theme::kWhite);
    controls.notice =
        makeLabel(bar, "replaynotice", "", {{5, 2}, {160, 44}}, theme::kBodySize, theme::kWhite)
            .getComponent<UiText>();

    GameObject& speed = makeButton(bar, "replayspeedbtn", "button_pill", kSpeedButton);
    controls.speedLabel =
        makeLabel(speed, "caption", "1x", {{0, 3}, {80, 40}}, theme::kBodySize, theme::kWhite)
            .getComponent<UiText>();
    onClick(speed, canvas, "changeSpeed");
    focusFirst(speed);

    GameObject& close =
        makeIconButton(bar, "replayclosebtn", "button_round", "icon_close", kCloseButton);
    onClick(answers(close, {Shortcut::Back}), canvas, "leave");
}

}  // namespace qp::scene
