#pragma once

#include "platform/behaviour.hpp"
#include "platform/player_options.hpp"
#include "platform/ref.hpp"

namespace qp {

class UiImage;
class UiText;

// The settings screen, over the main menu or the paused round: two volumes and four switches.
// Each press changes the player's options at once, which saves and applies them.
class SettingsScreen : public Cloneable<SettingsScreen, Behaviour> {
  public:
    static constexpr float kVolumeStep = 0.1f;

    // Scene data, set where the screen is built.
    Ref<GameObject> screen;  // the canvas shown while the screen is open
    Ref<UiImage> musicVolume;
    Ref<UiImage> effectsVolume;
    Ref<UiText> fullscreenText;
    Ref<UiText> pauseOnFocusLossText;
    Ref<UiText> aimGuideText;
    Ref<UiText> reducedMotionText;

    void start() override;
    const CallTable& callTable() const override;

    void open();
    void close();
    void musicDown();
    void musicUp();
    void effectsDown();
    void effectsUp();
    void toggleFullscreen();
    void togglePauseOnFocusLoss();
    void toggleAimGuide();
    void toggleReducedMotion();
    // Shows the options in force.
    void refresh();

  private:
    void change(void (*edit)(PlayerOptions&));
};

}  // namespace qp
