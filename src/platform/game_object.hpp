#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/transform.hpp"

namespace qp {

class Scene;

// A node of the scene tree. Parents own their children; the scene owns the roots.
// Structural removal is deferred: destroy() marks an object and the scene frees it at the end
// of the frame, so a walk over children by index within a frame sees every one of them.
class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // 0 to 31; physics queries pick objects by a mask of layers.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    // Keeps the world pose unless told otherwise, so an object handed to a new parent stays
    // where the player saw it.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    GameObject* findChild(std::string_view name) const;
    int siblingIndex() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* hit = dynamic_cast<T*>(c.get())) return hit;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* hit = dynamic_cast<T*>(c.get())) out.push_back(hit);
        return out;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (T* own = getComponent<T>()) return own;
        for (const auto& c : children_)
            if (T* hit = c->getComponentInChildren<T>()) return hit;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void removeComponent(Component& component);

  private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> detachChild(GameObject& child);
    void adoptChild(std::unique_ptr<GameObject> child);
    void propagateActivation(bool nowActive);

    // What every physics step reads of each object lies together, next to its transform.
    Scene* scene_;
    Transform transform_;
    bool active_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
};

}  // namespace qp
