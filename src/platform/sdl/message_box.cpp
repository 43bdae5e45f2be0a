/*
 * Hands the message to SDL's simple error box with no parent window, and only logs a failure.
 */
#include "platform/sdl/message_box.hpp"

#include <SDL.h>

#include "platform/log.hpp"

namespace qp {

void showErrorDialog(const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quiverpop", message.c_str(), nullptr) != 0)
        log::debug("no dialog could be shown: {}", SDL_GetError());
}

}  // namespace qp
