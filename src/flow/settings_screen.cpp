/*
 * Turns button presses into changes of the player's options and shows the result. Buttons call the
 * handlers by name through callTable; each handler passes change a small edit, change hands the
 * edited options to the engine, and refresh redraws the bars and labels from what the engine then
 * holds. The screen keeps no copy of its own, so options changed elsewhere need a refresh to show
 * here.
 */
#include "flow/settings_screen.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"

namespace qp {

namespace {

constexpr float kSteps = 1 / SettingsScreen::kVolumeStep;

// Whole steps, so that ten presses down from full reach exactly 0.
float stepped(float volume, float by) {
    // With 0.7 and -1: 7 - 1 = 6, so 0.6. A volume between steps lands on one: 0.33 and 1 give
    // 4.3, rounded to 4, so 0.4.
    return std::round(volume * kSteps + by) / kSteps;
}

void showSwitch(const Ref<UiText>& text, bool on) {
    if (text) text->setText(on ? "On" : "Off");
}

}  // namespace

const CallTable& SettingsScreen::callTable() const {
    // Built on the first call and shared by all instances, since it holds member pointers and no
    // object. Callers use the strings, so renaming a method must leave its string alone.
    static const CallTable table =
        CallTable{}
            .add("open", &SettingsScreen::open)
            .add("close", &SettingsScreen::close)
            .add("musicDown", &SettingsScreen::musicDown)
            .add("musicUp", &SettingsScreen::musicUp)
            .add("effectsDown", &SettingsScreen::effectsDown)
            .add("effectsUp", &SettingsScreen::effectsUp)
            .add("toggleFullscreen", &SettingsScreen::toggleFullscreen)
            .add("togglePauseOnFocusLoss", &SettingsScreen::togglePauseOnFocusLoss)
            .add("toggleAimGuide", &SettingsScreen::toggleAimGuide)
            .add("toggleReducedMotion", &SettingsScreen::toggleReducedMotion);
    return table;
}

void SettingsScreen::start() {
    refresh();
}

void SettingsScreen::open() {
    // Refreshed before it is shown, so a change made while it was closed is there from the first
    // frame.
    refresh();
    if (screen) screen->setActive(true);
}

void SettingsScreen::close() {
    if (screen) screen->setActive(false);
}

void SettingsScreen::change(void (*edit)(PlayerOptions&)) {
    // A copy is edited, so set gets the finished options in one go and those in force are not
    // touched halfway.
    PlayerOptions options = engine().options().get();
    edit(options);
    engine().options().set(options);
    refresh();
}

void SettingsScreen::musicDown() {
    change([](PlayerOptions& o) { o.musicVolume = stepped(o.musicVolume, -1); });
}
void SettingsScreen::musicUp() {
    change([](PlayerOptions& o) { o.musicVolume = stepped(o.musicVolume, 1); });
}
void SettingsScreen::effectsDown() {
    change([](PlayerOptions& o) { o.effectsVolume = stepped(o.effectsVolume, -1); });
}
void SettingsScreen::effectsUp() {
    change([](PlayerOptions& o) { o.effectsVolume = stepped(o.effectsVolume, 1); });
}
void SettingsScreen::toggleFullscreen() {
    change([](PlayerOptions& o) { o.fullscreen = !o.fullscreen; });
}
void SettingsScreen::togglePauseOnFocusLoss() {
    change([](PlayerOptions& o) { o.pauseOnFocusLoss = !o.pauseOnFocusLoss; });
}
void SettingsScreen::toggleAimGuide() {
    change([](PlayerOptions& o) { o.aimGuide = !o.aimGuide; });
}
void SettingsScreen::toggleReducedMotion() {
    change([](PlayerOptions& o) { o.reducedMotion = !o.reducedMotion; });
}

void SettingsScreen::refresh() {
    const PlayerOptions& o = engine().options().get();
    if (musicVolume) musicVolume->setFillAmount(o.musicVolume);
    if (effectsVolume) effectsVolume->setFillAmount(o.effectsVolume);
    showSwitch(fullscreenText, o.fullscreen);
    showSwitch(pauseOnFocusLossText, o.pauseOnFocusLoss);
    showSwitch(aimGuideText, o.aimGuide);
    showSwitch(reducedMotionText, o.reducedMotion);
}

}  // namespace qp
