#include "platform/sdl/window_placement.hpp"

#include <string_view>

#include "platform/log.hpp"
#include "platform/sdl/window_manager_check.hpp"

namespace qp {

WindowPlacement::WindowPlacement(SDL_Window* window) : window_(window) {
    SDL_GetWindowSize(window_, &size_.width, &size_.height);
    SDL_GetWindowPosition(window_, &position_.x, &position_.y);
}

bool WindowPlacement::fullscreen() const {
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowPlacement::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (coversDisplay_) {
        putBack();
    } else if (on && !fullscreenIsManaged(window_)) {
        coverTheDisplay();
    } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    }
}

void WindowPlacement::coverTheDisplay() {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
        log::warn("cannot switch fullscreen on: {}", SDL_GetError());
        return;
    }
    log::info("no window manager: the window is laid over the display for fullscreen");
    coversDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
}

void WindowPlacement::putBack() {
    coversDisplay_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, size_.width, size_.height);
    SDL_SetWindowPosition(window_, position_.x, position_.y);
}

bool WindowPlacement::windowed() const {
    constexpr Uint32 notWindowed =
        SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    return !coversDisplay_ && (SDL_GetWindowFlags(window_) & notWindowed) == 0;
}

void WindowPlacement::windowChanged(const SDL_WindowEvent& change) {
    if (!windowed()) return;
    if (change.event == SDL_WINDOWEVENT_SIZE_CHANGED) size_ = {change.data1, change.data2};
    if (change.event == SDL_WINDOWEVENT_MOVED) position_ = {change.data1, change.data2};
    frame_ = frameNow();
}

// How far the frame reaches left of and above the inside; none without a window manager.
WindowPosition WindowPlacement::frameNow() const {
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) return {};
    return {left, top};
}

// Wayland does not tell a window where it is, nor let it choose. Elsewhere SDL tells where the
// inside of the window is, but a new window is placed by its frame: the frame's corner is what
// brings it back to the same place. A fullscreen window has no frame: the one it had is used.
std::optional<WindowPosition> WindowPlacement::windowedPosition() const {
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "wayland") return std::nullopt;
    const WindowPosition frame = windowed() ? frameNow() : frame_;
    return WindowPosition{position_.x - frame.x, position_.y - frame.y};
}

}  // namespace qp
