/*
 * Plays scripted pointer input on small canvases and checks which control takes a press, what it
 * runs and when it looks pressed. A test loads a scene through build(), steps the frames its input
 * was set for and then compares two traces: the selected object and a journal. Flow's handlers and
 * the click sound player write to that one journal, so the order of its entries is the order of
 * the calls.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/canvas.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// A flow controller whose handlers note what they were given and which control was selected.
class Flow : public Cloneable<Flow, Behaviour> {
  public:
    explicit Flow(std::vector<std::string>* journal) : journal_(journal) {}
    void tapPlain() { note("plain"); }
    void tapNumber(int n) { note("number " + std::to_string(n)); }
    void tapScreen(GameObject* screen) { note("screen " + (screen ? screen->name() : "none")); }
    const CallTable& callTable() const override {
        static const CallTable table = CallTable{}
                                           .add("tapPlain", &Flow::tapPlain)
                                           .add("tapNumber", &Flow::tapNumber)
                                           .add("tapScreen", &Flow::tapScreen);
        return table;
    }

  private:
    void note(const std::string& what) {
        // The selection is read during the call, so an entry such as "plain by play" shows that
        // the control was selected before its handler ran.
        GameObject* selected = engine().ui().eventSystem().currentSelectedGameObject();
        journal_->push_back(what + " by " + (selected ? selected->name() : "nothing"));
    }
    std::vector<std::string>* journal_;
};

class UiButtonTest : public EngineTest {
  protected:
    void TearDown() override {
        // Replaces the scene while the journal still exists: the Flow in it holds a pointer to
        // that member, and members of this class are destroyed before the engine in the base.
        scene().load([](Scene&) {});
    }

    GameObject& canvas(Scene& s, const std::string& name, int sortOrder) {
        GameObject& c = s.create(name);
        c.addComponent<Canvas>(sortOrder);
        return c;
    }
    // A 200 x 100 button centred on the screen point (512, 300) plus `offset`.
    UiButton& button(Scene& s, GameObject& parent, const std::string& name, Vec2 offset = {}) {
        GameObject& o = s.create(name, &parent);
        o.addComponent<UiNode>(Vec2{200, 100}).setLocalPosition(offset);
        UiButton& b = o.addComponent<UiButton>();
        // Needs `flow`, so button() can be called only within build(), which sets it first.
        b.addHandler(*flow, "tapPlain");
        return b;
    }
    void build(const std::function<void(Scene&)>& content) {
        scene().load([&](Scene& s) {
            flow = &s.create("gameManager");
            flow->addComponent<Flow>(&journal);
            content(s);
        });
    }
    GameObject* selected() { return engine_.ui().eventSystem().currentSelectedGameObject(); }
    void tap(Vec2 at) {
        // Press and release both fall in the one frame that is stepped.
        input.tap(input.nextFrame(), at);
        input.stepFrames(1);
    }

    ScriptedInput input{driver_};
    GameObject* flow = nullptr;
    std::vector<std::string> journal;
};

TEST_F(UiButtonTest, AClickSelectsTheControlThenRunsEachHandlerWithItsArgumentThenItsSound) {
    engine_.ui().setClickSoundPlayer(
        [&](std::string_view sound) { journal.push_back("sound " + std::string(sound)); });
    build([&](Scene& s) {
        GameObject& modes = canvas(s, "CanvasGameModes", 0);
        UiButton& b = button(s, modes, "pausebtn");
        // Drops the tapPlain that button() added, which would otherwise come first in the journal.
        b.clearHandlers();
        b.addHandler(*flow, "tapNumber", 3);
        b.addHandler(*flow, "noSuchMethod");  // logged; the others still run
        b.addHandler(*flow, "tapScreen", Ref<GameObject>(modes));
        b.setClickSound("click");
    });
    tap({512, 300});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"number 3 by pausebtn",
                                        "screen CanvasGameModes by pausebtn", "sound click"}));
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "pausebtn");
}

TEST_F(UiButtonTest, APressIsLostOnADisabledButtonAHiddenCanvasOrByReleasingElsewhere) {
    const struct {
        const char* what;
        std::function<void(UiButton&)> arrange;
        Vec2 releaseAt;
    } cases[] = {
        {"disabled button", [](UiButton& b) { b.setInteractable(false); }, {512, 300}},
        {"hidden canvas",
         [](UiButton& b) { b.gameObject().parent()->setActive(false); },
         {512, 300}},
        {"inactive button", [](UiButton& b) { b.gameObject().setActive(false); }, {512, 300}},
        {"released off the button", [](UiButton&) {}, {700, 300}},
    };
    for (const auto& c : cases) {
        UiButton* play = nullptr;
        build([&](Scene& s) { play = &button(s, canvas(s, "menu", 0), "play"); });
        c.arrange(*play);
        journal.clear();
        const auto frame = input.nextFrame();
        // Press, move and release come in frames of their own, so the pointer is already at
        // `releaseAt` when it lets go.
        input.pointerDown(frame, {512, 300});
        input.pointerMove(frame + 1, c.releaseAt);
        input.pointerUp(frame + 2);
        input.stepFrames(3);
        EXPECT_TRUE(journal.empty()) << c.what;
        EXPECT_EQ(selected(), nullptr) << c.what;
    }
}

TEST_F(UiButtonTest, TheTopmostThingUnderThePointerTakesThePress) {
    struct Scenery {
        GameObject* front;
        UiButton* over;
        GameObject* blocker;
    };
    const struct {
        const char* what;
        std::function<void(Scenery&)> arrange;
        Vec2 at;
        const char* taker;  // empty: nothing takes it
    } cases[] = {
        {"later sibling on the top canvas", [](Scenery&) {}, {512, 300}, "over"},
        {"image of a button", [](Scenery&) {}, {462, 300}, "over"},
        {"disabled top button",
         [](Scenery& v) { v.over->setInteractable(false); },
         {512, 300},
         "under"},
        {"image of a disabled button",
         [](Scenery& v) { v.over->setInteractable(false); },
         {462, 300},
         ""},
        {"top canvas sorted below",
         [](Scenery& v) { v.front->getComponent<Canvas>()->setSortOrder(-1); },
         {512, 300},
         "backbtn"},
        {"top canvas hidden",
         [](Scenery& v) { v.front->getComponent<Canvas>()->setShown(false); },
         {512, 300},
         "backbtn"},
        {"blocking panel", [](Scenery& v) { v.blocker->setActive(true); }, {512, 300}, ""},
        {"nothing on the top canvas there", [](Scenery&) {}, {112, 100}, "corner"},
        {"nothing on a modal top canvas there",
         [](Scenery& v) { v.front->getComponent<Canvas>()->setModal(true); },
         {112, 100},
         ""},
        {"a control on a modal top canvas",
         [](Scenery& v) { v.front->getComponent<Canvas>()->setModal(true); },
         {512, 300},
         "over"},
        {"a hidden modal canvas",
         [](Scenery& v) {
             // Modal alone would keep the tap from "corner", as in the case of the modal top
             // canvas; hiding the canvas has to lift that too.
             v.front->getComponent<Canvas>()->setModal(true);
             v.front->getComponent<Canvas>()->setShown(false);
         },
         {112, 100},
         "corner"},
    };
    for (const auto& c : cases) {
        Scenery v{};
        build([&](Scene& s) {
            // Built first, so only its sort order puts it over "back".
            v.front = &canvas(s, "front", 1);
            // Same place and size as "over" below, which covers it as the later sibling; it gets
            // the press once "over" is disabled.
            button(s, *v.front, "under");
            v.over = &button(s, *v.front, "over");
            // An image over the left half of "over" (x 412 to 512), like a level button's lock.
            GameObject& badge = s.create("badge", &v.over->gameObject());
            // The taps at x 512 fall on its right edge and count as beside it: with "over"
            // disabled they reach "under", while at x 462 the image takes the press and gives it
            // to nobody.
            badge.addComponent<UiNode>(Vec2{100, 100}).setLocalPosition({-50, 0});
            badge.addComponent<UiImage>().setRaycastTarget(true);
            // Made last, so that it lies above the front canvas's buttons, and covers the whole
            // canvas when a case turns it on.
            v.blocker = &s.create("blocker", v.front);
            v.blocker->addComponent<UiNode>(Canvas::kSize);
            v.blocker->addComponent<UiImage>().setRaycastTarget(true);
            v.blocker->setActive(false);
            GameObject& back = canvas(s, "back", 0);
            button(s, back, "backbtn");
            // Centred on (512 - 400, 300 - 200) = (112, 100), where nothing of the front canvas
            // lies unless the blocker is on.
            button(s, back, "corner", {-400, -200});
        });
        c.arrange(v);
        journal.clear();
        tap(c.at);
        // Taking a press selects the button, so the selection names the taker. The journal must
        // agree with it: one entry for a taken press, none for a lost one.
        const std::string taker = selected() ? selected()->name() : "";
        EXPECT_EQ(taker, c.taker) << c.what;
        EXPECT_EQ(journal.size(), taker.empty() ? 0u : 1u) << c.what;
    }
}

TEST_F(UiButtonTest, AButtonLooksPressedOnlyWhileThePointerThatWentDownOnItIsOverIt) {
    UiButton* play = nullptr;
    build([&](Scene& s) { play = &button(s, canvas(s, "menu", 0), "play"); });
    // One event a frame: down on the button, off to x 700, back to 520, up. The button spans x 412
    // to 612, so the look goes on, off, on and ends with the release.
    const auto frame = input.nextFrame();
    input.pointerDown(frame, {512, 300});
    input.pointerMove(frame + 1, {700, 300});
    input.pointerMove(frame + 2, {520, 300});
    input.pointerUp(frame + 3);

    std::vector<bool> looks;
    for (int i = 0; i < 4; ++i) {
        input.stepFrames(1);
        looks.push_back(play->pressedLook());
    }
    EXPECT_EQ(looks, (std::vector<bool>{true, false, true, false}));
    // Leaving the button does not cancel the press; what counts is that the pointer is back over
    // it on release.
    EXPECT_EQ(journal, (std::vector<std::string>{"plain by play"}));
}

}  // namespace
}  // namespace qp
