/*
 * Scrolls a background by writing a texture offset worked out afresh from the clock each frame.
 * start() must note the offset it finds before update() first overwrites it, because onDisable()
 * puts that one back. The material is reached through a renderer that is looked up once and then
 * kept. Two particle systems found by name in the scene are started along the way, and a missing
 * one costs only a warning.
 */
#include "effects/background_scroller.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/material.hpp"
#include "platform/particle_system.hpp"
#include "platform/renderer.hpp"
#include "platform/scene.hpp"

namespace qp {
namespace {

// In front of the background and of everything drawn at the default order.
constexpr int kParticleSortingOrder = 50;

}  // namespace

void BackgroundScroller::start() {
    if (Material* material = sharedMaterial()) {
        savedOffset = material->mainTextureOffset;
        saved_ = true;
    } else {
        log::warn("\"{}\" has no renderer with a material to scroll", gameObject().name());
    }
    startParticles("collision");
    startParticles("partical1");
}

void BackgroundScroller::update() {
    Material* material = sharedMaterial();
    if (!material) return;
    const double widths = engine().clock().time * speed;
    // Taking off the floor leaves the fraction, for either direction: 2.5 widths give 0.5, and
    // -0.25 gives 0.75. Dropping whole widths while still in double keeps the offset fine-grained
    // however long the clock has run.
    auto u = static_cast<float>(widths - std::floor(widths));
    // Just under a whole width can round up to 1 as a float; 1 and 0 show the same.
    if (u >= 1) u = 0;
    // The vertical offset is held at 0 while scrolling, whatever it was before.
    material->mainTextureOffset = {u, 0};
}

void BackgroundScroller::onDisable() {
    if (!saved_) return;
    if (Material* material = sharedMaterial()) material->mainTextureOffset = savedOffset;
}

Material* BackgroundScroller::sharedMaterial() const {
    // A failed look is not remembered, so a renderer added later is still found.
    if (!renderer_) renderer_ = gameObject().getComponent<Renderer>();
    return renderer_ ? renderer_->sharedMaterial().get() : nullptr;
}

void BackgroundScroller::startParticles(const char* objectName) {
    GameObject* object = gameObject().scene().find(objectName);
    auto* particles = object ? object->getComponent<ParticleSystem>() : nullptr;
    if (!particles) {
        log::warn("\"{}\": no particle system on a scene object \"{}\" to start",
                  gameObject().name(), objectName);
        return;
    }
    particles->renderer().sortingOrder = kParticleSortingOrder;
    particles->play();
}

}  // namespace qp
