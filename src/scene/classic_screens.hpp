#pragma once

namespace qp {

class Scene;
class bowAndArrow;

// The classic round's canvases, each kept in the controller's field of the same name: the
// menu with its title, the instructions, the high score, the round's display, the game-over
// panel and the exit dialog.
void buildClassicScreens(Scene& scene, bowAndArrow& classic);

}  // namespace qp
