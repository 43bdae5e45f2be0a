#pragma once

#include <functional>
#include <vector>

namespace qp {

// What the player set on the settings screen. The game reads it where it matters; the front end
// keeps it in its settings file and applies what the engine cannot (the window's fullscreen).
struct PlayerOptions {
    float musicVolume = 1;    // the looping tune, 0..1
    float effectsVolume = 1;  // every other sound, 0..1
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;
    bool aimGuide = false;
    // No screen motion that is only decoration: the camera stays put, nothing slides or blinks.
    bool reducedMotion = false;

    bool operator==(const PlayerOptions&) const = default;
};

// The options in force, and who hears of a change: each listener is told at once, in the order
// they were added.
class PlayerOptionsService {
  public:
    using Listener = std::function<void(const PlayerOptions&)>;

    const PlayerOptions& get() const { return options_; }
    // Volumes are held to 0..1; a change is passed on, the same options are not.
    void set(PlayerOptions options);
    void onChange(Listener listener) { listeners_.push_back(std::move(listener)); }

  private:
    PlayerOptions options_;
    std::vector<Listener> listeners_;
};

}  // namespace qp
