/*
 * Paints the scene's drawables in the order collectDrawables() gives them, with one visitor that
 * holds the camera's mapping for the whole pass. Sprites, texts and particles are measured in
 * output pixels first, so that a raster of fitting size can be asked for, and then drawn as quads;
 * lines are drawn from their mapped points. Prefetching walks the object tree instead, but shares
 * the choice of art and the quad with sprite drawing, so both ask for the same size.
 */
#include "platform/sdl/world_pass.hpp"

#include <variant>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/line_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/render_list.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/draw_context.hpp"
#include "platform/sdl/line_strip.hpp"
#include "platform/sdl/text_rim.hpp"
#include "platform/sdl/texture_wrap.hpp"
#include "platform/sdl/world_view.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"

namespace qp {

namespace {

// Center leaves the switch to share the last return, which also covers a value outside the enum.
LineAlign lineAlign(TextAlignment a) {
    switch (a) {
        case TextAlignment::Left:
            return LineAlign::Left;
        case TextAlignment::Right:
            return LineAlign::Right;
        case TextAlignment::Center:
            break;
    }
    return LineAlign::Center;
}

// The top-left corner of a text block of `size` relative to the point its anchor names.
Vec2 anchoredTopLeft(TextAnchor anchor, Vec2 size) {
    // This needs the anchors numbered row by row from the upper left, three to a row. Value 5
    // gives column 2 and row 1, the middle right, so the corner is a full width to the left and
    // half a height up: {-size.x, size.y / 2}.
    const int index = static_cast<int>(anchor);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    return {-size.x * 0.5f * static_cast<float>(column), size.y * 0.5f * static_cast<float>(row)};
}

// True when the texture covers the quad exactly once and unshifted, so that one image call is
// enough.
bool plainMapping(const Material* m) {
    return !m || (m->mainTextureOffset == Vec2{} && m->mainTextureScale == Vec2{1, 1});
}

// The overloads of operator() match the pointer types std::visit hands over from a Drawable. The
// view is fixed at construction, so a painter serves one camera in one state, and the context must
// outlive it.
class WorldPainter {
  public:
    WorldPainter(DrawContext& context, const Camera& camera)
        : c_(context), view_(camera, context.box) {}

    void operator()(const SpriteRenderer* s) { sprite(*s); }
    void operator()(const LineRenderer* l) { line(*l); }
    void operator()(const TextMesh* t) { text(*t); }
    void operator()(const ParticleSystem* p) { particles(*p); }

    void prefetch(const GameObject& object) {
        // A destroyed object ends its whole branch, while one without a usable sprite is only
        // skipped itself and its children are still visited.
        if (object.destroyed()) return;
        if (const auto* s = object.getComponent<SpriteRenderer>();
            s && s->size() != Vec2{} && !artOf(*s).empty()) {
            const Quad quad = quadOf(*s);
            // The lengths of the edges, not their coordinates, are passed, so a turned or flipped
            // sprite asks for the same size as an upright one.
            c_.sprites.prefetch(artOf(*s), {quad.right.length(), quad.down.length()});
        }
        for (int i = 0; i < object.childCount(); ++i) prefetch(*object.child(i));
    }

  private:
    // A material's texture, when it names one, takes the place of the sprite's own art.
    static const std::string& artOf(const SpriteRenderer& s) {
        const Material* material = s.sharedMaterial().get();
        return material && !material->texture.empty() ? material->texture : s.sprite();
    }

    Quad quadOf(const SpriteRenderer& s) const {
        const Vec2 size = s.size();
        const Affine2 frame = view_.frameOf(s.transform());
        // A flip makes the half negative, which moves the starting corner to the other side and
        // reverses the edge, so the picture is mirrored in place. With width 2 and flipX, half.x
        // is -1: the quad starts at local x = 1 and runs 2 units to the left.
        const Vec2 half{size.x * (s.flipX() ? -0.5f : 0.5f), size.y * (s.flipY() ? -0.5f : 0.5f)};
        return {frame.at({-half.x, half.y}), frame.ex * (2 * half.x), frame.ey * (-2 * half.y)};
    }

    void sprite(const SpriteRenderer& s) {
        if (s.size() == Vec2{}) return;
        const Material* material = s.sharedMaterial().get();
        const std::string& art = artOf(s);
        const Quad quad = quadOf(s);
        const Raster* raster = c_.sprites.rasterFor(art, {quad.right.length(), quad.down.length()});
        // Without a raster the sprite is neither drawn nor noted as drawn.
        if (!raster) return;
        if (plainMapping(material)) {
            c_.painter.image(*raster, quad, s.drawColor());
        } else {
            wrapped(*raster, quad, s.drawColor(), *material);
        }
        c_.noteDrawn(s.gameObject().name(), art, quad, s.drawColor());
    }

