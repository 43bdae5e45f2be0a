#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/sdl/raster.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/turned_copies.hpp"

namespace qp {
namespace {

// A software renderer on a surface of its own and one raster of `side` x `side` pixels.
class TurnedCopiesTest : public ::testing::Test {
  protected:
    void SetUp() override { useRaster(40); }

    void useRaster(int side) {
        SurfaceHandle art{
            SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888)};
        SDL_FillRect(art.get(), nullptr, 0x80ff0000);
        auto uploaded = uploadSurface(renderer_.get(), *art, "test art");
        ASSERT_TRUE(uploaded);
        raster_ = std::make_unique<OwnedRaster>(std::move(*uploaded));
    }

    // The whole raster turned, drawn at its own size unless another is given.
    const TurnedCopy* find(double degrees, std::uint64_t frame, float width = 0, float height = 0) {
        const Raster& r = raster_->raster;
        const Turn turn{{0, 0, r.width, r.height},
                        width != 0 ? width : static_cast<float>(r.width),
                        height != 0 ? height : static_cast<float>(r.height),
                        degrees};
        return r.turned->find(renderer_.get(), r, turn, frame);
    }
    std::size_t copies() const { return raster_->raster.turned->copies(); }

    SurfaceHandle screen_{SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGB888)};
    RendererHandle renderer_{SDL_CreateSoftwareRenderer(screen_.get())};
    std::unique_ptr<OwnedRaster> raster_;
};

TEST_F(TurnedCopiesTest, ATurnIsCopiedOnlyOnceItHoldsIntoAnotherFrame) {
    EXPECT_EQ(find(30, 1), nullptr) << "first asked for";
    EXPECT_EQ(find(30, 1), nullptr) << "asked for again in the same frame";
    const TurnedCopy* copy = find(30, 2);
    ASSERT_NE(copy, nullptr) << "held into the next frame";
    // Room for the turned box, and the draw's corner where the copy says it is.
    EXPECT_GE(copy->width, 54);
    EXPECT_GE(copy->height, 54);
    EXPECT_EQ(copy->width, 40 + 2 * copy->origin.x);
    EXPECT_EQ(find(30, 3), copy) << "kept while drawn";
}

TEST_F(TurnedCopiesTest, ATurnThatChangesEveryFrameIsNeverCopied) {
    for (std::uint64_t frame = 1; frame < 50; ++frame)
        EXPECT_EQ(find(static_cast<double>(frame), frame), nullptr) << "frame " << frame;
    EXPECT_EQ(copies(), 0u);
}

// A turn asked for two frames apart did not hold in between: it starts over.
TEST_F(TurnedCopiesTest, ATurnMissedForAFrameStartsOver) {
    EXPECT_EQ(find(10, 1), nullptr);
    EXPECT_EQ(find(10, 3), nullptr);
    EXPECT_NE(find(10, 4), nullptr);
}

TEST_F(TurnedCopiesTest, CopiesAreFewAndThoseLeftUndrawnAreLetGo) {
    const auto many = static_cast<int>(TurnedCopies::kMostCopies) + 5;
    for (std::uint64_t frame = 1; frame <= 2; ++frame)
        for (int turn = 0; turn < many; ++turn) find(turn, frame);
    EXPECT_EQ(copies(), TurnedCopies::kMostCopies) << "every copy drawn in this frame stays";
    EXPECT_EQ(find(many - 1, 3), nullptr) << "one left out for want of room is drawn turned";
    EXPECT_NE(find(0, 3), nullptr);

    // The least recently drawn copy makes way for a new one.
    find(500, 4);
    EXPECT_NE(find(500, 5), nullptr);
    EXPECT_EQ(copies(), TurnedCopies::kMostCopies);
    EXPECT_NE(find(0, 6), nullptr) << "drawn in frame 3, after all the others";

    const std::uint64_t later = 6 + TurnedCopies::kFramesKept + 1;
    EXPECT_EQ(find(0, later), nullptr) << "let go after going undrawn";
    EXPECT_EQ(copies(), 0u);
}

TEST_F(TurnedCopiesTest, LargeArtIsAlwaysDrawnTurned) {
    useRaster(300);
    find(5, 1);
    EXPECT_EQ(find(5, 2), nullptr);
    EXPECT_EQ(copies(), 0u);
}

TEST_F(TurnedCopiesTest, DrawsOfNoSensibleSizeAreNeverCopied) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float width, height;
    } sizes[] = {{1e30f, 10}, {10, 3e9f}, {nan, 10}, {inf, inf}, {-inf, 10}};
    for (const auto& size : sizes) {
        find(15, 1, size.width, size.height);
        EXPECT_EQ(find(15, 2, size.width, size.height), nullptr)
            << size.width << " x " << size.height;
    }
    EXPECT_EQ(copies(), 0u);
}

// Copies of 150 x 150 art turned an eighth take 218 x 218 pixels each: eleven fit what all
// copies together may hold, the twelfth is drawn turned, and the pixels come back when art goes.
TEST_F(TurnedCopiesTest, AllCopiesTogetherHoldNoMoreThanTheirShare) {
    const std::size_t before = TurnedCopies::pixelsHeld();
    std::vector<std::unique_ptr<OwnedRaster>> kept;
    std::size_t copied = 0, each = 0;
    for (int picture = 0; picture < 12; ++picture) {
        useRaster(150);
        find(45, 1);
        if (const TurnedCopy* copy = find(45, 2)) {
            ++copied;
            each = static_cast<std::size_t>(copy->width) * static_cast<std::size_t>(copy->height);
        }
        EXPECT_LE(TurnedCopies::pixelsHeld(), TurnedCopies::kMostPixelsHeld);
        kept.push_back(std::move(raster_));
    }
    ASSERT_GT(each, 0u);
    EXPECT_EQ(copied, (TurnedCopies::kMostPixelsHeld - before) / each);
    EXPECT_LT(copied, kept.size()) << "some art was left to be drawn turned";
    kept.clear();
    EXPECT_EQ(TurnedCopies::pixelsHeld(), before);
}

}  // namespace
}  // namespace qp
