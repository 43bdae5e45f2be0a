#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace qp {

class LineRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class TextMesh;

// One thing to draw, in the order it is to be drawn.
struct Drawable {
    std::variant<const SpriteRenderer*, const LineRenderer*, const TextMesh*, const ParticleSystem*>
        what;
    int sortingOrder = 0;
    float depth = 0;  // world z
    std::uint64_t creationSerial = 0;
};

// Every world drawable that shows this frame, in drawing order: lower sorting order first,
// then farther (greater z, the camera looking along +z) first, then the one made first.
// Skipped: disabled renderers, inactive or destroyed objects, a sprite or text with nothing to
// show, a particle system that is off or has no particles.
std::vector<Drawable> collectDrawables(const Scene& scene);

}  // namespace qp
