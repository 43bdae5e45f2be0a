#include <algorithm>
#include <cmath>

#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/ui_system.hpp"

// The keyboard and controller half of UiSystem: focus, and the shortcuts.
namespace qp {

namespace {

// Controls whose centres are this close in height share a row.
constexpr float kRowTolerance = 24;

Vec2 centreOf(const UiButton& button) {
    return button.gameObject().getComponent<UiNode>()->worldRect().centre();
}

void collectButtons(const GameObject& object, bool isCanvasRoot, std::vector<UiButton*>& into) {
    if (!isCanvasRoot && object.getComponent<Canvas>()) return;
    if (auto* button = object.getComponent<UiButton>();
        button && button->interactable() && object.getComponent<UiNode>())
        into.push_back(button);
    for (int i = 0; i < object.childCount(); ++i)
        if (object.child(i)->activeSelf()) collectButtons(*object.child(i), false, into);
}

// Row by row from the top, left to right within a row.
void sortInReadingOrder(std::vector<UiButton*>& buttons) {
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](UiButton* a, UiButton* b) { return centreOf(*a).y > centreOf(*b).y; });
    auto rowStart = buttons.begin();
    while (rowStart != buttons.end()) {
        const float top = centreOf(**rowStart).y;
        auto rowEnd = std::find_if(rowStart, buttons.end(), [&](UiButton* b) {
            return centreOf(*b).y < top - kRowTolerance;
        });
        std::stable_sort(rowStart, rowEnd,
                         [](UiButton* a, UiButton* b) { return centreOf(*a).x < centreOf(*b).x; });
        rowStart = rowEnd;
    }
}

UiButton* startingFocus(const std::vector<UiButton*>& order) {
    for (UiButton* b : order)
        if (b->focusFirst()) return b;
    for (UiButton* b : order)
        if (!b->answers(Shortcut::Back)) return b;
    return order.empty() ? nullptr : order.front();
}

// The nearest control in the nearest row above (`up`) or below the focused one.
UiButton* nearestInRow(const std::vector<UiButton*>& order, const UiButton& from, bool up) {
    const Vec2 at = centreOf(from);
    UiButton* best = nullptr;
    float bestRow = 0, bestDx = 0;
    for (UiButton* b : order) {
        const Vec2 c = centreOf(*b);
        const float rise = up ? c.y - at.y : at.y - c.y;
        if (rise <= kRowTolerance) continue;
        const float dx = std::abs(c.x - at.x);
        const bool nearerRow = !best || rise < bestRow - kRowTolerance;
        const bool sameRowCloser = best && std::abs(rise - bestRow) <= kRowTolerance && dx < bestDx;
        if (nearerRow || sameRowCloser) {
            best = b;
            bestRow = rise;
            bestDx = dx;
        }
    }
    return best;
}

// The nearest control to the left or the right (`right`) of the focused one in its row.
UiButton* nearestAlongRow(const std::vector<UiButton*>& order, const UiButton& from, bool right) {
    const Vec2 at = centreOf(from);
    UiButton* best = nullptr;
    float bestDx = 0;
    for (UiButton* b : order) {
        const Vec2 c = centreOf(*b);
        const float dx = right ? c.x - at.x : at.x - c.x;
        if (b == &from || std::abs(c.y - at.y) > kRowTolerance || dx <= 0) continue;
        if (!best || dx < bestDx) {
            best = b;
            bestDx = dx;
        }
    }
    return best;
}

}  // namespace

// A control slid off the screen (the other page of levels, a folded menu) is still active and
// takes presses at its place, but a player cannot see it, so the focus must not go there.
bool UiSystem::reachable(const UiButton& button) const {
    const auto* node = button.gameObject().getComponent<UiNode>();
    if (!button.interactable() || !button.gameObject().activeInHierarchy() || !node) return false;
    const Vec2 centre = node->worldRect().centre();
    const bool onScreen = centre.x >= 0 && centre.x <= Canvas::kSize.x && centre.y >= 0 &&
                          centre.y <= Canvas::kSize.y;
    return onScreen && hitAt(centre).button == &button;
}

std::vector<UiButton*> UiSystem::focusOrder() const {
    std::vector<UiButton*> buttons;
    for (Canvas* canvas : shownCanvases()) collectButtons(canvas->gameObject(), true, buttons);
    std::erase_if(buttons, [&](UiButton* b) { return !reachable(*b); });
    sortInReadingOrder(buttons);
    return buttons;
}

