#pragma once

#include "effects/sprite_blink.hpp"

namespace qp {

// Blinks a toolkit sprite (a sprite renderer set up by the sprite toolkit) at random intervals.
class BlinkEffect : public Cloneable<BlinkEffect, SpriteBlink> {};

}  // namespace qp
