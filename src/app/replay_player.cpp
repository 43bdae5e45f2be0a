/*
 * Leads a session through its menus to the recorded round, then feeds it the recorded input tick
 * by tick. The engine reports back through roundBegan(), which fixes the frame that tick() counts
 * from, and roundEnded(), which freezes the result. Events go in by their distance from that first
 * frame, so begin() has to succeed before feedNextTick() is of use.
 */
#include "app/replay_player.hpp"

#include <functional>

#include "app/game_session.hpp"
#include "app/menu_walk.hpp"
#include "app/round_result.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/player_options.hpp"
#include "platform/settings_store.hpp"
#include "scene/classic_scene.hpp"
#include "state/game_names.hpp"

namespace qp::app {

namespace {

// How far past its recorded end a round may run before it is taken to have gone astray.
constexpr std::uint32_t kOverdueTicks = 600;

// The buttons that lead from the main menu to the round, in order; the last one starts it.
std::vector<std::string> buttonsTo(const RoundStart& round) {
    if (round.mode == "time") return {"play", names::kTimeMode, names::challenge(round.level)};
    std::vector<std::string> path{"play", names::kCandyMode};
    if (round.level >= kSecondPageFrom) path.push_back("LevelSelection_right_btn");
    path.push_back("Level" + std::to_string(round.level));
    return path;
}

}  // namespace

nlohmann::json recordedResult(const Replay& replay) {
    nlohmann::json result = replay.result;
    // The length is part of the comparison: the same score reached in another number of ticks is a
    // different result.
    result["ticks"] = replay.endTick;
    return result;
}

ReplayPlayer::ReplayPlayer(GameSession& session, Replay replay)
    : session_(session), replay_(std::move(replay)) {
    // Registered before begin() runs, as the round begins during the menu walk. The destructor
    // reaches the engine again, so the session must outlive the player.
    session_.engine().setRoundWatcher(this);
}

ReplayPlayer::~ReplayPlayer() {
    session_.engine().setRoundWatcher(nullptr);
}

std::string ReplayPlayer::seedStore() {
    SettingsStore& store = session_.engine().settings();
    // Refused before the first entry is set, so a store backed by a file is left untouched.
    if (!store.file().empty()) return "a replay is played on progress kept in memory only";
    // Entries are laid over what the store already holds; nothing is cleared first.
    for (const StoreEntry& e : replay_.store) {
        if (e.kind == ValueKind::Int) store.setInt(e.key, e.intValue);
        if (e.kind == ValueKind::Float) store.setFloat(e.key, e.floatValue);
        if (e.kind == ValueKind::String) store.setString(e.key, e.stringValue);
    }
    return {};
}

std::string ReplayPlayer::walkToRound() {
    Engine& engine = session_.engine();
    MenuWalk walk(engine, tickSeconds(), [this] { return began_; });
    walk.wait(kSplashSeconds);
    std::vector<std::string> path;
    if (replay_.round.mode == "classic") {
        if (std::string e = walk.press("classicbtn"); !e.empty()) return e;
        if (!walk.waitFor([&] { return engine.sceneName() == scene::kClassicScene; },
                          kSceneSeconds))
            return "the classic scene did not open";
        walk.wait(2 * tickSeconds());
        path = {"startbtn"};
    } else {
        path = buttonsTo(replay_.round);
    }
    for (const std::string& button : path) {
        // Once the round runs, another menu press would be input the recording does not have.
        if (began_) return "a round began before \"" + button + "\" was pressed";
        if (std::string e = walk.press(button); !e.empty()) return e;
    }
    // roundBegan() ignores a round other than the recorded one, so arriving at the wrong level
    // also ends here.
    if (!began_) return "the round did not begin";
    return {};
}

std::string ReplayPlayer::begin() {
    Engine& engine = session_.engine();
    if (std::string e = seedStore(); !e.empty()) return e;
    engine.options().set(replay_.options);
    // Set before the walk, because the last button of the walk starts the round.
    engine.seedNextRound(replay_.seed);
    session_.start();
    if (std::string e = walkToRound(); !e.empty())
        return "the round " + replay_.round.mode + " " + std::to_string(replay_.round.level) +
               " could not be reached: " + e;
    engine.input().restoreHeld(replay_.held);
    return {};
}

std::uint32_t ReplayPlayer::tick() const {
    // 0 in the frame the round began. Before that beganAtFrame_ is still 0 and the value means
    // nothing, which is why overdue() tests began_ as well.
    return static_cast<std::uint32_t>(session_.engine().clock().frameCount - beganAtFrame_);
}

void ReplayPlayer::feedNextTick() {
    const std::uint32_t next = tick() + 1;
    const std::vector<ReplayEvent>& events = replay_.events;
    // The recorder stamps an event with the tick that follows it, so at tick() 4 the events of
    // tick 5 go in. Events must be in tick order, as nextEvent_ only moves forward.
    while (nextEvent_ < events.size() && events[nextEvent_].tick <= next)
        applyInputEvent(session_.engine(), events[nextEvent_++].event);
}

void ReplayPlayer::step() {
    feedNextTick();
    session_.engine().tick(tickSeconds());
}

bool ReplayPlayer::overdue() const {
    // For a recording that ended at tick 1800 this turns true at tick 2401.
    return !ended() && began_ && tick() > replay_.endTick + kOverdueTicks;
}

nlohmann::json ReplayPlayer::result() const {
    if (ended()) return endResult_;
    nlohmann::json now = roundResult(replay_.round);
    now["ticks"] = tick();
    return now;
}

void ReplayPlayer::roundBegan(const RoundStart& start, std::uint32_t) {
    // Only the first matching round counts; a later one must not move the starting frame.
    if (began_ || start != replay_.round) return;
    began_ = true;
    beganAtFrame_ = session_.engine().clock().frameCount;
}

void ReplayPlayer::roundEnded(const RoundStart& start) {
    if (!began_ || ended() || start != replay_.round) return;
    // 0 stands for "not ended", so an end in tick 0 is stored as 1, while "ticks" in the result
    // keeps the real count.
    endedAtTick_ = std::max<std::uint32_t>(tick(), 1);
    endResult_ = roundResult(start);
    endResult_["ticks"] = tick();
}

}  // namespace qp::app
