/*
 * Turns SDL controller events into calls on Input and sends rumble back to the open pads. Plugging
 * and unplugging add and remove entries in pads_, keyed by SDL's joystick instance id, and buttons
 * and axes count only when their pad is in that map. The first afterFrame starts SDL's controller
 * subsystem; every call then passes on a waiting rumble request.
 */
#include "platform/sdl/gamepads.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_input_codes.hpp"

namespace qp {

namespace {

constexpr float kAxisFull = 32767.0f;
constexpr float kMaxRumbleSeconds = 2.0f;

float held(float value, float high) {
    // std::clamp would let NaN through, so a value that is not finite becomes 0.
    return std::isfinite(value) ? std::clamp(value, 0.0f, high) : 0.0f;
}

const char* nameOf(SDL_GameController* pad) {
    const char* name = SDL_GameControllerName(pad);
    return name ? name : "unnamed";
}

}  // namespace

void Gamepads::start() {
    // Set even when the start fails, so that afterFrame does not try again every frame.
    tried_ = true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) log::warn("game controllers cannot be used: {}", SDL_GetError());
}

Gamepads::~Gamepads() {
    // The handles go first, while the subsystem they belong to is still up.
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, good only for opening; in the other controller events
            // it is the instance id.
            added(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!pads_.contains(event.cbutton.which)) return true;
            const PadButton button =
                padButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                input.padButtonDown(button);
            } else {
                input.padButtonUp(button);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (!pads_.contains(event.caxis.which)) return true;
            // The lowest axis value, -32768, divides to slightly below -1 and is held there; 32767
            // gives exactly 1.
            if (auto axis = padAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis)))
                input.padAxis(*axis, std::max(-1.0f, event.caxis.value / kAxisFull));
            return true;
        default:
            return false;
    }
}

void Gamepads::added(int deviceIndex, Input& input) {
    ControllerHandle pad(SDL_GameControllerOpen(deviceIndex));
    if (!pad) {
        log::warn("cannot open the controller just plugged in: {}", SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
    // SDL counts the opens of a device, so dropping a second handle leaves the stored one open.
    if (pads_.contains(id)) return;
    log::info("controller plugged in: {}", nameOf(pad.get()));
    pads_.emplace(id, std::move(pad));
    input.padConnected();
}

void Gamepads::removed(SDL_JoystickID id, Input& input) {
    if (pads_.erase(id) == 0) return;
    log::info("controller unplugged");
    input.padDisconnected();
}

void Gamepads::afterFrame(Input& input) {
    if (!tried_) start();
    rumble(input);
}

// A pad without a motor says so and shakes nothing; that is no fault.
void Gamepads::rumble(Input& input) {
    const std::optional<Rumble> asked = input.takeRumble();
    if (!asked) return;
    const float strength = held(asked->strength, 1.0f);
    const float seconds = held(asked->seconds, kMaxRumbleSeconds);
    // The motor takes 0 to 65535: a strength of 0.5 gives 32768. A request for 5 seconds has been
    // cut to 2, so ms is 2000.
    const auto motor = static_cast<Uint16>(std::lround(strength * 0xFFFF));
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000));
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.get(), motor, motor, ms);
}

}  // namespace qp
