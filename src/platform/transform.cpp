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

Transform::WorldPose Transform::worldPose() const {
    const Transform* p = parentTransform();
    if (!p) return {localPosition_, localRotation_, localScale_};
    const WorldPose parent = p->worldPose();
    return {parent.position + parent.rotation.rotate(Vec3::scale(parent.scale, localPosition_)),
            parent.rotation * localRotation_, Vec3::scale(parent.scale, localScale_)};
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const WorldPose pose = worldPose();
    return pose.position + pose.rotation.rotate(Vec3::scale(pose.scale, local));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const WorldPose pose = worldPose();
    const Vec3 rotated = pose.rotation.inverse().rotate(world - pose.position);
    const Vec3 s = pose.scale;
    auto safe = [](float v, float by) { return by == 0 ? 0 : v / by; };
    return {safe(rotated.x, s.x), safe(rotated.y, s.y), safe(rotated.z, s.z)};
}

}  // namespace qp
