#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/device.hpp"
#include "platform/input.hpp"
#include "platform/player_options.hpp"
#include "platform/routine.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/window_follower.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

class QuitAfter : public Cloneable<QuitAfter, Behaviour> {
  public:
    explicit QuitAfter(int frames) : left_(frames) {}
    void update() override {
        if (--left_ == 0) engine().requestQuit();
    }

  private:
    int left_;
};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.button = {type, 0, 0, which, button, static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN),
                1,    0, x, y};
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.key.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A window of the logical size (the dummy video driver gives what is asked for), so window
// points are logical pixels turned upside down.
class SdlWindowTest : public test::EngineTest {
  protected:
    void SetUp() override {
        window_ = SdlWindow::open();
        if (!window_) GTEST_SKIP() << "no window can be opened here (SDL_VIDEODRIVER=dummy?)";
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void deliver(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        window_->pumpEvents(engine_);
    }
    Input& input() { return engine_.input(); }

    std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, TheLeftMouseButtonIsThePointer) {
    deliver({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100)});
    EXPECT_FALSE(input().pointerHeld()) << "the right button";
    deliver({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(input().pointerHeld()) << "a mouse press made up from a finger";

    deliver({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100)});
    EXPECT_TRUE(input().pointerPressed());
    EXPECT_EQ(input().pointerPosition(), (Vec2{200, 500}));
    deliver({mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 550)});
    EXPECT_TRUE(input().pointerReleased());
    EXPECT_EQ(input().pointerPosition(), (Vec2{300, 50}));
}

TEST_F(SdlWindowTest, FingersAreNumberedInTheOrderTheyTouch) {
    deliver({finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f)});
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touch(0).fingerId, 0);
    EXPECT_EQ(input().touch(0).position, (Vec2{256, 300}));
    EXPECT_EQ(input().touch(1).fingerId, 1);
    EXPECT_EQ(input().touch(1).position, (Vec2{768, 450}));
    input().endFrame();

    deliver({finger(SDL_FINGERUP, 9001, 0.25f, 0.5f)});
    input().endFrame();
    deliver({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    bool reused = false;
    for (int i = 0; i < input().touchCount(); ++i)
        reused = reused ||
                 (input().touch(i).fingerId == 0 && input().touch(i).phase == TouchPhase::Began);
    EXPECT_TRUE(reused) << "a lifted finger's number is given to the next";
}

TEST_F(SdlWindowTest, EscapeAndTheBackKeyAreTheBackKey) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        deliver({key(SDL_KEYDOWN, code)});
        EXPECT_TRUE(input().backPressed()) << SDL_GetKeyName(code);
        deliver({key(SDL_KEYUP, code)});
        input().endFrame();
        EXPECT_FALSE(input().backHeld()) << SDL_GetKeyName(code);
    }
    deliver({key(SDL_KEYDOWN, SDLK_SPACE)});
    EXPECT_FALSE(input().backPressed());
}

TEST_F(SdlWindowTest, TheKeysTheGamePlaysWithReachItAndOthersAreOther) {
    const std::pair<SDL_Keycode, Key> keys[] = {
        {SDLK_LEFT, Key::Left},       {SDLK_d, Key::D},
        {SDLK_SPACE, Key::Space},     {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return}, {SDLK_TAB, Key::Tab},
        {SDLK_RSHIFT, Key::Shift},    {SDLK_p, Key::P},
        {SDLK_F1, Key::Other}};
    for (const auto& [code, expected] : keys) {
        deliver({key(SDL_KEYDOWN, code)});
        EXPECT_TRUE(input().keyPressed(expected)) << SDL_GetKeyName(code);
        input().endFrame();
        deliver({key(SDL_KEYUP, code)});
        EXPECT_TRUE(input().keyReleased(expected)) << SDL_GetKeyName(code);
        input().endFrame();
    }
}

