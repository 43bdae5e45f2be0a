/*
 * Checks the state that drawing relies on: materials, sprites, lines, text, particles, sprite
 * animation and the order in which a scene's drawables are listed. Tests build objects in the
 * scene, run frames where time matters, and read the components back; no image is compared. One
 * fixture clears the shared materials around each test, and the other gives each test a bubble
 * whose animator is switched off and has no clips yet. Expected times are worked out in frames at
 * 60 a second.
 */
#include <string>
#include <vector>

#include "platform/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/line_renderer.hpp"
#include "platform/material.hpp"
#include "platform/particle_system.hpp"
#include "platform/render_list.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// Materials are app-wide, so each test starts from none.
class RenderModelTest : public EngineTest {
  protected:
    RenderModelTest() { Materials::clear(); }
    // Clearing again on the way out keeps materials changed here from reaching other tests in the
    // same program.
    ~RenderModelTest() override { Materials::clear(); }

    SpriteRenderer& sprite(const std::string& name, int order = 0, float z = 0) {
        GameObject& o = scene().create(name);
        o.transform().setPosition({0, 0, z});
        auto& r = o.addComponent<SpriteRenderer>("bubble");
        r.setSortingOrder(order);
        return r;
    }
};

// The visitor is generic, so each kind of component a Drawable can hold must offer gameObject(); a
// new kind without it will not compile.
std::string nameOf(const Drawable& d) {
    return std::visit([](const auto* c) { return c->gameObject().name(); }, d.what);
}

TEST_F(RenderModelTest, MaterialIsSharedByNameUntilARendererTakesItsOwn) {
    SpriteRenderer& a = sprite("a");
    SpriteRenderer& b = sprite("b");
    a.setSharedMaterial(Materials::get("Materials/background"));
    b.setSharedMaterial(Materials::get("Materials/background"));
    ASSERT_EQ(a.sharedMaterial().get(), b.sharedMaterial().get());
    EXPECT_NE(Materials::get("Materials/other").get(), a.sharedMaterial().get());

    a.sharedMaterial()->mainTextureOffset = {0.25f, 0};
    EXPECT_EQ(b.sharedMaterial()->mainTextureOffset, (Vec2{0.25f, 0}));
    EXPECT_EQ(Materials::load("Materials/background")->mainTextureOffset, (Vec2{0.25f, 0}));

    // Asking for material() gives this renderer its own copy, so b keeps alpha 1. The copy starts
    // from the shared one's values, which is why the offset of 0.25 is still there below.
    a.material().color.a = 0.5f;
    EXPECT_EQ(a.drawColor().a, 0.5f);
    EXPECT_EQ(b.drawColor().a, 1.0f);
    EXPECT_EQ(a.material().mainTextureOffset, (Vec2{0.25f, 0}));
    EXPECT_EQ(Materials::load("Materials/no such material"), nullptr);
}

TEST_F(RenderModelTest, LinePointsAreReadAndSetByIndex) {
    GameObject& bow = scene().create("bow");
    bow.transform().setPosition({1, 2, 0});
    bow.transform().setLocalScale({2, 2, 2});
    auto& line = bow.addComponent<LineRenderer>();
    line.setUseWorldSpace(false);
    line.setPositionCount(3);
    line.setPosition(0, {0, 1, 0});
    line.setPosition(1, {-0.5f, 0, 0});
    line.setPosition(2, {0, -1, 0});

    EXPECT_EQ(line.getPosition(1), (Vec3{-0.5f, 0, 0}));
    // Local points are scaled and then moved: (-0.5, 0) times 2 plus (1, 2) gives (0, 2).
    EXPECT_EQ(line.worldPositions(), (std::vector<Vec3>{{1, 4, 0}, {0, 2, 0}, {1, 0, 0}}));

    // Setting a point past the end neither grows the line nor fails, and reading outside it gives
    // a zero vector.
    line.setPosition(3, {9, 9, 9});
    EXPECT_EQ(line.getPosition(3), Vec3{});
    EXPECT_EQ(line.getPosition(-1), Vec3{});
    EXPECT_EQ(line.positionCount(), 3);

    line.setPositionCount(2);
    EXPECT_EQ(line.positions(), (std::vector<Vec3>{{0, 1, 0}, {-0.5f, 0, 0}}));
}

