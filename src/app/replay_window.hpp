#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/replay.hpp"
#include "app/replay_viewer.hpp"

namespace qp {
class SdlWindow;
}

namespace qp::app {

class GameSession;
struct Options;

// How a round is shown again: its sound, and whether it leaves by itself once played out.
struct WatchSettings {
    std::filesystem::path assets;
    float volume = 1;
    bool mute = false;
    // Seconds on the last frame before leaving; none: until the viewer leaves.
    std::optional<double> leaveAfterEnd;
};

// Plays `replay` in the window on a session of its own, its progress in memory only, so that
// nothing saved changes. The session of the player's own game must have ended first: sessions
// own the process-wide state one at a time. A round that cannot be reached is a message.
std::variant<ViewingEnd, std::string> watchInWindow(SdlWindow& window, const Replay& replay,
                                                    const WatchSettings& settings);

// Takes a session just started from its splash to where a round of `round`'s kind is chosen:
// the level selection, the challenges, or the classic menu. Nothing is drawn meanwhile.
std::string walkToSelection(GameSession& session, const RoundStart& round);

// `quiverpop --replay FILE`: the round in a window until it has played out or the viewer
// leaves. A file that is not a replay is refused with the reader's message, also in a dialog.
int runReplayWindow(const Options& options);

}  // namespace qp::app
