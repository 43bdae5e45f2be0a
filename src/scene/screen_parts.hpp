#pragma once

#include <initializer_list>

#include "platform/math.hpp"
#include "scene/ui_builder.hpp"

namespace qp {

class GameObject;

namespace scene {

// Pieces that several screens share.
inline constexpr Box kFullScreen{{0, 0}, {1024, 600}};
inline constexpr Vec2 kRoundButton{84, 84};

// A title in the display font with a soft drop shadow under it.
void makeTitle(GameObject& parent, const char* text, Vec2 at, int size);
void makeCaption(GameObject& parent, const char* text, Vec2 at, Vec2 size, int fontSize);
// Sparkles that blink on and off at random over a screen.
void addSparkles(GameObject& screen, std::initializer_list<Vec2> places);
// The back button of a selection screen: it hands its own screen to the flow controller.
GameObject& makeBackButton(GameObject& screen, GameObject& flowObject);

}  // namespace scene
}  // namespace qp
