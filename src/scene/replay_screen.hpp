#pragma once

namespace qp {

class Scene;

namespace scene {

inline constexpr const char* kReplayScreenScene = "replay_controls";

// The controls drawn over a round played again: what it is, its speed ("replayspeedbtn"), the
// way out ("replayclosebtn", also the back key) and the notice at its end. They live in a scene
// of their own on an engine of their own, so that nothing pressed on them reaches the round;
// the canvas's object carries the ReplayControls the front end reads.
void buildReplayScreen(Scene& scene);

}  // namespace scene
}  // namespace qp
