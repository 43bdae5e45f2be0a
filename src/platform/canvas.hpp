#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qp {

// The root of one screen of UI: it sits on a root object of the scene, and is shown while
// that object is active. Shown canvases are drawn and take presses in sort order, the highest
// on top (equal orders: the one made later on top). Every canvas covers the whole logical screen of
// 1024 x 600 pixels; its children are placed from the screen's centre.
class Canvas : public Cloneable<Canvas, Component> {
  public:
    static constexpr Vec2 kSize{1024, 600};

    Canvas() = default;
    explicit Canvas(int sortOrder) : sortOrder_(sortOrder) {}

    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    bool shown() const;
    void setShown(bool shown);

    // A modal canvas (a store, a dialog) takes every press on the screen while it is shown,
    // whether or not a control of its own is there: nothing on the canvases below reacts.
    bool modal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }

  private:
    int sortOrder_ = 0;
    bool modal_ = false;
};

}  // namespace qp
