#pragma once

namespace qp::app {

// Puts every static of the game and of its engine back at its start-of-app value: the shared
// round fields, the touch helpers' latest answers, the swing flag, the background music's
// controller, the material library and the sprite sizes read so far. A session calls it as it
// starts, so that sessions can follow each other in one process; tests that build the game
// without a session call it too.
void resetProcessState();

}  // namespace qp::app
