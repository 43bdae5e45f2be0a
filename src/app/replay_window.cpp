/*
 * Shows a recorded round in a window, either one the caller already has or one opened here for the
 * command line. watchInWindow() builds the session, player and viewing in turn and runs them;
 * runReplayWindow() adds the checks, the window and the exit codes around it. walkToSelection() is
 * separate: it takes a live session through the menus and stops short of starting a round.
 */
#include "app/replay_window.hpp"

#include <iostream>

#include "app/data_paths.hpp"
#include "app/game_session.hpp"
#include "app/menu_walk.hpp"
#include "app/options.hpp"
#include "app/replay_folder.hpp"
#include "app/replay_player.hpp"
#include "app/replay_verify.hpp"
#include "app/window_state.hpp"
#include "platform/audio_system.hpp"
#include "platform/log.hpp"
#include "platform/sdl/message_box.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "scene/classic_scene.hpp"
#include "state/game_names.hpp"

namespace qp::app {

namespace {

// What `quiverpop --replay` shows of the round's end before it leaves.
constexpr double kEndShownSeconds = 2.5;

void giveSound(GameSession& session, const WatchSettings& settings) {
    Engine& engine = session.engine();
    engine.audio().setBackend(withVolume(openSdlAudio(engine.clock()), settings.volume));
    if (settings.mute) engine.audio().setListenerVolume(0);
}

// Reports in the log, in a dialog and on stderr, and hands the code back so that callers can
// return the call itself.
int refuse(const std::string& message, int code) {
    log::error("{}", message);
    showErrorDialog(message);
    std::cerr << "quiverpop: " << message << '\n';
    return code;
}

}  // namespace

std::variant<ViewingEnd, std::string> watchInWindow(SdlWindow& window, const Replay& replay,
                                                    const WatchSettings& settings) {
    GameSession session({.assets = settings.assets});
    if (!session.startupProblem().empty()) return session.startupProblem();
    // The viewing refers to the player and the player to the session, so they are declared in this
    // order and destroyed in reverse.
    ReplayPlayer player(session, replay);
    if (std::string problem = player.begin(); !problem.empty()) return problem;
    // Comes after begin(), so the backend is not there during the menu walk, and before the
    // viewing is built, because its constructor copies the round's listener volume to the controls
    // and each frame copies it back. A mute set later would be overwritten.
    giveSound(session, settings);
    ReplayViewing viewing(window, session, player, settings.leaveAfterEnd);
    return viewing.run();
}

std::string walkToSelection(GameSession& session, const RoundStart& round) {
    Engine& engine = session.engine();
    MenuWalk walk(engine, Clock::kTickSeconds);
    walk.wait(kSplashSeconds);
    if (round.mode == "classic") {
        if (std::string e = walk.press("classicbtn"); !e.empty()) return e;
        if (!walk.waitFor([&] { return engine.sceneName() == scene::kClassicScene; },
                          kSceneSeconds))
            return "the classic scene did not open";
        // The classic menu is itself the place to choose, so its start button is left alone.
        return {};
    }
    if (std::string e = walk.press("play"); !e.empty()) return e;
    // The result of press() is passed straight on: empty on success, otherwise the message.
    if (round.mode == "time") return walk.press(names::kTimeMode);
    if (std::string e = walk.press(names::kCandyMode); !e.empty()) return e;
    // Levels from kSecondPageFrom on need one page turn, the same rule as in buttonsTo().
    return round.level >= kSecondPageFrom ? walk.press("LevelSelection_right_btn") : "";
}

int runReplayWindow(const Options& options) {
    auto read = readReplayFile(options.replay);
    if (auto* problem = std::get_if<std::string>(&read)) return refuse(*problem, 2);
    const Replay& replay = std::get<Replay>(read);
    // Checked before a window opens, so a replay of another version is refused without one.
    if (replay.gameVersion != QP_VERSION)
        return refuse("the replay " + options.replay.string() + " was recorded by quiverpop " +
                          replay.gameVersion + "; this is quiverpop " + QP_VERSION +
                          ", whose rounds may play differently",
                      kReplayOtherVersionExit);
    // Only the saved size is used; fullscreen comes from the options and is off when not given.
    const WindowState state = loadWindowState(dataPaths(options.dataDir).windowStateFile());
    auto window = SdlWindow::open({.appId = kDesktopId,
                                   .fullscreen = options.fullscreen.value_or(false),
                                   .size = {state.width, state.height}});
    // This goes to stderr alone, without the log entry and dialog of refuse().
    if (!window) {
        std::cerr << "quiverpop: no display is available to open a window\n";
        return 1;
    }
    // No volume is passed, so it stays at the default of 1.
    const auto watched = watchInWindow(*window, replay,
                                       {.assets = assetsFolder(options.assets),
                                        .mute = options.mute,
                                        .leaveAfterEnd = kEndShownSeconds});
    if (auto* problem = std::get_if<std::string>(&watched))
        return refuse("the replay " + options.replay.string() + ": " + *problem,
                      kReplayDiffersExit);
    // Playing out, leaving early and closing the window all count as success; the result is not
    // compared with the recorded one here, as verifyReplay() does.
    return 0;
}

}  // namespace qp::app
