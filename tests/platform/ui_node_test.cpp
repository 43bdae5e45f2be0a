#include "platform/ui_node.hpp"
#include "platform/canvas.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

void expectRect(const Rect& r, Rect want) {
    EXPECT_FLOAT_EQ(r.min.x, want.min.x);
    EXPECT_FLOAT_EQ(r.min.y, want.min.y);
    EXPECT_FLOAT_EQ(r.max.x, want.max.x);
    EXPECT_FLOAT_EQ(r.max.y, want.max.y);
}

class UiNodeTest : public EngineTest {};

TEST_F(UiNodeTest, RectsArePlacedFromTheParentsCentreWithYUpAndScaledDownTheTree) {
    GameObject& canvas = scene().create("screen");
    canvas.addComponent<Canvas>();
    GameObject& panel = scene().create("panel", &canvas);
    panel.addComponent<UiNode>(Vec2{400, 200}).setLocalPosition({100, -50});
    panel.transform().setLocalScale({0.5f, 2, 1});
    GameObject& group = scene().create("group", &panel);  // no node: still places its children
    group.transform().setLocalPosition({20, 10, 0});
    GameObject& label = scene().create("label", &group);
    label.addComponent<UiNode>(Vec2{60, 30}).setLocalPosition({-40, 0});

    // The panel's centre is the screen's centre (512, 300) moved by (100, -50); its own scale
    // sizes it.
    expectRect(panel.getComponent<UiNode>()->worldRect(), {{512, 50}, {712, 450}});
    // Below the panel, offsets are scaled by (0.5, 2): the group sits at (622, 270) and the
    // label 20 pixels left of it, 30 x 60 on the screen.
    expectRect(label.getComponent<UiNode>()->worldRect(), {{587, 240}, {617, 300}});

    // A frame scaled to 0 hides what is in it from presses too.
    panel.transform().setLocalScale({0, 0, 0});
    EXPECT_FALSE(label.getComponent<UiNode>()->worldRect().contains({602, 270}));
}

}  // namespace
}  // namespace qp
