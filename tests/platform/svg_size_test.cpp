/*
 * Pins down how a pixel size is read from an SVG's root tag, first on bare strings and then
 * through an engine that finds a real file. The table feeds svgPixelSize tags whose width and
 * height are usable, unusable or absent, and expects the viewBox to step in or no size at all. The
 * sprite test writes a file with percentage sizes into a temporary asset folder, so the fallback
 * to the viewBox has to reach the world size too.
 */
#include "platform/svg_size.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

struct SizeCase {
    const char* what;
    const char* svg;
    // nullopt means that the tag must give no size, which is not the same as a size of zero.
    std::optional<Vec2> size;
};

TEST(SvgSizeTest, ReadsTheDeclaredSizeWhicheverWayItIsWritten) {
    const SizeCase cases[] = {
        {"double quotes", R"(<svg width="64" height="32" viewBox="0 0 8 8">)", Vec2{64, 32}},
        {"single quotes", "<svg width='64' height='32'>", Vec2{64, 32}},
        {"a unit after the number", R"(<svg width="64px" height="32px">)", Vec2{64, 32}},
        {"percentages give way to the viewBox",
         R"(<svg width="100%" height="100%" viewBox="0 0 48 24">)", Vec2{48, 24}},
        {"one side missing gives way to the viewBox", R"(<svg width="64" viewBox="0 0 48 24">)",
         Vec2{48, 24}},
        {"a viewBox apart by commas", R"(<svg viewBox="0,0,40,20">)", Vec2{40, 20}},
        {"a viewBox in single quotes", "<svg viewBox='-5 -5 40 20'>", Vec2{40, 20}},
        {"a width of 0 gives way to the viewBox", R"(<svg width="0" height="9" viewBox="0 0 4 2">)",
         Vec2{4, 2}},
        {"a negative size", R"(<svg width="-64" height="-32">)", std::nullopt},
        {"not a number", R"(<svg width="nan" height="nan" viewBox="0 0 nan 9">)", std::nullopt},
        {"infinite", R"(<svg width="inf" height="inf" viewBox="0 0 inf inf">)", std::nullopt},
        {"a viewBox of three numbers", R"(<svg viewBox="0 0 40">)", std::nullopt},
        {"neither size nor viewBox", R"(<svg xmlns="http://www.w3.org/2000/svg">)", std::nullopt},
        {"a root tag never closed", R"(<svg width="64" height="32")", std::nullopt},
        {"no svg at all", "<html width=\"64\" height=\"32\">", std::nullopt},
        {"stroke-width is not the width", R"(<svg stroke-width="3" height="9" viewBox="0 0 4 2">)",
         Vec2{4, 2}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(svgPixelSize(c.svg), c.size);
    }
}

// The world takes a sprite's size from the reader that sizes its picture, so a file written
// with single quotes and percentages is as wide in the world as it is drawn.
TEST(SvgSizeTest, ASpriteInTheWorldTakesTheSizeItIsDrawnAt) {
    const test::TempDir assets;
    std::filesystem::create_directories(assets.path() / "sprites");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the engine looks for it.
    std::ofstream(assets.path() / "sprites" / "banner.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%' "
           "viewBox='0 0 150 50'></svg>";
    Engine engine({.assets = assets.path(), .storeFile = {}, .seed = 1});
    SpriteRenderer::forgetNaturalSizes();
    auto& sprite = engine.scene().create("banner").addComponent<SpriteRenderer>();
    sprite.setSprite("banner");
    // The viewBox of 150 by 50 pixels comes out as 1.5 by 0.5, so 100 pixels make one world unit.
    EXPECT_EQ(sprite.size(), (Vec2{1.5f, 0.5f}));
}

}  // namespace
}  // namespace qp