UiButton* UiSystem::focused() const {
    UiButton* button = focus_.get();
    if (!button || engine_.input().lastDevice() == InputDevice::Pointer) return nullptr;
    return reachable(*button) ? button : nullptr;
}

std::optional<Rect> UiSystem::focusMarker() const {
    const UiButton* button = focused();
    if (!button) return std::nullopt;
    const Rect rect = button->gameObject().getComponent<UiNode>()->worldRect();
    const Vec2 margin{kFocusMargin, kFocusMargin};
    return Rect{rect.min - margin, rect.max + margin};
}

bool UiSystem::pressShortcut(Shortcut key) {
    const std::vector<Canvas*> canvases = shownCanvases();
    // The topmost: the last found on the highest canvas.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<UiButton*> buttons;
        collectButtons((*it)->gameObject(), true, buttons);
        for (auto b = buttons.rbegin(); b != buttons.rend(); ++b) {
            if ((*b)->answers(key) && reachable(**b)) {
                click(**b);
                return true;
            }
        }
    }
    return false;
}

void UiSystem::processKeys() {
    Input& input = engine_.input();
    if (input.backPressed() && pressShortcut(Shortcut::Back)) input.useBack();
    if (input.pausePressed() && pressShortcut(Shortcut::Pause)) {
        input.useKey(Key::P);
        input.usePadButton(PadButton::Start);
    }
    if (input.lastDevice() == InputDevice::Pointer) {
        focus_ = {};
        return;
    }
    const std::vector<UiButton*> order = focusOrder();
    // A key that brings the focus up only shows it: it neither moves it nor presses. Until the
    // player moves it, the focus keeps to where the screen starts it, also while the screen's
    // controls come into view one by one (a dialog sliding in).
    const bool lost = !focus_ || std::find(order.begin(), order.end(), focus_.get()) == order.end();
    if (lost || focusUntouched_) {
        focus_ = playHasKeys_ ? nullptr : startingFocus(order);
        focusUntouched_ = true;
        if (lost) return;
    }
    moveFocus(order);
    if (UiButton* button = focus_.get(); button && confirmPressed()) {
        useConfirm();
        click(*button);
    }
}

void UiSystem::moveFocus(const std::vector<UiButton*>& order) {
    if (order.empty()) return;
    const Input& input = engine_.input();
    const bool arrows = !playHasKeys_;
    const auto pressed = [&](Key key, PadButton pad) {
        return arrows && (input.keyPressed(key) || input.padPressed(pad));
    };
    const bool tab = input.keyPressed(Key::Tab);
    const bool next = pressed(Key::Right, PadButton::DpadRight);
    const bool previous = pressed(Key::Left, PadButton::DpadLeft);
    const bool up = pressed(Key::Up, PadButton::DpadUp);
    const bool down = pressed(Key::Down, PadButton::DpadDown);
    if (!(tab || next || previous || up || down)) return;
    UiButton* from = focus_.get();
    if (!from) {
        focus_ = startingFocus(order);
        return;
    }
    focusUntouched_ = false;
    const auto at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
    const int count = static_cast<int>(order.size());
    int to = at;
    if (tab) to = (at + (input.keyHeld(Key::Shift) ? count - 1 : 1)) % count;
    if (next || previous) {
        // Along the row first; from a row's end on to the next or the previous in order.
        if (UiButton* along = nearestAlongRow(order, *from, next)) {
            focus_ = along;
            return;
        }
        to = next ? std::min(at + 1, count - 1) : std::max(at - 1, 0);
    }
    if (up || down) {
        if (UiButton* row = nearestInRow(order, *from, up)) focus_ = row;
        return;
    }
    focus_ = order[static_cast<std::size_t>(to)];
}

bool UiSystem::confirmPressed() const {
    const Input& input = engine_.input();
    if (input.keyPressed(Key::Return)) return true;
    return !playHasKeys_ && (input.keyPressed(Key::Space) || input.padPressed(PadButton::A));
}

void UiSystem::useConfirm() {
    Input& input = engine_.input();
    input.useKey(Key::Return);
    input.useKey(Key::Space);
    input.usePadButton(PadButton::A);
}

}  // namespace qp
