/*
 * Lets a button ask the device for a replay of the round: the click reaches ReplayLink through the
 * name "watch" in its call table.
 */
#include "scene/replay_link.hpp"

#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "scene/ui_builder.hpp"

namespace qp {

namespace {

constexpr Vec2 kReplayButtonSize{72, 72};

}  // namespace

const CallTable& ReplayLink::callTable() const {
    static const CallTable table = CallTable{}.add("watch", &ReplayLink::watch);
    return table;
}

void ReplayLink::watch() {
    engine().device().requestReplay();
}

namespace scene {

GameObject& addReplayButton(GameObject& panel, Vec2 at) {
    GameObject& button = makeIconButton(panel, kReplayButton, "button_round", "icon_replay",
                                        {at, kReplayButtonSize});
    button.addComponent<ReplayLink>();
    // The button is both the control and the target, since the ReplayLink sits on the button
    // itself.
    onClick(button, button, "watch");
    return button;
}

}  // namespace scene
}  // namespace qp
