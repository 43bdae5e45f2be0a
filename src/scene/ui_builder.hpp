#pragma once

#include <initializer_list>
#include <string>

#include "platform/call_table.hpp"
#include "platform/math.hpp"
#include "platform/ui_button.hpp"

namespace qp {

class GameObject;
class Scene;

namespace scene {

// Where a UI node sits on its parent, in canvas pixels from the parent's centre, y up.
struct Box {
    Vec2 at;
    Vec2 size;
};

GameObject& makeCanvas(Scene& scene, std::string name, int sortOrder, bool shown);
// A bare node: a group that places and scales what is below it.
GameObject& makeGroup(GameObject& parent, std::string name, Box box);
GameObject& makeImage(GameObject& parent, std::string name, std::string sprite, Box box,
                      Color color = {});
// A flat rectangle of one colour that catches presses: the veil behind a dialog.
GameObject& makeVeil(GameObject& parent, std::string name, Box box, Color color);
GameObject& makeLabel(GameObject& parent, std::string name, std::string text, Box box, int fontSize,
                      Color color);
// A number over the play area: white, rimmed so that it reads on any background.
GameObject& makeCounter(GameObject& parent, std::string name, std::string text, Box box,
                        int fontSize);
// A button with its own picture and a click that sounds through an audio source on it.
GameObject& makeButton(GameObject& parent, std::string name, std::string sprite, Box box);
// A button showing an icon on a base sprite.
GameObject& makeIconButton(GameObject& parent, std::string name, std::string base, std::string icon,
                           Box box);
void onClick(GameObject& button, GameObject& target, std::string method, CallArg arg = {});
// The control pressed by these keys (Escape, P) while it is the topmost that answers them.
GameObject& answers(GameObject& button, std::initializer_list<Shortcut> keys);
// The control a screen's focus starts on.
GameObject& focusFirst(GameObject& button);

}  // namespace scene
}  // namespace qp
