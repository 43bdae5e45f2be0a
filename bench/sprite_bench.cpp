#include <benchmark/benchmark.h>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/sprite_renderer.hpp"

namespace qp {
namespace {

// The round's camera: 6 units above and below its centre, so a bubble's 128-pixel art at 100
// pixels a unit is 64 screen pixels across, as in play.
constexpr float kCameraHalfHeight = 6;
constexpr float kHalfWidth = kCameraHalfHeight * 1024 / 600;

// N translucent bubbles at their size in play, spread over the screen and overlapping: how many
// blended sprites the software renderer draws in a frame.
struct SpriteField {
    Engine engine{{.assets = QP_BENCH_ASSETS, .storeFile = {}, .seed = 1}};

    explicit SpriteField(int bubbles) {
        Scene& scene = engine.scene();
        GameObject& eye = scene.create("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 0, -10});
        eye.addComponent<Camera>().setOrthographicSize(kCameraHalfHeight);
        Random spread(7);
        for (int i = 0; i < bubbles; ++i) {
            GameObject& bubble = scene.create("bubble");
            bubble.transform().setPosition({spread.range(-kHalfWidth, kHalfWidth),
                                            spread.range(-kCameraHalfHeight, kCameraHalfHeight),
                                            0});
            bubble.addComponent<SpriteRenderer>("bubble").setSortingOrder(1);
        }
    }
};

void BM_BlendedBubbles(benchmark::State& state) {
    SpriteField field(static_cast<int>(state.range(0)));
    OffscreenRenderer renderer;
    renderer.render(field.engine);  // rasterise the art once
    renderer.render(field.engine);
    for (auto _ : state) renderer.render(field.engine);
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["textures"] = static_cast<double>(renderer.textureUploads());
}
BENCHMARK(BM_BlendedBubbles)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qp
