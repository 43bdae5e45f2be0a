#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/round_marks.hpp"

namespace qp {

class AdsProvider;
class AudioSystem;
class DelayedCalls;
class Engine;
class Device;
class Input;
class PhysicsWorld;
class PlayerOptionsService;
class Random;
class Resources;
class RoutineScheduler;
class Scene;
class SettingsStore;
class TweenService;
class UiSystem;

struct EngineConfig {
    std::filesystem::path assets;
    // Empty: the store lives in memory only (tests).
    std::filesystem::path storeFile;
    std::uint32_t seed = 1;
};

// Draws a frame; the window and the offscreen renderer are two of these.
class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    virtual void render(Engine& engine) = 0;
};

// The platform core: owns the services and runs the frame in one fixed order:
//   1. input (fed by the front end before tick)
//   2. fixed physics steps of 0.02 s game time, each followed by its contact events
//   3. pointer and UI events, then keys and controllers on the UI
//   4. start, then update
//   5. routines and delayed calls that fell due
//   6. tweens
//   7. render
//   8. end-of-frame routines
//   9. destruction, then a pending scene load
class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return *routines_; }
    DelayedCalls& delayedCalls() { return *delayedCalls_; }
    // The generator of play: bubbles, drops, the classic target. Seeded afresh at each round's
    // start.
    Random& random() { return *random_; }
    // The generator of looks only (blinks, squashes, sparkles), which run on menus and in
    // rounds alike: kept apart, so that what a menu did never shifts what a round draws.
    Random& effectsRandom() { return *effectsRandom_; }
    Resources& resources() { return *resources_; }
    SettingsStore& settings() { return *settings_; }
    TweenService& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return *input_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    Device& device() { return *device_; }
    AdsProvider& ads() { return *ads_; }
    PlayerOptionsService& options() { return *options_; }
    const PlayerOptionsService& options() const { return *options_; }

    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    void registerScene(std::string name, std::function<void(Scene&)> build);
    // Applied at the end of the frame, so that the frame that asked finishes on the old scene.
    void loadScene(std::string_view name);
    // Loads a registered scene at once; for start-up, outside any frame.
    void loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }

    // Whether a tick draws at its render step: a display frame that runs several ticks draws
    // only its last, and a run with no renderer draws none.
    enum class Drawing { Draw, Skip };
    void tick(double realSeconds, Drawing drawing = Drawing::Draw);

    // Where the game starts a round: play's generator is seeded afresh and the fixed physics
    // steps start over, so the round plays the same whatever came before it. The watcher
    // hears of it once the tick is over (at once outside a tick).
    void beginRound(RoundStart start);
    // Where the game ends a round it has settled (not one left half-way).
    void endRound();
    // The seed the next round starts from, in place of a fresh one: a round played again.
    void seedNextRound(std::uint32_t seed) { nextRoundSeed_ = seed; }
    // One watcher at a time (the recorder or a replay); null: none.
    void setRoundWatcher(RoundWatcher* watcher) { roundWatcher_ = watcher; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    void stepPhysics();
    void tellRoundWatcher();

    Clock clock_;
    double physicsDebt_ = 0;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> effectsRandom_;
    std::mt19937 roundSeeds_;
    std::optional<std::uint32_t> nextRoundSeed_;
    RoundWatcher* roundWatcher_ = nullptr;
    std::optional<RoundStart> roundBegun_;  // in this tick, not yet told
    std::optional<std::uint32_t> roundBegunSeed_;
    std::optional<RoundStart> roundEnded_;
    std::optional<RoundStart> roundInPlay_;
    bool inTick_ = false;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PlayerOptionsService> options_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<AdsProvider> ads_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<TweenService> tweens_;
    FrameRenderer* renderer_ = nullptr;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    bool quitRequested_ = false;
};

}  // namespace qp
