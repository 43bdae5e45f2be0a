#pragma once

#include <SDL.h>

#include <map>

#include "platform/math.hpp"

namespace qp {

class Engine;

// Hands a window's events to the engine: the mouse's left button and fingers to Input (in
// logical pixels, through the letterbox), Escape and the Android back key as the back key,
// focus changes to the Device, closing the window as a request to quit. F11 toggles
// fullscreen.
class WindowEvents {
  public:
    explicit WindowEvents(SDL_Window* window) : window_(window) {}

    void handle(const SDL_Event& event, Engine& engine);

  private:
    void key(const SDL_KeyboardEvent& key, Engine& engine);
    void finger(const SDL_TouchFingerEvent& finger, Engine& engine);
    void windowChanged(const SDL_WindowEvent& change, Engine& engine);
    // A window point (SDL's mouse coordinates) as a logical pixel.
    Vec2 logical(float x, float y) const;
    int fingerNumber(SDL_FingerID finger);
    void toggleFullscreen();

    SDL_Window* window_;
    // Fingers are numbered from 0 in the order they touch, a number freed when its finger
    // lifts, as the game's touch code expects.
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace qp
