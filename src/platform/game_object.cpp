/*
 * Keeps the tree of game objects, in which a parent owns its children and the scene owns the
 * roots. Moving an object passes its ownership from one list to another and marks its transform as
 * out of date. The scene is told when an object's effective activity changes, and it also hears of
 * attached and removed components.
 */
#include "platform/game_object.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace qp {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), transform_(*this) {
    setName(std::move(name));
}

GameObject::~GameObject() {
    // Children first, then components, so that no component outlives the object it sits on
    // while a child still refers to it.
    children_.clear();
    components_.clear();
}

Engine& GameObject::engine() const {
    return scene_->engine();
}

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}

// An object is active only if it and all its ancestors are, so one inactive ancestor is enough to
// end the walk.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// The scene hears only of a change that takes effect: switching a child on under an inactive
// parent sets its flag and reports nothing.
void GameObject::setActive(bool active) {
    if (active_ == active) return;
    const bool before = activeInHierarchy();
    active_ = active;
    const bool after = activeInHierarchy();
    if (before != after) scene_->activationChanged(*this, after);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

// Roots have no parent to ask, so their position comes from the scene's list.
int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    // The world pose and activity depend on the ancestors, so they are read before the object
    // leaves its old parent.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    const bool before = activeInHierarchy();

    // Between the two lists this local pointer is the object's owner.
    std::unique_ptr<GameObject> self = scene_->detachFromTree(*this);
    if (parent) {
        parent->adoptChild(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. A
        // parent scale of 0 cannot be divided by, so the world value is used as it is.
        auto ratio = [](float w, float p) { return p == 0 ? w : w / p; };
        transform_.setLocalScale({ratio(worldScale.x, parentScale.x),
                                  ratio(worldScale.y, parentScale.y),
                                  ratio(worldScale.z, parentScale.z)});
    }
    // Moving between an active and an inactive parent changes the effective activity though the
    // object's own flag stays the same.
    const bool after = activeInHierarchy();
    if (before != after) scene_->activationChanged(*this, after);
}

// Looks at direct children only and returns null for any other object.
std::unique_ptr<GameObject> GameObject::detachChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->transform_.invalidate();
    return owned;
}

void GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->transform_.invalidate();
    children_.push_back(std::move(child));
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // The owner is set before the scene is told, because the component reaches its transform and
    // engine through it.
    component->owner_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    scene_->attached(added);
}

void GameObject::removeComponent(Component& component) {
    scene_->destroy(component);
}

}  // namespace qp
