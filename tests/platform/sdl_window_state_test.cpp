/*
 * Checks that a window's size and place survive being saved to a JSON file, and that a running
 * window keeps them right as SDL events come in. The file tests save a state or write raw text in
 * a temporary directory, then compare what loads. The window tests push hand-made events onto
 * SDL's queue, pump them into the engine, and read the window, the sound volume and the focus
 * afterwards. Each of them calls open() before deliver(), which pumps through the window that
 * open() made.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/window_state.hpp"
#include "platform/audio_system.hpp"
#include "platform/device.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

TEST(WindowStateFileTest, ComesBackAsSaved) {
    test::TempDir dir;
    // The two folders are not made here, so saving has to create them.
    const fs::path file = dir.path() / "state" / "quiverpop" / "window.json";
    EXPECT_EQ(app::loadWindowState(file), app::WindowState{}) << "no file yet";
    // These go to the same file one after another, so the second also shows that the place saved
    // before it, -1280, 40, does not linger. The third keeps a place of 0, 0 apart from no place
    // at all.
    const app::WindowState states[] = {
        {1600, 900, {{-1280, 40}}}, {800, 480, std::nullopt}, {1024, 600, {{0, 0}}}};
    for (const app::WindowState& state : states) {
        ASSERT_TRUE(app::saveWindowState(file, state));
        EXPECT_EQ(app::loadWindowState(file), state) << state.width;
    }
}

TEST(WindowStateFileTest, AFileFromBeforePlacesWasKeptGivesItsSize) {
    test::TempDir dir;
    const fs::path file = dir.path() / "window.json";
    std::ofstream(file) << "{\"width\": 1600, \"height\": 900}";
    EXPECT_EQ(app::loadWindowState(file), (app::WindowState{1600, 900, std::nullopt}));
}

TEST(WindowStateFileTest, ADamagedFileGivesTheDefaults) {
    test::TempDir dir;
    const fs::path file = dir.path() / "window.json";
    // One bad field gives up the whole file: the last four texts hold a usable 900 by 500, yet the
    // defaults are expected.
    for (const char* text :
         {"{\"width\": 1600, \"hei", "garbage", "{\"width\": 1600}",
          "{\"width\": -5, \"height\": 900}", "{\"width\": 1600, \"height\": 99999999}",
          "{\"width\": \"wide\", \"height\": 900}", "{\"width\": 900, \"height\": 500, \"x\": 10}",
          "{\"width\": 900, \"height\": 500, \"x\": 10, \"y\": 1e300}",
          "{\"width\": 900, \"height\": 500, \"x\": \"left\", \"y\": 0}",
          "{\"width\": 900, \"height\": 500, \"x\": -99999999, \"y\": 0}"}) {
        std::ofstream(file) << text;
        EXPECT_EQ(app::loadWindowState(file), app::WindowState{}) << text;
    }
}

SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event keyDown(SDL_Keycode code, Uint16 mod) {
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

class WindowStateTest : public test::EngineTest {
  protected:
    void open(WindowSize size) {
        window_ = SdlWindow::open({.size = size});
        if (!window_) GTEST_SKIP() << "no window can be opened here (SDL_VIDEODRIVER=dummy?)";
        // Opening a window queues events of its own, which would otherwise be pumped along with
        // those a test sends.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void deliver(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        window_->pumpEvents(engine_);
    }
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(WindowStateTest, OpensAtTheGivenSizeAndFollowsResizesAndMovesWhileWindowed) {
    open({800, 480});
    EXPECT_EQ(window_->windowedSize(), (WindowSize{800, 480}));
    // Pushing an event does not resize or move the real window, so these numbers can only come
    // from the events' data.
    deliver({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720),
             windowEvent(SDL_WINDOWEVENT_MOVED, 30, 40)});
    EXPECT_EQ(window_->windowedSize(), (WindowSize{1280, 720}));
    EXPECT_EQ(window_->windowedPosition(), (WindowPosition{30, 40}));
    window_->setFullscreen(true);
    deliver({windowEvent(SDL_WINDOWEVENT_MOVED, 0, 0)});
    EXPECT_EQ(window_->windowedPosition(), (WindowPosition{30, 40})) << "fullscreen is no place";
}

TEST_F(WindowStateTest, AltEnterTogglesFullscreenAndKeepsTheWindowedSize) {
    open({900, 500});
    deliver({keyDown(SDLK_RETURN, 0)});
    EXPECT_FALSE(window_->fullscreen()) << "Enter alone";
    deliver({keyDown(SDLK_RETURN, KMOD_LALT)});
    ASSERT_TRUE(window_->fullscreen());
    deliver({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080)});
    EXPECT_EQ(window_->windowedSize(), (WindowSize{900, 500})) << "the fullscreen size is not kept";
    deliver({keyDown(SDLK_KP_ENTER, KMOD_RALT)});
    EXPECT_FALSE(window_->fullscreen());
}

TEST_F(WindowStateTest, MinimisingSilencesTheGameUntilTheWindowIsBack) {
    open({});
    AudioSystem& audio = engine_.audio();
    audio.setListenerVolume(0.7f);
    deliver({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(audio.listenerVolume(), 0);
    EXPECT_FALSE(engine_.device().hasFocus()) << "a minimised window has lost the focus";
    // If this second minimise saved the volume again, it would save 0, and restoring would leave
    // the game silent instead of at 0.7.
    deliver({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    deliver({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(audio.listenerVolume(), 0.7f) << "a second minimise does not lose the volume";

    deliver({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    // Restoring must not put the remembered 0.7 back over this.
    audio.setListenerVolume(0.3f);
    deliver({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(audio.listenerVolume(), 0.3f) << "a volume the game set meanwhile stays";
}

}  // namespace
}  // namespace qp
