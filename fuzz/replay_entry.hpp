#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/replay.hpp"
#include "fuzz_outcome.hpp"

namespace qp::fuzz {

namespace replay_detail {

inline bool sameEntries(const std::vector<StoreEntry>& a, const std::vector<StoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].kind != b[i].kind || a[i].intValue != b[i].intValue ||
            std::bit_cast<std::uint32_t>(a[i].floatValue) !=
                std::bit_cast<std::uint32_t>(b[i].floatValue) ||
            a[i].stringValue != b[i].stringValue)
            return false;
    return true;
}

// A replay the reader took must be one the writer can write again and the reader read back
// as the same round.
inline void checkTaken(const app::Replay& r, FuzzOutcome& outcome) {
    if (!r.events.empty() && r.events.back().tick > r.endTick)
        outcome.faults.push_back("an event after the round's end");
    for (std::size_t i = 1; i < r.events.size(); ++i)
        if (r.events[i].tick < r.events[i - 1].tick)
            outcome.faults.push_back("events out of order");
    auto again = app::decodeReplay(app::encodeReplay(r));
    const auto* back = std::get_if<app::Replay>(&again);
    if (!back) {
        outcome.faults.push_back("written again, it is refused: " + std::get<std::string>(again));
        return;
    }
    if (back->gameVersion != r.gameVersion || back->seed != r.seed || back->round != r.round ||
        back->events != r.events || back->endTick != r.endTick || back->result != r.result ||
        back->held != r.held || back->options != r.options || !sameEntries(back->store, r.store))
        outcome.faults.push_back("written again and read back, it is another round");
}

}  // namespace replay_detail

// Reads one replay file's bytes and holds the answer to them: a round that writes and reads
// back the same, or a refusal that says what is wrong.
inline FuzzOutcome fuzzReplay(std::string_view bytes) {
    FuzzOutcome outcome;
    const auto decoded = app::decodeReplay(bytes);
    outcome.accepted = std::holds_alternative<app::Replay>(decoded);
    if (outcome.accepted) {
        replay_detail::checkTaken(std::get<app::Replay>(decoded), outcome);
    } else if (std::get<std::string>(decoded).empty()) {
        outcome.faults.push_back("a refusal that says nothing");
    }
    return outcome;
}

}  // namespace qp::fuzz
