#pragma once

#include "platform/math.hpp"

namespace qp {

class GameObject;

// Position, rotation (Euler degrees) and scale of a scene object, relative to its parent.
// World values are derived from the parent chain and kept until this transform, an ancestor or
// the parent chain itself changes: physics, drawing and game code ask for the same poses many
// times a frame, most of them of objects that did not move.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        invalidate();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        invalidate();
    }

    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& worldPose() const {
        if (worldStale_) refreshWorldPose();
        return world_;
    }

    Vec3 position() const { return worldPose().position; }
    void setPosition(Vec3 world);
    Quat rotation() const { return worldPose().rotation; }
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::fromEuler(e)); }
    Vec3 lossyScale() const { return worldPose().scale; }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }

    GameObject& gameObject() const { return *owner_; }

  private:
    friend class GameObject;
    const Transform* parentTransform() const;
    void refreshWorldPose() const;
    // A stale pose makes every pose below it stale too, so marking stops at the first one that
    // already is: moving the same object twice in a frame does not walk its subtree twice.
    void invalidate() {
        if (!worldStale_) invalidateSubtree();
    }
    void invalidateSubtree();

    GameObject* owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    mutable WorldPose world_;
    mutable bool worldStale_ = true;
    // A child's pose was worked out since this one was last marked: only then are there fresh
    // poses below to mark, so a body moved every step does not visit children nobody reads.
    mutable bool freshBelow_ = false;
};

}  // namespace qp
