#pragma once

#include <memory>

#include "platform/object.hpp"

namespace qp {

class Engine;
class GameObject;
class Transform;

// Anything attached to a scene object. Copies of a component are made when its object is
// cloned; a component that holds other objects must hold them as Ref<> so that the copy's
// handles are pointed into the copied hierarchy.
class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other) : Object(other) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    virtual std::unique_ptr<Component> cloneComponent() const = 0;

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

// Gives a component class its copy operation: class Foo : public Cloneable<Foo, Behaviour>.
template <class Derived, class Base>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace qp
