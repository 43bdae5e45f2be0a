/*
 * Builds the services around one clock and drives them frame by frame. Each tick advances the
 * clock, runs the services in a fixed order, then reports round changes and loads a requested
 * scene. Rounds begun or ended inside a tick are held back until its work is done, so the watcher
 * hears of them between frames.
 */
#include "platform/engine.hpp"

#include <algorithm>

#include "platform/ads.hpp"
#include "platform/audio_system.hpp"
#include "platform/delayed_calls.hpp"
#include "platform/device.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/player_options.hpp"
#include "platform/random.hpp"
#include "platform/resources.hpp"
#include "platform/routine_scheduler.hpp"
#include "platform/scene.hpp"
#include "platform/settings_store.hpp"
#include "platform/tween_service.hpp"
#include "platform/ui_system.hpp"

namespace qp {

namespace {

// Any fixed pattern will do: it keeps the looks' numbers from being play's numbers again.
constexpr std::uint32_t kEffectsSeedMix = 0x9e3779b9u;

}  // namespace

// Members are built in the order the header declares them, not the order written here. A service
// handed the engine can use, in its own constructor, just the services declared before it.
Engine::Engine(EngineConfig config)
    : random_(std::make_unique<Random>(config.seed)),
      effectsRandom_(std::make_unique<Random>(config.seed ^ kEffectsSeedMix)),
      roundSeeds_(config.seed),
      resources_(std::make_unique<Resources>(config.assets)),
      settings_(config.storeFile.empty() ? SettingsStore::openInMemory()
                                         : SettingsStore::open(config.storeFile)),
      input_(std::make_unique<Input>()),
      options_(std::make_unique<PlayerOptionsService>()),
      routines_(std::make_unique<RoutineScheduler>(clock_)),
      delayedCalls_(std::make_unique<DelayedCalls>(clock_)),
      audio_(std::make_unique<AudioSystem>(*this)),
      device_(std::make_unique<Device>(*this)),
      ads_(std::make_unique<AdsProvider>(*this)),
      scene_(std::make_unique<Scene>(*this)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      ui_(std::make_unique<UiSystem>(*this)),
      tweens_(std::make_unique<TweenService>(*this)) {}

// The scene goes first: its behaviours' onDestroy may still reach every service.
Engine::~Engine() {
    scene_.reset();
}

void Engine::registerScene(std::string name, std::function<void(Scene&)> build) {
    scenes_[std::move(name)] = std::move(build);
}

// Keeps one name, so a later request in the same frame replaces an earlier one.
void Engine::loadScene(std::string_view name) {
    pendingScene_ = std::string(name);
}

// An unknown name is logged and the current scene stays as it is.
void Engine::loadSceneNow(std::string_view name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log::error("there is no scene named \"{}\"", name);
        return;
    }
    sceneName_ = it->first;
    scene_->load(it->second);
}

// Turns uneven frames into equal steps and carries the remainder over: with steps of 0.02 s, a
// frame of 0.05 s runs two and leaves 0.01 s for the next.
void Engine::stepPhysics() {
    physicsDebt_ += clock_.deltaTime;
    // A small tolerance keeps a frame of exactly one step from losing it to rounding.
    while (physicsDebt_ >= Clock::kFixedStep - 1e-6) {
        physicsDebt_ -= Clock::kFixedStep;
        physics_->step(Clock::kFixedStep);
    }
}

void Engine::beginRound(RoundStart start) {
    const std::uint32_t seed = nextRoundSeed_ ? *std::exchange(nextRoundSeed_, std::nullopt)
                                              : static_cast<std::uint32_t>(roundSeeds_());
    random_->reseed(seed);
    physicsDebt_ = 0;
    roundInPlay_ = start;
    roundBegun_ = std::move(start);
    roundBegunSeed_ = seed;
    // The watcher is told of a beginning before an end, so an end left over from earlier in this
    // tick would be taken for the end of this round.
    roundEnded_.reset();
    if (!inTick_) tellRoundWatcher();
}

void Engine::endRound() {
    if (!roundInPlay_) return;
    roundEnded_ = std::exchange(roundInPlay_, std::nullopt);
    if (!inTick_) tellRoundWatcher();
}

void Engine::tellRoundWatcher() {
    // Both marks are cleared even with no watcher set, so one that is set later does not hear of
    // old rounds.
    const std::optional<RoundStart> began = std::exchange(roundBegun_, std::nullopt);
    const std::optional<RoundStart> ended = std::exchange(roundEnded_, std::nullopt);
    if (!roundWatcher_) return;
    if (began) roundWatcher_->roundBegan(*began, *roundBegunSeed_);
    if (ended) roundWatcher_->roundEnded(*ended);
}

void Engine::tick(double realSeconds, Drawing drawing) {
    const SettingsStore::Batch oneSavePerFrame(*settings_);
    inTick_ = true;
    // After a long stall the game falls behind real time instead of catching up in one huge frame.
    const double frame = std::clamp(realSeconds, 0.0, Clock::kMaxFrame);
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = static_cast<float>(frame);
    clock_.deltaTime = static_cast<float>(frame * clock_.timeScale);
    clock_.realTime += frame;
    // Game time follows timeScale while realTime does not: at a scale of 0, physics gains no new
    // debt but realTime still moves on.
    clock_.time += frame * clock_.timeScale;

    stepPhysics();
    ui_->processPointer();
    ui_->processKeys();
    scene_->runStarts();
    scene_->runUpdates();
    routines_->resumeDue();
    delayedCalls_->runDue();
    tweens_->advance();
    if (renderer_ && drawing == Drawing::Draw) renderer_->render(*this);
    routines_->resumeEndOfFrame();
    scene_->applyDestruction();
    input_->endFrame();
    // Cleared before the scene load, so a round begun while the new scene is loading is told at
    // once.
    inTick_ = false;
    tellRoundWatcher();
    if (!pendingScene_.empty()) {
        // Emptied before loading, so a scene requested during the load is kept for the end of the
        // next tick.
        const std::string next = std::exchange(pendingScene_, {});
        loadSceneNow(next);
    }
}

}  // namespace qp
