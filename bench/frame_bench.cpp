#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "archery/arrow_controller.hpp"
#include "archery/bow_draw.hpp"
#include "archery/target_hitter.hpp"
#include "archery/target_popper.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "platform/box_collider.hpp"
#include "platform/constant_force.hpp"
#include "platform/engine.hpp"
#include "platform/random.hpp"
#include "platform/ref.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/shared_state.hpp"

#include "round_bands.hpp"

namespace {

using qp::bench::kBandHeight;
using qp::bench::kFramesBetweenTopUps;
using qp::bench::kPlayAreaBodies;

// Of the bodies in the play area a tenth are arrows in flight, three in twenty candies falling
// from popped bubbles (whose shells rise on among the bubbles), the rest bubbles; the top-up that
// keeps the mix is not timed.
constexpr int kOneArrowIn = 10;
constexpr int kDropsInTwenty = 3;
constexpr float kBowAngleMin = -0.25f;
constexpr float kBowAngleMax = 0.55f;
constexpr float kShotSpeedMin = 25;
constexpr float kShotSpeedMax = 50;
constexpr float kDropMinY = -2;
constexpr float kDropMaxY = 4;
constexpr float kBubbleMaxY = 2;
constexpr int kCandyKinds = 13;

bool live(const qp::GameObject* object) {
    return object && !object->destroyed();
}

int liveChildren(const qp::GameObject& parent, std::string_view tag) {
    int count = 0;
    for (int i = 0; i < parent.childCount(); ++i)
        if (live(parent.child(i)) && parent.child(i)->compareTag(tag)) ++count;
    return count;
}

// A time round's world with the spawner stopped and the round paused, so that it never ends and
// sends nothing of its own; the bench keeps its own mix of arrows, drops and bubbles in it.
class BusyRound {
  public:
    explicit BusyRound(int bodies)
        : dir_(std::filesystem::temp_directory_path() / "quiverpop-frame-bench"),
          session_(std::make_unique<qp::app::GameSession>(removedFirst(dir_))) {
        const int inPlay = std::min(bodies, kPlayAreaBodies);
        arrows_ = std::max(1, inPlay / kOneArrowIn);
        drops_ = inPlay * kDropsInTwenty / 20;
        bubbles_ = inPlay - arrows_ - 2 * drops_;
        qp::app::ScriptRunner runner(*session_, {});
        const auto script = qp::app::parseScript(
            "wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 1\n");
        runner.run(std::get<qp::app::Script>(script));
        qp::GameObject& manager = *engine().scene().find("gameManager");
        spawner_ = manager.getComponent<qp::BubbleSpawner>();
        popper_ = manager.getComponent<qp::TargetPopper>();
        bow_ = manager.getComponent<qp::ArrowController>();
        manager_ = &manager;
        spawner_->stopAllRoutines();
        qp::UI_ManagerFields::gamepause_status = true;
        for (int i = 0; i < bodies - inPlay; ++i) {
            const float top = qp::bench::bandTop(i);
            banded_.push_back({&bubble(top - kBandHeight, top), top});
        }
        topUp();
    }
    ~BusyRound() {
        session_.reset();
        std::filesystem::remove_all(dir_);
    }
    BusyRound(const BusyRound&) = delete;

    qp::Engine& engine() { return session_->engine(); }

    // Puts back what popped, fell, flew or rose out since the last top-up.
    void topUp() {
        for (int i = liveArrows(); i < arrows_; ++i) shoot(i);
        for (int i = liveChildren(*popper_->poppedBubbles, "Droped"); i < drops_; ++i)
            popper_->popBubble(&bubble(kDropMinY, kDropMaxY));
        for (int i = bubblesInPlay(); i < bubbles_; ++i)
            bubble(qp::BubbleSpawner::kSpawnHeight, kBubbleMaxY);
        for (Banded& b : banded_) {
            qp::Vec3 at = b.bubble->transform().position();
            if (at.y < b.top) continue;
            at.y -= kBandHeight;
            b.bubble->transform().setPosition(at);
            b.bubble->getComponent<qp::Rigidbody>()->setVelocity({});
        }
    }

    void sample() {
        ++sampled_;
        seenArrows_ += liveArrows();
        seenDrops_ += liveChildren(*popper_->poppedBubbles, "Droped");
        seenBubbles_ += bubblesInPlay();
    }

