#pragma once

#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qp {

// How much of an image a fill below 1 shows: None draws it whole whatever the fill;
// Horizontal shows the left part, Vertical the bottom part, Radial a sector swept clockwise
// from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial };

// A sprite drawn over its object's UiNode rectangle, tinted by a colour; or, when solid, a
// flat rectangle of the colour (veils and dims: a fill costs no raster however large).
//
// The fill is held to 0..1: bars that step towards full or empty land on exactly 1 or 0 and the
// code that waits for that sees it.
// Only an image marked as a raycast target catches presses; it then keeps them from whatever
// lies below it (a full-screen panel behind a dialog), unless it belongs to a button, which
// takes the press itself.
class UiImage : public Cloneable<UiImage, Component> {
  public:
    UiImage() = default;
    explicit UiImage(std::string sprite) : sprite_(std::move(sprite)) {}

    static UiImage solidFill() {
        UiImage image;
        image.solid_ = true;
        return image;
    }

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    float fillAmount() const { return fill_; }
    void setFillAmount(float fill);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }

    bool solid() const { return solid_; }
    // Drawn at the sprite's own proportions, as large as fits the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }
    // A disabled image is neither drawn nor catches presses.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

  private:
    std::string sprite_;
    Color color_;
    float fill_ = 1;
    FillMethod fillMethod_ = FillMethod::None;
    bool solid_ = false;
    bool preserveAspect_ = false;
    bool raycastTarget_ = false;
    bool enabled_ = true;
};

}  // namespace qp
