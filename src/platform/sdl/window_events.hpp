#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/math.hpp"
#include "platform/sdl/gamepads.hpp"
#include "platform/sdl/window_placement.hpp"

namespace qp {

class Engine;

// Hands a window's events to the engine: the mouse's left button and fingers to Input (in
// logical pixels, through the letterbox), Escape and the Android back key as the back key, the
// keys the game plays with and the game controllers to Input, focus changes to the Device
// (minimising is a loss of focus), closing the window as a request to quit. F11 and Alt+Enter
// toggle fullscreen, and the window's own moves and resizes go to its placement. While the window
// is minimised the listener volume is 0, and comes back as it was.
class WindowEvents {
  public:
    WindowEvents(SDL_Window* window, WindowPlacement& placement)
        : window_(window), placement_(placement) {}

    void handle(const SDL_Event& event, Engine& engine);
    // Carries out what the frame asked of the controllers.
    void afterFrame(Engine& engine);

  private:
    void key(const SDL_KeyboardEvent& key, Engine& engine);
    void finger(const SDL_TouchFingerEvent& finger, Engine& engine);
    void windowChanged(const SDL_WindowEvent& change, Engine& engine);
    // A window point (SDL's mouse coordinates) as a logical pixel.
    Vec2 logical(float x, float y) const;
    int fingerNumber(SDL_FingerID finger);
    void silence(Engine& engine);
    void unsilence(Engine& engine);

    SDL_Window* window_;
    WindowPlacement& placement_;
    Gamepads pads_;
    // The listener volume from before the window was minimised, while it is.
    std::optional<float> silencedVolume_;
    // Fingers are numbered from 0 in the order they touch, a number freed when its finger
    // lifts, as the game's touch code expects.
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace qp
