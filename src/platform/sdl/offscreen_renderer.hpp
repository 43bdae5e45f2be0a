#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine.hpp"
#include "platform/sdl/drawn_parts.hpp"

namespace qp {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba, Rgba) = default;
};

// Draws frames into a picture in memory with SDL's software renderer: no window and no display
// needed (it runs under SDL_VIDEODRIVER=dummy). The picture is the logical screen of
// 1024 x 600 times a whole size factor. Headless runs use it for screenshots; the window uses
// it to answer screen captures at their own size.
class OffscreenRenderer : public FrameRenderer {
  public:
    explicit OffscreenRenderer(int sizeFactor = 1);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the engine's frame, then saves the screen captures the device was asked for.
    void render(Engine& engine) override;
    // Saves the pending screen captures, drawing only if there are any: for runs that do not
    // draw every frame, called after each tick.
    void takeCaptures(Engine& engine);
    // Draws the engine as it is now at `sizeFactor` times the logical size and writes it as a
    // PNG (folders made as needed). False, logged, when it cannot be written.
    bool saveScreenshot(Engine& engine, const std::filesystem::path& file, int sizeFactor = 1);

    // A pixel of the last frame drawn, counted from the top left; transparent black outside.
    Rgba pixel(int x, int y) const;
    // From now on, keeps where each part of a frame was drawn (off by default: it costs).
    void recordDrawnParts() { recording_ = true; }
    // Where the parts of the last frame drawn landed, in the picture's pixels.
    const DrawnParts& drawnParts() const { return parts_; }

    // An engine whose shown canvases are drawn over every picture, as the window draws the
    // controls over a round watched again; null: none.
    void setOverlay(Engine* overlay) { overlay_ = overlay; }

    // Prefetches every screen's art ahead of its first showing, as the window does.
    void prefetchArt();

    // Whether labels can be drawn: a font was found.
    bool hasFont();
    // Textures made so far. In a steady scene this soon stops growing.
    std::uint64_t textureUploads() const;
    // Sprite rasters a frame had to wait for, not prefetched.
    std::uint64_t spritesRasterisedInFrame() const;

  private:
    struct Target;
    // Made when first drawn into, so that a renderer kept only for captures costs nothing.
    Target& main();

    int factor_;
    std::unique_ptr<Target> main_;
    bool recording_ = false;
    Engine* overlay_ = nullptr;
    DrawnParts parts_;
};

// Draws nothing each frame, only the screen captures the game asks for, offscreen at their own
// size: the renderer of headless runs, where drawing frames no one sees would waste their time.
class CaptureOnlyRenderer : public FrameRenderer {
  public:
    explicit CaptureOnlyRenderer(OffscreenRenderer& pictures) : pictures_(pictures) {}
    void render(Engine& engine) override { pictures_.takeCaptures(engine); }

  private:
    OffscreenRenderer& pictures_;
};

}  // namespace qp
