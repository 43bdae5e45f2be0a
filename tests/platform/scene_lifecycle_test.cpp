/*
 * Checks the order in which a scene wakes, starts, updates and ends its objects, and what
 * destruction, scene loads, cloning and reparenting do to them. The call-order tests build objects
 * with recorders inside a load callback, step the engine with frames(n), and compare the shared
 * journal as a whole, so an extra call fails as surely as a missing or misplaced one. Tests about
 * a later phase clear the journal first. The rest look at references, children and transforms
 * directly.
 */
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// Records every lifecycle call it gets into a shared journal.
class Recorder : public Cloneable<Recorder, Behaviour> {
  public:
    explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    // The line is built from the object's name at the moment of the call, giving entries such as
    // "a:awake". The object must therefore still be reachable during onDestroy.
    void note(const char* what) { journal_->push_back(gameObject().name() + ":" + what); }
    // Not owned. It must outlive the recorder, which still writes to it from onDisable and
    // onDestroy.
    std::vector<std::string>* journal_;
};

class SceneLifecycleTest : public EngineTest {
  protected:
    // The journal dies before the engine, so the scene goes first.
    void TearDown() override {
        scene().load([](Scene&) {});
    }
    std::vector<std::string> journal;
};

TEST_F(SceneLifecycleTest, AwakeThenStartOnceThenUpdateEveryFrame) {
    scene().load([&](Scene& s) { s.create("a").addComponent<Recorder>(&journal); });
    frames(2);
    // Start shares a frame with the first update, so two frames give one start and two updates.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update"}));
}

TEST_F(SceneLifecycleTest, ObjectsBuiltTogetherAllWakeBeforeAnyStarts) {
    scene().load([&](Scene& s) {
        s.create("a").addComponent<Recorder>(&journal);
        s.create("b").addComponent<Recorder>(&journal);
    });
    frames(1);
    // Awake and enable come as a pair for each object, whereas start and update each pass over
    // both objects before the next phase begins.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable",
                                                 "a:start", "b:start", "a:update", "b:update"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectGetsNoCallsUntilActivated) {
    GameObject* parent = nullptr;
    scene().load([&](Scene& s) {
        parent = &s.create("p");
        // Switched off before the child exists, so the recorder is inactive from the outset, and
        // through its parent rather than a setting of its own.
        parent->setActive(false);
        s.create("c", parent).addComponent<Recorder>(&journal);
    });
    frames(3);
    EXPECT_TRUE(journal.empty());
    parent->setActive(true);
    frames(1);
    // The first awake was put off, not lost: activation delivers the full opening sequence in its
    // usual order.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update"}));
    journal.clear();
    parent->setActive(false);
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"}));
}

TEST_F(SceneLifecycleTest, DisabledBehaviourIsNotUpdated) {
    Recorder* r = nullptr;
    scene().load([&](Scene& s) { r = &s.create("a").addComponent<Recorder>(&journal); });
    frames(1);
    journal.clear();
    r->setEnabled(false);
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable"}));
}

TEST_F(SceneLifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    GameObject* parent = nullptr;
    scene().load([&](Scene& s) {
        parent = &s.create("parent");
        for (const char* n : {"c0", "c1", "c2"}) s.create(n, parent);
    });
    // A raw pointer could not tell that its object has gone; the Ref turns false.
    Ref<GameObject> first(parent->child(0));
    scene().destroy(*parent->child(0));
    // Index 1 is still c1 here. Had the first removal been immediate, c2 would have moved into its
    // place and been destroyed instead.
    scene().destroy(*parent->child(1));
    // Still the same frame: a walk by index sees all three.
    ASSERT_EQ(parent->childCount(), 3);
    EXPECT_EQ(parent->child(2)->name(), "c2");
    EXPECT_TRUE(first);
    frames(1);
    EXPECT_FALSE(first);
    ASSERT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->child(0)->name(), "c2");
}

TEST_F(SceneLifecycleTest, DelayedDestructionHappensAtTheFirstFrameEndPastTheDelay) {
    Ref<GameObject> obj;
    scene().load([&](Scene& s) { obj = &s.create("late"); });
    scene().destroy(*obj, 0.5f);
    frames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(obj);
    // The thirtieth frame brings the time to 30/60 = 0.5 s, so the object goes at the end of that
    // frame.
    frames(1);
    EXPECT_FALSE(obj);
}

TEST_F(SceneLifecycleTest, DestroyCallsDisableAndDestroyAndHandlesTurnFalse) {
    Ref<Recorder> r;
    scene().load([&](Scene& s) { r = &s.create("a").addComponent<Recorder>(&journal); });
    frames(1);
    journal.clear();
    scene().destroy(r->gameObject());
    frames(1);
    // The request came before the frame, yet the object still gets that frame's update; disable
    // and destroy follow at its end.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "a:disable", "a:destroy"}));
    EXPECT_FALSE(r);
}

