/*
 * Sends each SDL event to one receiver: the controllers get it first and may take it, otherwise
 * its type picks the branch. Mouse and finger positions go through logical() before Input sees
 * them, so Input works in one coordinate system. Two pieces of state last between events:
 * fingers_, from a finger's touch to its lift, and silencedVolume_, from a minimise until the
 * window is back.
 */
#include "platform/sdl/window_events.hpp"

#include <algorithm>

#include "platform/audio_system.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/sdl_input_codes.hpp"

namespace qp {

namespace {

// KMOD_ALT covers the left and the right Alt. Enter without Alt is not taken here and goes on to
// gameKey(); F11 counts whatever modifiers are held.
bool isFullscreenKey(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

}  // namespace

void WindowEvents::handle(const SDL_Event& event, Engine& engine) {
    Input& input = engine.input();
    // An event the controllers take ends here, so the switch below never sees it.
    if (pads_.handle(event, input)) return;
    switch (event.type) {
        case SDL_QUIT:
            engine.requestQuit();
            break;
        case SDL_WINDOWEVENT:
            windowChanged(event.window, engine);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key, engine);
            break;
        // Fingers come as their own events; the mouse events SDL makes up from them are left
        // out so that a tap is not seen twice.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.pointerMove(logical(static_cast<float>(event.motion.x),
                                          static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
            const Vec2 at = logical(static_cast<float>(b.x), static_cast<float>(b.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.pointerDown(at);
            } else {
                // The button may come up away from the last reported motion, so the pointer is
                // brought to the release point before it lifts.
                input.pointerMove(at);
                input.pointerUp();
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger, engine);
            break;
        default:
            break;
    }
}

void WindowEvents::afterFrame(Engine& engine) {
    pads_.afterFrame(engine.input());
}

void WindowEvents::key(const SDL_KeyboardEvent& key, Engine& engine) {
    // SDL marks the key-downs of a held key as repeats. Dropping them gives one press per key, and
    // keeps a held F11 from flipping fullscreen back and forth.
    if (key.repeat) return;
    const bool down = key.type == SDL_KEYDOWN;
    Input& input = engine.input();
    // Only the press toggles, but a matching release stops here too, so Input hears of neither.
    if (isFullscreenKey(key.keysym)) {
        if (down) placement_.setFullscreen(!placement_.fullscreen());
        return;
    }
    const GameKey game = gameKey(key.keysym.sym);
    if (game.back) {
        if (down) {
            input.backKeyDown();
        } else {
            input.backKeyUp();
        }
    } else if (down) {
        input.keyDown(game.key);
    } else {
        input.keyUp(game.key);
    }
}

void WindowEvents::finger(const SDL_TouchFingerEvent& finger, Engine& engine) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // SDL gives a finger's place as a fraction of the window, so it is scaled to window points
    // first: x = 0.5 in a window 800 wide is 400.
    const Vec2 at = logical(finger.x * static_cast<float>(w), finger.y * static_cast<float>(h));
    Input& input = engine.input();
    if (finger.type == SDL_FINGERDOWN) {
        input.touchDown(fingerNumber(finger.fingerId), at);
    } else if (finger.type == SDL_FINGERMOTION) {
        // The check comes first because operator[] would add an unknown finger with number 0,
        // which another finger may hold.
        if (fingers_.contains(finger.fingerId)) input.touchMove(fingers_[finger.fingerId], at);
    } else if (auto it = fingers_.find(finger.fingerId); it != fingers_.end()) {
        // The lift can come at a new place, so that is reported first. The entry is erased last,
        // because its number is still needed for touchUp().
        input.touchMove(it->second, at);
        input.touchUp(it->second);
        fingers_.erase(it);
    }
}

void WindowEvents::windowChanged(const SDL_WindowEvent& change, Engine& engine) {
    switch (change.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.device().notifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing the focus alone does not mute the sound; only minimising does.
            engine.device().notifyFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Not every window manager takes the focus from a window it minimises; the game
            // must hear of it all the same.
            engine.device().notifyFocus(false);
            silence(engine);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // These events also come without a minimise before them; unsilence() then finds no
            // saved volume and does nothing.
            unsilence(engine);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
            placement_.windowChanged(change);
            break;
        default:
            break;
    }
}

void WindowEvents::silence(Engine& engine) {
    // A second minimise must not replace the saved volume with the 0 set below. The test is
    // whether a volume is stored, not what it is, so a saved 0 counts too.
    if (silencedVolume_) return;
    silencedVolume_ = engine.audio().listenerVolume();
    engine.audio().setListenerVolume(0);
}

// A volume the game set meanwhile is the game's to keep.
void WindowEvents::unsilence(Engine& engine) {
    if (!silencedVolume_) return;
    if (engine.audio().listenerVolume() == 0) engine.audio().setListenerVolume(*silencedVolume_);
    silencedVolume_.reset();
}

// The letterbox is fitted anew from the window's present size, so a resize leaves nothing stale.
// The size is in window points like x and y, which can differ from output pixels on a high-density
// display.
Vec2 WindowEvents::logical(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit({static_cast<float>(w), static_cast<float>(h)}).toLogical({x, y});
}

// A finger already down keeps its number; a new one gets the lowest number free. With 0 and 2 in
// use, taken(0) is true and taken(1) is false, so the new finger becomes 1.
int WindowEvents::fingerNumber(SDL_FingerID finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    int number = 0;
    const auto taken = [&](int n) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [n](const auto& f) { return f.second == n; });
    };
    while (taken(number)) ++number;
    fingers_[finger] = number;
    return number;
}

}  // namespace qp
