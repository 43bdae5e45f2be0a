#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.hpp"
#include "app/game_session.hpp"
#include "app/replay_player.hpp"
#include "app/replay_recorder.hpp"
#include "app/replay_viewer.hpp"
#include "app/replay_window.hpp"
#include "platform/audio_system.hpp"
#include "platform/canvas.hpp"
#include "platform/game_object.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "support/temp_dir.hpp"

namespace qp::app {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenHeight = 600;

// Every file of a folder and its bytes.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

void push(SDL_Event event) {
    SDL_PushEvent(&event);
}

// A click on a control of the replay's own screen, as the window's mouse would make it.
void clickOn(Engine& controls, const std::string& name) {
    const auto buttons = controls.ui().pressableButtons(name);
    ASSERT_EQ(buttons.size(), 1u) << name;
    const Vec2 at = buttons.front()->gameObject().getComponent<UiNode>()->worldRect().centre();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.button = {type,
                    0,
                    0,
                    0,
                    SDL_BUTTON_LEFT,
                    static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN),
                    1,
                    0,
                    static_cast<int>(at.x),
                    kScreenHeight - static_cast<int>(at.y)};
        push(e);
    }
}

void pressKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.key.type = type;
        e.key.keysym.sym = key;
        push(e);
    }
}

// One round autoplayed on the player's own progress, recorded as the game records it.
class ReplayViewingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = SdlWindow::open();
        if (!window_) GTEST_SKIP() << "no window can be opened here (SDL_VIDEODRIVER=dummy?)";
        GameSession player({.assets = QP_TEST_ASSETS, .dataDir = data_.path(), .seed = 4});
        ReplayRecorder recorder(player.engine(), data_.path() / "replays");
        Options options;
        options.mode = AutoplayMode::Candy;
        options.rounds = 1;
        AutoplayPlayer autoplay(player, options);
        ASSERT_EQ(autoplay.play([](const nlohmann::json&) {}), "");
        ASSERT_TRUE(recorder.lastReplay());
        replay_ = *recorder.lastReplay();
    }

    // The viewing of the round, begun, on a session of its own.
    void begin() {
        session_ = std::make_unique<GameSession>(SessionConfig{.assets = QP_TEST_ASSETS});
        player_ = std::make_unique<ReplayPlayer>(*session_, replay_);
        ASSERT_EQ(player_->begin(), "");
        viewing_ = std::make_unique<ReplayViewing>(*window_, *session_, *player_, 1.0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Display frames at 60 Hz on the test's clock; the round's ticks each of them ran.
    std::vector<std::uint64_t> frames(int count) {
        std::vector<std::uint64_t> ticks;
        for (int i = 0; i < count && !viewing_->end(); ++i) {
            const std::uint64_t before = round().clock().frameCount;
            viewing_->playFrame(now_);
            now_ += 1.0 / 60;
            ticks.push_back(round().clock().frameCount - before);
        }
        return ticks;
    }
    // The frame as the window shows it now, drawn offscreen: the round, its controls over it.
    const DrawnParts& drawnFrame() {
        screen_.recordDrawnParts();
        screen_.setOverlay(&controls());
        screen_.render(round());
        return screen_.drawnParts();
    }
    Engine& round() { return session_->engine(); }
    Engine& controls() { return viewing_->controlsEngine(); }

    test::TempDir data_;
    std::unique_ptr<SdlWindow> window_;
    Replay replay_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<ReplayViewing> viewing_;
    OffscreenRenderer screen_;
    double now_ = 0;
};

// 2x and 4x run two and four of the round's ticks in each display frame; the round plays out
// as it was recorded, the viewing stays on its end a while, and nothing saved has changed.
TEST_F(ReplayViewingTest, PlaysTheRoundOutAtEachSpeedAndLeavesProgressAsItWas) {
    const auto saved = folderBytes(data_.path());
    begin();
    EXPECT_EQ(frames(10), std::vector<std::uint64_t>(10, 1)) << "1x";
    clickOn(controls(), "replayspeedbtn");
    frames(1);
    EXPECT_EQ(frames(10), std::vector<std::uint64_t>(10, 2)) << "2x";
    pressKey(SDLK_TAB);  // the first key shows the focus, on the speed control
    frames(1);
    pressKey(SDLK_RETURN);
    frames(1);
    EXPECT_EQ(frames(10), std::vector<std::uint64_t>(10, 4)) << "4x, pressed with the keys";

    frames(60 * 60);
    ASSERT_TRUE(player_->ended());
    const DrawnParts& drawn = drawnFrame();
    EXPECT_EQ(drawn.shownBy("caption").back(), "4x") << "the speed control, drawn last";
    EXPECT_EQ(drawn.shownBy("replaynotice"), std::vector<std::string>{"Replay over"});
    EXPECT_EQ(drawn.of("replayclosebtn").size(), 1u);
    EXPECT_FALSE(drawn.of("homebtn").empty()) << "the round's own result panel, under them";
    EXPECT_EQ(player_->result(), recordedResult(replay_));
    EXPECT_EQ(viewing_->end(), ViewingEnd::PlayedOut);
    viewing_.reset();
    player_.reset();
    session_.reset();
    EXPECT_EQ(folderBytes(data_.path()), saved);
}

// The close control, Escape and closing the window each end the viewing where it is.
TEST_F(ReplayViewingTest, TheWayOutEndsTheViewingAtOnce) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"close control", [&] { clickOn(controls(), "replayclosebtn"); }},
        {"Escape", [] { pressKey(SDLK_ESCAPE); }},
        {"window closed", [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             push(quit);
         }}};
    const ViewingEnd expected[] = {ViewingEnd::Left, ViewingEnd::Left, ViewingEnd::WindowClosed};
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        begin();
        frames(5);
        ways[i].second();
        frames(1);
        EXPECT_EQ(viewing_->end(), expected[i]) << ways[i].first;
        EXPECT_FALSE(player_->ended()) << ways[i].first;
        viewing_.reset();
        player_.reset();
        session_.reset();
    }
}

