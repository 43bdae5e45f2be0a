#pragma once

#include "platform/ref.hpp"

namespace qp {

class Camera;
class GameObject;
class Scene;
class camMovement;

// The camera a bow aims through and that follows its shot arrow. It is looked up once and
// again only when it has gone or been put away, since finding it walks the whole scene.
class BowCamera {
  public:
    Camera* camera(Scene& scene);
    // Home, and following nothing.
    void sendHome(Scene& scene);
    // Home first, so each arrow is followed from the same view.
    void follow(Scene& scene, GameObject* arrow);

  private:
    camMovement* movement(Scene& scene);

    Ref<Camera> camera_;
};

}  // namespace qp
