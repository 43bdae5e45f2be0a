#pragma once

#include <optional>
#include <string>

#include "platform/math.hpp"
#include "platform/renderer.hpp"

namespace qp {

// A sprite drawn centred on its object, tinted by its colour (alpha included) and by its
// material's colour, and scaled by the object's world scale. It serves both the plain sprites
// and the toolkit sprites of the game: they differ only in who sets them.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
  public:
    // Sprite art is drawn at this many pixels of its SVG per world unit.
    static constexpr float kPixelsPerUnit = 100;

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite) : sprite_(std::move(sprite)) {}

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void setFlip(bool x, bool y) {
        flipX_ = x;
        flipY_ = y;
    }

    // Width and height in world units before the object's scale: the size set, or else the
    // sprite's SVG size over kPixelsPerUnit; (0, 0) for a sprite that cannot be found (logged).
    Vec2 size() const;
    // Sprite files are read once for their size; this forgets what was read, so that a new
    // session in the same process reads its own assets afresh.
    static void forgetNaturalSizes();
    void setSize(Vec2 size) { size_ = size; }
    void useNaturalSize() { size_.reset(); }
    // The colour to draw with: own colour times the material's.
    Color drawColor() const { return multiply(color_, materialColor()); }
    bool showsSomething() const override { return !sprite_.empty(); }

  private:
    std::string sprite_;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
    std::optional<Vec2> size_;
};

}  // namespace qp
