#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/replay.hpp"

namespace qp::app {

// The replays folder in the data folder holds, at most:
//   last.qpr                 the round settled last
//   recent-N.qpr             the kRecentKept latest rounds, N counting up
//   best-candy-LL.qpr        the best round of each candy level (most stars, then score)
//   best-time-SS.qpr         the best round of each time challenge (score)
//   best-classic.qpr         the best classic round (score)
// Older recent rounds and temporary files left by a write that was cut off are removed each
// time a round is kept; files of other names are left alone.
constexpr int kRecentKept = 10;
constexpr const char* kReplaysFolderName = "replays";
constexpr const char* kLastReplayName = "last.qpr";

// The file a round's best is kept in.
std::string bestReplayName(const RoundStart& round);

// Whether `challenger` beats `kept`, results of the same round kind.
bool betterResult(const nlohmann::json& challenger, const nlohmann::json& kept);

// Writes the round into the folder as described above. Every write goes to a temporary file
// renamed over the old one, so a file of these names is whole or absent. Returns an empty
// string, or what could not be written (the caller logs it; nothing else depends on it).
std::string keepReplay(const std::filesystem::path& folder, const Replay& replay);

// Reads a replay file: the replay, or a message naming the file and what is wrong with it.
std::variant<Replay, std::string> readReplayFile(const std::filesystem::path& file);

}  // namespace qp::app