TEST_F(RenderModelTest, ACopyOfATemplateKeepsItsLookAndItsOwnMaterialApart) {
    GameObject& templ = scene().create("risingText");
    auto& text = templ.addComponent<TextMesh>("+50");
    text.setSortingOrder(7);
    text.setColor({1, 0, 0, 0.5f});
    text.material().color = {1, 1, 1, 0.8f};
    SpriteRenderer& spr = templ.addComponent<SpriteRenderer>("coin");
    spr.setColor({0, 1, 0, 0.25f});
    spr.setSortingOrder(-3);
    spr.setFlip(true, false);
    spr.setSize({2, 3});

    GameObject& copy = scene().instantiate(templ);
    auto* copiedText = copy.getComponent<TextMesh>();
    auto* copiedSprite = copy.getComponent<SpriteRenderer>();
    ASSERT_TRUE(copiedText && copiedSprite);
    EXPECT_EQ(copiedSprite->color(), (Color{0, 1, 0, 0.25f}));
    EXPECT_EQ(copiedSprite->sortingOrder(), -3);
    EXPECT_TRUE(copiedSprite->flipX());
    EXPECT_EQ(copiedSprite->size(), (Vec2{2, 3}));
    EXPECT_EQ(copiedText->text(), "+50");
    EXPECT_EQ(copiedText->sortingOrder(), 7);
    EXPECT_GT(copiedText->creationSerial(), text.creationSerial());

    // The drawn alpha is the component's times its material's: 0.5 * 0.1 = 0.05 for the copy,
    // while the template stays at 0.5 * 0.8 = 0.4 because the two do not share a material.
    copiedText->material().color.a = 0.1f;
    EXPECT_FLOAT_EQ(copiedText->drawColor().a, 0.05f);
    EXPECT_FLOAT_EQ(text.drawColor().a, 0.4f);
}

TEST_F(RenderModelTest, SpriteSizeComesFromItsArtUnlessSet) {
    SpriteRenderer& r = sprite("bubble");
    EXPECT_EQ(r.size(), (Vec2{1.28f, 1.28f}));
    r.setSize({0.5f, 0.5f});
    EXPECT_EQ(r.size(), (Vec2{0.5f, 0.5f}));
    // A set size wins over the art, so it is dropped first to let the art decide again; a name
    // without art then gives zero.
    r.useNaturalSize();
    r.setSprite("no such sprite");
    EXPECT_EQ(r.size(), Vec2{});
}

TEST_F(RenderModelTest, DrawOrderIsSortingOrderThenFarthestThenOldest) {
    // Objects are created out of drawing order, so the expected list cannot come from creation
    // order alone; that settles only the tie between the two sprites of order 1.
    sprite("first of 1", 1);
    sprite("near of 0", 0, 0);
    sprite("second of 1", 1);
    sprite("far of 0", 0, 5);
    auto& string = scene().create("string").addComponent<LineRenderer>();
    string.setPositions({{0, 0, 0}, {1, 1, 0}});
    string.setSortingOrder(3);
    // With rate 0 the burst alone supplies particles, and no frame has to run before the list is
    // collected.
    auto& sparks = scene().create("sparks").addComponent<ParticleSystem>(
        ParticleEmitter{.rate = 0, .burst = 3});
    sparks.renderer().sortingOrder = 2;

    // From here on nothing may be listed. The sprites with order 9 would come out last if they
    // were, and the destroyed one must be missing even though no frame runs after destroy().
    GameObject& hidden = scene().create("hidden parent");
    scene().create("hidden child", &hidden).addComponent<SpriteRenderer>("bubble");
    hidden.setActive(false);
    sprite("disabled", 9).setEnabled(false);
    sprite("no sprite", 9).setSprite("");
    scene().destroy(sprite("destroyed", 9).gameObject());
    scene().create("no text").addComponent<TextMesh>();

    std::vector<std::string> order;
    for (const Drawable& d : collectDrawables(scene())) order.push_back(nameOf(d));
    EXPECT_EQ(order, (std::vector<std::string>{"far of 0", "near of 0", "first of 1", "second of 1",
                                               "sparks", "string"}));
}

// Builds one emitter and runs it: the same seed must give the same particles.
std::vector<Particle> runEmitter(Engine& engine, int frames) {
    engine.scene().load([](Scene& s) {
        s.create("collision")
            .addComponent<ParticleSystem>(ParticleEmitter{
                .rate = 60, .lifetime = 0.5f, .spreadDegrees = 45, .shapeSize = {2, 1}});
    });
    HeadlessDriver(engine).stepFrames(frames);
    // Returned as a copy, so the result stays as it was when the engine runs on.
    return engine.scene().find("collision")->getComponent<ParticleSystem>()->particles();
}

TEST_F(RenderModelTest, ParticlesRepeatWithTheSeedAndLiveTheirLifetime) {
    Engine twin(test::testEngineConfig());
    const std::vector<Particle> mine = runEmitter(engine_, 60);
    const std::vector<Particle> theirs = runEmitter(twin, 60);
    ASSERT_EQ(mine.size(), theirs.size());
    for (std::size_t i = 0; i < mine.size(); ++i)
        EXPECT_EQ(mine[i].position, theirs[i].position) << "particle " << i;
    // One a frame for half a second of life.
    EXPECT_NEAR(static_cast<double>(mine.size()), 30, 1);

    auto& system = *scene().find("collision")->getComponent<ParticleSystem>();
    // Stopping ends the emission but lets living particles finish. The newest has up to 0.5 s, or
    // 30 frames, left: after 15 the system still counts as playing, and after 31 it is empty and
    // done.
    system.stop();
    frames(15);
    EXPECT_TRUE(system.isPlaying());
    frames(16);
    EXPECT_TRUE(system.particles().empty());
    EXPECT_FALSE(system.isPlaying());
}

