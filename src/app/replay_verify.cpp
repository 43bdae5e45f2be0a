/*
 * Plays a recorded round to its end with no window and no pacing, then compares the outcome with
 * the recorded one. Each way of failing returns early with its exit code, and the cheap checks on
 * the file come before a session is built.
 */
#include "app/replay_verify.hpp"

#include <ostream>

#include "app/data_paths.hpp"
#include "app/game_session.hpp"
#include "app/replay_folder.hpp"
#include "app/replay_player.hpp"

namespace qp::app {

int verifyReplay(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string file = options.replay.string();
    auto read = readReplayFile(options.replay);
    if (auto* problem = std::get_if<std::string>(&read)) {
        err << "quiverpop: " << *problem << '\n';
        return 2;
    }
    const Replay& replay = std::get<Replay>(read);
    if (replay.gameVersion != QP_VERSION) {
        err << "quiverpop: the replay " << file << " was recorded by quiverpop "
            << replay.gameVersion << "; this is quiverpop " << QP_VERSION
            << ", whose rounds may play differently, so it is not verified\n";
        return kReplayOtherVersionExit;
    }
    // No data folder is given, which leaves progress in memory as begin() demands.
    GameSession session({.assets = assetsFolder(options.assets)});
    if (!session.startupProblem().empty()) {
        err << "quiverpop: " << session.startupProblem() << '\n';
        return 1;
    }
    ReplayPlayer player(session, replay);
    if (const std::string problem = player.begin(); !problem.empty()) {
        err << "quiverpop: the replay " << file << ": " << problem << '\n';
        return kReplayDiffersExit;
    }
    while (!player.ended() && !player.overdue()) player.step();
    const nlohmann::json again = player.result();
    // Printed before the comparison, so the line is there whether or not the results match.
    out << again.dump() << std::endl;
    const nlohmann::json recorded = recordedResult(replay);
    // Compares whole JSON values, "ticks" included. An overdue round is more than kOverdueTicks
    // past the recorded end, so it can never match.
    if (again == recorded) return 0;
    err << "quiverpop: the replay " << file << " came to " << again.dump()
        << (player.ended() ? "" : " without ending") << "; it was recorded as " << recorded.dump()
        << '\n';
    return kReplayDiffersExit;
}

}  // namespace qp::app
