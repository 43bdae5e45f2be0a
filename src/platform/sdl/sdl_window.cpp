#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/player_options.hpp"
#include "platform/sdl/frame_painter.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/sdl/renderer_choice.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/video_start.hpp"
#include "platform/sdl/window_events.hpp"
#include "platform/sdl/window_icon.hpp"
#include "platform/sdl/window_placement.hpp"

namespace qp {

namespace {

constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 188;
constexpr int kFallbackRefreshRate = 60;

bool requested(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// SDL would fall back to its offscreen driver where there is no display, and the player would
// get a window nobody can see. A driver asked for by name (as tests do) is taken as meant.
bool displayNamed() {
    return requested("SDL_VIDEODRIVER") || requested("DISPLAY") || requested("WAYLAND_DISPLAY");
}

bool noDisplayToShowOn() {
    if (displayNamed()) return false;
    log::info("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return true;
}

bool driverShowsNothing() {
    if (requested("SDL_VIDEODRIVER")) return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver != "offscreen" && driver != "dummy") return false;
    log::info("no display: SDL could reach none and fell back to its {} driver", driver);
    return true;
}

// The X11 WM_CLASS and the Wayland app id. SDL 2.26 reads them from these variables when the
// video system starts (later versions from the hint); a value the user set is kept.
void nameTheWindowClass(const std::string& appId) {
    SDL_SetHint(SDL_HINT_APP_NAME, appId.c_str());
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

// The top edge is where a window is grabbed: a place that leaves it off every display (a screen
// since unplugged, a damaged file) would lose the window.
bool topEdgeOnADisplay(WindowPosition at, WindowSize size) {
    constexpr int kGrip = 32;
    const SDL_Rect edge{at.x, at.y, size.width, kGrip};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect display{}, shared{};
        if (SDL_GetDisplayBounds(i, &display) == 0 && SDL_IntersectRect(&edge, &display, &shared) &&
            shared.w >= kGrip && shared.h == kGrip)
            return true;
    }
    return false;
}

WindowSize windowedSizeOf(const WindowOptions& options) {
    return {std::max(options.size.width, kSmallestWidth),
            std::max(options.size.height, kSmallestHeight)};
}

// Made hidden and shown once in place, so that it does not flash up windowed first.
WindowHandle createHiddenWindow(const WindowOptions& options) {
    const WindowSize size = windowedSizeOf(options);
    WindowPosition at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    if (options.position && topEdgeOnADisplay(*options.position, size)) at = *options.position;
    constexpr Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    return WindowHandle{
        SDL_CreateWindow(options.title.c_str(), at.x, at.y, size.width, size.height, flags)};
}

// The video system takes tens of milliseconds to start; meanwhile the prefetch threads make the
// art of the first frame at the size a window of the size asked for draws it. A fullscreen
// window's size is known only once the video system has started.
std::unique_ptr<FramePainter> startPainting(const WindowOptions& options, Engine* showing) {
    auto painter = std::make_unique<FramePainter>(nullptr);
    painter->prefetchArt();
    if (showing && !options.fullscreen) {
        const WindowSize size = windowedSizeOf(options);
        painter->prefetchFirstFrame(
            *showing, {static_cast<float>(size.width), static_cast<float>(size.height)});
    }
    return painter;
}

}  // namespace

struct SdlWindow::Parts {
    std::unique_ptr<VideoStart> earlyVideo;
    bool videoStarted = false;
    WindowHandle window;
    RendererHandle renderer;
    std::unique_ptr<FramePainter> painter;
    std::unique_ptr<WindowPlacement> placement;
    std::unique_ptr<WindowEvents> events;
    bool vsync = false;
    int refreshRate = kFallbackRefreshRate;
    bool leaveAfterFirstFrame = false;
    // The fullscreen option as the window last followed it.
    std::optional<bool> fullscreenOption;
    Engine* overlay = nullptr;
    Uint64 openedAt = SDL_GetPerformanceCounter();

