/*
 * Shows or hides the hint each frame from the shared arrow and pause flags, and marks it as seen
 * once a shot follows a nocked arrow.
 */
#include "flow/first_shot_hint.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/ui_text.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"

namespace qp {

void FirstShotHint::show(bool shown) {
    for (int i = 0; i < gameObject().childCount(); ++i) gameObject().child(i)->setActive(shown);
}

void FirstShotHint::update() {
    if (PrefsManager::FirstShotHintSeen()) {
        show(false);
        return;
    }
    const bool nocked = ArrowControllerFields::arrowSettled && !UI_ManagerFields::gamepause_status;
    // Kept across frames, because arrowSettled may have dropped by the time arrowShot is seen; a
    // shot counts only after an arrow was seen waiting.
    if (nocked) waitingForShot_ = true;
    if (waitingForShot_ && ArrowControllerFields::arrowShot && !UI_ManagerFields::ending_status) {
        PrefsManager::SetFirstShotHintSeen();
        waitingForShot_ = false;
    }
    // Reads the mark again, so the hint goes in the very frame that recorded the shot.
    show(nocked && !PrefsManager::FirstShotHintSeen());
    nameControls();
}

void FirstShotHint::nameControls() {
    if (!words) return;
    switch (engine().input().lastDevice()) {
        case InputDevice::Pointer:
            words->setText(kPointerWords);
            break;
        case InputDevice::Keyboard:
            words->setText(kKeyWords);
            break;
        case InputDevice::Pad:
            words->setText(kPadWords);
            break;
    }
}

}  // namespace qp
