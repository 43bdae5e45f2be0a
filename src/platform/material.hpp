#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/math.hpp"

namespace qp {

// Surface settings a renderer draws with. One material object is shared by every renderer that
// uses it, so changing it (a scrolling background's texture offset) changes all of them.
struct Material {
    std::string name{};
    Color color{};
    // The sprite used as the main texture; empty means "the renderer's own sprite".
    std::string texture{};
    // Texture coordinates are shifted by the offset and wrap around, in texture widths.
    Vec2 mainTextureOffset{};
    Vec2 mainTextureScale{1, 1};
};

// Component-wise product, as a tint colour and a material colour combine when drawn.
inline Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The materials of the app by resource name ("Materials/bowStringMaterial"). Like sprites they
// are app-wide assets: they outlive scene loads, and what one scene changes the next one sees.
class Materials {
  public:
    // The material of that name, made (white, no texture) on first use.
    static std::shared_ptr<Material> get(std::string_view name);
    // The material of that name if one was made, else null with a log line naming it.
    static std::shared_ptr<Material> load(std::string_view name);
    // Forgets every material; renderers keep the ones they hold. For tests and restarts.
    static void clear();
};

}  // namespace qp
