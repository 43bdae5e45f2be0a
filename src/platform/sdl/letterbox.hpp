#pragma once

#include "platform/math.hpp"

namespace qp {

// How the 1024 x 600 logical screen sits in an output of any size: scaled as large as fits with
// square pixels and centred, with bars on the two sides that are left over.
//
// Output pixels count from the top left (as windows and images do); logical pixels from the
// bottom left (as the game's input and UI do).
struct Letterbox {
    static constexpr Vec2 kLogicalSize{1024, 600};

    Vec2 output;  // the whole output, in its own pixels
    float scale;  // output pixels per logical pixel
    Vec2 offset;  // where the logical screen's top-left corner lands

    static Letterbox fit(Vec2 outputSize);

    Vec2 toLogical(Vec2 outputPixel) const;
    Vec2 toOutput(Vec2 logical) const;
};

}  // namespace qp
