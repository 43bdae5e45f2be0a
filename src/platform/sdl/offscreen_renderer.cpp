/*
 * Draws engine frames into an SDL surface in memory, to be read pixel by pixel or written as PNG.
 * A Target bundles surface, renderer and painter: one at the standing size is made on first use
 * and kept, while a screenshot at another size gets its own for that one picture. render draws
 * into the standing Target, then serves the device's pending captures, and a capture at the
 * standing size draws the frame again into that same picture. Where a Target could not be built,
 * drawing does nothing and the queries give empty values.
 */
#include "platform/sdl/offscreen_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <system_error>

#include "platform/device.hpp"
#include "platform/log.hpp"
#include "platform/sdl/frame_painter.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace qp {

// A picture in memory and a software renderer drawing into it. Members are destroyed in reverse:
// the painter's textures before their renderer, the renderer before its picture.
struct OffscreenRenderer::Target {
    SurfaceHandle surface;
    RendererHandle renderer;
    std::unique_ptr<FramePainter> painter;

    // Each step needs the one before, and a failure returns early with `painter` still null, which
    // is what ready() tests. Factor 2 gives 2048 x 1200.
    explicit Target(int sizeFactor) {
        const int w = static_cast<int>(Letterbox::kLogicalSize.x) * sizeFactor;
        const int h = static_cast<int>(Letterbox::kLogicalSize.y) * sizeFactor;
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) {
            log::error("cannot make a {} x {} picture to draw into: {}", w, h, SDL_GetError());
            return;
        }
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        if (!renderer) {
            log::error("cannot make a software renderer: {}", SDL_GetError());
            return;
        }
        painter = std::make_unique<FramePainter>(renderer.get());
    }

    bool ready() const { return painter != nullptr; }
    void draw(Engine& engine, DrawnParts* record, Engine* overlay) {
        if (!ready()) return;
        painter->paint(engine, record, overlay);
        // SDL may queue draw commands; they have to be carried out before the surface's pixels are
        // read directly.
        SDL_RenderFlush(renderer.get());
    }
};

namespace {

int validFactor(int sizeFactor) {
    if (sizeFactor >= 1 && sizeFactor <= 8) return sizeFactor;
    log::warn("a picture at size factor {} cannot be made; it is made at 1", sizeFactor);
    return 1;
}

bool writePng(SDL_Surface& surface, const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name has no folder to make. A folder that cannot be made does not throw; the
    // save below then fails and is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(&surface, file.c_str()) != 0) {
        log::error("cannot write the screenshot {}: {}", file.string(), IMG_GetError());
        return false;
    }
    log::info("screenshot written to {} ({} x {})", file.string(), surface.w, surface.h);
    return true;
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(int sizeFactor) : factor_(validFactor(sizeFactor)) {}

// Defined here, where Target is complete, as unique_ptr needs that to delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

OffscreenRenderer::Target& OffscreenRenderer::main() {
    // A Target that failed to build is kept too, so it is neither retried nor logged again.
    if (!main_) main_ = std::make_unique<Target>(factor_);
    return *main_;
}

void OffscreenRenderer::prefetchArt() {
    if (main().painter) main().painter->prefetchArt();
}

void OffscreenRenderer::render(Engine& engine) {
    main().draw(engine, recording_ ? &parts_ : nullptr, overlay_);
    takeCaptures(engine);
}

void OffscreenRenderer::takeCaptures(Engine& engine) {
    for (const ScreenCapture& capture : engine.device().takePendingCaptures())
        saveScreenshot(engine, capture.file, capture.sizeFactor);
}

bool OffscreenRenderer::saveScreenshot(Engine& engine, const std::filesystem::path& file,
                                       int sizeFactor) {
    // Checked before the comparison: a factor of 0 becomes 1 and can then match the standing
    // picture.
    sizeFactor = validFactor(sizeFactor);
    if (sizeFactor == factor_) {
        Target& target = main();
        if (!target.ready()) return false;
        // Drawn afresh because a run that takes captures alone has not drawn this frame yet.
        target.draw(engine, recording_ ? &parts_ : nullptr, overlay_);
        return writePng(*target.surface, file);
    }
    // Other sizes are rare (a shared picture): their picture is made for the occasion.
    Target other(sizeFactor);
    if (!other.ready()) return false;
    // No record here: parts_ is in the standing picture's pixels, and this one has another scale.
    other.draw(engine, nullptr, overlay_);
    return writePng(*other.surface, file);
}

Rgba OffscreenRenderer::pixel(int x, int y) const {
    SDL_Surface* s = main_ ? main_->surface.get() : nullptr;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    SDL_LockSurface(s);
    // `pitch` is in bytes and may exceed the width times 4, so the row is found in bytes before it
    // is read as 32-bit pixels.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    SDL_UnlockSurface(s);
    Rgba out;
    SDL_GetRGBA(value, s->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool OffscreenRenderer::hasFont() {
    Target& target = main();
    return target.ready() && target.painter->hasFont();
}

// Unlike hasFont, this does not make the standing Target: before the first use the count is 0.
std::uint64_t OffscreenRenderer::textureUploads() const {
    return main_ && main_->ready() ? main_->painter->uploads() : 0;
}

std::uint64_t OffscreenRenderer::spritesRasterisedInFrame() const {
    return main_ && main_->ready() ? main_->painter->spritesRasterisedInFrame() : 0;
}

}  // namespace qp
