/*
 * Times the software drawing of a fixed round picture through OffscreenRenderer, without a window.
 * Each benchmark builds its own RoundScene, whose constructor fills the engine's scene with a
 * camera, the bubbles and the display. The engine is never ticked here, so nothing moves between
 * frames and the timings hold no simulation. What sets the benchmarks apart is whether a renderer
 * is warmed up by an untimed frame or built anew for each timed one, and at what scale it draws.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/camera.hpp"
#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_text.hpp"

namespace qp {
namespace {

constexpr int kBubbles = 30;
constexpr int kCandyKinds = 13;

void addCamera(Scene& scene) {
    GameObject& eye = scene.create("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 0, -10});
    eye.addComponent<Camera>().setOrthographicSize(5);
}

// A sky behind everything, and a round's worth of bubbles, each with a candy inside.
void addRound(Scene& scene) {
    GameObject& sky = scene.create("sky");
    auto& back = sky.addComponent<SpriteRenderer>("sky");
    // About 17.07 by 10 units, the proportions of a 1024 by 600 picture at 60 pixels a unit.
    back.setSize({1024 / 60.0f, 10});
    back.setSortingOrder(-10);
    for (int i = 0; i < kBubbles; ++i) {
        GameObject& bubble = scene.create("bubble");
        // Ten columns by three rows, centred across: x runs from -7.2 to 7.2, and y is -3.0, -0.6
        // or 1.8. Bubble 17 is in column 7 of row 1, at (4.0, -0.6).
        bubble.transform().setPosition({-7.2f + static_cast<float>(i % 10) * 1.6f,
                                        -3.0f + static_cast<float>(i / 10) * 2.4f, 0});
        bubble.addComponent<SpriteRenderer>("bubble").setSortingOrder(1);
        GameObject& candy = scene.create("candy", &bubble);
        candy.transform().setLocalScale({0.6f, 0.6f, 1});
        // Each candy has an angle of its own, from 0 up to 29 * 11 = 319 degrees, so repeated
        // sprites still differ in rotation.
        candy.transform().setLocalEulerAngles({0, 0, static_cast<float>(i) * 11});
        // Sprite names count from 1: bubble 12 gets "candy (13)" and bubble 13 starts again at
        // "candy (1)", so thirty bubbles use all thirteen kinds.
        candy.addComponent<SpriteRenderer>("candy (" + std::to_string(i % kCandyKinds + 1) + ")");
    }
}

// Places a node relative to its parent and returns it, so that the caller can hang an image, a
// label or further nodes on it.
GameObject& uiNode(Scene& scene, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = scene.create("node", &parent);
    o.addComponent<UiNode>(size);
    o.transform().setLocalPosition({at.x, at.y, 0});
    return o;
}

// The round's display: a panel, a bar, buttons with icons, and labels; about twenty images
// and labels in all.
void addHud(Scene& scene) {
    GameObject& canvas = scene.create("game_playCanvas");
    canvas.addComponent<Canvas>(1);
    uiNode(scene, canvas, {-380, 250}, {220, 70}).addComponent<UiImage>("panel_small");
    uiNode(scene, canvas, {-380, 250}, {200, 40}).addComponent<UiText>("Score 1250");
    GameObject& bar = uiNode(scene, canvas, {0, 260}, {300, 30});
    bar.addComponent<UiImage>("bar_frame");
    auto& fill = uiNode(scene, bar, {0, 0}, {290, 22}).addComponent<UiImage>("bar_fill");
    fill.setFillMethod(FillMethod::Horizontal);
    fill.setFillAmount(0.62f);
    for (int i = 0; i < 3; ++i) {
        uiNode(scene, canvas, {-60.0f + 60.0f * static_cast<float>(i), 215}, {40, 40})
            .addComponent<UiImage>("icon_star");
    }
    const char* icons[] = {"icon_pause", "icon_store", "icon_sound_on", "icon_home"};
    // The bound must match the number of icons. The buttons go down the right side at y 240, 160,
    // 80 and 0.
    for (int i = 0; i < 4; ++i) {
        GameObject& button =
            uiNode(scene, canvas, {460, 240.0f - 80.0f * static_cast<float>(i)}, {64, 64});
        button.addComponent<UiImage>("button_round");
        button.addComponent<UiButton>();
        uiNode(scene, button, {0, 0}, {34, 34})
            .addComponent<UiImage>(icons[i])
            .setPreserveAspect(true);
    }
    uiNode(scene, canvas, {380, -250}, {40, 40}).addComponent<UiImage>("coin");
    uiNode(scene, canvas, {440, -250}, {80, 40}).addComponent<UiText>("320");
    uiNode(scene, canvas, {-440, -250}, {60, 60}).addComponent<UiImage>("icon_arrows");
    uiNode(scene, canvas, {-370, -250}, {80, 40}).addComponent<UiText>("x 12");
    uiNode(scene, canvas, {0, -250}, {200, 40}).addComponent<UiText>("Level 7");
}

struct RoundScene {
    // Initialised before the constructor body runs, which needs its scene.
    Engine engine{{.assets = QP_BENCH_ASSETS, .storeFile = {}, .seed = 1}};
    RoundScene() {
        addCamera(engine.scene());
        addRound(engine.scene());
        addHud(engine.scene());
    }
};

// One frame of a round in steady state: every raster made, so this is the cost of drawing.
void BM_OffscreenRoundFrame(benchmark::State& state) {
    RoundScene round;
    OffscreenRenderer renderer;
    // Untimed, so that the rasters are made before the loop starts.
    renderer.render(round.engine);
    for (auto _ : state) renderer.render(round.engine);
    state.counters["textures"] = static_cast<double>(renderer.textureUploads());
}
BENCHMARK(BM_OffscreenRoundFrame)->Unit(benchmark::kMillisecond);

// The first frame, when every sprite and label is rasterised: what start-up waits for.
void BM_OffscreenFirstFrame(benchmark::State& state) {
    RoundScene round;
    for (auto _ : state) {
        // Built inside the loop so that no raster carries over from one iteration to the next;
        // making and destroying the renderer is therefore timed too.
        OffscreenRenderer renderer;
        renderer.render(round.engine);
    }
}
BENCHMARK(BM_OffscreenFirstFrame)->Unit(benchmark::kMillisecond);

// The shared picture, drawn afresh at twice the logical size.
void BM_ShareScreenshotFrame(benchmark::State& state) {
    RoundScene round;
    OffscreenRenderer renderer(2);
    // Warms this renderer up as well, leaving the first frame's rasterising at the larger scale
    // out of the figure.
    renderer.render(round.engine);
    for (auto _ : state) renderer.render(round.engine);
}
BENCHMARK(BM_ShareScreenshotFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qp
