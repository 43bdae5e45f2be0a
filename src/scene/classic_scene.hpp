#pragma once

namespace qp {

class Scene;

namespace scene {

inline constexpr const char* kClassicScene = "classic";

// Builds the classic round's scene: its screens, the bow, the ring target, the walls, the
// templates and the parents the classic round finds by name.
void buildClassicScene(Scene& scene);

}  // namespace scene
}  // namespace qp
