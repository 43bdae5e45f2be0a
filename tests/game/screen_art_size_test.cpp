#include <gtest/gtest.h>

#include <string>

#include "platform/canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "scene/classic_scene.hpp"
#include "scene/main_scene.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// Art is rasterised at the size it is drawn at: a picture stretched over three screens to
// cover the letterbox (a veil, a dim) costs a 3072 x 1800 raster and its texture each time its
// screen shows, 80 MB more for the settings screen. What reaches that far is a flat fill, which
// costs no raster.
class ScreenArtSizeTest : public test::SessionTest {
  protected:
    std::string oversizedArtIn(const char* sceneName) {
        engine().loadSceneNow(sceneName);
        std::string found;
        engine().scene().forEachObject([&](GameObject& object) {
            const auto* image = object.getComponent<UiImage>();
            const auto* node = object.getComponent<UiNode>();
            if (!image || !node || image->solid() || image->sprite().empty()) return;
            const Vec2 size = node->worldRect().size();
            // The widest art drawn as art is the unlock burst, 1800 across.
            if (size.x > Canvas::kSize.x * 2)
                found += std::string(sceneName) + ": \"" + object.name() + "\" draws \"" +
                         image->sprite() + "\" over " + std::to_string(size.x) + " x " +
                         std::to_string(size.y) + "\n";
        });
        return found;
    }
};

TEST_F(ScreenArtSizeTest, NoScreenStretchesArtOverTwoScreensWidth) {
    startSession();
    EXPECT_EQ(oversizedArtIn(scene::kMainScene), "");
    EXPECT_EQ(oversizedArtIn(scene::kClassicScene), "");
}

}  // namespace
}  // namespace qp
