#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qp {

class Canvas;
class Transform;

// An axis-aligned rectangle in screen pixels, origin at the bottom left.
struct Rect {
    Vec2 min, max;

    Vec2 centre() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    // Half-open, so that two rectangles sharing an edge never both contain a point on it.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
};

// Where an object's children are placed on the screen: the centre, in pixels, they are placed
// from and the scale their positions and sizes take.
struct UiPlacement {
    Vec2 centre;
    Vec2 scale{1, 1};

    // A canvas places its direct children from the screen's centre.
    static UiPlacement ofCanvas();
    // The placement of an object with this transform placed here.
    UiPlacement below(const Transform& t) const;
};

// Gives a scene object a size on its canvas.
//
// The node's place is its object's own transform: the local x and y are canvas pixels from the
// centre of the parent (the screen's centre for a direct child of the canvas), y up, and the
// local x and y scale multiply down the tree. So code and tweens that move or scale the
// object move and scale the UI too, and a node scaled to 0 covers nothing. Rotation and z are
// left to drawing: rectangles for hit tests stay axis-aligned.
// Objects between a node and its canvas need no node of their own; they still place and scale
// what is below them.
class UiNode : public Cloneable<UiNode, Component> {
  public:
    UiNode() = default;
    explicit UiNode(Vec2 size) : size_(size) {}

    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }

    // The local position in canvas pixels; z is kept.
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 position);

    // The canvas this node is drawn on: its own object's or the nearest above it.
    Canvas* canvas() const;
    // Where the node lies on the screen, in pixels from the bottom left. A node with no canvas
    // above it is placed as if its top object stood on one.
    Rect worldRect() const;
    // The same rectangle from the node's own placement, for walks down a canvas that carry the
    // placement along instead of climbing back up for every node.
    Rect rectAt(const UiPlacement& own) const;

  private:
    Vec2 size_{100, 100};
};

}  // namespace qp
