#include "platform/sdl/window_icon.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace qp {

namespace {

// Sharp on a task bar; the window manager scales it for a title bar.
constexpr int kIconSide = 64;

}  // namespace

void setWindowIcon(SDL_Window* window, const std::filesystem::path& svg) {
    SDL_RWops* file = SDL_RWFromFile(svg.c_str(), "rb");
    SurfaceHandle icon{file ? IMG_LoadSizedSVG_RW(file, kIconSide, kIconSide) : nullptr};
    if (file) SDL_RWclose(file);
    if (!icon) {
        log::warn("the window has no icon: cannot read {}: {}", svg.string(), SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon.get());
}

}  // namespace qp
