/*
 * Small pieces shared by the screens: titles, captions, blinking sparkles and the back button,
 * each added as a child of the object passed in.
 */
#include "scene/screen_parts.hpp"

#include "effects/blink_effect.hpp"
#include "platform/game_object.hpp"
#include "scene/theme.hpp"

namespace qp::scene {

void makeTitle(GameObject& parent, const char* text, Vec2 at, int size) {
    // Made before the white text so that it lies underneath, 3 to the right and 4 down.
    makeLabel(parent, "title_shadow", text, {{at.x + 3, at.y - 4}, {900, 130}}, size,
              theme::kShadowText);
    makeLabel(parent, "title", text, {at, {900, 130}}, size, theme::kWhite);
}

void makeCaption(GameObject& parent, const char* text, Vec2 at, Vec2 size, int fontSize) {
    makeLabel(parent, "caption", text, {at, size}, fontSize, theme::kWhite);
}

void addSparkles(GameObject& screen, std::initializer_list<Vec2> places) {
    for (Vec2 at : places)
        makeImage(screen, "sparkle", "sparkle", {at, {26, 26}}).addComponent<BlinkEffect>();
}

GameObject& makeBackButton(GameObject& screen, GameObject& flowObject) {
    GameObject& back =
        makeIconButton(screen, "backbtn", "button_round", "icon_back", {{-440, 230}, kRoundButton});
    // The screen travels as the call's argument, so one BackScene method can serve different
    // screens.
    onClick(back, flowObject, "BackScene", Ref<GameObject>(screen));
    return answers(back, {Shortcut::Back});
}

}  // namespace qp::scene
