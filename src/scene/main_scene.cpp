/*
 * Assembles the main scene in one pass: music, ad and state objects first, then the gameManager
 * object, whose UI_Manager is handed to the screen builders to fill in. Some builders use what
 * earlier ones made, so the order of calls matters.
 */
#include "scene/main_scene.hpp"

#include "flow/ui_manager.hpp"
#include "platform/ads.hpp"
#include "platform/audio_source.hpp"
#include "platform/scene.hpp"
#include "scene/share_overlay.hpp"
#include "state/bg_sound_controller.hpp"
#include "state/challenge_state_seeder.hpp"
#include "state/data_parser.hpp"

namespace qp::scene {

namespace {

void buildBackgroundMusic(Scene& scene) {
    GameObject& music = scene.create("BgSound");
    auto& source = music.addComponent<AudioSource>("music_loop");
    source.setLoop(true);
    source.setPlayOnAwake(true);
    source.setVolume(0.6f);
    music.addComponent<BgSoundController>();
}

}  // namespace

void buildMainScene(Scene& scene) {
    buildBackgroundMusic(scene);
    scene.create("AdMob").addComponent<AdsComponent>();
    scene.create("sceneManager").addComponent<ChallengeStateSeeder>();
    GameObject& manager = scene.create("gameManager");
    auto& flow = manager.addComponent<UI_Manager>();
    manager.addComponent<DataParser>();
    buildShareOverlay(scene);
    // Comes before buildRoundDisplay, whose pause panel finds "SettingsScreen" by name and uses it
    // at once.
    buildSettingsScreen(scene);
    buildStartScreens(scene, flow);
    buildSelectionScreens(scene, flow);
    buildRoundDisplay(scene, flow);
    // Reads flow.game_playCanvas, which buildRoundDisplay sets; without it the slow-down mark is
    // left out without a word.
    buildRoundWorld(scene, flow);
    buildStoreScreen(scene, flow);
    buildExitDialog(scene, flow);
}

}  // namespace qp::scene