// A virtual controller, as SDL offers for tests: plugged in, pressed, pushed and unplugged
// through SDL's own events. The test's window has no focus, which SDL would otherwise take as a
// reason to hold the controller's events back. Controllers are looked for once the first frame
// is shown.
TEST_F(SdlWindowTest, AControllerPluggedInPlaysAndUnpluggingItIsSeen) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    window_->render(engine_);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    window_->pumpEvents(engine_);
    ASSERT_EQ(input().padCount(), 1);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickUpdate();
    window_->pumpEvents(engine_);
    EXPECT_TRUE(input().padPressed(PadButton::A));
    EXPECT_FLOAT_EQ(input().padAxisValue(PadAxis::LeftX), 1);
    EXPECT_EQ(input().lastDevice(), InputDevice::Pad);
    input().endFrame();

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    window_->pumpEvents(engine_);
    EXPECT_EQ(input().padCount(), 0);
    EXPECT_TRUE(input().padLost());
    EXPECT_FALSE(input().padHeld(PadButton::A));
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

// The settings screen's switch and F11 are two ways to the same state.
TEST_F(SdlWindowTest, TheWindowFollowsTheFullscreenOptionAndTheOptionFollowsTheWindow) {
    window_->followFullscreenOption(engine_);
    ASSERT_FALSE(engine_.options().get().fullscreen);
    PlayerOptions options = engine_.options().get();
    options.fullscreen = true;
    engine_.options().set(options);
    window_->followFullscreenOption(engine_);
    EXPECT_TRUE(window_->fullscreen());
    window_->setFullscreen(false);
    window_->followFullscreenOption(engine_);
    EXPECT_FALSE(engine_.options().get().fullscreen);
    EXPECT_FALSE(window_->fullscreen());
}

