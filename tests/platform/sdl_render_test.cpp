#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/canvas.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/line_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/frame_painter.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/turned_copies.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"

namespace qp {

// Found by argument lookup for failure messages; kept to this file.
static std::ostream& operator<<(std::ostream& out, Rgba c) {
    return out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

namespace {

namespace fs = std::filesystem;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

std::string solidSvg(int w, int h, const char* fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// Art with plain colours and known sizes, so that pixels can be told apart exactly: at the
// camera used here one world unit is 100 logical pixels, as is each 100 pixels of art.
const std::vector<std::pair<std::string, std::string>> kArt = {
    {"red", solidSvg(100, 100, "#ff0000")},
    {"blue", solidSvg(100, 100, "#0000ff")},
    {"white", solidSvg(100, 100, "#ffffff")},
    {"bar", solidSvg(200, 20, "#ffffff")},
    // Red on its left half, blue on its right: shows which way it was turned or mirrored.
    {"halves",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
     "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
     "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"#0000ff\"/></svg>"},
    // Screen-sized, so rasterised in strips: red above blue, a white band across the first
    // strip's edge (row 150 of 600).
    {"bands",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"600\" "
     "viewBox=\"0 0 1024 600\"><rect width=\"1024\" height=\"300\" fill=\"#ff0000\"/>"
     "<rect y=\"300\" width=\"1024\" height=\"300\" fill=\"#0000ff\"/>"
     "<rect y=\"140\" width=\"1024\" height=\"20\" fill=\"#ffffff\"/></svg>"},
    {"sizeless",
     "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"9\" height=\"9\"/></svg>"},
};

bool near(Rgba a, Rgba b, int tolerance = 3) {
    const auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// A hidden window of the logical size with a renderer of the kind asked for, and video held as
// long as it lives: let go after, so that the tests after it in the same process find video as
// they would have. `renderer` is null, and `why` says why, where this machine has none.
struct HiddenWindow {
    explicit HiddenWindow(Uint32 rendererKind) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        video = true;
        window.reset(SDL_CreateWindow("test", 0, 0, 1024, 600, SDL_WINDOW_HIDDEN));
        if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, rendererKind));
        if (!renderer) why = SDL_GetError();
    }
    ~HiddenWindow() {
        renderer.reset();
        window.reset();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    bool video = false;
    WindowHandle window;
    RendererHandle renderer;
    std::string why;
};

class SdlRenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        assets_ = fs::temp_directory_path() / ("qp-sdl-render-" + std::to_string(getpid()));
        fs::create_directories(assets_ / "sprites");
        for (const auto& [name, svg] : kArt)
            std::ofstream(assets_ / "sprites" / (name + ".svg")) << svg;
    }
    static void TearDownTestSuite() { fs::remove_all(assets_); }

    SdlRenderTest() : engine_({.assets = assets_, .storeFile = {}, .seed = 1}) {
        GameObject& eye = scene().create("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 0, -10});
        camera_ = &eye.addComponent<Camera>();
        camera_->setOrthographicSize(3);
    }

    Scene& scene() { return engine_.scene(); }

    SpriteRenderer& sprite(const std::string& art, Vec3 at) {
        GameObject& o = scene().create(art);
        o.transform().setPosition(at);
        return o.addComponent<SpriteRenderer>(art);
    }

    GameObject& canvas(int order = 0) {
        GameObject& c = scene().create("canvas");
        c.addComponent<Canvas>(order);
        return c;
    }
    UiImage& image(GameObject& parent, const std::string& art, Vec2 centre, Vec2 size) {
        GameObject& o = scene().create(art, &parent);
        o.addComponent<UiNode>(size);
        o.transform().setLocalPosition({centre.x - 512, centre.y - 300, 0});
        return o.addComponent<UiImage>(art);
    }
    // "Quiverpop" in red at size 40, in a 600 x 80 rectangle at the screen's centre.
    UiText& redLabel() {
        GameObject& o = scene().create("label", &canvas());
        o.addComponent<UiNode>(Vec2{600, 80});
        UiText& label = o.addComponent<UiText>("Quiverpop");
        label.setFontSize(40);
        label.setColor({1, 0, 0, 1});
        return label;
    }

    void draw() { renderer_.render(engine_); }
    // The pixel whose lower-left corner is the logical point (x, y), origin bottom left.
    Rgba shown(float x, float y) const {
        return renderer_.pixel(static_cast<int>(x), static_cast<int>(599 - y));
    }
    // Nothing is drawn at the very corner in these tests: what the screen is cleared to.
    Rgba background() const { return shown(2, 2); }

    static fs::path assets_;
    Engine engine_;
    Camera* camera_ = nullptr;
    OffscreenRenderer renderer_;
};

fs::path SdlRenderTest::assets_;

// The IHDR chunk of a PNG file holds its width and height.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    const auto word = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

// --- the world ------------------------------------------------------------------------------

TEST_F(SdlRenderTest, SpritesLandWhereTheCameraSeesThem) {
    struct Sample {
        Vec2 at;
        Rgba colour;  // {} for the background
    };
    const struct Case {
        const char* what;
        const char* art;
        Vec3 position;
        Vec3 scale;
        float turn;
        bool flipX;
        std::vector<Sample> samples;
    } cases[] = {
        {"placed",
         "red",
         {2, 1, 0},
         {1, 1, 1},
         0,
         false,
         {{{712, 400}, kRed}, {{752, 360}, kRed}, {{772, 400}, {}}, {{712, 340}, {}}}},
        {"scaled",
         "red",
         {0, 0, 0},
         {2, 0.5f, 1},
         0,
         false,
         {{{600, 300}, kRed}, {{512, 320}, kRed}, {{512, 335}, {}}, {{620, 300}, {}}}},
        {"upright",
         "halves",
         {0, 0, 0},
         {1, 1, 1},
         0,
         false,
         {{{490, 300}, kRed}, {{535, 300}, kBlue}}},
        {"turned a quarter anticlockwise",
         "halves",
         {0, 0, 0},
         {1, 1, 1},
         90,
         false,
         {{{512, 275}, kRed}, {{512, 325}, kBlue}}},
        {"mirrored",
         "halves",
         {0, 0, 0},
         {1, 1, 1},
         0,
         true,
         {{{490, 300}, kBlue}, {{535, 300}, kRed}}},
        {"mirrored by its scale",
         "halves",
         {0, 0, 0},
         {-1, 1, 1},
         0,
         false,
         {{{490, 300}, kBlue}, {{535, 300}, kRed}}},
        {"turned an eighth",
         "red",
         {0, 0, 0},
         {1, 1, 1},
         45,
         false,
         {{{512, 366}, kRed}, {{556, 344}, {}}}},
    };
    for (const Case& c : cases) {
        SdlRenderTest::TearDown();
        SpriteRenderer& s = sprite(c.art, c.position);
        s.transform().setLocalScale(c.scale);
        s.transform().setLocalEulerAngles({0, 0, c.turn});
        s.setFlip(c.flipX, false);
        draw();
        for (const Sample& sample : c.samples) {
            const Rgba expected = sample.colour == Rgba{} ? background() : sample.colour;
            EXPECT_TRUE(near(shown(sample.at.x, sample.at.y), expected))
                << c.what << " at (" << sample.at.x << ", " << sample.at.y << "): got "
                << shown(sample.at.x, sample.at.y) << ", wanted " << expected;
        }
        scene().destroy(s.gameObject());
        scene().applyDestruction();
    }
}

TEST_F(SdlRenderTest, TheCameraPlaceAndSizeMoveTheView) {
    camera_->transform().setPosition({1, 0, -10});
    camera_->setOrthographicSize(1.5f);  // 200 pixels per unit
    sprite("red", {1.5f, 0, 0});
    draw();
    EXPECT_TRUE(near(shown(612, 300), kRed)) << shown(612, 300);
    EXPECT_TRUE(near(shown(700, 300), kRed)) << shown(700, 300);
    EXPECT_TRUE(near(shown(720, 300), background())) << shown(720, 300);
    EXPECT_TRUE(near(shown(500, 300), background())) << shown(500, 300);
}

// The aspect the game writes must not bend the picture: bubbles stay round.
TEST_F(SdlRenderTest, TheCameraAspectDoesNotStretchThePicture) {
    camera_->setAspect(3);
    sprite("red", {0, 0, 0});
    draw();
    int wide = 0, tall = 0;
    for (int x = 0; x < 1024; ++x) wide += near(shown(static_cast<float>(x), 300), kRed);
    for (int y = 0; y < 600; ++y) tall += near(shown(512, static_cast<float>(y)), kRed);
    EXPECT_NEAR(wide, 100, 2);
    EXPECT_NEAR(tall, 100, 2);
}

TEST_F(SdlRenderTest, OrderGoesBySortingOrderThenDepthThenCreation) {
    const struct {
        int redOrder;
        float redZ;
        int blueOrder;
        float blueZ;
        Rgba onTop;
    } cases[] = {
        {0, 0, 0, 0, kBlue},  // made later
        {1, 0, 0, 0, kRed},   // higher sorting order
        {0, -1, 0, 0, kRed},  // nearer the camera
        {0, 5, 0, 0, kBlue},  // farther
        {1, 5, 0, 0, kRed},   // order beats depth
    };
    for (const auto& c : cases) {
        SpriteRenderer& red = sprite("red", {0, 0, c.redZ});
        SpriteRenderer& blue = sprite("blue", {0, 0, c.blueZ});
        red.setSortingOrder(c.redOrder);
        blue.setSortingOrder(c.blueOrder);
        draw();
        EXPECT_TRUE(near(shown(512, 300), c.onTop))
            << "red " << c.redOrder << "/" << c.redZ << ", blue " << c.blueOrder << "/" << c.blueZ
            << ": got " << shown(512, 300);
        scene().destroy(red.gameObject());
        scene().destroy(blue.gameObject());
        scene().applyDestruction();
    }
}

TEST_F(SdlRenderTest, SpritesAreTintedByTheirColourAndMaterial) {
    draw();
    const Rgba sky = background();
    const auto blend = [&](Rgba over, float alpha) {
        const auto mix = [&](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a * alpha + b * (1 - alpha)));
        };
        return Rgba{mix(over.r, sky.r), mix(over.g, sky.g), mix(over.b, sky.b), 255};
    };
    const struct {
        Color own, material;
        Rgba expected;
    } cases[] = {
        {{0, 0, 1, 1}, {1, 1, 1, 1}, kBlue},
        {{1, 1, 1, 1}, {1, 0, 0, 1}, kRed},
        {{0, 0, 1, 0.5f}, {1, 1, 1, 1}, blend(kBlue, 0.5f)},
        {{1, 1, 1, 1}, {1, 1, 1, 0.25f}, blend(kWhite, 0.25f)},
        {{1, 1, 1, 0}, {1, 1, 1, 1}, sky},
    };
    for (const auto& c : cases) {
        SpriteRenderer& s = sprite("white", {});
        s.setColor(c.own);
        s.setSharedMaterial(
            std::make_shared<Material>(Material{.name = "tint", .color = c.material}));
        draw();
        EXPECT_TRUE(near(shown(512, 300), c.expected))
            << "got " << shown(512, 300) << ", wanted " << c.expected;
        scene().destroy(s.gameObject());
        scene().applyDestruction();
    }
}

// A tint held for a few frames is drawn from a tinted copy of the art: it has to look as the
// tinted art did in its first frame, and a new tint has to show at once.
TEST_F(SdlRenderTest, ATintKeptOverFramesLooksTheSameAndANewOneShowsAtOnce) {
    const Color tints[] = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 0.25f}};
    SpriteRenderer& s = sprite("white", {});
    for (const Color& tint : tints) {
        s.setColor(tint);
        draw();
        const Rgba first = shown(512, 300);
        for (int frame = 0; frame < 3; ++frame) draw();
        EXPECT_TRUE(near(shown(512, 300), first, 2))
            << "first " << first << ", later " << shown(512, 300);
    }
    s.setColor({0, 1, 0, 1});
    draw();
    EXPECT_TRUE(near(shown(512, 300), {0, 255, 0, 255})) << shown(512, 300);
}

