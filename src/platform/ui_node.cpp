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

Rect UiNode::worldRect() const {
    if (gameObject().getComponent<Canvas>()) return {{0, 0}, Canvas::kSize};
    std::vector<const GameObject*> chain;  // this node up to, not including, its canvas
    for (const GameObject* o = &gameObject(); o && !o->getComponent<Canvas>(); o = o->parent())
        chain.push_back(o);

    Vec2 centre = Canvas::kSize * 0.5f;
    Vec2 scale{1, 1};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = (*it)->transform();
        const Vec2 p = t.localPosition().xy();
        centre = centre + Vec2{p.x * scale.x, p.y * scale.y};
        scale = {scale.x * t.localScale().x, scale.y * t.localScale().y};
    }
    const Vec2 half{std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f};
    return {centre - half, centre + half};
}

}  // namespace qp
