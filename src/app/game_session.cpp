/*
 * Sets up one game on an engine of its own and takes it down again. The constructor creates the
 * engine, binds its settings store, resets the process state, checks the level file, wires sound
 * and pointer picking, applies the player's options and registers both scenes. No game scene is
 * loaded until start. A broken level file does not stop construction: its message is kept in
 * problem_, so startupProblem is to be asked before start.
 */
#include "app/game_session.hpp"

#include <system_error>

#include "app/data_paths.hpp"
#include "app/player_settings.hpp"
#include "app/process_state.hpp"
#include "platform/audio_system.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/device.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/player_options.hpp"
#include "platform/resources.hpp"
#include "platform/scene.hpp"
#include "platform/ui_system.hpp"
#include "scene/classic_scene.hpp"
#include "scene/main_scene.hpp"
#include "state/level_file.hpp"

namespace qp::app {

namespace {

constexpr int kTargetSlots = 4;
constexpr float kPointerRayLength = 1000;

// No folder: the progress lives in memory only (a replay played again).
std::filesystem::path storeFileIn(const std::filesystem::path& dir) {
    if (dir.empty()) return {};
    std::error_code ec;
    // The error_code form reports a failure without throwing. The failure is logged and the file
    // path is still returned.
    std::filesystem::create_directories(dir, ec);
    if (ec) log::error("cannot create the data folder {}: {}", dir.string(), ec.message());
    return dir / kProgressFileName;
}

}  // namespace

// The store binding takes the engine's settings, so engine_ must stay declared before
// storeBinding_: members are built in that order and destroyed in reverse.
GameSession::GameSession(const SessionConfig& config)
    : engine_(std::make_unique<Engine>(EngineConfig{
          .assets = config.assets, .storeFile = storeFileIn(config.dataDir), .seed = config.seed})),
      storeBinding_(engine_->settings()) {
    resetProcessState();
    engine_->device().setPersistentDataPath(config.dataDir);
    checkResources();
    wireServices();
    keepPlayerOptions(config.settingsFile);
    engine_->registerScene(scene::kMainScene, scene::buildMainScene);
    engine_->registerScene(scene::kClassicScene, scene::buildClassicScene);
}

GameSession::~GameSession() {
    // Members are destroyed only after this body, so the empty scene is loaded while the engine
    // and the store binding still exist.
    engine_->scene().load([](Scene&) {});
}

void GameSession::checkResources() {
    Resources& resources = engine_->resources();
    // A missing text ends the check here, because validation needs the content. Of several
    // validation problems only the first is kept.
    const auto text = resources.text(kLevelFileName);
    if (!text) {
        problem_ = "the level file \"" + std::string(kLevelFileName) + "\" " +
                   resources.textProblem(kLevelFileName);
        return;
    }
    const auto problems = validateLevelFile(*text, resources, kTargetSlots);
    if (!problems.empty())
        problem_ =
            "the level file \"" + std::string(kLevelFileName) + "\" is broken: " + problems.front();
}

// The file's settings are the options in force from the start, and each change is saved at once.
void GameSession::keepPlayerOptions(const std::filesystem::path& settingsFile) {
    PlayerOptionsService& options = engine_->options();
    const auto apply = [&audio = engine_->audio()](const PlayerOptions& o) {
        audio.setMusicVolume(o.musicVolume);
        audio.setEffectsVolume(o.effectsVolume);
    };
    options.onChange(apply);
    // Without a file the volumes still follow each change, but nothing is loaded or saved.
    if (settingsFile.empty()) return;
    settings_ = loadPlayerSettings(settingsFile);
    options.set(settings_.options);
    apply(options.get());
    // Registered after the loaded options are set, so loading them does not write the file
    // straight back. Only the options part of settings_ is replaced; the rest is saved as it was
    // read.
    options.onChange([this, settingsFile](const PlayerOptions& o) {
        settings_.options = o;
        if (!savePlayerSettings(settingsFile, settings_))
            log::warn("the settings could not be saved in {}", settingsFile.string());
    });
}

void GameSession::wireServices() {
    Engine& engine = *engine_;
    engine.ui().setClickSoundPlayer(
        [&engine](std::string_view clip) { engine.audio().play(clip, 1, false); });
    // Pointer events on colliders: the collider the camera's ray through the pixel meets.
    // The camera is found once and kept while it stays in play: a drag asks every frame.
    engine.ui().setColliderPicker([&engine, camera = Ref<Camera>()](Vec2 pixel) mutable {
        PointerPick pick;
        if (!camera || !camera->gameObject().activeInHierarchy())
            camera = Camera::main(engine.scene());
        if (!camera) return pick;
        const Vec3 screen{pixel.x, pixel.y, 0};
        // A position for the case that the ray meets nothing. A hit replaces it with the point on
        // the collider and also fills in the object.
        pick.worldPoint = camera->screenToWorld(screen);
        RaycastHit hit;
        if (engine.physics().raycast(camera->screenPointToRay(screen), kPointerRayLength, hit,
                                     kAllLayers, true)) {
            pick.object = &hit.collider->gameObject();
            pick.worldPoint = hit.point;
        }
        return pick;
    });
}

void GameSession::start() {
    engine_->loadSceneNow(scene::kMainScene);
}

}  // namespace qp::app
