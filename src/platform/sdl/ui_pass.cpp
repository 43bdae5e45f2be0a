/*
 * Walks each canvas's object tree and turns what it finds into draws in output pixels. A node's
 * rectangle first becomes a frame in canvas pixels, with y up, and the letterbox then maps that to
 * a quad with y down for the painter. Button looks gather into a tint passed down the tree.
 * Prefetching goes through the same frame and fitting steps as drawing, so it asks for art at the
 * size that will be drawn.
 */
#include "platform/sdl/ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/canvas.hpp"
#include "platform/game_object.hpp"
#include "platform/material.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/draw_context.hpp"
#include "platform/sdl/radial_fill.hpp"
#include "platform/sdl/text_rim.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_text.hpp"

namespace qp {

namespace {

// Gold, thick enough to see at a glance over any screen's art.
constexpr Color kFocusColor{1, 0.83f, 0.25f, 1};
// In canvas pixels, so the frame grows with the letterbox: at a scale of 0.5 it is 2.5 output
// pixels thick.
constexpr float kFocusThickness = 5;

// The tints a button's art takes: darker while held, faded while it takes no presses.
constexpr Color kPressedLook{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledLook{0.8f, 0.8f, 0.8f, 0.5f};

// Being disabled is tested first, so it wins over a press still held.
Color lookOf(const UiButton& button) {
    if (!button.interactable()) return kDisabledLook;
    return button.pressedLook() ? kPressedLook : Color{};
}

LineAlign lineAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left:
            return LineAlign::Left;
        case TextAlign::Right:
            return LineAlign::Right;
        case TextAlign::Center:
            break;
    }
    // Center leaves the switch to end here, so a value outside the enum is centred too.
    return LineAlign::Center;
}

// A node's rectangle as drawn, in canvas pixels (y up): its centre, its half size, and its
// own axes, turned as its object is and mirrored where its scale is negative.
struct NodeFrame {
    // ux and uy have length one; the size lives in half alone.
    Vec2 centre, half, ux, uy;

    // A box given by its top-left corner and size relative to the centre, axes unturned.
    Quad quad(const Letterbox& box, Vec2 topLeft, Vec2 size) const {
        // These are edges, not points: they take the scale and the flip of y, but not the
        // letterbox's offset. With an unturned frame of half size {50, 20} and a scale of 2,
        // whole() gives right {200, 0} and down {0, 80}.
        const auto out = [&](Vec2 v) { return Vec2{v.x * box.scale, -v.y * box.scale}; };
        const Vec2 corner = centre + ux * topLeft.x + uy * topLeft.y;
        return {box.toOutput(corner), out(ux * size.x), out(uy * -size.y)};
    }
    Quad whole(const Letterbox& box) const { return quad(box, {-half.x, half.y}, half * 2); }
};

// A node's own rectangle comes before the canvas size. An object with neither component has no
// frame and draws nothing itself, though its children are still visited.
std::optional<NodeFrame> frameOf(const GameObject& object) {
    Rect rect;
    if (const auto* node = object.getComponent<UiNode>()) {
        rect = node->worldRect();
    } else if (object.getComponent<Canvas>()) {
        rect = {{0, 0}, Canvas::kSize};
    } else {
        return std::nullopt;
    }
    const Transform& t = object.transform();
    const Quat turn = t.rotation();
    // Only the sign of the scale is used here, to mirror an axis: a scale of -2 across and one of
    // -1 give the same ux.
    const Vec3 scale = t.lossyScale();
    return NodeFrame{rect.centre(), rect.size() * 0.5f,
                     turn.rotate({scale.x < 0 ? -1.0f : 1.0f, 0, 0}).xy(),
                     turn.rotate({0, scale.y < 0 ? -1.0f : 1.0f, 0}).xy()};
}

class UiPainter {
  public:
    explicit UiPainter(DrawContext& context) : context_(context) {}

    void canvas(const Canvas& canvas) { walk(canvas.gameObject(), true, Color{}); }

    // Unlike walk(), this does not stop at inactive objects, disabled images or nested canvases,
    // so art that may be shown later is asked for as well.
    void prefetch(const GameObject& object) {
        const auto* image = object.getComponent<UiImage>();
        if (image && !image->solid() && !image->sprite().empty()) {
            if (auto frame = frameOf(object)) {
                if (image->preserveAspect()) fitArt(image->sprite(), *frame);
                const Quad quad = frame->whole(context_.box);
                context_.sprites.prefetch(image->sprite(),
                                          {quad.right.length(), quad.down.length()});
            }
        }
        for (int i = 0; i < object.childCount(); ++i) prefetch(*object.child(i));
    }