// Under a real display the window's own focus events may come in between, so what the game
// heard is checked in order rather than only where it ended.
TEST_F(SdlWindowTest, FocusAndClosingReachTheGame) {
    std::vector<bool> heard;
    Behaviour& listener = scene().create("listener").addComponent<QuitAfter>(-1);
    engine_.device().onFocusChanged(listener, [&](bool focused) { heard.push_back(focused); });
    heard.clear();
    deliver({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    const auto lost = std::find(heard.begin(), heard.end(), false);
    EXPECT_NE(lost, heard.end());
    EXPECT_NE(std::find(lost, heard.end(), true), heard.end()) << "gained after it was lost";
    EXPECT_FALSE(engine_.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    deliver({quit});
    EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(SdlWindowTest, RunsFramesUntilTheGameQuits) {
    scene().create("quitter").addComponent<QuitAfter>(3);
    window_->run(engine_);
    EXPECT_EQ(engine_.clock().frameCount, 3u);
    EXPECT_GT(engine_.clock().realTime, 0);
}

class AsksForAReplay : public Cloneable<AsksForAReplay, Behaviour> {
  public:
    void update() override {
        if (engine().clock().frameCount == 2) engine().device().requestReplay();
    }
};

// The front end plays the round again once the loop has handed the frame back.
TEST_F(SdlWindowTest, LeavesItsLoopAfterTheFrameThatAskedToWatchTheRoundAgain) {
    scene().create("asker").addComponent<AsksForAReplay>();
    window_->run(engine_);
    EXPECT_EQ(engine_.clock().frameCount, 2u);
    EXPECT_FALSE(engine_.quitRequested());
    EXPECT_TRUE(engine_.device().takeReplayRequest());
}

TEST_F(SdlWindowTest, CanLeaveOnceTheFirstFrameIsShown) {
    window_.reset();
    window_ = SdlWindow::open({.leaveAfterFirstFrame = true});
    ASSERT_TRUE(window_);
    window_->run(engine_);
    EXPECT_EQ(engine_.clock().frameCount, 1u);
}

// What the player need not wait for (the sound device) comes once the first frame is shown,
// and only then.
TEST_F(SdlWindowTest, AfterTheFirstFrameIsShownItsFollowUpRunsOnce) {
    scene().create("quitter").addComponent<QuitAfter>(3);
    std::vector<std::uint64_t> calledAtFrame;
    window_->run(engine_, [&] { calledAtFrame.push_back(engine_.clock().frameCount); });
    EXPECT_EQ(calledAtFrame, (std::vector<std::uint64_t>{1}));
}

// Counts what each tick sees of the pointer.
class PointerWatcher : public Cloneable<PointerWatcher, Behaviour> {
  public:
    int presses = 0, releases = 0, heldTicks = 0;
    void update() override {
        presses += input().pointerPressed();
        releases += input().pointerReleased();
        heldTicks += input().pointerHeld();
    }

  private:
    Input& input() { return engine().input(); }
};

// A click the player makes between two display frames counts once, whether the frame after it
// runs no tick (a fast display: it waits for the next), one, or several.
TEST_F(SdlWindowTest, AClickWithinOneDisplayFrameIsSeenOnceAtAnyDisplayRate) {
    for (const double rate : {144.0, 60.0, 30.0}) {
        auto& watcher = scene().create("watcher").addComponent<PointerWatcher>();
        engine_.setRenderer(window_.get());
        TickPacer pacer;
        window_->playFrame(engine_, pacer, 0);
        SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100);
        SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 100);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        std::vector<int> ticks;
        for (int frame = 1; frame <= 4; ++frame)
            ticks.push_back(window_->playFrame(engine_, pacer, frame / rate));
        engine_.setRenderer(nullptr);
        EXPECT_EQ(watcher.presses, 1) << rate << " Hz";
        EXPECT_EQ(watcher.releases, 1) << rate << " Hz";
        EXPECT_EQ(watcher.heldTicks, 1) << rate << " Hz";
        const int expectedFirst = rate > 60 ? 0 : rate < 60 ? 2 : 1;
        EXPECT_EQ(ticks.front(), expectedFirst)
            << rate << " Hz: ticks in the frame after the click";
        scene().destroy(watcher.gameObject());
        frames(1);
    }
}

// After the game stood still (a window dragged, a busy machine), the frames that follow do not
// race to make up for it.
TEST_F(SdlWindowTest, AStallRunsNoMoreTicksThanTheCatchUpCap) {
    engine_.setRenderer(window_.get());
    TickPacer pacer;
    EXPECT_EQ(window_->playFrame(engine_, pacer, 0), 1);
    EXPECT_EQ(window_->playFrame(engine_, pacer, 5), TickPacer::kMaxCatchUpTicks);
    EXPECT_EQ(window_->playFrame(engine_, pacer, 5 + 1.0 / 60), 1) << "the stall is let go";
    engine_.setRenderer(nullptr);
    EXPECT_EQ(engine_.clock().frameCount, 2u + TickPacer::kMaxCatchUpTicks);
    EXPECT_NEAR(engine_.clock().realTime, (2 + TickPacer::kMaxCatchUpTicks) / 60.0, 1e-9);
}

// Waits for the end of each frame and counts them: work that a frame cut short would skip.
class EndOfFrameCounter : public Cloneable<EndOfFrameCounter, Behaviour> {
  public:
    int ended = 0;
    void start() override { startRoutine(count()); }

  private:
    Routine count() {
        for (;;) {
            co_await endOfFrame();
            ++ended;
            co_await nextFrame();
        }
    }
};

// Frames the built-in player ticks: the person's mouse must not play against it, and closing
// the window raises the engine's quit flag for that loop, the frame still ending normally.
TEST_F(SdlWindowTest, AFollowedPlayTakesNoPointerAndEndsWhenTheWindowCloses) {
    auto& counter = scene().create("counter").addComponent<EndOfFrameCounter>();
    WindowFollower follower(*window_);
    engine_.setRenderer(&follower);
    SDL_Event press = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100);
    SDL_PushEvent(&press);
    engine_.tick(1.0 / 60);
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_EQ(engine_.clock().frameCount, 1u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine_.tick(1.0 / 60);
    EXPECT_TRUE(engine_.quitRequested());
    EXPECT_EQ(counter.ended, 2);
    engine_.setRenderer(nullptr);
}

TEST_F(SdlWindowTest, ScreenCapturesAreTakenAtTheirOwnSize) {
    const fs::path folder =
        fs::temp_directory_path() / ("qp-sdl-window-" + std::to_string(getpid()));
    engine_.device().setPersistentDataPath(folder);
    engine_.device().captureScreen("screenshot.png", 2);
    window_->render(engine_);
    std::ifstream png(folder / "screenshot.png", std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_TRUE(png.good());
    EXPECT_EQ(header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19], 2048);
    EXPECT_EQ(header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23], 1200);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qp
