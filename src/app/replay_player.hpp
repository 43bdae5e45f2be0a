#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/replay.hpp"
#include "platform/round_marks.hpp"

namespace qp::app {

class GameSession;

// Plays a recorded round again on a session of its own.
//
//   GameSession session({.assets = ..., .seed = 1});      // no data folder: progress in memory
//   ReplayPlayer player(session, replay);
//   if (std::string e = player.begin(); !e.empty()) ...  // the round could not be reached
//   while (!player.ended() && !player.overdue()) {
//       player.feedNextTick();                             // this tick's recorded events
//       session.engine().tick(player.tickSeconds());       // draw it, or not, as you like
//   }
//   player.result();                                       // what the round came to this time
//
// begin() seeds the session's store and options from the replay, starts the session and walks
// its menus to the round, ticking the engine itself (draw nothing meanwhile), and stops in the
// tick the round began in, with what was held then held again. From there each tick is fed
// only the recorded events: a front end showing a replay feeds none of its own. step() is
// feedNextTick() and one tick in one call.
//
// While it lives the player is the engine's round watcher. The session must be fresh (not
// started) and its store in memory, so that nothing saved can change.
class ReplayPlayer : public RoundWatcher {
  public:
    ReplayPlayer(GameSession& session, Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    std::string begin();
    void feedNextTick();
    void step();

    // The round has ended again (settled, as it was when it was recorded).
    bool ended() const { return endedAtTick_ != 0; }
    // Played well past the tick the recording ended in without ending: it has gone its own
    // way, and will not come back.
    bool overdue() const;
    // Ticks since the round began: the tick the next feedNextTick() is for, less one.
    std::uint32_t tick() const;
    double tickSeconds() const { return 1.0 / replay_.ticksPerSecond; }
    const Replay& replay() const { return replay_; }
    // What the round came to in this playing, as the recording's "result" holds it, with the
    // tick it ended in as "ticks"; before the end, what it stands at.
    nlohmann::json result() const;

    void roundBegan(const RoundStart& start, std::uint32_t seed) override;
    void roundEnded(const RoundStart& start) override;

  private:
    std::string seedStore();
    std::string walkToRound();

    GameSession& session_;
    Replay replay_;
    std::size_t nextEvent_ = 0;
    std::uint64_t beganAtFrame_ = 0;
    bool began_ = false;
    std::uint32_t endedAtTick_ = 0;
    nlohmann::json endResult_;
};

// The recorded result with the tick it ended in, as result() gives it for comparison.
nlohmann::json recordedResult(const Replay& replay);

}  // namespace qp::app
