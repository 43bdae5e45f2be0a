#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.hpp"
#include "platform/sdl/video_start.hpp"
#include "platform/tick_pacer.hpp"

namespace qp {

struct WindowSize {
    int width = 1024;
    int height = 600;

    bool operator==(const WindowSize&) const = default;
};

struct WindowPosition {
    int x = 0;
    int y = 0;

    bool operator==(const WindowPosition&) const = default;
};

struct WindowOptions {
    std::string title = "Quiverpop";
    // The window's class, by which the desktop matches it to its launcher and icon.
    std::string appId;
    bool fullscreen = false;
    WindowSize size;  // when not fullscreen
    // Where its top left corner goes when not fullscreen; centred when none, or when that
    // place would leave its top edge off every display.
    std::optional<WindowPosition> position;
    // The SVG the window's icon is drawn from; none when empty.
    std::filesystem::path icon;
    // Leave run() once the first frame has been shown: for timing how long start-up takes.
    bool leaveAfterFirstFrame = false;
};

// The game's window: the logical 1024 x 600 screen letterboxed into a resizable window, drawn
// at the window's full pixel size on hi-DPI screens, shown in step with the display (or at
// most at its refresh rate where it cannot wait for it). F11 and Alt+Enter toggle fullscreen;
// the sound is silent while the window is minimised.
class SdlWindow : public FrameRenderer {
  public:
    // Starts the video system early, for open() with the same `appId`: null where there is no
    // display.
    static std::unique_ptr<VideoStart> startVideo(const std::string& appId);
    // Null, logged, when no window can be opened, also when there is no display to show it
    // on (rather than a window nobody can see). `showing`, when given, is the engine whose
    // frames the window will draw: the art of its first frame is made while the video system
    // starts, here or (`started`) on its own thread since startVideo().
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options = {},
                                           Engine* showing = nullptr,
                                           std::unique_ptr<VideoStart> started = nullptr);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Plays display frames until the engine is asked to quit or the player asks to watch the
    // round again (Device::replayRequested), each as playFrame() on the wall clock, then waits
    // for the display or for the next tick; the window draws the engine's frames for as long as
    // this runs. `afterFirstFrame` is called once the first frame has been shown: the place for
    // what the player need not wait for.
    void run(Engine& engine, const std::function<void()>& afterFirstFrame = {});
    // One display frame at `now` (seconds on the pacer's clock): the window's events, then the
    // ticks that fell due, the last of them drawn through the engine's renderer. Events reach
    // the engine before the first tick that follows them, and a frame with no tick keeps them
    // for the next. Returns the ticks run. Tests call this with a clock of their own.
    int playFrame(Engine& engine, TickPacer& pacer, double now);
    // Hands the events waiting on the window to the engine; run() does this every frame.
    // Returns how many there were.
    int pumpEvents(Engine& engine);
    // Hands on only what happens to the window itself (closing, resizing, focus, minimising)
    // and drops the player's pointer and keys: for frames the built-in player plays.
    void pumpWindowEvents(Engine& engine);
    // Draws the frame and shows it, then saves the screen captures the device was asked for.
    void render(Engine& engine) override;
    // An engine whose shown canvases are drawn over every frame, and whose pointer is the one
    // shown (the controls over a round played again); null: none.
    void setOverlay(Engine* overlay);

    // Seconds on the wall clock since the window was opened.
    double clockSeconds() const;
    // After a display frame: a frame that was shown in step with the display has waited for
    // it already; any other waits until the pacer's next tick is due.
    void waitAfterFrame(const TickPacer& pacer, bool shown) const;

    // Where showing a frame does not wait for the display, waits out the rest of the display's
    // refresh period from `frameStart` (an SDL performance counter).
    void waitForNextFrame(unsigned long long frameStart) const;

    bool fullscreen() const;
    // Fullscreen on or off, with or without a window manager; F11 and Alt+Enter call this.
    void setFullscreen(bool on);
    // Keeps the window and the player's fullscreen option together; run() does this every frame.
    void followFullscreenOption(Engine& engine);
    // The size the window has, or had last, when neither fullscreen nor maximised.
    WindowSize windowedSize() const;
    // Where it is, or was last, then; none where the platform does not say (Wayland).
    std::optional<WindowPosition> windowedPosition() const;

  private:
    struct Parts;
    // Whether showing a frame waits for the display, so that no more waiting is needed.
    bool shownInStepWithDisplay() const;
    explicit SdlWindow(std::unique_ptr<Parts> parts);
    static void placeAndShow(Parts& parts, const WindowOptions& options);

    std::unique_ptr<Parts> parts_;
};

}  // namespace qp
