#pragma once

#include "platform/math.hpp"

namespace qp {

class GameObject;

// Position, rotation (Euler degrees) and scale of a scene object, relative to its parent.
// World values are derived from the parent chain on request.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::fromEuler(e)); }
    Vec3 lossyScale() const;

    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    // position(), rotation() and lossyScale() from one walk up the parents, for code that wants
    // more than one of them: each on its own walks the chain again.
    WorldPose worldPose() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }

    GameObject& gameObject() const { return *owner_; }

  private:
    friend class GameObject;
    const Transform* parentTransform() const;

    GameObject* owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace qp