  private:
    void walk(const GameObject& object, bool isRoot, Color tint) {
        // The root is let through because its own Canvas component would stop it. Below it, an
        // inactive object or a nested canvas ends the walk for its whole subtree.
        if (!isRoot && (!object.activeSelf() || object.getComponent<Canvas>())) return;
        // The tint is passed by value, so a button's look reaches its own art and its descendants
        // but not its siblings. Looks multiply: a disabled button inside another one is drawn at
        // an alpha of 0.5 * 0.5 = 0.25.
        if (const auto* button = object.getComponent<UiButton>())
            tint = multiply(tint, lookOf(*button));
        const auto* image = object.getComponent<UiImage>();
        const auto* label = object.getComponent<UiText>();
        const bool drawsImage =
            image && image->enabled() && (image->solid() || !image->sprite().empty());
        const bool drawsLabel = label && label->enabled() && !label->text().empty();
        if (drawsImage || drawsLabel) {
            if (const auto frame = frameOf(object)) {
                // The image goes first, so that a label on the same object lies over it.
                if (drawsImage) drawImage(*image, *frame, tint);
                if (drawsLabel) drawLabel(*label, *frame, object.transform().lossyScale(), tint);
            }
        }
        for (int i = 0; i < object.childCount(); ++i) walk(*object.child(i), false, tint);
    }

    // The frame is taken by value: fitting the art shrinks this copy only, and a label on the same
    // object keeps the full rectangle.
    void drawImage(const UiImage& image, NodeFrame frame, Color tint) {
        if (image.solid()) {
            drawSolid(frame.whole(context_.box), multiply(image.color(), tint));
            return;
        }
        if (image.preserveAspect()) fitArt(image.sprite(), frame);
        const Quad quad = frame.whole(context_.box);
        const Raster* raster =
            context_.sprites.rasterFor(image.sprite(), {quad.right.length(), quad.down.length()});
        if (!raster) return;
        const Color color = multiply(image.color(), tint);
        const float fill = image.fillAmount();
        UvBox shown;
        switch (image.fillMethod()) {
            case FillMethod::None:
                context_.painter.image(*raster, quad, color);
                break;
            case FillMethod::Horizontal:
                shown = {0, 0, fill, 1};
                if (fill > 0) context_.painter.image(*raster, quad, color, shown, shown);
                break;
            case FillMethod::Vertical:
                // v runs downwards, so the fill rises from the bottom edge: a fill of 0.25 gives
                // {0, 0.75, 1, 1}.
                shown = {0, 1 - fill, 1, 1};
                if (fill > 0) context_.painter.image(*raster, quad, color, shown, shown);
                break;
            case FillMethod::Radial:
                // A full circle needs no outline and takes the plain image draw.
                if (fill >= 1) {
                    context_.painter.image(*raster, quad, color);
                } else {
                    context_.painter.fan(*raster, quad, color, {0.5f, 0.5f},
                                         radialFillOutline(fill));
                }
                if (fill <= 0) return;
                break;
        }
        context_.noteDrawn(image.gameObject().name(), image.sprite(), quad, color, shown);
    }

