/*
 * Finds a node's screen rectangle by carrying a centre and a scale down from the canvas, one
 * below() step per object, until rectAt() applies the node's size.
 */
#include "platform/ui_node.hpp"

#include <cmath>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/game_object.hpp"

namespace qp {

Vec2 UiNode::localPosition() const {
    return transform().localPosition().xy();
}

void UiNode::setLocalPosition(Vec2 position) {
    const Vec3 old = transform().localPosition();
    transform().setLocalPosition({position.x, position.y, old.z});
}

Canvas* UiNode::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

UiPlacement UiPlacement::ofCanvas() {
    return {Canvas::kSize * 0.5f, {1, 1}};
}

UiPlacement UiPlacement::below(const Transform& t) const {
    const Vec2 p = t.localPosition().xy();
    // With centre (400, 300) and scale 2, a child at (10, -5) scaled 0.5 gets centre (420, 290)
    // and scale 1.
    return {centre + Vec2{p.x * scale.x, p.y * scale.y},
            {scale.x * t.localScale().x, scale.y * t.localScale().y}};
}

Rect UiNode::worldRect() const {
    if (gameObject().getComponent<Canvas>()) return {{0, 0}, Canvas::kSize};
    std::vector<const GameObject*> chain;  // this node up to, not including, its canvas
    for (const GameObject* o = &gameObject(); o && !o->getComponent<Canvas>(); o = o->parent())
        chain.push_back(o);
    UiPlacement placement = UiPlacement::ofCanvas();
    // The climb stored the node first, but each placement needs its parent's, hence the reverse
    // walk.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        placement = placement.below((*it)->transform());
    return rectAt(placement);
}

Rect UiNode::rectAt(const UiPlacement& own) const {
    // A mirrored node has a negative scale; without abs, min would exceed max and contains() would
    // never be true.
    const Vec2 half{std::abs(size_.x * own.scale.x) * 0.5f, std::abs(size_.y * own.scale.y) * 0.5f};
    return {own.centre - half, own.centre + half};
}

}  // namespace qp
