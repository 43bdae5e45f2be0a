#pragma once

struct SDL_Window;

namespace qp {

// Whether something on the window's display acts on a fullscreen request. Under X11 that is a
// window manager, which announces itself on the root window; other systems always have a
// compositor that does.
bool fullscreenIsManaged(SDL_Window* window);

}  // namespace qp