    void drawSolid(const Quad& quad, Color color) {
        if (color.a <= 0) return;  // a blocker that only catches presses
        if (quad.axisAligned()) {
            const Vec2 a = quad.topLeft;
            const Vec2 b = quad.at(1, 1);
            // On a mirrored quad the corner at (1, 1) may lie left of or above topLeft, so the
            // rectangle is put in order first: corners {30, 10} and {10, 50} give x 10, y 10,
            // width 20, height 40.
            context_.painter.fill(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)},
                color);
            return;
        }
        const SDL_Color c = toSdlColor(color);
        const auto corner = [&](float u, float v) {
            const Vec2 p = quad.at(u, v);
            return SDL_Vertex{{p.x, p.y}, c, {u, v}};
        };
        const SDL_Vertex vertices[] = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
        // Both triangles share the diagonal from corner 0 to corner 2.
        constexpr int kTwoTriangles[] = {0, 1, 2, 0, 2, 3};
        context_.painter.triangles(vertices, kTwoTriangles);
    }

    // Shrinks the frame to the art's own proportions, centred.
    void fitArt(const std::string& sprite, NodeFrame& frame) {
        const auto natural = context_.sprites.naturalSize(sprite);
        // Without a known size the art fills the frame as it is. An empty frame is left alone too,
        // as its proportions would divide by zero.
        if (!natural || frame.half.x <= 0 || frame.half.y <= 0) return;
        const float art = natural->x / natural->y;
        // Only the side that is too long is cut, so the art never grows past the frame. For square
        // art, a half size of {100, 50} has the ratio 2 > 1 and becomes {50, 50}.
        if (frame.half.x / frame.half.y > art) {
            frame.half.x = frame.half.y * art;
        } else {
            frame.half.y = frame.half.x / art;
        }
    }

    void drawLabel(const UiText& label, const NodeFrame& frame, Vec3 scale, Color tint) {
        // The text's size follows the vertical scale alone, without its sign; mirroring comes from
        // the frame's axes.
        const float em = static_cast<float>(label.fontSize()) * std::abs(scale.y);
        // A label scaled to nothing (a pop-up growing from zero) has no text to draw, and its
        // wrap width would be 0 / 0.
        if (!(em > 0.0f && std::isfinite(em))) return;
        const int rasterEm = textRasterEm(em * context_.box.scale);
        // Undoes the difference between the em wanted and the whole one rendered. If an em of 30
        // is rendered at 48, k is 0.625, and a frame 200 canvas pixels wide wraps at 200 / 0.625 =
        // 320 raster pixels.
        const float k = em / static_cast<float>(rasterEm);  // canvas pixels per raster pixel
        const float wrapPixels = 2 * frame.half.x / k;
        constexpr float kWidestWrap = 1 << 20;
        // The cap keeps the conversion to int in range. A width that is not positive becomes 0,
        // which breaks only at line breaks, and so does one below a single pixel.
        const int wrap = wrapPixels > 0 ? static_cast<int>(std::min(wrapPixels, kWidestWrap)) : 0;
        // The next text() call may end this raster's life, so it is drawn before this method
        // returns and not kept.
        const Raster* raster =
            context_.texts.text(label.text(), rasterEm, lineAlign(label.align()), wrap);
        if (!raster) return;
        const Vec2 size{static_cast<float>(raster->width) * k,
                        static_cast<float>(raster->height) * k};
        // Measured from the frame's centre with y up. For a half width of 100 and text 60 wide, x
        // is -100, -30 or 40 for left, centre or right. Text larger than the frame is not shrunk
        // and sticks out.
        Vec2 topLeft;
        switch (label.align()) {
            case TextAlign::Left:
                topLeft.x = -frame.half.x;
                break;
            case TextAlign::Center:
                topLeft.x = -size.x * 0.5f;
                break;
            case TextAlign::Right:
                topLeft.x = frame.half.x - size.x;
                break;
        }
        switch (label.verticalAlign()) {
            case TextVerticalAlign::Top:
                topLeft.y = frame.half.y;
                break;
            case TextVerticalAlign::Middle:
                topLeft.y = size.y * 0.5f;
                break;
            case TextVerticalAlign::Bottom:
                topLeft.y = -frame.half.y + size.y;
                break;
        }
        const Quad quad = frame.quad(context_.box, topLeft, size);
        const Color color = multiply(label.color(), tint);
        // The rim is drawn before the text, so the text covers it where they overlap. Its width is
        // scaled here because the quad is already in output pixels.
        if (label.outlineWidth() > 0)
            drawTextRim(context_.painter, *raster, quad, multiply(label.outlineColor(), tint),
                        label.outlineWidth() * context_.box.scale);
        context_.painter.image(*raster, quad, color);
        context_.noteDrawn(label.gameObject().name(), label.text(), quad, color);
    }

    DrawContext& context_;
};

}  // namespace

void drawCanvases(DrawContext& context, const std::vector<Canvas*>& canvases) {
    UiPainter painter(context);
    for (const Canvas* canvas : canvases) painter.canvas(*canvas);
}

namespace {

void prefetchCanvases(DrawContext& context, const Scene& scene, bool shown) {
    UiPainter painter(context);
    // Root objects are sorted by their own active flag only; inactive children of a shown canvas
    // are prefetched along with it.
    for (const GameObject* root : scene.roots())
        if (root->getComponent<Canvas>() && !root->destroyed() && root->activeSelf() == shown)
            painter.prefetch(*root);
}

}  // namespace

// The canvases shown now go first: the prefetch threads take their work in order, and a scene
// just loaded shows its veil until the art of its first screen is ready.
void prefetchCanvasArt(DrawContext& context, const Scene& scene) {
    prefetchCanvases(context, scene, true);
    prefetchCanvases(context, scene, false);
}

void prefetchShownCanvasArt(DrawContext& context, const Scene& scene) {
    prefetchCanvases(context, scene, true);
}

void drawFocusMarker(DrawContext& context, const Rect& marker) {
    const Letterbox& box = context.box;
    // The largest y is the top edge, since the canvas has y up and the output y down.
    const Vec2 topLeft = box.toOutput({marker.min.x, marker.max.y});
    const Vec2 size = marker.size() * box.scale;
    const float t = kFocusThickness * box.scale;
    // All four sides lie inside the marker. They overlap at the corners, which does not show
    // because the colour is opaque.
    const SDL_FRect sides[] = {{topLeft.x, topLeft.y, size.x, t},
                               {topLeft.x, topLeft.y + size.y - t, size.x, t},
                               {topLeft.x, topLeft.y, t, size.y},
                               {topLeft.x + size.x - t, topLeft.y, t, size.y}};
    for (const SDL_FRect& side : sides) context.painter.fill(side, kFocusColor);
}

}  // namespace qp
