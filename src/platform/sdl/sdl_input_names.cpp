/*
 * Turns SDL's keys, controller buttons and axes into the game's own values, from a code or from a
 * name. The lookups by name let SDL read the text and then go through the same switches as the
 * codes, so both routes agree on what an input means. A name SDL does not know gives nullopt,
 * while a key or button that SDL knows and the game does not gives Other.
 */
#include "platform/sdl/sdl_input_codes.hpp"

#include <string>

namespace qp {

// The back keys leave `key` at Key::Other, just as an unlisted key does, so only `back` tells the
// two apart. Both shifts give one value, as do Return and the keypad's Enter.
GameKey gameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return {.back = true};
        case SDLK_LEFT:
            return {.key = Key::Left};
        case SDLK_RIGHT:
            return {.key = Key::Right};
        case SDLK_UP:
            return {.key = Key::Up};
        case SDLK_DOWN:
            return {.key = Key::Down};
        case SDLK_a:
            return {.key = Key::A};
        case SDLK_d:
            return {.key = Key::D};
        case SDLK_w:
            return {.key = Key::W};
        case SDLK_s:
            return {.key = Key::S};
        case SDLK_SPACE:
            return {.key = Key::Space};
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return {.key = Key::Return};
        case SDLK_TAB:
            return {.key = Key::Tab};
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return {.key = Key::Shift};
        case SDLK_p:
            return {.key = Key::P};
        default:
            return {};
    }
}

// SDL_CONTROLLER_BUTTON_INVALID would also fall to the default and become Other, so
// padButtonNamed() rules it out before calling this.
PadButton padButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return PadButton::Other;
    }
}

std::optional<PadAxis> padAxis(SDL_GameControllerAxis axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

std::optional<GameKey> keyNamed(std::string_view name) {
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string text(name);
    // Tested before SDL is asked, as SDL's own name for that key is "AC Back".
    if (SDL_strcasecmp(text.c_str(), "back") == 0) return GameKey{.back = true};
    const SDL_Keycode code = SDL_GetKeyFromName(text.c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    // A known key without a case still gives a value: "F5" becomes Key::Other with `back` false,
    // not nullopt.
    return gameKey(code);
}

std::optional<PadButton> padButtonNamed(std::string_view name) {
    const std::string text(name);
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return padButton(button);
}

std::optional<PadAxis> padAxisNamed(std::string_view name) {
    const std::string text(name);
    // SDL reads a leading + or - as half an axis; a script names whole axes.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    // An unknown name comes back as SDL_CONTROLLER_AXIS_INVALID, which padAxis() turns into
    // nullopt, so no check is needed here; "leftx" gives PadAxis::LeftX.
    return padAxis(SDL_GameControllerGetAxisFromString(text.c_str()));
}

}  // namespace qp
