#pragma once

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace qp {

class SpriteRenderer;

// Blinks its object's sprite for as long as the object lives: hidden for a random 0 to 1 s,
// then shown for a random 0 to 1 s, and again. Any tint the sprite had gives way to white.
// The two blinkers of the game differ only in which kind of sprite they were put on; here
// both are sprite renderers.
class SpriteBlink : public Behaviour {
  public:
    // Length of the hidden or shown spell now running, in seconds.
    float time = 0;

    void start() override;
    // One hidden and one shown spell; then it starts a fresh copy of itself.
    Routine blinkEffect();

  private:
    // False, with a log line, when the object has no sprite to blink.
    bool paint(Color color);
};

}  // namespace qp
