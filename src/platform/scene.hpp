#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/ref.hpp"

namespace qp {

class Behaviour;
class Engine;

// The tree of scene objects and the lifecycle of their behaviours.
class Scene {
  public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    // Objects made while building a scene wake together once it is built, so that each awake
    // can find every other object by name.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> roots() const;
    void forEachObject(const std::function<void(GameObject&)>& visit) const;

    // A copy of a template with its whole hierarchy and components, placed under `parent`.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    void keepOnLoad(GameObject& root);

    // Replaces every object not kept on load by what `build` makes, then wakes the new ones.
    void load(const std::function<void(Scene&)>& build);

    void runStarts();
    void runUpdates();
    void applyDestruction();

    bool loading() const { return loading_; }

  private:
    friend class GameObject;
    friend class Behaviour;
    void attached(Component& component);
    void activationChanged(GameObject& object, bool nowActive);
    void enabledChanged(Behaviour& behaviour);
    void wake(GameObject& object);
    void list(Behaviour& b);
    void unlist(Behaviour& b);
    void compactList();
    void goLive(Behaviour& b);
    void goDormant(Behaviour& b);
    void tearDown(GameObject& object);
    void tearDown(Component& component);
    void copyHierarchy(const GameObject& from, GameObject& to, class CloneContext& context);
    std::unique_ptr<GameObject> detachFromTree(GameObject& object);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // Those with an update of their own, in creation order; null where one was removed.
    std::vector<Behaviour*> behaviours_;
    std::size_t unlisted_ = 0;  // nulls in behaviours_
    std::vector<Ref<Behaviour>> toStart_;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<PendingDestroy> pending_;
    std::vector<GameObject*> persistent_;
    bool loading_ = false;
};

}  // namespace qp