// Removals from the middle, the front and the back, some of them after the list closed up over
// earlier ones, and an arrival in between: each frame updates exactly those left, oldest first.
TEST_F(SceneLifecycleTest, UpdatesFollowRemovalsAndArrivalsInCreationOrder) {
    // Indexes stay those of creation. A pointer dangles once its recorder's last frame has ended,
    // so the steps below dereference only recorders that are still alive.
    std::vector<Recorder*> r;
    scene().load([&](Scene& s) {
        for (const char* n : {"a", "b", "c", "d", "e"})
            r.push_back(&s.create(n).addComponent<Recorder>(&journal));
    });
    frames(1);
    const auto updatesOfNextFrame = [&] {
        // Cleared first so that the result covers one frame. The disable and destroy lines of
        // departing objects are then filtered out, and "a:update" is cut down to "a".
        journal.clear();
        frames(1);
        std::vector<std::string> updates;
        for (const std::string& line : journal)
            if (line.ends_with(":update")) updates.push_back(line.substr(0, line.find(':')));
        return updates;
    };
    scene().destroy(r[1]->gameObject());
    // This destroys the behaviour itself, not its object as in the line above; either way the
    // updates stop after one more frame.
    scene().destroy(*r[3]);
    EXPECT_EQ(updatesOfNextFrame(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(updatesOfNextFrame(), (std::vector<std::string>{"a", "c", "e"}));
    scene().destroy(r[2]->gameObject());
    scene().create("f").addComponent<Recorder>(&journal);
    // The newcomer f is updated in its first frame, the same one in which c gets its last update.
    EXPECT_EQ(updatesOfNextFrame(), (std::vector<std::string>{"a", "c", "e", "f"}));
    EXPECT_EQ(updatesOfNextFrame(), (std::vector<std::string>{"a", "e", "f"}));
    // The survivors are now a, e and f, so r[4] is the second of three although it was created
    // fifth.
    scene().destroy(r[0]->gameObject());
    scene().destroy(r[4]->gameObject());
    EXPECT_EQ(updatesOfNextFrame(), (std::vector<std::string>{"a", "e", "f"}));
    EXPECT_EQ(updatesOfNextFrame(), (std::vector<std::string>{"f"}));
}

TEST_F(SceneLifecycleTest, ObjectsKeptOnLoadSurviveAndOthersGo) {
    Ref<GameObject> kept, dropped;
    scene().load([&](Scene& s) {
        kept = &s.create("music");
        dropped = &s.create("menu");
    });
    scene().keepOnLoad(*kept);
    // The load takes effect at once: the checks below run without a frame in between.
    scene().load([&](Scene& s) { s.create("round"); });
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_NE(scene().find("round"), nullptr);
    EXPECT_EQ(scene().find("music"), kept.get());
}

// A template whose behaviour refers to its own child and to an object outside it.
class Linker : public Cloneable<Linker, Behaviour> {
  public:
    Ref<GameObject> inner;
    Ref<GameObject> outer;
    // Mixes both kinds of reference, so remapping has to be decided for each element and not for
    // the list as a whole.
    std::vector<Ref<GameObject>> list;
};

TEST_F(SceneLifecycleTest, CloneRemapsReferencesIntoTheCopyAndKeepsOutsideOnes) {
    GameObject* tmpl = nullptr;
    GameObject* outside = nullptr;
    scene().load([&](Scene& s) {
        outside = &s.create("outside");
        tmpl = &s.create("bubble");
        tmpl->setTag("bubble");
        GameObject& cargo = s.create("cargo", tmpl);
        cargo.transform().setLocalPosition({0, 0.5f, 0});
        auto& l = tmpl->addComponent<Linker>();
        l.inner = &cargo;
        l.outer = outside;
        l.list = {Ref<GameObject>(cargo), Ref<GameObject>(*outside)};
    });
    GameObject& copy = scene().instantiate(*tmpl);
    auto* linker = copy.getComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    ASSERT_EQ(copy.childCount(), 1);
    // Left pointing at the template's cargo, the copy would act on the template's child instead of
    // its own.
    EXPECT_EQ(linker->inner.get(), copy.child(0));
    EXPECT_EQ(linker->outer.get(), outside);
    EXPECT_EQ(linker->list[0].get(), copy.child(0));
    EXPECT_EQ(linker->list[1].get(), outside);
    EXPECT_EQ(copy.tag(), "bubble");
    EXPECT_FLOAT_EQ(copy.child(0)->transform().localPosition().y, 0.5f);
    // The template is untouched.
    EXPECT_EQ(tmpl->getComponent<Linker>()->inner.get(), tmpl->child(0));
}

TEST_F(SceneLifecycleTest, ReparentingKeepsTheWorldPose) {
    GameObject *a = nullptr, *b = nullptr;
    scene().load([&](Scene& s) {
        a = &s.create("a");
        a->transform().setPosition({2, 3, 0});
        a->transform().setLocalEulerAngles({0, 0, 90});
        // Equal x and y scales keep a turned parent from skewing the child, so its world scale can
        // be compared exactly.
        a->transform().setLocalScale({2, 2, 1});
        b = &s.create("b");
        b->transform().setPosition({5, 1, 0});
    });
    b->setParent(a);
    const Vec3 world = b->transform().position();
    EXPECT_NEAR(world.x, 5, 1e-5);
    EXPECT_NEAR(world.y, 1, 1e-5);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
    // (5,1) relative to (2,3) is (3,-2); undo a quarter turn and the scale of 2.
    EXPECT_NEAR(b->transform().localPosition().x, -1, 1e-5);
    // Turning (3,-2) back by 90 degrees gives (-2,-3), and halving that gives (-1,-1.5).
    EXPECT_NEAR(b->transform().localPosition().y, -1.5, 1e-5);
    EXPECT_EQ(a->child(0), b);
}

}  // namespace
}  // namespace qp
