#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/box_collider.hpp"
#include "platform/clock.hpp"
#include "platform/constant_force.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"

#include "bench_stats.hpp"

namespace qp {
namespace {

// Bubbles stand on a grid 1.8 apart: 30 of them fill the play area (x from 0 to 6.74 plus a
// bubble, 12 units up), the most a round shows. Each column rises at its own speed (the game's
// forces, 0.4 to 7), held by drag to a steady one so that the scene stays alike from step to
// step.
constexpr float kSpacing = 1.8f;
constexpr float kBubbleSize = 1.4f;
constexpr float kArrowSpeed = 50;
constexpr int kArrows = 10;
constexpr int kStepsBetweenBubbleWraps = 50;

// What the game hangs on arrows and bubbles to hear their contacts.
class HitCounter : public Cloneable<HitCounter, Behaviour> {
  public:
    void onTriggerEnter(Collider&) override { ++hits; }
    long hits = 0;
};

class BubbleField {
  public:
    explicit BubbleField(int bubbles)
        : engine_({.assets = QP_BENCH_ASSETS, .storeFile = {}, .seed = 1}) {
        columns_ = std::max(5, static_cast<int>(std::lround(std::sqrt(bubbles * 1.6))));
        rows_ = (bubbles + columns_ - 1) / columns_;
        for (int i = 0; i < bubbles; ++i) addBubble(i % columns_, i / columns_);
        for (int i = 0; i < kArrows; ++i) addArrow(i);
        for (int i = 0; i < kStepsBetweenBubbleWraps; ++i) step();
    }

    void step() { engine_.physics().step(Clock::kFixedStep); }

    long arrowHits() const {
        long hits = 0;
        for (const GameObject* a : arrows_) hits += a->getComponent<HitCounter>()->hits;
        return hits;
    }

    // Arrows that left the field are shot again from its left edge, bubbles that rose out of
    // it come back in at the bottom, as new ones would.
    void wrap(bool bubblesToo) {
        for (std::size_t i = 0; i < arrows_.size(); ++i) {
            if (arrows_[i]->transform().position().x < width()) continue;
            shoot(*arrows_[i], static_cast<int>(i));
        }
        if (!bubblesToo) return;
        for (GameObject* b : bubbles_) {
            Vec3 p = b->transform().position();
            if (p.y < height()) continue;
            p.y -= height();
            b->transform().setPosition(p);
        }
    }

  private:
    float width() const { return static_cast<float>(columns_) * kSpacing; }
    float height() const { return static_cast<float>(rows_) * kSpacing; }

    void addBubble(int column, int row) {
        GameObject& b = engine_.scene().create("bubble");
        b.setTag("bubble");
        b.transform().setPosition(
            {static_cast<float>(column) * kSpacing, static_cast<float>(row) * kSpacing, 0});
        b.addComponent<BoxCollider>(
            BoxColliderDef{.size = {kBubbleSize, kBubbleSize, 0.1f}, .isTrigger = true});
        b.addComponent<Rigidbody>(RigidbodyDef{.drag = 1, .useGravity = false});
        const float rise = 0.4f + 6.6f * static_cast<float>(column % 10) / 9;
        b.addComponent<ConstantForce>(Vec3{0, rise, 0});
        b.addComponent<HitCounter>();
        bubbles_.push_back(&b);
    }

    void addArrow(int index) {
        GameObject& a = engine_.scene().create("arrow");
        a.addComponent<BoxCollider>(BoxColliderDef{.size = {1, 0.1f, 0.1f}});
        a.addComponent<Rigidbody>(RigidbodyDef{.constraints = 56});
        a.addComponent<HitCounter>();
        arrows_.push_back(&a);
        shoot(a, index);
    }

    void shoot(GameObject& arrow, int index) {
        const float lane = (static_cast<float>(index) + 0.5f) / kArrows;
        arrow.transform().setPosition({-1, lane * height(), 0});
        const float angle = (lane - 0.5f) * 0.5f;
        arrow.getComponent<Rigidbody>()->setVelocity(
            {kArrowSpeed * std::cos(angle), kArrowSpeed * std::sin(angle), 0});
    }

    Engine engine_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<GameObject*> bubbles_;
    std::vector<GameObject*> arrows_;
};

// One fixed step of a round: bubbles rising under their forces, arrows flying among them,
// contacts delivered. Putting leavers back in the field is timed with it: a few position checks
// and teleports, as spawns and shots cost a round.
void BM_PhysicsStep(benchmark::State& state) {
    BubbleField field(static_cast<int>(state.range(0)));
    const long hitsBefore = field.arrowHits();
    int steps = 0;
    for (auto _ : state) {
        field.wrap(++steps % kStepsBetweenBubbleWraps == 0);
        field.step();
    }
    state.counters["arrow_hits_per_step"] =
        static_cast<double>(field.arrowHits() - hitsBefore) / std::max(steps, 1);
}
// With --benchmark_repetitions, p99 is over the repetitions' means.
BENCHMARK(BM_PhysicsStep)
    ->Arg(30)
    ->Arg(200)
    ->Arg(1000)
    ->ComputeStatistics("p99", bench::p99)
    ->Unit(benchmark::kMicrosecond);

// One repetition is one step of one field that lives on across them, so the statistics are
// per-step figures: the tail a frame budget has to hold, not the mean.
void BM_PhysicsStepTail(benchmark::State& state) {
    static BubbleField field(static_cast<int>(state.range(0)));
    static int steps = 0;
    for (auto _ : state) {
        field.wrap(++steps % kStepsBetweenBubbleWraps == 0);
        field.step();
    }
}
BENCHMARK(BM_PhysicsStepTail)
    ->Arg(200)
    ->Apply(bench::perRunStatistics)
    ->Repetitions(3000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qp
