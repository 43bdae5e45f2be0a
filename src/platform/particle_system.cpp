/*
 * Runs a particle effect step by step. play() resets the timing and makes the burst; each update()
 * passes the frame's time to simulate(), which first advances and removes the particles already
 * out, then works out how many new ones are due and has emit() make them. Disabling the component
 * both ends emission and drops its particles.
 */
#include "platform/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/random.hpp"
#include "platform/renderer.hpp"

namespace qp {

ParticleSystem::ParticleSystem(ParticleEmitter emitter)
    : emitter_(emitter), serial_(nextCreationSerial()) {}

// Particles and timing are left at their defaults, and the copy takes a serial of its own.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable(other),
      emitter_(other.emitter_),
      renderer_(other.renderer_),
      serial_(nextCreationSerial()) {}

void ParticleSystem::play() {
    emitting_ = true;
    sinceStart_ = 0;
    owed_ = 0;
    emit(emitter_.burst);
}

void ParticleSystem::onEnable() {
    if (emitter_.playOnAwake) play();
}

void ParticleSystem::onDisable() {
    stop();
    clear();
}

void ParticleSystem::update() {
    simulate(engine().clock().deltaTime);
}

void ParticleSystem::simulate(float seconds) {
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so a step already moves with the new speed.
        p.velocity += emitter_.gravity * seconds;
        p.position += p.velocity * seconds;
        // Clamped because a particle may pass its lifetime in this step, before the removal below.
        const float t = clamp01(p.age / p.lifetime);
        p.size = emitter_.startSize + (emitter_.endSize - emitter_.startSize) * t;
        p.color = Color::lerp(emitter_.startColor, emitter_.endColor, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;
    float active = seconds;
    sinceStart_ += seconds;
    if (!emitter_.looping && sinceStart_ >= emitter_.duration) {
        // Only the time before the end counts: with a duration of 5, a 0.2 step that reaches 5.1
        // emits for 0.1.
        active -= sinceStart_ - emitter_.duration;
        emitting_ = false;
    }
    owed_ += std::max(active, 0.0f) * emitter_.rate;
    const float whole = std::floor(owed_);
    // The fraction carries over: at rate 10, a 0.125 step owes 1.25, makes 1 and keeps 0.25.
    owed_ -= whole;
    emit(static_cast<int>(whole));
}

void ParticleSystem::emit(int count) {
    Random& random = engine().effectsRandom();
    const Vec3 origin = transform().position();
    // A floor above zero keeps the division by lifetime in simulate() defined.
    const float lifetime = std::max(emitter_.lifetime, 1e-3f);
    // At or above the limit this is zero or negative and the loop makes nothing.
    count = std::min(count, emitter_.maxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < count; ++i) {
        const float degrees = emitter_.directionDegrees +
                              random.range(-emitter_.spreadDegrees, emitter_.spreadDegrees);
        const float speed = random.range(emitter_.minSpeed, emitter_.maxSpeed);
        const Vec3 offset{random.range(-0.5f, 0.5f) * emitter_.shapeSize.x,
                          random.range(-0.5f, 0.5f) * emitter_.shapeSize.y, 0};
        const float radians = degrees * kDegToRad;
        particles_.push_back({.position = origin + offset,
                              .velocity = Vec3{std::cos(radians), std::sin(radians), 0} * speed,
                              .lifetime = lifetime,
                              .size = emitter_.startSize,
                              .color = emitter_.startColor});
    }
}

}  // namespace qp