TEST_F(RenderModelTest, AnEmitterThatDoesNotLoopStopsAfterItsDuration) {
    auto& system =
        scene()
            .create("partical1")
            .addComponent<ParticleSystem>(ParticleEmitter{
                .rate = 30, .burst = 5, .duration = 0.5f, .looping = false, .lifetime = 10});
    // The burst is out as soon as the component is added, before any frame.
    EXPECT_EQ(system.particles().size(), 5u);
    frames(60);
    EXPECT_FALSE(system.isEmitting());
    // The emitter adds 30 * 0.5 = 15 to the burst of 5, and none dies, since a lifetime of 10 s
    // outlasts the one second run here. The tolerance allows for one particle at the edge of the
    // duration.
    EXPECT_NEAR(static_cast<double>(system.particles().size()), 5 + 15, 1);
}

// A bubble whose pop animation is off until the bubble is hit.
class AnimatorTest : public EngineTest {
  protected:
    AnimatorTest() {
        bubble = &scene().create("bubble");
        renderer = &bubble->addComponent<SpriteRenderer>("bubble");
        animator = &bubble->addComponent<Animator>();
        animator->setEnabled(false);
    }
    // Four frames at 12 a second: a third of a second, 20 frames at 60 Hz.
    void addPop(bool loop) {
        animator->addClip(
            {.name = "pop",
             .frames = {"bubble_pop_1", "bubble_pop_2", "bubble_pop_3", "bubble_pop_4"},
             .frameRate = 12,
             .loop = loop});
    }

    GameObject* bubble = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EnablingPlaysTheDefaultClipUntilItsEndOrRoundAgain) {
    struct Case {
        bool loop;
        int frames;
        const char* sprite;
        bool playing;
    };
    // A picture lasts 60 / 12 = 5 frames, so frame 15 shows index 3, the fourth. At frame 20 the
    // clip is over: played once it holds the last picture and stops, looping it is back at the
    // first.
    const Case cases[] = {
        {false, 0, "bubble_pop_1", true},   {false, 5, "bubble_pop_2", true},
        {false, 15, "bubble_pop_4", true},  {false, 20, "bubble_pop_4", false},
        {false, 45, "bubble_pop_4", false}, {true, 20, "bubble_pop_1", true},
        {true, 25, "bubble_pop_2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.loop ? "looping" : "once") << " after " << c.frames << " frames");
        // The cases share one animator, so a clip added under a name already in use has to take
        // the older one's place.
        addPop(c.loop);
        // The last case left the animator on; it goes off first so that enabling it is a real
        // change, and the plain sprite is put back so that the expected name must come from the
        // clip.
        animator->setEnabled(false);
        renderer->setSprite("bubble");
        animator->setEnabled(true);
        frames(c.frames);
        EXPECT_EQ(renderer->sprite(), c.sprite);
        EXPECT_EQ(animator->currentSprite(), c.sprite);
        EXPECT_EQ(animator->isPlaying(), c.playing);
    }
}

TEST_F(AnimatorTest, TimeIsCountedInClipLengths) {
    addPop(true);
    animator->setEnabled(true);
    frames(30);
    // Rounds add up when looping: 30 frames of a 20 frame clip make 1.5. A clip played once stops
    // counting at 1.
    EXPECT_NEAR(animator->normalizedTime(), 1.5, 1e-3);
    addPop(false);
    animator->play("pop");
    frames(30);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsFrameAndAnUnknownClipChangesNothing) {
    addPop(false);
    // Added second, so "pop" remains the clip that enabling plays.
    animator->addClip({.name = "bomb", .frames = {"power_up (1)"}, .frameRate = 1});
    animator->setEnabled(true);
    frames(6);
    animator->setEnabled(false);
    frames(30);
    EXPECT_EQ(renderer->sprite(), "bubble_pop_2");

    animator->setEnabled(true);
    EXPECT_FALSE(animator->play("no such clip"));
    EXPECT_EQ(animator->currentClip(), "pop");
    EXPECT_TRUE(animator->play("bomb"));
    EXPECT_EQ(renderer->sprite(), "power_up (1)");
}

TEST_F(AnimatorTest, ACopyAnimatesItsOwnSprite) {
    addPop(true);
    animator->setEnabled(true);
    frames(1);
    GameObject& copy = scene().instantiate(*bubble);
    // With the original held at its first picture, a change to its sprite could only come from the
    // copy's animator driving the wrong renderer. Five more frames bring the copy to the second
    // picture.
    animator->setEnabled(false);
    frames(5);
    EXPECT_EQ(copy.getComponent<SpriteRenderer>()->sprite(), "bubble_pop_2");
    EXPECT_EQ(renderer->sprite(), "bubble_pop_1");
}

}  // namespace
}  // namespace qp
