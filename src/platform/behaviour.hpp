#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/call_table.hpp"
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace qp {

class Collider;
struct Collision;
struct PointerEvent;

// Game code attached to a scene object. The scene calls awake when the object is loaded (or
// first activated), start once before the first update, update every frame, and nothing at
// all while the object is inactive or the behaviour disabled.
class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerDrag(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    // Whether the class handles trigger or collision contacts. The physics never tests a pair
    // of triggers that no behaviour on either side hears. A class written as
    // Cloneable<Foo, Behaviour> answers from whether it overrides the handlers; any other
    // says yes.
    virtual bool hearsContacts() const { return true; }
    // Whether the class has an update of its own: the scene's frames visit only those. Answered
    // the same way.
    virtual bool updates() const { return true; }

    // The methods this class can be called by name.
    virtual const CallTable& callTable() const;
    // Calls one of this behaviour's methods by name; an unknown name is logged and ignored.
    bool callByName(std::string_view method, const CallArg& arg = {});

    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke();

  private:
    friend class Scene;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable has run and onDisable not since
    // Where the scene lists it for updates (if its class has any), so that taking it out costs
    // no search.
    std::size_t listedAt_ = kUnlisted;
    static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
};

template <class Derived>
class Cloneable<Derived, Behaviour> : public Behaviour {
  public:
    using Behaviour::Behaviour;
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool hearsContacts() const override {
        // Not overridden, the handler is still Behaviour's own: a pointer to a member of it.
        return !std::is_same_v<decltype(&Derived::onTriggerEnter),
                               decltype(&Behaviour::onTriggerEnter)> ||
               !std::is_same_v<decltype(&Derived::onCollisionEnter),
                               decltype(&Behaviour::onCollisionEnter)>;
    }
    bool updates() const override {
        return !std::is_same_v<decltype(&Derived::update), decltype(&Behaviour::update)>;
    }
};

}  // namespace qp
