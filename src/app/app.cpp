#include "app/app.hpp"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string_view>
#include <utility>

#include "app/autoplay.hpp"
#include "app/data_paths.hpp"
#include "app/game_session.hpp"
#include "app/options.hpp"
#include "app/player_settings.hpp"
#include "app/quit_timer.hpp"
#include "app/replay_recorder.hpp"
#include "app/replay_verify.hpp"
#include "app/replay_window.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "app/throwaway_folder.hpp"
#include "app/window_state.hpp"
#include "platform/audio_system.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/device.hpp"
#include "platform/file_read.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/message_box.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/window_follower.hpp"
#include "state/game_manager.hpp"

namespace qp::app {

namespace {

int fail(const std::string& message, int code = 1) {
    std::cerr << "quiverpop: " << message << '\n';
    return code;
}

// Start-up stopped: a window run also shows why, for a player who sees no terminal.
int failAtStart(const Options& options, const std::string& message, int code = 1) {
    if (!options.headless) {
        log::error("{}", message);  // the log file is what a desktop player can send us
        showErrorDialog(message);
    }
    return fail(message, code);
}

int runScript(const Options& options, GameSession& session) {
    const FileBytes text = readFileCapped(options.script, kMaxScriptBytes);
    if (!text.ok)
        return fail("cannot read the script " + options.script.string() + ": it " + text.problem);
    auto parsed = parseScript(text.bytes);
    if (auto* error = std::get_if<ScriptError>(&parsed))
        return fail(options.script.string() + ":" + std::to_string(error->line) + ": " +
                    error->message);
    OffscreenRenderer pictures;
    CaptureOnlyRenderer captures(pictures);
    session.engine().setRenderer(&captures);
    ScriptRunner runner(session, [&](const std::filesystem::path& file) {
        return pictures.saveScreenshot(session.engine(), file);
    });
    if (std::string failure = runner.run(std::get<Script>(parsed)); !failure.empty())
        return fail(options.script.string() + ": " + failure);
    return 0;
}

int runAutoplay(const Options& options, GameSession& session) {
    OffscreenRenderer pictures;
    CaptureOnlyRenderer captures(pictures);
    session.engine().setRenderer(&captures);
    AutoplayPlayer player(session, options);
    const std::string failure =
        player.play([](const nlohmann::json& round) { std::cout << round.dump() << std::endl; });
    return failure.empty() ? 0 : fail("autoplay: " + failure);
}

void keepRunning(const Options& options, GameSession& session) {
    if (options.quitAfter <= 0) return;
    GameObject& timer = session.engine().scene().create("quit_timer");
    timer.addComponent<QuitTimer>(options.quitAfter);
    session.engine().scene().keepOnLoad(timer);
}

// Set to 1, the window leaves once its first frame is shown, so that a script can time start-up
// by the process alone, without reading logs.
bool exitAfterFirstFrame() {
    const char* value = std::getenv("QP_EXIT_AFTER_FIRST_FRAME");
    return value && std::string_view(value) == "1";
}

// The player's own game: a session over the real store, each of its rounds recorded.
struct PlayerGame {
    PlayerGame(const SessionConfig& config, const std::filesystem::path& replays)
        : session(config), recorder(session.engine(), replays) {}
    GameSession session;
    ReplayRecorder recorder;
};
using PlayerGameMaker = std::function<std::unique_ptr<PlayerGame>()>;

void giveSound(GameSession& session, const PlayerSettings& settings) {
    Engine& engine = session.engine();
    engine.audio().setBackend(withVolume(openSdlAudio(engine.clock()), settings.volume));
}

// The window as the player left it; null when no window can be opened. Given the engine of a
// scene started already (`showing`), the window makes the art of its first frame as it opens.
std::unique_ptr<SdlWindow> openGameWindow(const Options& options, GameSession& session,
                                          const DataPaths& paths, const PlayerSettings& settings,
                                          Engine* showing, std::unique_ptr<VideoStart> video) {
    const WindowState state = loadWindowState(paths.windowStateFile());
    std::optional<WindowPosition> position;
    if (state.position) position = {state.position->x, state.position->y};
    auto window =
        SdlWindow::open({.appId = kDesktopId,
                         .fullscreen = options.fullscreen.value_or(settings.options.fullscreen),
                         .size = {state.width, state.height},
                         .position = position,
                         .icon = session.engine().resources().root() / "icons" / "quiverpop.svg",
                         .leaveAfterFirstFrame = exitAfterFirstFrame()},
                        showing, std::move(video));
    return window;
}

// The session saves the settings as they change; the window's own state is saved here.
void rememberWindow(const SdlWindow& window, const DataPaths& paths) {
    const WindowSize size = window.windowedSize();
    WindowState state{size.width, size.height};
    if (const auto at = window.windowedPosition()) state.position = {{at->x, at->y}};
    saveWindowState(paths.windowStateFile(), state);
}

void startPlaying(const Options& options, GameSession& session) {
    session.engine().device().setUriMode(UriMode::Launch);
    session.start();
    keepRunning(options, session);
}

// The round just finished, shown again in the window; then the player's game once more, where
// the next round of that kind is chosen. False once the window was closed meanwhile.
bool watchLastRound(const Options& options, SdlWindow& window, std::unique_ptr<PlayerGame>& game,
                    const PlayerGameMaker& startGame) {
    const std::optional<Replay> replay = game->recorder.lastReplay();
    if (!replay) {
        log::warn("no round has been recorded to watch again");
        return true;
    }
    const float volume = game->session.playerSettings().volume;
    // Sessions own the process-wide state one at a time; the store has committed every frame.
    game.reset();
    const auto watched = watchInWindow(
        window, *replay,
        {.assets = assetsFolder(options.assets), .volume = volume, .mute = options.mute});
    if (const auto* problem = std::get_if<std::string>(&watched))
        log::error("the round just finished could not be played again: {}", *problem);
    else if (std::get<ViewingEnd>(watched) == ViewingEnd::WindowClosed)
        return false;
    game = startGame();
    giveSound(game->session, game->session.playerSettings());
    startPlaying(options, game->session);
    if (const std::string problem = walkToSelection(game->session, replay->round); !problem.empty())
        log::warn("back from the replay, the screen it left from is not reached: {}", problem);
    return true;
}

int runWindow(const Options& options, std::unique_ptr<PlayerGame> game,
              const PlayerGameMaker& startGame, std::unique_ptr<VideoStart> video) {
    const DataPaths paths = dataPaths(options.dataDir);
    const PlayerSettings& settings = game->session.playerSettings();
    // Started before the window, silent: the window makes the art of its first frame while the
    // video system starts. The sound device opens once that frame is shown, and the music goes
    // on there.
    startPlaying(options, game->session);
    auto window = openGameWindow(options, game->session, paths, settings, &game->session.engine(),
                                 std::move(video));
    if (!window) return fail("no display is available to open a window; try --headless --autoplay");
    std::function<void()> afterFirstFrame = [&] { giveSound(game->session, settings); };
    for (;;) {
        window->run(game->session.engine(), std::exchange(afterFirstFrame, nullptr));
        // A timing run has what it came for once the frame is shown. The teardown (the sound
        // thread winding down, the window's place saved) is not start-up: it would only blur
        // the figure. Progress is safe: the store has committed each frame's writes by its end.
        if (exitAfterFirstFrame()) std::_Exit(0);
        if (!game->session.engine().device().takeReplayRequest()) break;
        if (!watchLastRound(options, *window, game, startGame)) break;
    }
    rememberWindow(*window, paths);
    return 0;
}

// The built-in player's fixed frames, each shown in the window; closing the window ends the
// play where it is.
int runWindowedAutoplay(const Options& options, GameSession& session,
                        std::unique_ptr<VideoStart> video) {
    const DataPaths paths = dataPaths(options.dataDir);
    const PlayerSettings& settings = session.playerSettings();
    auto window = openGameWindow(options, session, paths, settings, nullptr, std::move(video));
    if (!window) return fail("no display is available to open a window; try --headless --autoplay");
    giveSound(session, settings);
    WindowFollower follower(*window);
    session.engine().setRenderer(&follower);
    AutoplayPlayer player(session, options);
    const std::string failure =
        player.play([](const nlohmann::json& round) { std::cout << round.dump() << std::endl; });
    if (session.engine().quitRequested())
        log::info("the window was closed during autoplay; the play stopped there");
    session.engine().setRenderer(nullptr);
    rememberWindow(*window, paths);
    return failure.empty() ? 0 : fail("autoplay: " + failure);
}

// Large art is rasterised on a few threads at a time. Each would keep a malloc arena of its
// own with a picture's worth of freed pages in it, some 5 MB resident for nothing; the game
// allocates little elsewhere, so one arena shared by all costs no speed.
constexpr int kOwnMappingBytes = 128 * 1024;

void tuneMallocForPictures() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
    // Pictures are large and come and go: each is its own mapping, handed back whole when it
    // is freed. Left to itself malloc raises this bound after the first freed picture and
    // keeps later ones in the heap, where the freed pages stay resident.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

}  // namespace

int run(int argc, char** argv) {
    tuneMallocForPictures();
    auto parsed = parseCommandLine(argc, argv);
    if (auto* exit = std::get_if<CommandLineExit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text;
        return exit->code;
    }
    Options& options = std::get<Options>(parsed);
    // Before any lock or folder: playing a replay again touches nothing saved.
    if (options.verify) {
        log::configure(options.verbose);
        return verifyReplay(options, std::cout, std::cerr);
    }
    if (!options.replay.empty()) {
        log::configure(options.verbose);
        return runReplayWindow(options);
    }
    // Declared before the session, so that the store is closed before its folder goes.
    ThrowawayFolder throwaway;
    if (options.autoplay && options.dataDir.empty()) {
        throwaway = ThrowawayFolder("quiverpop-autoplay");
        if (throwaway.path().empty())
            return fail("autoplay needs a folder of its own, or --data-dir DIR: " +
                        throwaway.problem());
        options.dataDir = throwaway.path();
    }
    log::configure(options.verbose);
    const std::filesystem::path dataDir = progressFolder(options.dataDir);
    const DataFolderLock lock = DataFolderLock::acquire(dataDir);
    if (lock.state() == DataFolderLock::State::HeldByAnother)
        return failAtStart(options, lock.problem(), kFolderInUseExit);
    // Only the copy that has the folder writes the log file: a copy turned away must not
    // push the running one's log aside.
    if (!options.headless) log::configure(options.verbose, dataPaths(options.dataDir).logFile());
    if (lock.state() == DataFolderLock::State::Unavailable) log::warn("{}", lock.problem());
    if (!throwaway.path().empty())
        log::info("autoplay plays in {}, which goes at the end", throwaway.path().string());
    // A headless run keeps to the folder it is given: without one it leaves the player's settings
    // alone.
    const bool ownSettings = !options.headless || !options.dataDir.empty();
    const PlayerGameMaker startGame = [&] {
        auto game = std::make_unique<PlayerGame>(
            SessionConfig{.assets = assetsFolder(options.assets),
                          .dataDir = dataDir,
                          .seed = options.seed,
                          .settingsFile = ownSettings ? dataPaths(options.dataDir).settingsFile()
                                                      : std::filesystem::path{}},
            dataPaths(options.dataDir).replaysFolder());
        if (options.mute) {
            game->session.engine().audio().setListenerVolume(0);
            GameManager::Instance().Allsound = true;
        }
        return game;
    };
    // A window's video system starts on a thread of its own while the game makes itself.
    std::unique_ptr<VideoStart> video =
        options.headless ? nullptr : SdlWindow::startVideo(kDesktopId);
    auto game = startGame();
    GameSession& session = game->session;
    if (!session.startupProblem().empty()) {
        video.reset();  // the error dialog is SDL's too
        return failAtStart(options, session.startupProblem());
    }
    if (options.headless && !options.script.empty()) return runScript(options, session);
    if (options.headless && options.autoplay) return runAutoplay(options, session);
    if (options.autoplay) return runWindowedAutoplay(options, session, std::move(video));
    return runWindow(options, std::move(game), startGame, std::move(video));
}

int stopOnUnexpectedError(const char* what) {
    log::error("stopped on an unexpected error: {}", what);
    log::flush();
    return fail(std::string("stopped on an unexpected error: ") + what +
                    "; progress saved before it is kept",
                kUnexpectedErrorExit);
}

}  // namespace qp::app
