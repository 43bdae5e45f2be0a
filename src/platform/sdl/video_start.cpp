#include "platform/sdl/video_start.hpp"

#include <SDL.h>

namespace qp {

VideoStart::VideoStart() {
    thread_ = std::thread([this] { started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; });
}

void VideoStart::wait() {
    if (thread_.joinable()) thread_.join();
}

VideoStart::~VideoStart() {
    wait();
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace qp
