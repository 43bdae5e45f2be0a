#pragma once

#include "platform/collider.hpp"

namespace qp {

struct BoxColliderDef {
    Vec3 size{1, 1, 1};
    Vec3 center;
    bool isTrigger = false;
    bool enabled = true;
};

// A box in the object's space, scaled with the object. Only its x-y outline is simulated; its
// depth matters to ray casts and bounds.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
  public:
    explicit BoxCollider(const BoxColliderDef& def = {});

    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    LocalBox localBox() const override { return {center_, size_}; }

  private:
    Vec3 size_;
    Vec3 center_;
};

}  // namespace qp
