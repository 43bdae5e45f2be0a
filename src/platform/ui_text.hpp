#pragma once

#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qp {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A label drawn inside its object's UiNode rectangle in the game's display font.
class UiText : public Cloneable<UiText, Component> {
  public:
    UiText() = default;
    explicit UiText(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // In canvas pixels; a size below 1 is logged and taken as 1.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align) { align_ = align; }
    TextVerticalAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(TextVerticalAlign align) { verticalAlign_ = align; }
    // A rim of `color`, `width` canvas pixels wide, round every glyph and a little more of it
    // below, so that the text reads on any background. A width of 0 (the default) draws none.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void setOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width > 0 ? width : 0;
    }
    // A disabled label is not drawn; its text stays.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

  private:
    std::string text_;
    int fontSize_ = 28;
    Color color_;
    Color outlineColor_;
    float outlineWidth_ = 0;
    TextAlign align_ = TextAlign::Center;
    TextVerticalAlign verticalAlign_ = TextVerticalAlign::Middle;
    bool enabled_ = true;
};

}  // namespace qp
