/*
 * Builds UI objects from small layered makers. makeGroup creates a node under a parent and places
 * it; makeImage, makeVeil and makeLabel add one drawn component to such a node; makeCounter,
 * makeButton and makeIconButton go on from those. Each maker returns the new object, so a caller
 * can hang children below it or pass a button on to onClick, answers and focusFirst. Those three
 * look up the UiButton that makeButton adds, so they must come after it.
 */
#include "scene/ui_builder.hpp"

#include "platform/audio_source.hpp"
#include "platform/canvas.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_text.hpp"
#include "scene/theme.hpp"

namespace qp::scene {

// Takes the scene itself because a canvas is created without a parent; makeGroup finds its scene
// through the parent it is given.
GameObject& makeCanvas(Scene& scene, std::string name, int sortOrder, bool shown) {
    GameObject& canvas = scene.create(std::move(name));
    canvas.addComponent<Canvas>(sortOrder);
    canvas.addComponent<UiNode>(Canvas::kSize);
    canvas.setActive(shown);
    return canvas;
}

GameObject& makeGroup(GameObject& parent, std::string name, Box box) {
    GameObject& group = parent.scene().create(std::move(name), &parent);
    group.addComponent<UiNode>(box.size).setLocalPosition(box.at);
    return group;
}

GameObject& makeImage(GameObject& parent, std::string name, std::string sprite, Box box,
                      Color color) {
    GameObject& object = makeGroup(parent, std::move(name), box);
    object.addComponent<UiImage>(std::move(sprite)).setColor(color);
    return object;
}

GameObject& makeVeil(GameObject& parent, std::string name, Box box, Color color) {
    GameObject& object = makeGroup(parent, std::move(name), box);
    auto& veil = object.addComponent<UiImage>(UiImage::solidFill());
    veil.setColor(color);
    // Set here explicitly because the veil has to take part in pointer hits, whereas makeImage
    // leaves the setting at the component's default.
    veil.setRaycastTarget(true);
    return object;
}

GameObject& makeLabel(GameObject& parent, std::string name, std::string text, Box box, int fontSize,
                      Color color) {
    GameObject& object = makeGroup(parent, std::move(name), box);
    auto& label = object.addComponent<UiText>(std::move(text));
    label.setFontSize(fontSize);
    label.setColor(color);
    return object;
}

GameObject& makeCounter(GameObject& parent, std::string name, std::string text, Box box,
                        int fontSize) {
    GameObject& object =
        makeLabel(parent, std::move(name), std::move(text), box, fontSize, theme::kWhite);
    // makeLabel has already added the UiText, so this lookup finds it; the outline is all that
    // sets a counter apart from a white label.
    object.getComponent<UiText>()->setOutline(theme::kNumberOutline, theme::kNumberOutlineWidth);
    return object;
}

GameObject& makeButton(GameObject& parent, std::string name, std::string sprite, Box box) {
    GameObject& object = makeImage(parent, std::move(name), std::move(sprite), box);
    object.getComponent<UiImage>()->setRaycastTarget(true);
    object.addComponent<UiButton>();
    object.addComponent<AudioSource>(theme::kClickSound);
    return object;
}

GameObject& makeIconButton(GameObject& parent, std::string name, std::string base, std::string icon,
                           Box box) {
    GameObject& button = makeButton(parent, std::move(name), std::move(base), box);
    // A 100 by 100 button gets a 55 by 55 icon whose centre sits 4 pixels above the button's own.
    const Vec2 iconSize = box.size * 0.55f;
    makeImage(button, "icon", std::move(icon), {{0, box.size.y * 0.04f}, iconSize});
    return button;
}

// The button must already carry a UiButton, since the component is used without a test.
void onClick(GameObject& button, GameObject& target, std::string method, CallArg arg) {
    button.getComponent<UiButton>()->addHandler(target, std::move(method), std::move(arg));
}

// Returns the button it was given, so that calls can be nested around makeButton.
GameObject& answers(GameObject& button, std::initializer_list<Shortcut> keys) {
    for (Shortcut key : keys) button.getComponent<UiButton>()->answer(key);
    return button;
}

GameObject& focusFirst(GameObject& button) {
    button.getComponent<UiButton>()->setFocusFirst(true);
    return button;
}

}  // namespace qp::scene