    void report(benchmark::State& state) const {
        const auto mean = [this](long seen) {
            return static_cast<double>(seen) / static_cast<double>(std::max(sampled_, 1L));
        };
        state.counters["arrows"] = mean(seenArrows_);
        state.counters["drops"] = mean(seenDrops_);
        state.counters["bubbles_in_play"] = mean(seenBubbles_);
        state.counters["bubbles_below"] = static_cast<double>(banded_.size());
    }

  private:
    // A data folder left by an earlier run would make this a later start.
    static qp::app::SessionConfig removedFirst(const std::filesystem::path& dir) {
        std::filesystem::remove_all(dir);
        return {.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1};
    }

    struct Banded {
        qp::Ref<qp::GameObject> bubble;
        float top;
    };

    int bubblesInPlay() const {
        return liveChildren(*spawner_->Instantiate_Bubbles, "bubble") -
               static_cast<int>(banded_.size());
    }

    int liveArrows() const {
        int count = 0;
        for (int i = 0; i < manager_->childCount(); ++i)
            if (live(manager_->child(i)) && manager_->child(i)->getComponent<qp::TargetHitter>())
                ++count;
        return count;
    }

    // Shot as the bow shoots, from the bow, with every kind of arrow the store sells.
    void shoot(int index) {
        const qp::GameObject& kind =
            *bow_->Arrows_Bundles->child(index % bow_->Arrows_Bundles->childCount());
        qp::GameObject& arrow = engine().scene().instantiate(kind, manager_);
        arrow.getComponent<qp::TargetHitter>()->asksForNextArrow = false;
        arrow.transform().setPosition(bow_->bow->transform().position());
        arrow.setActive(true);
        auto& body = *arrow.getComponent<qp::Rigidbody>();
        body.setUseGravity(true);
        body.setConstraints(qp::bow_draw::kFlightConstraints);
        const float angle = place_.range(kBowAngleMin, kBowAngleMax);
        const float speed = place_.range(kShotSpeedMin, kShotSpeedMax);
        body.setVelocity({speed * std::cos(angle), speed * std::sin(angle), 0});
    }

    // A live bubble as the spawner leaves it once it has cleared the spawn point.
    qp::GameObject& bubble(float minY, float maxY) {
        qp::GameObject& made =
            engine().scene().instantiate(*spawner_->bubble, spawner_->Instantiate_Bubbles.get());
        qp::GameObject& cargo = *made.child(0);
        const std::string candy =
            "candy (" + std::to_string(place_.rangeInt(1, kCandyKinds + 1)) + ")";
        cargo.setName(candy);
        cargo.setTag("candies");
        cargo.getComponent<qp::SpriteRenderer>()->setSprite(candy);
        made.setActive(true);
        made.transform().setPosition(
            {place_.range(0, qp::BubbleSpawner::kSpanX), place_.range(minY, maxY), 0});
        made.getComponent<qp::BoxCollider>()->setEnabled(true);
        auto& force = *made.getComponent<qp::ConstantForce>();
        force.setEnabled(true);
        force.setForce(
            {0,
             place_.range(qp::BubbleSpawner::BUBBLE_SPEED_MIN, qp::BubbleSpawner::BUBBLE_SPEED_MAX),
             0});
        return made;
    }

    std::filesystem::path dir_;
    std::unique_ptr<qp::app::GameSession> session_;
    int arrows_ = 0;
    int drops_ = 0;
    int bubbles_ = 0;
    std::vector<Banded> banded_;
    qp::GameObject* manager_ = nullptr;
    qp::BubbleSpawner* spawner_ = nullptr;
    qp::TargetPopper* popper_ = nullptr;
    qp::ArrowController* bow_ = nullptr;
    qp::Random place_{7};
    long sampled_ = 0;
    long seenArrows_ = 0;
    long seenDrops_ = 0;
    long seenBubbles_ = 0;
};

// One simulated frame of a round (physics with its contacts, pops, behaviours, routines,
// tweens; no drawing) with the given number of bodies in play.
void BM_RoundFrame(benchmark::State& state) {
    BusyRound round(static_cast<int>(state.range(0)));
    qp::Engine& engine = round.engine();
    for (int i = 0; i < kFramesBetweenTopUps; ++i) engine.tick(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.tick(1.0 / 60);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        round.sample();
        if (++frame % kFramesBetweenTopUps == 0) round.topUp();
    }
    round.report(state);
}
BENCHMARK(BM_RoundFrame)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

}  // namespace
