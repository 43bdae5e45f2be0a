/*
 * Builds a replay out of live play. roundBegan() captures the starting state, hear() adds each
 * input event with its tick, and roundEnded() completes the recording and posts it to the writer
 * thread. recording_ is empty outside a round, which is how hear() passes over menu input.
 */
#include "app/replay_recorder.hpp"

#include <cmath>

#include "app/replay_folder.hpp"
#include "app/round_result.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/player_options.hpp"
#include "platform/settings_store.hpp"

namespace qp::app {

namespace {

// A round whose ticks drift from their length by more than this was not played in even ticks.
constexpr double kTickSlack = 1e-6;

bool isMove(const InputEvent& e) {
    return e.kind == InputEvent::Kind::PointerMove || e.kind == InputEvent::Kind::TouchMove;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(std::move(folder)) {
    engine_.setRoundWatcher(this);
    engine_.input().setObserver([this](const InputEvent& e) { hear(e); });
}

ReplayRecorder::~ReplayRecorder() {
    // The engine and its input both hold a way back to this object, so both are taken off before
    // its members go; the engine must outlive the recorder.
    engine_.setRoundWatcher(nullptr);
    engine_.input().setObserver({});
}

void ReplayRecorder::roundBegan(const RoundStart& start, std::uint32_t seed) {
    const Clock& clock = engine_.clock();
    // Replaces the recording of a round that never reported its end.
    Replay& r = recording_.emplace();
    r.gameVersion = QP_VERSION;
    const double tick = clock.unscaledDeltaTime > 0 ? clock.unscaledDeltaTime : 1.0 / 60;
    // Rounded, because 1 / tick may come out just under 60 and a plain cast would make it 59.
    r.ticksPerSecond = static_cast<std::uint32_t>(std::lround(1 / tick));
    r.seed = seed;
    r.round = start;
    r.options = engine_.options().get();
    // What is already down has no press event in the recording, so it is stored apart.
    r.held = engine_.input().held();
    r.store = engine_.settings().entries();
    beganAtFrame_ = clock.frameCount;
    beganAtTime_ = clock.realTime;
}

void ReplayRecorder::hear(const InputEvent& event) {
    if (!recording_) return;
    // Input heard between ticks belongs to the next one: at frame 104 of a round begun at frame
    // 100 it gets tick 5, the number feedNextTick() looks for.
    const auto tick = static_cast<std::uint32_t>(engine_.clock().frameCount + 1 - beganAtFrame_);
    std::vector<ReplayEvent>& events = recording_->events;
    // Only where a pointer or finger ended up within a tick reaches the game: of several
    // moves in one tick the last one is kept.
    if (isMove(event) && !events.empty()) {
        ReplayEvent& previous = events.back();
        // Only the event just before is compared, so a press between two moves keeps both moves
        // and their order.
        if (previous.tick == tick && previous.event.kind == event.kind &&
            previous.event.fingerId == event.fingerId) {
            previous.event = event;
            return;
        }
    }
    events.push_back({tick, event});
}

bool ReplayRecorder::ticksWereEven() const {
    const Clock& clock = engine_.clock();
    const double ticks = static_cast<double>(clock.frameCount - beganAtFrame_);
    // The allowance grows with the round: 3600 ticks allow 0.003601 s. The added slack keeps it
    // above zero at no ticks.
    return std::abs((clock.realTime - beganAtTime_) - ticks / recording_->ticksPerSecond) <
           kTickSlack * ticks + kTickSlack;
}

void ReplayRecorder::roundEnded(const RoundStart& start) {
    // The end of some other round leaves the recording running.
    if (!recording_ || recording_->round != start) return;
    Replay replay = std::move(*recording_);
    recording_.reset();
    if (!ticksWereEven()) {
        log::warn("the round's ticks were not all {} s long; it is not kept as a replay",
                  1.0 / replay.ticksPerSecond);
        return;
    }
    replay.endTick = static_cast<std::uint32_t>(engine_.clock().frameCount - beganAtFrame_);
    replay.result = roundResult(start);
    last_ = std::move(replay);
    // The job owns copies of the folder and the replay, so the writer thread never reads last_
    // while a later round replaces it.
    writer_.post([folder = folder_, replay = *last_] {
        if (const std::string problem = keepReplay(folder, replay); !problem.empty())
            log::warn("the round's replay was not kept: {}", problem);
    });
}

}  // namespace qp::app
