#pragma once

#include <string>

#include "platform/math.hpp"

namespace qp {

class Behaviour;
class Transform;

// The moves that several decorations share. Each hands one tween of the effect's own object
// to the tween service and leaves the rest to it.

// Bobs the object for ever between where it stands now and that spot shifted by `shift`,
// with its depth put at `depth` on the far end.
void startArrowBob(Behaviour& effect, Vec2 shift, float depth);

// Breathes the object's x and y scale to `scale` and back for ever; the z scale is kept.
void startElasticPulse(Behaviour& effect, Vec2 scale);

// One linear squash of the x and y scale to `scale`; when it lands, `next` is called by name
// on the object, which is how the jelly wobbles keep going.
void startSquash(Behaviour& effect, Vec2 scale, float seconds, std::string next);

// Turns the object about its own z axis, as a scene author rotating it in place would.
void turnAboutOwnZ(Transform& transform, float degrees);

}  // namespace qp
