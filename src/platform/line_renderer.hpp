#pragma once

#include <vector>

#include "platform/math.hpp"
#include "platform/renderer.hpp"

namespace qp {

// A polyline through its points, its width and colour blending from the first point to the
// last. Points are in world space, or in the object's space when useWorldSpace is off (a bow
// string that turns with its bow).
class LineRenderer : public Cloneable<LineRenderer, Renderer> {
  public:
    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points start at the origin; a negative count is logged and ignored.
    void setPositionCount(int count);
    // An index outside 0..positionCount-1 is logged: reading it gives the origin, writing is
    // ignored.
    Vec3 getPosition(int index) const;
    void setPosition(int index, Vec3 point);
    const std::vector<Vec3>& positions() const { return points_; }
    void setPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    // The points in world space, whichever space they are kept in.
    std::vector<Vec3> worldPositions() const;
    bool showsSomething() const override { return points_.size() >= 2; }

    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }

  private:
    bool inRange(int index, const char* action) const;

    std::vector<Vec3> points_;
    bool useWorldSpace_ = true;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_;
    Color endColor_;
};

}  // namespace qp
