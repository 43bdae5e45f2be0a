#include "platform/sdl/frame_painter.hpp"

#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/draw_context.hpp"
#include "platform/sdl/ui_pass.hpp"
#include "platform/sdl/world_pass.hpp"
#include "platform/ui_system.hpp"

namespace qp {

FramePainter::FramePainter(SDL_Renderer* renderer)
    : renderer_(renderer), painter_(renderer), sprites_(renderer), texts_(renderer) {}

void FramePainter::drawOn(SDL_Renderer* renderer) {
    renderer_ = renderer;
    painter_.drawOn(renderer);
    sprites_.drawOn(renderer);
    texts_.drawOn(renderer);
}

void FramePainter::prefetchFirstFrame(Engine& engine, Vec2 outputSize) {
    sprites_.setFolder(engine.resources().root() / "sprites");
    DrawContext context{painter_, sprites_, texts_, Letterbox::fit(outputSize), nullptr};
    prefetchShownCanvasArt(context, engine.scene());
}

// Camera::main walks the whole scene, so the answer is kept while its object stays active.
const Camera* FramePainter::mainCamera(Engine& engine) {
    if (camera_ && camera_->gameObject().activeInHierarchy() && !camera_->gameObject().destroyed())
        return camera_.get();
    camera_ = Camera::main(engine.scene());
    if (camera_) {
        toldNoCamera_ = false;
    } else if (!toldNoCamera_) {
        // Normal on screens that are all UI, such as the menus over an inactive world.
        log::debug("the scene \"{}\" shows no camera now: only its UI is drawn",
                   engine.sceneName());
        toldNoCamera_ = true;
    }
    return camera_.get();
}

namespace {

// The first frame goes out without waiting for the files of every screen's art.
constexpr std::uint64_t kFirstPrefetchFrame = 1;
// Objects made later (clones of templates are prefetched with their templates) and art that
// changed its size are caught by walking the scene again now and then.
constexpr std::uint64_t kPrefetchEvery = 120;

// The world's camera, active or not: the menus show over an inactive world whose art is
// prefetched all the same.
const Camera* anyCamera(const GameObject& object) {
    if (object.destroyed()) return nullptr;
    if (const auto* camera = object.getComponent<Camera>();
        camera && object.compareTag(Camera::kMainTag))
        return camera;
    for (int i = 0; i < object.childCount(); ++i)
        if (const Camera* camera = anyCamera(*object.child(i))) return camera;
    return nullptr;
}

}  // namespace

void FramePainter::prefetchWhenDue(Engine& engine, DrawContext& context) {
    const bool moved = engine.sceneName() != prefetchedScene_ ||
                       context.box.scale != prefetchedBox_.scale ||
                       !(context.box.offset == prefetchedBox_.offset);
    const bool due = frames_ == kFirstPrefetchFrame || frames_ % kPrefetchEvery == 0;
    if (!(frames_ >= kFirstPrefetchFrame && (due || moved))) return;
    if (moved) sprites_.releaseKept();  // drawn at other sizes now
    prefetchedScene_ = engine.sceneName();
    prefetchedBox_ = context.box;
    prefetchCanvasArt(context, engine.scene());
    for (const GameObject* root : engine.scene().roots()) {
        if (const Camera* camera = anyCamera(*root)) {
            prefetchWorldArt(context, engine.scene(), *camera);
            break;
        }
    }
}

void FramePainter::drawScene(Engine& engine, DrawContext& context) {
    if (const Camera* camera = mainCamera(engine)) drawWorld(context, engine.scene(), *camera);
    drawCanvases(context, engine.ui().shownCanvases());
    if (const std::optional<Rect> marker = engine.ui().focusMarker())
        drawFocusMarker(context, *marker);
}

void FramePainter::drawOverlay(Engine& overlay, DrawContext& context) {
    drawCanvases(context, overlay.ui().shownCanvases());
    if (const std::optional<Rect> marker = overlay.ui().focusMarker())
        drawFocusMarker(context, *marker);
}

void FramePainter::paint(Engine& engine, DrawnParts* record, Engine* overlay) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    DrawContext context{painter_, sprites_, texts_,
                        Letterbox::fit({static_cast<float>(width), static_cast<float>(height)}),
                        record};
    if (record) record->clear();
    sprites_.setFolder(engine.resources().root() / "sprites");

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Vec2 corner = context.box.offset;
    const Vec2 size = Letterbox::kLogicalSize * context.box.scale;
    const SDL_Rect screen{
        static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y)),
        static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
    SDL_RenderSetClipRect(renderer_, &screen);
    const SDL_FRect whole{corner.x, corner.y, size.x, size.y};
    painter_.fill(whole, kSky);

    if (prefetching_ && !prefetchedScene_.empty() && engine.sceneName() != prefetchedScene_)
        veiledFramesLeft_ = kMostVeiledFrames;
    // Before drawing: a scene just loaded then has all its art rasterised on the prefetch
    // threads at once.
    if (prefetching_) prefetchWhenDue(engine, context);
    sprites_.waitForPrefetched(veiledFramesLeft_ == 0);
    drawScene(engine, context);
    if (veiledFramesLeft_ > 0) {
        --veiledFramesLeft_;
        if (sprites_.missedArt()) {
            painter_.fill(whole, kSky);
            if (record) record->clear();
        } else {
            veiledFramesLeft_ = 0;
        }
    }
    if (overlay) drawOverlay(*overlay, context);

    SDL_RenderSetClipRect(renderer_, nullptr);
    ++frames_;
    painter_.endFrame();
    sprites_.endFrame();
    texts_.endFrame();
}

}  // namespace qp