struct SelectionCase {
    RoundStart round;
    // A control the screen the player comes back to shows.
    const char* control;
};

// After watching, the player's own game starts again where a round of the kind is chosen.
TEST(WalkToSelectionTest, ComesBackToWhereARoundOfTheKindIsChosen) {
    const SelectionCase cases[] = {{{"candy", 1}, "Level1"},
                                   {{"candy", 20}, "LevelSelection_left_btn"},
                                   {{"time", 60}, "ForTime60"},
                                   {{"classic", 0}, "startbtn"}};
    for (const SelectionCase& c : cases) {
        const test::TempDir data;
        GameSession session({.assets = QP_TEST_ASSETS, .dataDir = data.path(), .seed = 1});
        session.start();
        EXPECT_EQ(walkToSelection(session, c.round), "") << c.round.mode << " " << c.round.level;
        EXPECT_EQ(session.engine().ui().pressableButtons(c.control).size(), 1u)
            << c.round.mode << " " << c.round.level;
    }
}

// The window is silent while it is minimised, also while it shows a round again.
TEST_F(ReplayViewingTest, MinimisingTheWindowSilencesTheRoundWatched) {
    begin();
    frames(2);
    ASSERT_FLOAT_EQ(round().audio().listenerVolume(), 1);
    for (const auto& [change, volume] :
         {std::pair{SDL_WINDOWEVENT_MINIMIZED, 0.0f}, std::pair{SDL_WINDOWEVENT_RESTORED, 1.0f}}) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(change);
        push(e);
        frames(1);
        EXPECT_FLOAT_EQ(round().audio().listenerVolume(), volume) << change;
    }
}

}  // namespace
}  // namespace qp::app
