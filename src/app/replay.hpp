#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input.hpp"
#include "platform/input_event.hpp"
#include "platform/player_options.hpp"
#include "platform/round_marks.hpp"
#include "platform/settings_store.hpp"

namespace qp::app {

// The layout docs/replays.md describes; a reader refuses any other.
constexpr std::uint16_t kReplayFormatVersion = 1;
// Large enough for hours of play; a file over it is not one of ours.
constexpr std::size_t kMaxReplayBytes = 4 * 1024 * 1024;

// One input event and the tick of the round it goes into: tick 1 is the first tick after the
// one the round began in.
struct ReplayEvent {
    std::uint32_t tick = 0;
    InputEvent event;

    bool operator==(const ReplayEvent&) const = default;
};

// One finished round, everything needed to play it again: what it started from, the seed its
// randomness was drawn from, what the player did at which tick, and what it came to.
struct Replay {
    std::string gameVersion;
    std::uint32_t ticksPerSecond = 60;
    std::uint32_t seed = 0;
    RoundStart round;
    PlayerOptions options;
    HeldInput held;
    // The whole progress store as the round began (sorted by key).
    std::vector<StoreEntry> store;
    std::vector<ReplayEvent> events;
    // The tick the round ended in.
    std::uint32_t endTick = 0;
    // What the round came to: the fields of its JSON line that replaying must give again.
    nlohmann::json result;
};

std::string encodeReplay(const Replay& replay);

// The replay, or what is wrong with the bytes (a phrase that reads after the file's name:
// "is cut short", "is damaged: ..."). Never throws, and allocates no more than the bytes given
// can hold, whatever lengths they claim.
std::variant<Replay, std::string> decodeReplay(std::string_view bytes);

// CRC-32 (the common polynomial, as zip and PNG use it).
std::uint32_t crc32(std::string_view bytes);

}  // namespace qp::app
