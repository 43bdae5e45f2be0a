#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace qp {

// How particles are made and how they change over their lives.
struct ParticleEmitter {
    float rate = 10;  // particles per second while emitting
    int burst = 0;    // particles made at once when play() starts
    float duration = 5;
    bool looping = true;  // else emission ends `duration` seconds after play()
    bool playOnAwake = true;
    int maxParticles = 500;
    float lifetime = 1;
    float minSpeed = 1, maxSpeed = 2;
    // Particles leave in a fan of `spreadDegrees` either side of `directionDegrees` (0 is +x,
    // 90 is up), from a random point of a box of `shapeSize` centred on the object.
    float directionDegrees = 90;
    float spreadDegrees = 30;
    Vec2 shapeSize{};
    float startSize = 0.1f, endSize = 0.1f;
    Color startColor{}, endColor{1, 1, 1, 0};
    Vec3 gravity{};  // world units per second squared
};

struct Particle {
    Vec3 position{};  // world space: particles stay where they were made when the object moves
    Vec3 velocity{};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color{};
};

// How the particles are drawn: each one is the sprite at its size and colour.
struct ParticleRenderer {
    std::string sprite = "particle_dot";
    int sortingOrder = 0;
    bool enabled = true;
};

// A simple emitter. It advances with game time and draws its randomness from the engine's
// generator, so a run with the same seed makes the same particles.
class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
  public:
    ParticleSystem() : ParticleSystem(ParticleEmitter{}) {}
    explicit ParticleSystem(ParticleEmitter emitter);
    // A copy starts with no particles and not playing: it is a new system of the same kind.
    ParticleSystem(const ParticleSystem& other);

    ParticleEmitter& emitter() { return emitter_; }
    const ParticleEmitter& emitter() const { return emitter_; }
    ParticleRenderer& renderer() { return renderer_; }
    const ParticleRenderer& renderer() const { return renderer_; }

    // Starts emitting from the beginning of the duration, with the burst.
    void play();
    // Ends emission; the particles out live on until their lifetime is up.
    void stop() { emitting_ = false; }
    void clear() { particles_.clear(); }
    bool isEmitting() const { return emitting_; }
    // From play() until emission has ended and the last particle is gone.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the system on by `seconds`: ages, moves and removes particles, then emits.
    void simulate(float seconds);
    std::uint64_t creationSerial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void emit(int count);

    ParticleEmitter emitter_;
    ParticleRenderer renderer_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float sinceStart_ = 0;
    float owed_ = 0;  // part of a particle due but not yet made
    std::uint64_t serial_;
};

}  // namespace qp
