#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace qp {

// An axis-aligned rectangle on the output, in output pixels from the top left.
struct DrawnRect {
    float left = 0, top = 0, right = 0, bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    Vec2 centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// Where each named part of the last frame landed on the output, and what it showed: the bounds
// of every image, sprite and text as it was actually drawn (only the filled part of a bar;
// nothing for a part drawn fully transparent), with its sprite or its text. Tests and tools
// read it back to see the frame as the player sees it, without guessing from the fields that
// were set.
class DrawnParts {
  public:
    void clear() { parts_.clear(); }
    // A rectangle drawn for the object named `name`, with the sprite or text it showed; one of
    // no size showed nothing and is left out.
    void add(std::string_view name, DrawnRect rect, std::string_view shown);
    // Every rectangle drawn for objects of that name, in drawing order.
    std::vector<DrawnRect> of(std::string_view name) const;
    // The sprites or texts shown by objects of that name, in drawing order.
    std::vector<std::string> shownBy(std::string_view name) const;

  private:
    struct Part {
        std::string name;
        DrawnRect rect;
        std::string shown;
    };
    std::vector<Part> parts_;
};

}  // namespace qp
