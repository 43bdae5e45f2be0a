#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/renderer.hpp"

namespace qp {

// Which point of the text block sits on the object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class TextAlignment { Left, Center, Right };

// Text drawn in the world (floating score texts). Its drawn colour is its own colour times its
// material's, so a text can be faded through either.
class TextMesh : public Cloneable<TextMesh, Renderer> {
  public:
    // The line height in world units of text at characterSize 1.
    static constexpr float kLineHeight = 0.5f;

    TextMesh() = default;
    explicit TextMesh(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    // Scales the whole text; the line height is kLineHeight times this, before the object's
    // scale.
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float size) { characterSize_ = size; }
    // The font's pixel size when rasterised; only sharpness depends on it, not the size drawn.
    int fontSize() const { return fontSize_; }
    void setFontSize(int pixels) { fontSize_ = pixels; }
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    Color drawColor() const { return multiply(color_, materialColor()); }
    // A rim of `color`, `width` world units wide, round every glyph so that the text reads on
    // any background; it fades with the material as the text does. A width of 0 draws none.
    Color outlineColor() const { return multiply(outlineColor_, materialColor()); }
    float outlineWidth() const { return outlineWidth_; }
    void setOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width > 0 ? width : 0;
    }
    bool showsSomething() const override { return !text_.empty(); }

  private:
    std::string text_;
    Color color_;
    Color outlineColor_;
    float outlineWidth_ = 0;
    float characterSize_ = 1;
    int fontSize_ = 48;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace qp
