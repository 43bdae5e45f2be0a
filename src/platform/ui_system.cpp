#include "platform/ui_system.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/behaviour.hpp"
#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"

namespace qp {

namespace {

// The button an image belongs to: one on the image's own object or above it on its canvas.
UiButton* owningButton(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (auto* b = o->getComponent<UiButton>()) return b;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// What the object itself offers a press at `point`, if anything; `placement` is the object's
// own, and a canvas's root covers the whole screen.
std::optional<UiHit> hitOn(const GameObject& object, Vec2 point, const UiPlacement& placement,
                           bool isCanvasRoot) {
    const auto* node = object.getComponent<UiNode>();
    if (!node) return std::nullopt;
    // The place first: it is cheap, and most objects a press walks past are elsewhere.
    const Rect rect = isCanvasRoot ? Rect{{0, 0}, Canvas::kSize} : node->rectAt(placement);
    if (!rect.contains(point)) return std::nullopt;
    auto* button = object.getComponent<UiButton>();
    const auto* image = object.getComponent<UiImage>();
    const bool buttonThere = button && button->interactable();
    const bool imageThere = image && image->enabled() && image->raycastTarget();
    if (!(buttonThere || imageThere)) return std::nullopt;
    if (buttonThere) return UiHit{true, button};
    UiButton* owner = owningButton(object);
    return UiHit{true, owner && owner->interactable() ? owner : nullptr};
}

// Walks one canvas in drawing order, so the last hit found is the topmost. Canvases nested in
// it are walked on their own. Each object's placement comes down from its parent's.
void findTopmost(const GameObject& object, Vec2 point, bool isCanvasRoot,
                 const UiPlacement& placement, UiHit& topmost) {
    if (!isCanvasRoot && object.getComponent<Canvas>()) return;
    if (auto hit = hitOn(object, point, placement, isCanvasRoot)) topmost = *hit;
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.child(i);
        if (child.activeSelf())
            findTopmost(child, point, false, placement.below(child.transform()), topmost);
    }
}

}  // namespace

// Canvases are the roots of screens, so only the scene's roots are looked at: a press or a
// frame never walks the whole tree to find them.
std::vector<Canvas*> UiSystem::shownCanvases() const {
    std::vector<Canvas*> shown;
    for (GameObject* root : engine_.scene().roots())
        if (auto* c = root->getComponent<Canvas>(); c && root->activeSelf()) shown.push_back(c);
    std::stable_sort(shown.begin(), shown.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder() < b->sortOrder();
    });
    return shown;
}

UiHit UiSystem::hitAt(Vec2 point) const {
    const std::vector<Canvas*> canvases = shownCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        UiHit topmost;
        findTopmost((*it)->gameObject(), point, true, UiPlacement::ofCanvas(), topmost);
        if (topmost.onUi) return topmost;
        if ((*it)->modal()) return UiHit{true, nullptr};
    }
    return {};
}

std::vector<UiButton*> UiSystem::pressableButtons(std::string_view name) const {
    std::vector<UiButton*> found;
    engine_.scene().forEachObject([&](GameObject& o) {
        if (o.name() != name || !o.activeInHierarchy()) return;
        auto* button = o.getComponent<UiButton>();
        auto* node = o.getComponent<UiNode>();
        if (button && button->interactable() && node && node->canvas()) found.push_back(button);
    });
    return found;
}

void UiSystem::click(UiButton& button) {
    const Ref<UiButton> alive(button);
    eventSystem_.setSelectedGameObject(&button.gameObject());
    button.invokeHandlers();
    if (alive && !button.clickSound().empty() && playClick_) playClick_(button.clickSound());
}

void UiSystem::processPointer() {
    const Input& input = engine_.input();
    for (const PointerEdge& edge : input.pointerEdges()) {
        if (edge.kind == PointerEdge::Kind::Down) {
            pointerWentDown(edge.position);
        } else {
            pointerWentUp(edge.position);
        }
    }
    if (input.pointerEdges().empty() && input.pointerHeld())
        pointerDragged(input.pointerPosition());
    refreshPressedLook();
}

void UiSystem::pointerWentDown(Vec2 point) {
    const UiHit hit = hitAt(point);
    if (hit.onUi) {
        pressedButton_ = hit.button;
        return;
    }
    if (!picker_) return;
    const PointerPick pick = picker_(point);
    pointerTarget_ = pick.object;
    sendToPointerTarget(&Behaviour::onPointerDown, {point, pick.worldPoint, 0});
}

void UiSystem::pointerWentUp(Vec2 point) {
    if (UiButton* pressed = std::exchange(pressedButton_, {}).get())
        if (hitAt(point).button == pressed) click(*pressed);
    if (pointerTarget_) sendToPointerTarget(&Behaviour::onPointerUp, {point, worldPoint(point), 0});
    pointerTarget_ = {};
}

void UiSystem::pointerDragged(Vec2 point) {
    if (pointerTarget_)
        sendToPointerTarget(&Behaviour::onPointerDrag, {point, worldPoint(point), 0});
}

Vec3 UiSystem::worldPoint(Vec2 point) const {
    return picker_ ? picker_(point).worldPoint : Vec3{};
}

void UiSystem::sendToPointerTarget(void (Behaviour::*handler)(const PointerEvent&),
                                   const PointerEvent& event) {
    GameObject* target = pointerTarget_.get();
    if (!target) return;
    // A behaviour may add or remove behaviours while it handles the event.
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : target->getComponents<Behaviour>()) receivers.emplace_back(b);
    for (const Ref<Behaviour>& b : receivers)
        if (b && b->isActiveAndEnabled()) (b.get()->*handler)(event);
}

void UiSystem::refreshPressedLook() {
    const Input& input = engine_.input();
    UiButton* pressed = pressedButton_.get();
    UiButton* look =
        pressed && input.pointerHeld() && hitAt(input.pointerPosition()).button == pressed
            ? pressed
            : nullptr;
    if (lookPressed_.get() == look) return;
    if (UiButton* old = lookPressed_.get()) old->pressedLook_ = false;
    if (look) look->pressedLook_ = true;
    lookPressed_ = look;
}

}  // namespace qp
