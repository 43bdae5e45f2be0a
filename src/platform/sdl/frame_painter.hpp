#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/ref.hpp"
#include "platform/sdl/drawn_parts.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/text_textures.hpp"

namespace qp {

class Camera;
class Engine;
struct DrawContext;

// Draws whole frames of an engine on one renderer, whatever its output size: the world through
// the main camera, then the shown canvases, all letterboxed into the logical screen. It keeps
// the renderer's textures from frame to frame.
class FramePainter {
  public:
    // The colour the logical screen is cleared to, behind the world.
    static constexpr Color kSky{0.60f, 0.85f, 0.96f, 1};
    // Half a second at 60 Hz; after that a frame waits for what is left.
    static constexpr int kMostVeiledFrames = 30;

    // A painter may be made before its renderer (null), to start on the art of the first
    // frame while the window opens; it draws only once drawOn() has given it the renderer.
    explicit FramePainter(SDL_Renderer* renderer);
    void drawOn(SDL_Renderer* renderer);

    // Draws the engine's frame, and over it the shown canvases of `overlay` when there is one;
    // where each part landed goes into `record` when one is given.
    void paint(Engine& engine, DrawnParts* record = nullptr, Engine* overlay = nullptr);

    // Rasterises, on a thread of its own, the art of every screen of the scene before it is
    // first shown, so that no screen change waits for its art, and draws large art not ready
    // yet from a stand-in. A scene just loaded shows a veil of the sky's colour for the few
    // frames its first screen's art takes, at most kMostVeiledFrames, rather than one frame that
    // waits for all of it. Off by default: a renderer that only takes screenshots would keep
    // art it never draws, and its pictures must be exact.
    void prefetchArt() {
        prefetching_ = true;
        sprites_.useStandIns();
    }

    // Has the art of the canvases `engine` shows rasterised on the prefetch threads at the
    // size a frame of `outputSize` pixels draws it: the art of the first frame, made while the
    // window opens. The first frame waits for it rather than drawing a stand-in.
    void prefetchFirstFrame(Engine& engine, Vec2 outputSize);

    bool hasFont() const { return texts_.hasFont(); }
    // Textures made so far, sprites and texts together.
    std::uint64_t uploads() const { return sprites_.uploads() + texts_.uploads(); }
    // Sprite rasters a frame had to wait for.
    std::uint64_t spritesRasterisedInFrame() const { return sprites_.rasterisedInFrame(); }

  private:
    const Camera* mainCamera(Engine& engine);
    void prefetchWhenDue(Engine& engine, DrawContext& context);
    void drawScene(Engine& engine, DrawContext& context);
    void drawOverlay(Engine& overlay, DrawContext& context);

    SDL_Renderer* renderer_;
    Painter painter_;
    SpriteTextures sprites_;
    TextTextures texts_;
    Ref<Camera> camera_;
    bool toldNoCamera_ = false;
    bool prefetching_ = false;
    std::uint64_t frames_ = 0;
    int veiledFramesLeft_ = 0;
    std::string prefetchedScene_;
    Letterbox prefetchedBox_{};
};

}  // namespace qp
