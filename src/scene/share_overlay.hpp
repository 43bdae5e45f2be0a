#pragma once

#include "platform/math.hpp"

namespace qp {

class GameObject;
class NativeShareScript;
class Scene;

namespace scene {

inline constexpr const char* kShareHolder = "NativeShare";
inline constexpr const char* kShareButton = "sharebtn";

// The hidden overlay "CanvasShareObj", shown over everything while a share is in progress (it
// is in the picture), and the always-active object "NativeShare" whose behaviour runs the
// share. Build it before any panel that gets a share button.
NativeShareScript& buildShareOverlay(Scene& scene);

// A round "sharebtn" on `panel`, centred at `at` in the panel's pixels, that starts a share.
// Null, logged, when the scene has no share overlay yet.
GameObject* addShareButton(GameObject& panel, Vec2 at);

}  // namespace scene
}  // namespace qp
