/*
 * Derives world poses from the parent chain on demand and turns world-space writes back into local
 * values. Setters store local state and mark the pose stale; the next read recomputes it,
 * refreshing stale ancestors first through worldPose(). Marking travels down the tree, children
 * before their next read.
 */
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
    invalidate();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q;
    localEuler_ = q.toEuler();
    invalidate();
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parentTransform();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    const Transform* p = parentTransform();
    // World rotation is parent times local, so the parent's inverse must multiply from the left.
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::refreshWorldPose() const {
    const Transform* p = parentTransform();
    if (p) {
        const WorldPose& parent = p->worldPose();
        world_ = {
            parent.position + parent.rotation.rotate(Vec3::scale(parent.scale, localPosition_)),
            parent.rotation * localRotation_, Vec3::scale(parent.scale, localScale_)};
        // Without this flag, a later move of the parent would skip this child and leave its world
        // pose outdated.
        p->freshBelow_ = true;
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
}

void Transform::invalidateSubtree() {
    worldStale_ = true;
    if (!freshBelow_) return;
    freshBelow_ = false;
    for (int i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().invalidate();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const WorldPose& pose = worldPose();
    return pose.position + pose.rotation.rotate(Vec3::scale(pose.scale, local));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const WorldPose& pose = worldPose();
    const Vec3 rotated = pose.rotation.inverse().rotate(world - pose.position);
    const Vec3 s = pose.scale;
    // An axis scaled to 0 gives 0 instead of dividing; unrotated, with position 10 and scale 2,
    // world 16 gives (16 - 10) / 2 = 3.
    auto safe = [](float v, float by) { return by == 0 ? 0 : v / by; };
    return {safe(rotated.x, s.x), safe(rotated.y, s.y), safe(rotated.z, s.z)};
}

}  // namespace qp
