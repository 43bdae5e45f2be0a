#pragma once

struct SDL_Thread;

namespace qp {

// SDL's video system started on a thread of its own. It takes tens of milliseconds (the display
// server, its input method, the desktop bus), which the game spends making itself and the art
// of its first frame meanwhile. While it runs nothing else may start a part of SDL: the window
// waits for it before it opens (SdlWindow::open), and starts it itself where this could not.
// The thread is SDL's, so that what SDL keeps for each thread goes with it.
class VideoStart {
  public:
    VideoStart();
    // Waits for the start if it still runs, and lets go of the video system.
    ~VideoStart();
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;

    // Returns once the video system has started or failed to.
    void wait();

  private:
    SDL_Thread* thread_ = nullptr;
    bool started_ = false;
};

}  // namespace qp
