#pragma once

#include <SDL.h>

#include <optional>

#include "platform/sdl/sdl_window.hpp"

namespace qp {

// Fullscreen on and off, and where the window is while it is neither fullscreen nor maximised.
// A window manager makes a window fullscreen when asked. Without one nobody does, yet SDL
// reports the display's size all the same, so the game would draw a frame larger than its
// window and take it for the window's size: there the window is laid over the display itself,
// and put back where it was.
class WindowPlacement {
  public:
    // Follows the window from the size and place it has now.
    explicit WindowPlacement(SDL_Window* window);

    bool fullscreen() const;
    void setFullscreen(bool on);
    // Follows the window's resizes and moves while it is windowed.
    void windowChanged(const SDL_WindowEvent& change);

    WindowSize windowedSize() const { return size_; }
    // The corner of its frame; none where the platform does not tell.
    std::optional<WindowPosition> windowedPosition() const;

  private:
    bool windowed() const;
    void coverTheDisplay();
    void putBack();
    WindowPosition frameNow() const;

    SDL_Window* window_;
    WindowSize size_;
    // The inside's top left corner, and the frame around it when it was last seen windowed.
    WindowPosition position_;
    WindowPosition frame_;
    // Fullscreen by laying the window over the display, where no window manager does it.
    bool coversDisplay_ = false;
};

}  // namespace qp
