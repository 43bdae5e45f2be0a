/*
 * Turns a click into calls by name: invokeHandlers() passes each handler of a snapshot to
 * callHandler(), which looks up target and method afresh, so an earlier handler can change what a
 * later one reaches.
 */
#include "platform/ui_button.hpp"

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

namespace {

void callHandler(const ButtonHandler& handler, const std::string& buttonName) {
    GameObject* target = handler.target.get();
    if (!target) {
        log::warn("button \"{}\": the target of \"{}\" no longer exists", buttonName,
                  handler.method);
        return;
    }
    // The first behaviour with the method takes the call; others sharing the name get none.
    for (Behaviour* b : target->getComponents<Behaviour>()) {
        if (b->callTable().has(handler.method)) {
            b->callByName(handler.method, handler.arg);
            return;
        }
    }
    log::warn("button \"{}\": no behaviour on \"{}\" has a method \"{}\"", buttonName,
              target->name(), handler.method);
}

}  // namespace

// A new field must be added here by hand, or copies take its default.
UiButton::UiButton(const UiButton& other)
    : Cloneable(other),
      interactable_(other.interactable_),
      handlers_(other.handlers_),
      clickSound_(other.clickSound_),
      shortcuts_(other.shortcuts_),
      focusFirst_(other.focusFirst_) {}

void UiButton::addHandler(GameObject& target, std::string method, CallArg arg) {
    handlers_.push_back({Ref<GameObject>(target), std::move(method), std::move(arg)});
}

void UiButton::invokeHandlers() const {
    // A handler may change this button's handlers; the click runs the ones it started with.
    const std::vector<ButtonHandler> handlers = handlers_;
    // Read before the loop, because a handler may destroy this button.
    const std::string name = gameObject().name();
    for (const ButtonHandler& h : handlers) callHandler(h, name);
}

}  // namespace qp
