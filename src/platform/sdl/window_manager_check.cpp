/*
 * Tells whether a fullscreen request will be acted on, by asking SDL for the window system and,
 * under X11, looking for a window manager's mark on the root window. If SDL cannot say, the answer
 * is true.
 */
#include "platform/sdl/window_manager_check.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace qp {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// An EWMH window manager sets _NET_SUPPORTING_WM_CHECK on the root window.
bool x11WindowManagerRuns(Display* display) {
    // True asks only for an atom that already exists; without one, nothing on this display can
    // have set the property.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &left, &value);
    // A missing property also returns Success, with type None and no items, so the status alone
    // proves nothing.
    const bool announced = status == Success && type == XA_WINDOW && items == 1;
    if (value) XFree(value);
    return announced;
}
#endif

}  // namespace

bool fullscreenIsManaged(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version before it fills in the rest, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return x11WindowManagerRuns(info.info.x11.display);
#endif
    return true;
}

}  // namespace qp