    // The texture shifted and repeated as the material says, one piece per seam. The
    // material's vertical offset counts upwards, image coordinates downwards.
    void wrapped(const Raster& raster, const Quad& quad, Color tint, const Material& m) {
        const auto across = wrapSpans(m.mainTextureOffset.x, m.mainTextureScale.x);
        const auto up = wrapSpans(m.mainTextureOffset.y, m.mainTextureScale.y);
        for (const WrapSpan& x : across) {
            for (const WrapSpan& y : up) {
                // Turning a span upside down also swaps its ends, to keep the smaller coordinate
                // first: 0 to 0.25 counted upwards becomes 0.75 to 1 counted downwards.
                c_.painter.image(raster, quad, tint, {x.from, 1 - y.to, x.to, 1 - y.from},
                                 {x.texFrom, 1 - y.texTo, x.texTo, 1 - y.texFrom});
            }
        }
    }

    void line(const LineRenderer& l) {
        std::vector<Vec2> points;
        const std::vector<Vec3> world = l.worldPositions();
        points.reserve(world.size());
        for (const Vec3& p : world) points.push_back(view_.toOutput(p));
        // One factor scales the widths at both ends, whatever the line's direction, because the
        // view has square pixels.
        const float perUnit = view_.pixelsPerUnit();
        const Color material = l.materialColor();
        drawLineStrip(c_.painter, points,
                      {.startWidth = l.startWidth() * perUnit,
                       .endWidth = l.endWidth() * perUnit,
                       .startColor = multiply(l.startColor(), material),
                       .endColor = multiply(l.endColor(), material)});
    }

    void text(const TextMesh& t) {
        const Affine2 frame = view_.frameOf(t.transform());
        const float lineHeight = TextMesh::kLineHeight * t.characterSize();
        // The length of frame.ey holds both the object's scale and the camera's zoom, so this is
        // the height of a line as it appears in the output.
        const float linePixels = lineHeight * frame.ey.length();
        // The em is a whole number, so the raster may not match linePixels exactly. The quad takes
        // up the difference, since its size is worked out in local units.
        const int em = textRasterEm(linePixels / c_.texts.lineHeightPerEm());
        const Raster* raster = c_.texts.text(t.text(), em, lineAlign(t.alignment()), 0);
        if (!raster) return;
        // Local units per raster pixel: one line of the raster is one line height.
        const float k = lineHeight / (static_cast<float>(em) * c_.texts.lineHeightPerEm());
        // With a line height of 1, an em of 40 and 1.25 lines per em, a raster line is 50 pixels
        // and k is 0.02, so a raster 200 pixels wide covers 4 local units.
        const Vec2 size{static_cast<float>(raster->width) * k,
                        static_cast<float>(raster->height) * k};
        const Vec2 topLeft = anchoredTopLeft(t.anchor(), size);
        const Quad quad{frame.at(topLeft), frame.ex * size.x, frame.ey * -size.y};
        // The rim is drawn before the text so that the letters lie over it. Its width is in local
        // units and is scaled like the line height.
        if (t.outlineWidth() > 0)
            drawTextRim(c_.painter, *raster, quad, t.outlineColor(),
                        t.outlineWidth() * frame.ey.length());
        c_.painter.image(*raster, quad, t.drawColor());
        c_.noteDrawn(t.gameObject().name(), t.text(), quad, t.drawColor());
    }

    void particles(const ParticleSystem& system) {
        const std::string& art = system.renderer().sprite;
        const auto natural = c_.sprites.naturalSize(art);
        if (!natural) return;
        // A particle's size is its width, and the height follows from the art's proportions. Art
        // of 16 by 8 gives 0.5, so size 2 at 10 pixels per unit is drawn 20 by 10.
        const float aspect = natural->y / natural->x;
        const float perUnit = view_.pixelsPerUnit();
        for (const Particle& p : system.particles()) {
            const Vec2 size{p.size * perUnit, p.size * perUnit * aspect};
            const Raster* raster = c_.sprites.rasterFor(art, size);
            // This gives up the rest of the system, not just one particle, as they all share the
            // same art.
            if (!raster) return;
            const Vec2 centre = view_.toOutput(p.position);
            // The edges follow the output's own axes, so particles stay upright however the camera
            // or the system is turned.
            c_.painter.image(*raster, {centre - size * 0.5f, {size.x, 0}, {0, size.y}}, p.color);
        }
    }

    DrawContext& c_;
    WorldView view_;
};

}  // namespace

void drawWorld(DrawContext& context, const Scene& scene, const Camera& camera) {
    WorldPainter painter(context, camera);
    for (const Drawable& d : collectDrawables(scene)) std::visit(painter, d.what);
}

void prefetchWorldArt(DrawContext& context, const Scene& scene, const Camera& camera) {
    WorldPainter painter(context, camera);
    // Starting from the roots reaches objects without asking whether they are active.
    for (const GameObject* root : scene.roots()) painter.prefetch(*root);
}

}  // namespace qp
