/*
 * Runs two engines side by side: one plays the round, the other takes the window's events and
 * shows the controls. Each playFrame() handles events and controls first, then advances the round
 * through the player and draws if something changed. Setting end_ is what stops run().
 */
#include "app/replay_viewer.hpp"

#include "app/game_session.hpp"
#include "app/replay_player.hpp"
#include "flow/replay_controls.hpp"
#include "platform/audio_system.hpp"
#include "platform/game_object.hpp"
#include "platform/resources.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/ui_system.hpp"
#include "scene/replay_screen.hpp"

namespace qp::app {

ReplayViewing::ReplayViewing(SdlWindow& window, GameSession& session, ReplayPlayer& player,
                             std::optional<double> leaveAfterEnd)
    : window_(window),
      round_(session.engine()),
      player_(player),
      leaveAfterEnd_(leaveAfterEnd),
      controlsEngine_({.assets = round_.resources().root(), .storeFile = {}, .seed = 1}) {
    controlsEngine_.registerScene(scene::kReplayScreenScene, scene::buildReplayScreen);
    controlsEngine_.loadSceneNow(scene::kReplayScreenScene);
    // Clicks of the controls sound through the round's audio.
    controlsEngine_.ui().setClickSoundPlayer(
        [this](std::string_view clip) { round_.audio().play(clip, 1, false); });
    controls_ = controlsEngine_.scene().find("ReplayCanvas")->getComponent<ReplayControls>();
    // The window silences the engine its events go to while it is minimised; the sound is the
    // round's, so the round's listener follows the controls' one.
    controlsEngine_.audio().setListenerVolume(round_.audio().listenerVolume());
    window_.setOverlay(&controlsEngine_);
}

ReplayViewing::~ReplayViewing() {
    // The window holds a pointer to controlsEngine_, so it is cleared before that member is
    // destroyed.
    window_.setOverlay(nullptr);
}

bool ReplayViewing::playedOut() const {
    return player_.ended() || player_.overdue();
}

bool ReplayViewing::playFrame(double now) {
    const bool touched = window_.pumpEvents(controlsEngine_) > 0;
    round_.audio().setListenerVolume(controlsEngine_.audio().listenerVolume());
    controlsEngine_.tick(pacer_.tickSeconds());
    if (controlsEngine_.quitRequested()) end_ = ViewingEnd::WindowClosed;
    if (controls_->left()) end_ = ViewingEnd::Left;
    // Leaving takes effect before the round advances any further.
    if (end_) return false;
    // Speed means more ticks, not longer ones: 2 due ticks at 4x run 8 of the usual length, so the
    // round plays out the same. Ticks left over when it ends are dropped.
    const int due = pacer_.ticksDue(now) * controls_->speed();
    int ran = 0;
    for (; ran < due && !playedOut(); ++ran) {
        player_.feedNextTick();
        round_.tick(player_.tickSeconds());
    }
    const bool justOver = !overAt_ && playedOut();
    if (justOver) {
        overAt_ = now;
        controls_->showEnd();
    }
    // A frame with no round tick is still drawn after a window event, or to bring up the end
    // notice.
    const bool draw = ran > 0 || touched || justOver;
    if (draw) window_.render(round_);
    // With 2.5 s to wait and the round over at 10.0, the first frame at or after 12.5 ends the
    // viewing. With no value it stays until the viewer leaves.
    if (overAt_ && leaveAfterEnd_ && now - *overAt_ >= *leaveAfterEnd_)
        end_ = ViewingEnd::PlayedOut;
    return draw;
}

ViewingEnd ReplayViewing::run() {
    while (!end_) {
        const bool drew = playFrame(window_.clockSeconds());
        if (!end_) window_.waitAfterFrame(pacer_, drew);
    }
    return *end_;
}

}  // namespace qp::app
