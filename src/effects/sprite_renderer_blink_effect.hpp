#pragma once

#include "effects/sprite_blink.hpp"

namespace qp {

// Blinks a plain sprite renderer at random intervals.
class SpriteRendererBlinkEffect : public Cloneable<SpriteRendererBlinkEffect, SpriteBlink> {};

}  // namespace qp
