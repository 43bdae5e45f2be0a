#pragma once

#include <cmath>

namespace qp {

// Art and text are rasterised at the size they are drawn at, rounded up to the next of a
// series of steps a quarter octave apart. A tween that scales a button then makes a handful of
// rasters rather than one per frame, and a raster is never shrunk by more than about a fifth
// when drawn.
struct RasterStep {
    static constexpr float kStepsPerOctave = 4;

    int index = 0;

    static RasterStep covering(float scale) {
        return {static_cast<int>(std::ceil(std::log2(scale) * kStepsPerOctave - 1e-4f))};
    }
    float scale() const { return std::exp2(static_cast<float>(index) / kStepsPerOctave); }
    friend bool operator==(RasterStep, RasterStep) = default;
};

}  // namespace qp