// A turn held over frames is drawn from a turned copy of the art: every pixel has to be as the
// turned art drew it in its first frame, partly off the screen's edge too, and a new turn has to
// show at once.
TEST_F(SdlRenderTest, ATurnKeptOverFramesLooksAsItDidInItsFirstFrame) {
    const struct Case {
        const char* what;
        Vec3 position;
        float turn;
        bool flipX;
        Color tint;
        int tolerance;  // a tint is multiplied in before the turn, not after: rounding
    } cases[] = {
        {"turned", {0.3f, 0.2f, 0}, 30, false, {1, 1, 1, 1}, 0},
        {"turned and mirrored", {-1.27f, 0.61f, 0}, -14.49f, true, {1, 1, 1, 1}, 0},
        {"mirrored only", {1.5f, -0.5f, 0}, 0, true, {1, 1, 1, 1}, 0},
        {"turned and tinted", {0, 0, 0}, 63, false, {0.5f, 1, 0.25f, 0.5f}, 1},
        {"over the left edge", {-5.4f, 0, 0}, 20, false, {1, 1, 1, 1}, 0},
    };
    constexpr int kHalfBox = 80;  // pixels round the art's centre that it may reach
    for (const Case& c : cases) {
        SpriteRenderer& s = sprite("halves", c.position);
        s.transform().setLocalEulerAngles({0, 0, c.turn});
        s.setFlip(c.flipX, false);
        s.setColor(c.tint);
        const float cx = 512 + c.position.x * 100, cy = 300 + c.position.y * 100;
        const auto picture = [&] {
            std::vector<Rgba> pixels;
            for (float y = cy - kHalfBox; y < cy + kHalfBox; ++y)
                for (float x = std::max(0.0f, cx - kHalfBox); x < cx + kHalfBox; ++x)
                    pixels.push_back(shown(x, y));
            return pixels;
        };
        draw();
        const std::vector<Rgba> first = picture();
        const std::size_t held = TurnedCopies::pixelsHeld();
        for (int frame = 0; frame < 3; ++frame) draw();
        EXPECT_GT(TurnedCopies::pixelsHeld(), held) << c.what << ": no turned copy was made";
        const std::vector<Rgba> later = picture();
        std::size_t differing = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
            if (!near(first[i], later[i], c.tolerance)) ++differing;
        EXPECT_EQ(differing, 0u) << c.what << ": pixels unlike the first frame's";
        s.transform().setLocalEulerAngles({0, 0, c.turn + 90});
        draw();
        EXPECT_NE(picture(), later) << c.what << ": a new turn did not show";
        scene().destroy(s.gameObject());
        scene().applyDestruction();
    }
}

