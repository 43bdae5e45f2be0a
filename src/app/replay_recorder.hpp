#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/replay.hpp"
#include "platform/round_marks.hpp"
#include "platform/serial_worker.hpp"

namespace qp {
class Engine;
}

namespace qp::app {

// Records every round the engine settles into the replays folder, whoever plays it: the
// window's pump, a script or the built-in player all feed the same Input, which it hears.
// While it lives it is the engine's round watcher and Input's observer.
//
// A round is kept as the newest of the recent rounds, as "last.qpr", and as its level's,
// challenge's or the classic round's best when it beats the one kept (replay_folder.hpp has
// the names and the pruning). The files are written on a thread of the recorder's own, so the
// frame a round ends in does not wait for the disk; the recorder's end waits for them. A
// replay that cannot be written is logged and play goes on.
class ReplayRecorder : public RoundWatcher {
  public:
    ReplayRecorder(Engine& engine, std::filesystem::path folder);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void roundBegan(const RoundStart& start, std::uint32_t seed) override;
    void roundEnded(const RoundStart& start) override;

    // The round settled last, for "Watch replay"; none before the first.
    const std::optional<Replay>& lastReplay() const { return last_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Returns once every round settled so far is in the folder (or its failure logged).
    void waitForWrites() { writer_.waitUntilIdle(); }

  private:
    void hear(const InputEvent& event);
    bool ticksWereEven() const;

    Engine& engine_;
    std::filesystem::path folder_;
    std::optional<Replay> recording_;
    std::optional<Replay> last_;
    std::uint64_t beganAtFrame_ = 0;
    double beganAtTime_ = 0;
    SerialWorker writer_;  // last: its end waits for the writes it was given
};

}  // namespace qp::app
