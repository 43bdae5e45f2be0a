#pragma once

#include <cstdint>
#include <memory>

#include "platform/component.hpp"
#include "platform/material.hpp"

namespace qp {

// What every drawn component has: an enabled flag, a sorting order (higher draws later, on top)
// and a material. The material is shared until material() is asked for: from then on this
// renderer has a copy of its own, so that one floating text can fade without fading the rest.
class Renderer : public Component {
  public:
    Renderer();
    Renderer(const Renderer& other);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // May be null: then the renderer draws with plain white.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one on first use.
    Material& material();
    // The material's colour, or white without a material.
    Color materialColor() const { return material_ ? material_->color : Color{}; }

    // False when there is nothing to draw (no sprite, no text, fewer than two points).
    virtual bool showsSomething() const = 0;
    // Tells apart renderers of equal order and depth: the one made first draws first.
    std::uint64_t creationSerial() const { return serial_; }

  private:
    bool enabled_ = true;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    std::uint64_t serial_;
};

// The next number in the order of creation of drawn things.
std::uint64_t nextCreationSerial();

}  // namespace qp
