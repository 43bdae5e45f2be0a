/*
 * Plays scripted taps and waits on an engine, one frame at a time, to move through its screens.
 */
#include "app/menu_walk.hpp"

#include <vector>

#include "platform/game_object.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"

namespace qp::app {

MenuWalk::MenuWalk(Engine& engine, double tickSeconds, std::function<bool()> stop)
    : engine_(engine), driver_(engine, tickSeconds), input_(driver_), stop_(std::move(stop)) {}

std::string MenuWalk::press(const std::string& name) {
    // No match and several matches are refused alike, before any frame runs.
    const std::vector<UiButton*> buttons = engine_.ui().pressableButtons(name);
    if (buttons.size() != 1) return "the control \"" + name + "\" cannot be pressed";
    auto* node = buttons.front()->gameObject().getComponent<UiNode>();
    input_.tap(input_.nextFrame(), node->worldRect().centre());
    // Asks stop_ before each tick, so a press that has already led to the round adds no further
    // ticks.
    for (int i = 0; i < kPressTicks && !stop_(); ++i) input_.stepFrames(1);
    return {};
}

void MenuWalk::wait(double seconds) {
    input_.runFor(seconds);
}

bool MenuWalk::waitFor(const std::function<bool()>& done, double seconds) {
    const double end = engine_.clock().realTime + seconds;
    while (!done() && engine_.clock().realTime < end) input_.stepFrames(1);
    // Asked once more, so a condition met on the last tick counts.
    return done();
}

}  // namespace qp::app
