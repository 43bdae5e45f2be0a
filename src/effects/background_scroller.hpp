#pragma once

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace qp {

struct Material;
class Renderer;

// Scrolls a background sideways by shifting the main texture of its renderer's shared
// material, so every object drawn with that material scrolls with it. Disabling it puts the
// offset back as it was found. It also brings the particle systems of "collision" and
// "partical1" in front of the background and starts them.
// Formerly `bgScrollling`.
class BackgroundScroller : public Cloneable<BackgroundScroller, Behaviour> {
  public:
    // Texture widths a second; negative scrolls the other way.
    float speed = 0;
    // The offset the material had before the first frame, put back on disabling.
    Vec2 savedOffset;

    void start() override;
    void update() override;
    void onDisable() override;

  private:
    Material* sharedMaterial() const;
    void startParticles(const char* objectName);

    // Disabled before its first frame it has nothing of its own to put back, and must not
    // clear an offset that others drawing with the material rely on.
    bool saved_ = false;
    // Kept from the first look: the offset is written every frame.
    mutable Ref<Renderer> renderer_;
};

}  // namespace qp
