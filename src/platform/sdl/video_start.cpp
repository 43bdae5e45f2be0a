/*
 * Starts SDL's video on its own thread, joins it in wait() and shuts down only what did start.
 */
#include "platform/sdl/video_start.hpp"

#include <SDL.h>

namespace qp {

namespace {

int startVideo(void*) {
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

VideoStart::VideoStart() : thread_(SDL_CreateThread(startVideo, "video start", nullptr)) {}

void VideoStart::wait() {
    if (!thread_) return;
    int result = -1;
    SDL_WaitThread(thread_, &result);
    // A thread may be waited for once only; null makes later calls, the destructor's included,
    // return at once.
    thread_ = nullptr;
    started_ = result == 0;
}

VideoStart::~VideoStart() {
    wait();
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace qp