    // The painter's textures go before the renderer, the renderer before the window.
    ~Parts() {
        painter.reset();
        renderer.reset();
        window.reset();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<VideoStart> SdlWindow::startVideo(const std::string& appId) {
    if (!displayNamed()) return nullptr;
    if (!appId.empty()) nameTheWindowClass(appId);
    return std::make_unique<VideoStart>();
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, Engine* showing,
                                           std::unique_ptr<VideoStart> started) {
    auto parts = std::make_unique<Parts>();
    // A finger is handled as a finger; the mouse events SDL would make up for it are not
    // wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!options.appId.empty()) nameTheWindowClass(options.appId);
    if (noDisplayToShowOn()) return nullptr;
    parts->painter = startPainting(options, showing);
    if (started) started->wait();
    parts->earlyVideo = std::move(started);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error("cannot start the video system: {}", SDL_GetError());
        return nullptr;
    }
    parts->videoStarted = true;
    parts->leaveAfterFirstFrame = options.leaveAfterFirstFrame;
    if (driverShowsNothing()) return nullptr;
    parts->window = createHiddenWindow(options);
    if (!parts->window) {
        log::error("cannot open the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(parts->window.get(), kSmallestWidth, kSmallestHeight);
    parts->renderer = makeRenderer(parts->window.get());
    if (!parts->renderer) {
        log::error("cannot draw in the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(parts->renderer.get(), &info);
    // The software renderer says it waits for the display but does not.
    parts->vsync =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string_view(info.name) != "software";
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(parts->window.get(), &mode) == 0 && mode.refresh_rate > 0)
        parts->refreshRate = mode.refresh_rate;
    log::info("window open, drawn by the {} renderer{}", info.name,
              parts->vsync ? " in step with the display" : "");
    parts->painter->drawOn(parts->renderer.get());
    placeAndShow(*parts, options);
    parts->events = std::make_unique<WindowEvents>(parts->window.get(), *parts->placement);
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(parts)));
}

// After the renderer: an OpenGL one makes SDL create the window anew, where it was made.
void SdlWindow::placeAndShow(Parts& parts, const WindowOptions& options) {
    SDL_Window* window = parts.window.get();
    if (!options.icon.empty()) setWindowIcon(window, options.icon);
    parts.placement = std::make_unique<WindowPlacement>(window);
    parts.placement->setFullscreen(options.fullscreen);
    SDL_ShowWindow(window);
}

SdlWindow::SdlWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::fullscreen() const {
    return parts_->placement->fullscreen();
}

void SdlWindow::setFullscreen(bool on) {
    parts_->placement->setFullscreen(on);
}

WindowSize SdlWindow::windowedSize() const {
    return parts_->placement->windowedSize();
}

std::optional<WindowPosition> SdlWindow::windowedPosition() const {
    return parts_->placement->windowedPosition();
}

int SdlWindow::pumpEvents(Engine& engine) {
    SDL_Event event;
    int count = 0;
    for (; SDL_PollEvent(&event); ++count) parts_->events->handle(event, engine);
    return count;
}

void SdlWindow::pumpWindowEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT)
            parts_->events->handle(event, engine);
}

void SdlWindow::setOverlay(Engine* overlay) {
    parts_->overlay = overlay;
}

void SdlWindow::render(Engine& engine) {
    parts_->painter->paint(engine, nullptr, parts_->overlay);
    SDL_RenderPresent(parts_->renderer.get());
    parts_->events->afterFrame(engine);
    const bool cursor = (parts_->overlay ? *parts_->overlay : engine).input().pointerVisible();
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != cursor)
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    // A capture is drawn again offscreen at the size asked for, whatever the window's size.
    for (const ScreenCapture& capture : engine.device().takePendingCaptures())
        OffscreenRenderer(capture.sizeFactor)
            .saveScreenshot(engine, capture.file, capture.sizeFactor);
}

bool SdlWindow::shownInStepWithDisplay() const {
    const bool unseen = (SDL_GetWindowFlags(parts_->window.get()) &
                         (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    return parts_->vsync && !unseen;
}

// Where showing a frame does not wait for the display (no vsync, or a minimised window that
// is never shown), frames are held to its refresh rate so that the game does not spin a core.
void SdlWindow::waitForNextFrame(unsigned long long frameStart) const {
    if (shownInStepWithDisplay()) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    const double left = 1.0 / parts_->refreshRate - spent;
    if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
}

// The settings screen changes the option and the window follows; F11 changes the window and
// the option follows, so the screen shows it and it is saved.
void SdlWindow::followFullscreenOption(Engine& engine) {
    PlayerOptionsService& service = engine.options();
    PlayerOptions options = service.get();
    if (parts_->fullscreenOption && *parts_->fullscreenOption != options.fullscreen) {
        setFullscreen(options.fullscreen);
    } else if (fullscreen() != options.fullscreen) {
        options.fullscreen = fullscreen();
        service.set(options);
    }
    parts_->fullscreenOption = options.fullscreen;
}

int SdlWindow::playFrame(Engine& engine, TickPacer& pacer, double now) {
    pumpEvents(engine);
    followFullscreenOption(engine);
    const int due = pacer.ticksDue(now);
    int ran = 0;
    while (ran < due && !engine.quitRequested()) {
        ++ran;
        engine.tick(pacer.tickSeconds(),
                    ran == due ? Engine::Drawing::Draw : Engine::Drawing::Skip);
    }
    return ran;
}

double SdlWindow::clockSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - parts_->openedAt) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Any frame not held back by the display (one that showed nothing, or a display that does not
// hold us back) waits here until the next tick is due, so that the game does not spin a core.
void SdlWindow::waitAfterFrame(const TickPacer& pacer, bool shown) const {
    if (shown && shownInStepWithDisplay()) return;
    const double left = pacer.nextTickAt() - clockSeconds();
    if (left > 0) SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000)));
}

void SdlWindow::run(Engine& engine, const std::function<void()>& afterFirstFrame) {
    engine.setRenderer(this);
    TickPacer pacer;
    bool shown = false;
    while (!engine.quitRequested() && !engine.device().replayRequested()) {
        const int ticks = playFrame(engine, pacer, clockSeconds());
        if (ticks > 0 && !std::exchange(shown, true)) {
            if (parts_->leaveAfterFirstFrame) {
                engine.requestQuit();
            } else if (afterFirstFrame) {
                afterFirstFrame();
            }
        }
        waitAfterFrame(pacer, ticks > 0);
    }
    engine.setRenderer(nullptr);
}

}  // namespace qp
