#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "bubbles/bubble_spawner.hpp"
#include "platform/physics_world.hpp"
#include "platform/random.hpp"
#include "scene/world_parts.hpp"

#include "round_bands.hpp"

namespace {

// The bubbles of BM_RoundFrame's bands in a Box2D world of their own, with no game around it:
// the yardstick for how much of the round frame's growth with the number of bubbles is the
// physics library's. Same shapes, mass, forces, band layout and wrap as there; no contacts
// between bubbles, as the game filters them. Box2D's island timer is the game's no-op one here
// too, since this program links the game's physics.
using qp::bench::kBandHeight;
using qp::bench::kFramesBetweenTopUps;
constexpr float kStep = 1.0f / 60;

class TriggerPairsFiltered : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !(a->IsSensor() && b->IsSensor());
    }
};

class BareBubbles {
  public:
    explicit BareBubbles(int count) {
        world_.SetAllowSleeping(false);
        world_.SetContactFilter(&filter_);
        for (int i = 0; i < count; ++i) add(i);
    }

    void step() {
        for (const Bubble& b : bubbles_) b.body->ApplyForceToCenter({0, b.force}, true);
        world_.Step(kStep, qp::PhysicsWorld::kVelocityIterations,
                    qp::PhysicsWorld::kPositionIterations);
    }

    // As the round bench puts a bubble that rose out of its band back at the band's foot.
    void wrap() {
        for (const Bubble& b : bubbles_) {
            const b2Vec2 at = b.body->GetPosition();
            if (at.y < b.top) continue;
            b.body->SetTransform({at.x, at.y - kBandHeight}, 0);
            b.body->SetLinearVelocity({0, 0});
        }
    }

  private:
    struct Bubble {
        b2Body* body;
        float top;
        float force;
    };

    void add(int index) {
        const float top = qp::bench::bandTop(index);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.gravityScale = 0;
        def.position = {place_.range(0, qp::BubbleSpawner::kSpanX),
                        place_.range(top - kBandHeight, top)};
        b2Body* body = world_.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(qp::scene::world::kBubbleBox.x / 2, qp::scene::world::kBubbleBox.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        body->CreateFixture(&fixture);
        b2MassData mass{.mass = 1, .center = {0, 0}, .I = 0};
        body->SetMassData(&mass);
        bubbles_.push_back({body, top,
                            place_.range(qp::BubbleSpawner::BUBBLE_SPEED_MIN,
                                         qp::BubbleSpawner::BUBBLE_SPEED_MAX)});
    }

    b2World world_{b2Vec2(0, qp::PhysicsWorld::kGravity)};
    TriggerPairsFiltered filter_;
    std::vector<Bubble> bubbles_;
    qp::Random place_{7};
};

// One step of the bare world; compare with BM_RoundFrame at the same count, in the same run
// (tools/bench_scaling.sh does both).
void BM_BareWorldStep(benchmark::State& state) {
    BareBubbles world(static_cast<int>(state.range(0)));
    for (int i = 0; i < kFramesBetweenTopUps; ++i) world.step();
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.step();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (++frame % kFramesBetweenTopUps == 0) world.wrap();
    }
}
BENCHMARK(BM_BareWorldStep)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

}  // namespace