// An accelerated renderer turns art as cheaply as it copies it, and to a fraction of a pixel:
// there a turn held over frames is drawn turned each time, and no turned copy is kept.
TEST_F(SdlRenderTest, AnAcceleratedWindowKeepsNoTurnedCopies) {
    const HiddenWindow hidden(SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (!hidden.renderer || SDL_GetRendererInfo(hidden.renderer.get(), &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) != 0)
        GTEST_SKIP() << "no accelerated renderer here: " << hidden.why;
    FramePainter inWindow(nullptr);
    inWindow.drawOn(hidden.renderer.get());
    sprite("halves", {}).transform().setLocalEulerAngles({0, 0, 30});
    const std::size_t held = TurnedCopies::pixelsHeld();
    for (int frame = 0; frame < 4; ++frame) inWindow.paint(engine_);
    EXPECT_EQ(TurnedCopies::pixelsHeld(), held);
}

// Art drawn out of its proportions is made at the size drawn: it must fill its box to the
// edge, opaque to the last pixel, and keep its sides where they were. The bar's 333 x 20 has it
// rasterised 33.3 pixels high before it is fitted, a part-covered row that must not show.
TEST_F(SdlRenderTest, ArtDrawnOutOfProportionFillsItsBoxToTheEdge) {
    sprite("halves", {0, 1, 0}).setSize({3, 0.5f});    // x 362..662, y 375..425
    sprite("bar", {0, -1, 0}).setSize({3.33f, 0.2f});  // x 346..679, y 190..210
    for (int frame = 0; frame < 3; ++frame) draw();
    const Rgba sky = background();
    const struct {
        Vec2 at;
        Rgba colour;
    } samples[] = {{{363, 376}, kRed},   {{363, 424}, kRed},   {{660, 376}, kBlue},
                   {{660, 424}, kBlue},  {{500, 400}, kRed},   {{524, 400}, kBlue},
                   {{665, 400}, sky},    {{512, 190}, kWhite}, {{512, 209}, kWhite},
                   {{350, 200}, kWhite}, {{675, 200}, kWhite}, {{512, 187}, sky}};
    for (const auto& sample : samples)
        EXPECT_TRUE(near(shown(sample.at.x, sample.at.y), sample.colour, 2))
            << "at " << sample.at.x << "," << sample.at.y << " got "
            << shown(sample.at.x, sample.at.y) << ", wanted " << sample.colour;
}

// Tiles laid edge to edge at sizes that fall between pixels (the ground, the hills in a window
// of any size): every column from the first tile's left edge to the last one's right edge is
// covered, none left showing what is behind as a seam.
TEST_F(SdlRenderTest, TilesLaidEdgeToEdgeLeaveNoSeam) {
    constexpr float kTile = 1.0045f;  // 100.45 pixels
    for (int i = 0; i < 4; ++i)
        sprite("red", {(static_cast<float>(i) - 1.5f) * kTile, 0, 0}).setSize({kTile, 1});
    draw();
    const float left = 512 - 2 * kTile * 100;
    int seams = 0;
    for (int x = static_cast<int>(left) + 1; x < static_cast<int>(1024 - left); ++x)
        seams += !near(shown(static_cast<float>(x), 300), kRed);
    EXPECT_EQ(seams, 0);
}

// Each strip of a large picture has to land on its own rows: a strip out of place leaves a
// seam of another colour or of the sky.
TEST_F(SdlRenderTest, ALargePictureIsWholeAcrossTheStripsItIsRasterisedIn) {
    image(canvas(), "bands", {512, 300}, {1024, 600});
    draw();
    const struct {
        int row;  // from the top
        Rgba colour;
    } samples[] = {{0, kRed},     {139, kRed},  {141, kWhite}, {150, kWhite},
                   {158, kWhite}, {161, kRed},  {299, kRed},   {300, kBlue},
                   {449, kBlue},  {450, kBlue}, {451, kBlue},  {599, kBlue}};
    for (const auto& sample : samples)
        for (const float x : {1.0f, 512.0f, 1022.0f}) {
            const Rgba got = shown(x, static_cast<float>(599 - sample.row));
            EXPECT_TRUE(near(got, sample.colour, 2))
                << "row " << sample.row << " at x " << x << ": got " << got;
        }
}

TEST_F(SdlRenderTest, AMaterialOffsetShiftsTheTextureRound) {
    SpriteRenderer& s = sprite("halves", {});
    s.setSharedMaterial(
        std::make_shared<Material>(Material{.name = "scroll", .mainTextureOffset = {0.5f, 0}}));
    draw();
    EXPECT_TRUE(near(shown(490, 300), kBlue)) << shown(490, 300);
    EXPECT_TRUE(near(shown(535, 300), kRed)) << shown(535, 300);
    s.sharedMaterial()->mainTextureOffset = {0.25f, 0};
    draw();
    EXPECT_TRUE(near(shown(470, 300), kRed)) << shown(470, 300);   // red's right quarter
    EXPECT_TRUE(near(shown(500, 300), kBlue)) << shown(500, 300);  // then blue
    EXPECT_TRUE(near(shown(555, 300), kRed)) << shown(555, 300);   // red's left quarter again
}

TEST_F(SdlRenderTest, LinesAreDrawnAsThickStripsWithClosedBends) {
    GameObject& o = scene().create("line");
    auto& line = o.addComponent<LineRenderer>();
    line.setPositions({{-2, 0, 0}, {0, 0, 0}, {0, 2, 0}});
    line.setWidth(0.2f, 0.2f);
    line.setColors({0, 0, 1, 1}, {0, 0, 1, 1});
    draw();
    EXPECT_TRUE(near(shown(400, 308), kBlue)) << shown(400, 308);
    EXPECT_TRUE(near(shown(400, 315), background())) << shown(400, 315);
    EXPECT_TRUE(near(shown(508, 400), kBlue)) << shown(508, 400);
    // The outer corner of the bend is filled, not notched.
    EXPECT_TRUE(near(shown(519, 292), kBlue)) << shown(519, 292);
}

TEST_F(SdlRenderTest, ParticlesAreTheirSpriteAtTheirSizeAndColour) {
    GameObject& o = scene().create("sparks");
    ParticleSystem& sparks =
        o.addComponent<ParticleSystem>(ParticleEmitter{.rate = 0,
                                                       .burst = 3,
                                                       .minSpeed = 0,
                                                       .maxSpeed = 0,
                                                       .startSize = 0.5f,
                                                       .endSize = 0.5f,
                                                       .startColor = {0, 0, 1, 1},
                                                       .endColor = {0, 0, 1, 1}});
    sparks.renderer().sprite = "white";
    ASSERT_EQ(sparks.particles().size(), 3u);
    draw();
    EXPECT_TRUE(near(shown(512, 300), kBlue)) << shown(512, 300);
    EXPECT_TRUE(near(shown(535, 300), kBlue)) << shown(535, 300);
    EXPECT_TRUE(near(shown(545, 300), background())) << shown(545, 300);
}

TEST_F(SdlRenderTest, ArtThatCannotBeFoundIsLeftOutAndTheRestDrawn) {
    sprite("no such sprite", {0, 0, 0});
    sprite("sizeless", {1, 0, 0});
    sprite("red", {-2, 0, 0});
    draw();
    EXPECT_TRUE(near(shown(512, 300), background())) << shown(512, 300);
    EXPECT_TRUE(near(shown(612, 300), background())) << shown(612, 300);
    EXPECT_TRUE(near(shown(312, 300), kRed)) << shown(312, 300);
}

TEST_F(SdlRenderTest, ASceneWithoutACameraStillDrawsItsUi) {
    scene().destroy(camera_->gameObject());
    scene().applyDestruction();
    sprite("blue", {0, 0, 0});
    image(canvas(), "red", {100, 100}, {50, 50});
    draw();
    EXPECT_TRUE(near(shown(512, 300), background())) << shown(512, 300);
    EXPECT_TRUE(near(shown(100, 100), kRed)) << shown(100, 100);
}

// Art is rasterised at the size it is drawn at: first at a nearby step, then, once the size
// holds for a second frame, at exactly that size. After that a still scene makes no more.
TEST_F(SdlRenderTest, ASteadySceneMakesNoNewTextures) {
    for (int i = 0; i < 5; ++i) sprite("red", {static_cast<float>(i) - 2, 0, 0});
    GameObject& ui = canvas();
    image(ui, "bar", {512, 100}, {300, 30});
    GameObject& label = scene().create("label", &ui);
    label.addComponent<UiNode>(Vec2{300, 40});
    label.addComponent<UiText>("Score 120");
    draw();
    draw();
    const auto settled = renderer_.textureUploads();
    EXPECT_GT(settled, 0u);
    for (int i = 0; i < 5; ++i) draw();
    EXPECT_EQ(renderer_.textureUploads(), settled);
}

// A size that changes every frame is drawn from a few stepped rasters, not one per frame.
TEST_F(SdlRenderTest, AGrowingSpriteReusesRasters) {
    SpriteRenderer& s = sprite("red", {});
    draw();
    const auto before = renderer_.textureUploads();
    for (int frame = 1; frame <= 40; ++frame) {
        const float scale = 1 + 0.01f * static_cast<float>(frame);
        s.transform().setLocalScale({scale, scale, 1});
        draw();
    }
    EXPECT_LE(renderer_.textureUploads() - before, 3u);
    EXPECT_TRUE(near(shown(512 + 65, 300), kRed)) << "drawn at its new size";
}

// --- the UI ---------------------------------------------------------------------------------

TEST_F(SdlRenderTest, AHiddenCanvasDrawsNothing) {
    GameObject& ui = canvas();
    UiImage& panel = image(ui, "red", {512, 300}, {1024, 600});
    draw();
    ASSERT_TRUE(near(shown(512, 300), kRed)) << shown(512, 300);

    ui.getComponent<Canvas>()->setShown(false);
    draw();
    EXPECT_TRUE(near(shown(512, 300), background())) << shown(512, 300);

    ui.getComponent<Canvas>()->setShown(true);
    panel.gameObject().setActive(false);
    draw();
    EXPECT_TRUE(near(shown(512, 300), background())) << "an inactive image: " << shown(512, 300);
}

// A screen shown for the first time, even long after start, finds its art rasterised.
TEST_F(SdlRenderTest, ArtOfAHiddenScreenIsPrefetchedAndKeptUntilItIsShown) {
    renderer_.prefetchArt();
    image(canvas(), "blue", {200, 300}, {100, 100});
    GameObject& later = canvas(1);
    UiImage& panel = image(later, "red", {512, 300}, {300, 200});
    panel.gameObject().setActive(false);
    later.getComponent<Canvas>()->setShown(false);
    for (int frame = 0; frame < 700; ++frame) draw();  // past the time idle art is let go
    const std::uint64_t waited = renderer_.spritesRasterisedInFrame();

    later.getComponent<Canvas>()->setShown(true);
    panel.gameObject().setActive(true);
    draw();
    EXPECT_EQ(renderer_.spritesRasterisedInFrame(), waited);
    EXPECT_TRUE(near(shown(512, 300), kRed)) << shown(512, 300);
}

// In the window the first frame of large art does not wait for it: a stand-in is drawn and its
// own raster follows from the prefetch threads. Screenshots draw it exactly at once.
TEST_F(SdlRenderTest, LargeArtIsDrawnFromAStandInUntilItsOwnRasterArrives) {
    for (const bool window : {true, false}) {
        OffscreenRenderer pictures;
        if (window) pictures.prefetchArt();
        GameObject& ui = canvas();
        image(ui, "red", {512, 300}, {1024, 600});
        pictures.render(engine_);
        EXPECT_TRUE(near(pictures.pixel(512, 300), kRed)) << "window " << window;
        const std::uint64_t first = pictures.textureUploads();
        for (int frame = 0; frame < 500 && pictures.textureUploads() == first; ++frame) {
            pictures.render(engine_);
            if (window) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(pictures.textureUploads(), window ? first + 1 : first) << "window " << window;
        EXPECT_EQ(pictures.spritesRasterisedInFrame(), 1u) << "window " << window;
        EXPECT_TRUE(near(pictures.pixel(512, 300), kRed)) << "window " << window;
        scene().destroy(ui);
        scene().applyDestruction();
    }
}

// The window starts on its first frame's art before it has a renderer, while its video system
// starts. That frame then waits for the art rather than drawing a stand-in, and draws it whole.
TEST_F(SdlRenderTest, TheFirstFramesArtStartedBeforeTheRendererIsDrawnExactly) {
    image(canvas(), "bands", {512, 300}, {1024, 600});
    SurfaceHandle picture{
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererHandle renderer;
    FramePainter window(nullptr);
    window.prefetchArt();
    window.prefetchFirstFrame(engine_, {1024, 600});
    renderer.reset(SDL_CreateSoftwareRenderer(picture.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    window.drawOn(renderer.get());
    window.paint(engine_);
    SDL_RenderFlush(renderer.get());

    EXPECT_EQ(window.spritesRasterisedInFrame(), 0u);
    EXPECT_EQ(window.uploads(), 1u) << "the art alone, no stand-in before it";
    const auto shownAt = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch;
        Rgba out;
        SDL_GetRGBA(reinterpret_cast<const std::uint32_t*>(row)[x], picture->format, &out.r, &out.g,
                    &out.b, &out.a);
        return out;
    };
    EXPECT_TRUE(near(shownAt(512, 50), kRed)) << shownAt(512, 50);
    EXPECT_TRUE(near(shownAt(512, 150), kWhite)) << shownAt(512, 150);
    EXPECT_TRUE(near(shownAt(512, 450), kBlue)) << shownAt(512, 450);
}

// Opaque art goes to a window in the window's own pixel format; drawn plainly, faded, tinted
// and faded in colour it shows what the offscreen renderer's art, kept as it was rasterised,
// shows.
TEST_F(SdlRenderTest, OpaqueArtInAWindowLooksAsItDoesOffscreen) {
    const HiddenWindow hidden(SDL_RENDERER_SOFTWARE);
    if (!hidden.renderer) GTEST_SKIP() << "no window with a software renderer here: " << hidden.why;
    if (SDL_GetWindowPixelFormat(hidden.window.get()) != SDL_PIXELFORMAT_RGB888)
        GTEST_SKIP() << "the window's pixels are not XRGB8888 here";
    FramePainter inWindow(nullptr);
    inWindow.drawOn(hidden.renderer.get());
    const auto windowPixel = [&](int x, int y) {
        std::uint32_t pixel = 0;
        const SDL_Rect at{x, y, 1, 1};
        SDL_RenderReadPixels(hidden.renderer.get(), &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return Rgba{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel), 255};
    };
    UiImage& art = image(canvas(), "red", {512, 300}, {1024, 600});
    for (const Color tint : {Color{1, 1, 1, 1}, Color{1, 1, 1, 0.5f}, Color{0.5f, 1, 1, 1},
                             Color{1, 0.5f, 0.5f, 0.25f}}) {
        art.setColor(tint);
        // Twice: a tint kept for a second frame is drawn from a tinted copy.
        for (int frame = 0; frame < 2; ++frame) {
            inWindow.paint(engine_);
            draw();
        }
        EXPECT_TRUE(near(windowPixel(512, 300), shown(512, 300)))
            << "tint " << tint.r << " " << tint.g << " " << tint.b << " " << tint.a << ": window "
            << windowPixel(512, 300) << ", offscreen " << shown(512, 300);
    }
}

// In the window a scene just loaded is veiled in the sky's colour while the art of its first
// screen is rasterised, never shown with some of its pictures missing, and drawn whole within
// half a second of frames at the latest.
TEST_F(SdlRenderTest, ASceneJustLoadedIsVeiledUntilItsArtIsReady) {
    constexpr int kMostVeiledFrames = 30;
    engine_.registerScene("menu", [this](Scene&) {
        image(canvas(), "blue", {512, 300}, {100, 100});
    });
    engine_.registerScene("round", [this](Scene&) {
        GameObject& ui = canvas();
        image(ui, "red", {262, 300}, {400, 400});
        image(ui, "blue", {762, 300}, {400, 400});
    });
    OffscreenRenderer window;
    window.prefetchArt();
    engine_.loadSceneNow("menu");
    for (int frame = 0; frame < 3; ++frame) window.render(engine_);
    const Rgba sky = window.pixel(2, 2);

    engine_.loadSceneNow("round");
    auto whole = [&] {
        return near(window.pixel(262, 300), kRed) && near(window.pixel(762, 300), kBlue);
    };
    int frame = 0;
    for (window.render(engine_); !whole() && frame < kMostVeiledFrames; ++frame) {
        EXPECT_TRUE(near(window.pixel(262, 300), sky) && near(window.pixel(762, 300), sky))
            << "frame " << frame << ": " << window.pixel(262, 300) << " " << window.pixel(762, 300);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        window.render(engine_);
    }
    EXPECT_TRUE(whole()) << "after " << frame << " veiled frames";
}

TEST_F(SdlRenderTest, CanvasesDrawInSortOrder) {
    image(canvas(2), "red", {512, 300}, {100, 100});
    image(canvas(1), "blue", {512, 300}, {100, 100});
    draw();
    EXPECT_TRUE(near(shown(512, 300), kRed)) << shown(512, 300);
}

TEST_F(SdlRenderTest, FillsShowTheirPartOfTheImage) {
    struct Sample {
        Vec2 at;
        bool covered;
    };
    const struct {
        FillMethod method;
        float fill;
        std::vector<Sample> samples;
    } cases[] = {
        // A 200 x 100 image centred on (512, 300).
        {FillMethod::Horizontal,
         0.5f,
         {{{420, 300}, true}, {{505, 300}, true}, {{520, 300}, false}}},
        {FillMethod::Horizontal, 0, {{{420, 300}, false}}},
        {FillMethod::Vertical,
         0.25f,
         {{{512, 260}, true}, {{512, 285}, false}, {{600, 340}, false}}},
        {FillMethod::Radial,
         0.25f,
         {{{560, 320}, true}, {{560, 280}, false}, {{460, 280}, false}, {{460, 320}, false}}},
        {FillMethod::Radial,
         0.75f,
         {{{560, 320}, true}, {{560, 280}, true}, {{460, 280}, true}, {{460, 320}, false}}},
        {FillMethod::None, 0.1f, {{{420, 300}, true}, {{600, 300}, true}}},
    };
    GameObject& ui = canvas();
    UiImage& bar = image(ui, "red", {512, 300}, {200, 100});
    for (const auto& c : cases) {
        bar.setFillMethod(c.method);
        bar.setFillAmount(c.fill);
        draw();
        for (const Sample& s : c.samples) {
            const Rgba expected = s.covered ? kRed : background();
            EXPECT_TRUE(near(shown(s.at.x, s.at.y), expected))
                << "method " << static_cast<int>(c.method) << " fill " << c.fill << " at ("
                << s.at.x << ", " << s.at.y << "): got " << shown(s.at.x, s.at.y);
        }
    }
}

// Veils reach far past the screen: they must cost no picture of that size.
TEST_F(SdlRenderTest, ASolidImageIsAFlatFillOfItsColourAndMakesNoTexture) {
    GameObject& ui = canvas();
    image(ui, "red", {512, 300}, {1024, 600});
    draw();
    const std::uint64_t uploads = renderer_.textureUploads();

    GameObject& veil = scene().create("veil", &ui);
    veil.addComponent<UiNode>(Vec2{1024 * 3, 600 * 3});
    veil.addComponent<UiImage>(UiImage::solidFill()).setColor({0, 0, 1, 0.5f});
    draw();
    EXPECT_EQ(renderer_.textureUploads(), uploads);
    for (const Vec2 at : {Vec2{2, 2}, Vec2{512, 300}, Vec2{1020, 596}}) {
        const Rgba got = shown(at.x, at.y);
        EXPECT_TRUE(near(got, {128, 0, 127, 255})) << at.x << ", " << at.y << ": " << got;
    }

    // Turned, it is drawn as its own rectangle, not the box around it.
    veil.getComponent<UiNode>()->setSize({200, 200});
    veil.transform().setLocalRotation(Quat::fromEuler({0, 0, 45}));
    draw();
    EXPECT_TRUE(near(shown(512, 300), {128, 0, 127, 255})) << shown(512, 300);
    EXPECT_TRUE(near(shown(512 + 95, 300 + 95), kRed)) << "a corner of the box around it";
}

TEST_F(SdlRenderTest, ImagesKeepTheirArtsProportionsWhenAskedTo) {
    UiImage& bar = image(canvas(), "bar", {512, 300}, {100, 100});
    bar.setPreserveAspect(true);
    draw();
    EXPECT_TRUE(near(shown(460 + 2, 300), kWhite)) << shown(462, 300);
    EXPECT_TRUE(near(shown(512, 310), background())) << shown(512, 310);
    bar.setPreserveAspect(false);
    draw();
    EXPECT_TRUE(near(shown(512, 340), kWhite)) << shown(512, 340);
}

// The marker is a frame just outside the control: its edge shows gold, the control inside
// stays as it is, and a press of the pointer takes the frame away.
TEST_F(SdlRenderTest, TheKeyboardsFocusIsFramedAroundTheFocusedControl) {
    GameObject& ui = canvas();
    UiImage& art = image(ui, "white", {512, 300}, {100, 100});
    art.setColor({0, 0, 1, 1});
    art.gameObject().addComponent<UiButton>();
    engine_.input().keyDown(Key::Tab);
    engine_.tick(1.0 / 60);
    draw();
    const float edge = 50 + UiSystem::kFocusMargin - 2;
    for (Vec2 at : {Vec2{512 - edge, 300}, Vec2{512 + edge, 300}, Vec2{512, 300 + edge},
                    Vec2{512, 300 - edge}}) {
        const Rgba frame = shown(at.x, at.y);
        EXPECT_GT(frame.r, 200) << at.x << "," << at.y << ": " << frame;
        EXPECT_LT(frame.b, 120) << at.x << "," << at.y << ": " << frame;
    }
    EXPECT_TRUE(near(shown(512, 300), kBlue)) << "the control itself";
    EXPECT_TRUE(near(shown(512 - edge - 10, 300), background())) << "nothing beyond the frame";

    engine_.input().pointerDown({10, 10});
    engine_.tick(1.0 / 60);
    draw();
    EXPECT_TRUE(near(shown(512 - edge, 300), background()));
}

TEST_F(SdlRenderTest, ButtonsLookPressedWhileHeldAndFadedWhenDisabled) {
    GameObject& ui = canvas();
    UiImage& art = image(ui, "white", {512, 300}, {100, 100});
    art.setColor({0, 0, 1, 1});
    auto& button = art.gameObject().addComponent<UiButton>();
    draw();
    const Rgba plain = shown(512, 300);
    ASSERT_TRUE(near(plain, kBlue)) << plain;

    engine_.input().pointerDown({512, 300});
    engine_.tick(1.0 / 60);
    ASSERT_TRUE(button.pressedLook());
    draw();
    const Rgba held = shown(512, 300);
    EXPECT_LT(held.b, plain.b - 30) << "darker while held: " << held;
    EXPECT_TRUE(near(held, {0, 0, held.b, 255})) << "still blue: " << held;

    engine_.input().pointerUp();
    engine_.tick(1.0 / 60);
    button.setInteractable(false);
    draw();
    const Rgba faded = shown(512, 300);
    EXPECT_FALSE(near(faded, kBlue, 20)) << faded;
    EXPECT_FALSE(near(faded, background(), 20)) << "half seen: " << faded;
}

TEST_F(SdlRenderTest, LabelsDrawTheirTextInsideTheirRectangleOnItsSide) {
    if (!renderer_.hasFont()) GTEST_SKIP() << "no font on this machine: labels draw nothing";
    UiText& label = redLabel();
    // The rectangle spans x 212..812, y 260..340.
    const auto inked = [&](int x0, int x1) {
        int count = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 250; y < 350; ++y)
                count += shown(static_cast<float>(x), static_cast<float>(y)).g < 128;
        return count;
    };
    label.setAlign(TextAlign::Right);
    draw();
    EXPECT_GT(inked(512, 812), 200);
    EXPECT_EQ(inked(150, 412), 0);

    label.setAlign(TextAlign::Left);
    draw();
    EXPECT_GT(inked(212, 512), 200);
    EXPECT_EQ(inked(612, 900), 0);
}

// White text over white art vanishes; with a rim it reads: its glyphs stay white inside a ring
// of the rim's colour.
TEST_F(SdlRenderTest, AnOutlinedLabelReadsOverArtOfItsOwnColour) {
    if (!renderer_.hasFont()) GTEST_SKIP() << "no font on this machine: labels draw nothing";
    GameObject& ui = canvas();
    image(ui, "white", {512, 300}, {400, 200});
    GameObject& o = scene().create("label", &ui);
    o.addComponent<UiNode>(Vec2{300, 100});
    UiText& label = o.addComponent<UiText>("88");
    label.setFontSize(60);
    const auto count = [&](auto test) {
        int n = 0;
        for (int x = 330; x < 700; ++x)
            for (int y = 220; y < 380; ++y)
                n += test(shown(static_cast<float>(x), static_cast<float>(y)));
        return n;
    };
    const auto blue = [](Rgba c) { return c.r < 60 && c.g < 60 && c.b > 200; };
    const auto white = [](Rgba c) { return c.r > 240 && c.g > 240 && c.b > 240; };
    draw();
    EXPECT_EQ(count(blue), 0) << "no rim: white on white";
    label.setOutline({0, 0, 1, 1}, 3);
    draw();
    EXPECT_GT(count(blue), 300);
    EXPECT_GT(count(white), 1000) << "the glyphs themselves stay white";
}

// Store pop-ups grow their labels from nothing; a frame at zero, or at a scale that is not a
// number, draws no text and leaves the rest of the frame as it was.
TEST_F(SdlRenderTest, ALabelScaledToNothingDrawsNoText) {
    if (!renderer_.hasFont()) GTEST_SKIP() << "no font on this machine: labels draw nothing";
    UiText& label = redLabel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Vec3 scale : {Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{nan, nan, 1}}) {
        label.gameObject().transform().setLocalScale(scale);
        draw();
        int inked = 0;
        for (int x = 150; x < 900; x += 2)
            for (int y = 200; y < 400; y += 2)
                inked += shown(static_cast<float>(x), static_cast<float>(y)).g < 128;
        EXPECT_EQ(inked, 0) << scale.x << " x " << scale.y;
    }
}

TEST_F(SdlRenderTest, WorldTextsAreDrawnAtTheirObject) {
    if (!renderer_.hasFont()) GTEST_SKIP() << "no font on this machine: texts draw nothing";
    GameObject& o = scene().create("score");
    o.transform().setPosition({-3, 1, 0});
    TextMesh& text = o.addComponent<TextMesh>("+25");
    text.setColor({0, 0, 1, 1});
    draw();
    int inked = 0, elsewhere = 0;
    for (int x = 0; x < 1024; ++x) {
        for (int y = 0; y < 600; ++y) {
            const bool ink = shown(static_cast<float>(x), static_cast<float>(y)).r < 60;
            const bool nearObject = std::abs(x - 212) < 80 && std::abs(y - 400) < 40;
            (nearObject ? inked : elsewhere) += ink;
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(elsewhere, 0);
}

// --- pictures -------------------------------------------------------------------------------

TEST_F(SdlRenderTest, ScreenshotsAreWrittenAtTheirSizeFactor) {
    sprite("red", {});
    const fs::path file = assets_ / "shots" / "big.png";
    ASSERT_TRUE(renderer_.saveScreenshot(engine_, file, 2));
    EXPECT_EQ(pngSize(file), std::make_pair(2048, 1200));
    ASSERT_TRUE(renderer_.saveScreenshot(engine_, file));
    EXPECT_EQ(pngSize(file), std::make_pair(1024, 600));
}

TEST_F(SdlRenderTest, CapturesTheDeviceWasAskedForAreSavedAfterTheFrame) {
    engine_.device().setPersistentDataPath(assets_ / "data");
    engine_.device().captureScreen("screenshot.png", 2);
    draw();
    EXPECT_EQ(pngSize(assets_ / "data" / "screenshot.png"), std::make_pair(2048, 1200));
    fs::remove(assets_ / "data" / "screenshot.png");
    draw();
    EXPECT_FALSE(fs::exists(assets_ / "data" / "screenshot.png")) << "taken once only";
}

TEST_F(SdlRenderTest, AHeadlessRunDrawsOnlyTheCapturesAskedFor) {
    sprite("red", {});
    OffscreenRenderer pictures;
    CaptureOnlyRenderer captures(pictures);
    engine_.setRenderer(&captures);
    engine_.tick(1.0 / 60);
    EXPECT_EQ(pictures.textureUploads(), 0u) << "a frame with no capture is not drawn";

    engine_.device().setPersistentDataPath(assets_ / "headless");
    engine_.device().captureScreen("share.png", 2);
    engine_.tick(1.0 / 60);
    EXPECT_EQ(pngSize(assets_ / "headless" / "share.png"), std::make_pair(2048, 1200));
    engine_.setRenderer(nullptr);
}

TEST_F(SdlRenderTest, AScreenshotThatCannotBeWrittenIsRefused) {
    const fs::path blocker = assets_ / "not-a-folder";
    std::ofstream(blocker) << "a file";
    EXPECT_FALSE(renderer_.saveScreenshot(engine_, blocker / "shot.png"));
}

}  // namespace
}  // namespace qp
