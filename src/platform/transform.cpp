#include "platform/transform.hpp"

#include "platform/game_object.hpp"

namespace qp {

const Transform* Transform::parentTransform() const {
    const GameObject* parent = owner_->parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    localRotation_ = Quat::fromEuler(e);
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q;
    localEuler_ = q.toEuler();
}

Vec3 Transform::position() const {
    const Transform* p = parentTransform();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parentTransform();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parentTransform();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parentTransform();
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation().rotate(Vec3::scale(lossyScale(), local));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 rotated = rotation().inverse().rotate(world - position());
    const Vec3 s = lossyScale();
    auto safe = [](float v, float by) { return by == 0 ? 0 : v / by; };
    return {safe(rotated.x, s.x), safe(rotated.y, s.y), safe(rotated.z, s.z)};
}

}  // namespace qp
