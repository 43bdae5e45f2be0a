/*
 * Keeps copies of each part's name, rectangle and shown string in one growing list, which both
 * queries scan from the front, so results keep the order of the add calls.
 */
#include "platform/sdl/drawn_parts.hpp"

namespace qp {

namespace {
constexpr float kSmallest = 0.01f;
}  // namespace

void DrawnParts::add(std::string_view name, DrawnRect rect, std::string_view shown) {
    // Either side under a hundredth of a pixel is enough to leave the part out.
    if (rect.width() < kSmallest || rect.height() < kSmallest) return;
    parts_.push_back({std::string(name), rect, std::string(shown)});
}

std::vector<DrawnRect> DrawnParts::of(std::string_view name) const {
    std::vector<DrawnRect> found;
    for (const Part& p : parts_)
        if (p.name == name) found.push_back(p.rect);
    return found;
}

std::vector<std::string> DrawnParts::shownBy(std::string_view name) const {
    std::vector<std::string> found;
    for (const Part& p : parts_)
        if (p.name == name) found.push_back(p.shown);
    return found;
}

}  // namespace qp
