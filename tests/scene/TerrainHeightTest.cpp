// The height field: how a picture becomes heights, where each sample lies in the world, the
// height query under any world point, and the pool of prepared tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "scene/GameScene.h"

namespace zarven::scene {
namespace {

formats::Image GreyPicture(int w, int h, const std::function<int(int x, int y)>& grey) {
  formats::Image img;
  img.width = w;
  img.height = h;
  img.channels = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels.push_back(static_cast<std::uint8_t>(grey(x, y)));
  return img;
}

float WorldHeight(int grey) { return static_cast<float>((grey - 128) * 0.3); }

class TerrainHeights : public ::testing::Test {
 protected:
  void Load(formats::Image picture) { scene_.heights.HeightMap.Assign(std::move(picture)); }
  // The query point's y must not matter.
  float At(float x, float z) const { return terrain_.HeightUnder({x, 77.0f, z}); }

  GameScene scene_;
  Terrain& terrain_ = *scene_.terrain;
};

TEST_F(TerrainHeights, GreyLevelsBecomeHeightsThreeTenthsAUnitApart) {
  const struct {
    int grey;
    float height;
  } cases[] = {{128, 0.0f}, {255, 38.1f}, {0, -38.4f}, {129, 0.3f}};
  for (const auto& c : cases) {
    Load(GreyPicture(256, 256, [&](int, int) { return c.grey; }));
    EXPECT_FLOAT_EQ(At(-8, 12), c.height) << "grey " << c.grey;         // a sample point
    EXPECT_FLOAT_EQ(At(-9.5f, 13.25f), c.height) << "grey " << c.grey;  // between samples
  }
}

TEST_F(TerrainHeights, SamplesLieFourUnitsApartAndRepeatEvery1024Units) {
  auto grey = [](int x, int y) { return (x * 7 + y * 31 + (x * y) % 13) % 256; };
  Load(GreyPicture(256, 256, grey));
  EXPECT_FLOAT_EQ(At(0, 0), WorldHeight(grey(0, 0)));   // the top-left pixel
  EXPECT_FLOAT_EQ(At(-4, 0), WorldHeight(grey(1, 0)));  // the next pixel to the right
  EXPECT_FLOAT_EQ(At(0, 4), WorldHeight(grey(0, 1)));   // the pixel below
  EXPECT_FLOAT_EQ(At(-40, 88), WorldHeight(grey(10, 22)));
  EXPECT_FLOAT_EQ(At(4, 0), WorldHeight(grey(255, 0)));   // c = -1: the last column
  EXPECT_FLOAT_EQ(At(0, -4), WorldHeight(grey(0, 255)));  // r = -1: the last row
  EXPECT_FLOAT_EQ(At(1024, 0), At(0, 0));
  EXPECT_FLOAT_EQ(At(-1024, 0), At(0, 0));
  EXPECT_FLOAT_EQ(At(0, 1024), At(0, 0));
  for (const float x : {-10.5f, 3.25f, 517.75f}) {
    const float z = 7.25f;
    EXPECT_FLOAT_EQ(At(x + 1024, z), At(x, z)) << x;
    EXPECT_FLOAT_EQ(At(x - 1024, z), At(x, z)) << x;
    EXPECT_FLOAT_EQ(At(x, z + 1024), At(x, z)) << x;
    EXPECT_FLOAT_EQ(At(x - 1024 * 40, z - 1024 * 9), At(x, z)) << x;
  }
}

TEST_F(TerrainHeights, SquaresSplitAlongTheDiagonalFromUpperRightToLowerLeft) {
  // Square c 0..1, r 0..1 (x -4..0, z 0..4): H(0,0) 128, H(1,0) 208, H(0,1) 48, H(1,1) 255.
  const int h00 = 128, h10 = 208, h01 = 48, h11 = 255;
  Load(GreyPicture(8, 8, [&](int x, int y) {
    if (x == 1 && y == 0) return h10;
    if (x == 0 && y == 1) return h01;
    if (x == 1 && y == 1) return h11;
    return h00;
  }));
  auto expected = [&](double fc, double fr) {
    const double h = fc + fr <= 1 ? h00 + fc * (h10 - h00) + fr * (h01 - h00)
                                  : h11 + (1 - fc) * (h01 - h11) + (1 - fr) * (h10 - h11);
    return static_cast<float>((h - 128) * 0.3);
  };
  auto query = [&](double fc, double fr) { return At(static_cast<float>(-4 * fc), static_cast<float>(4 * fr)); };
  // H(1,1) plays no part below the diagonal, H(0,0) none above it.
  EXPECT_NEAR(query(0.25, 0.25), WorldHeight(h00) + 0.25f * 0.3f * (h10 - h00 + h01 - h00), 1e-4);
  for (const auto& [fc, fr] : {std::pair{0.5, 0.125}, {0.125, 0.75}, {0.75, 0.75}, {0.875, 0.5}})
    EXPECT_NEAR(query(fc, fr), expected(fc, fr), 1e-4) << fc << ", " << fr;
  // On the diagonal both triangles give the line between H(1,0) and H(0,1), and they meet there.
  for (const double fc : {0.25, 0.5, 0.75}) {
    const float line = static_cast<float>((h01 + fc * (h10 - h01) - 128) * 0.3);
    EXPECT_FLOAT_EQ(query(fc, 1 - fc), line) << fc;
    EXPECT_NEAR(query(fc, 1 - fc - 1e-4), line, 0.01) << fc;
    EXPECT_NEAR(query(fc, 1 - fc + 1e-4), line, 0.01) << fc;
  }
}

TEST_F(TerrainHeights, PictureIsStretchedToTheNextPowerOfTwoInBothDirections) {
  // Left and right halves, top and bottom halves, of a picture 300 wide and 100 high.
  Load(GreyPicture(300, 100, [](int x, int y) { return (x < 150 ? 0 : 100) + (y < 50 ? 0 : 50); }));
  const HeightSource& hds = scene_.heights;
  ASSERT_EQ(hds.Size(), 512);
  EXPECT_EQ(hds.Height(0, 0), 0);
  EXPECT_EQ(hds.Height(255, 0), 0);
  EXPECT_EQ(hds.Height(256, 0), 100);
  EXPECT_EQ(hds.Height(511, 0), 100);
  EXPECT_EQ(hds.Height(0, 255), 0);
  EXPECT_EQ(hds.Height(0, 256), 50);
  EXPECT_EQ(hds.Height(0, 511), 50);
  EXPECT_EQ(hds.Height(511, 511), 150);
  EXPECT_FLOAT_EQ(At(-4 * 300, 0), WorldHeight(100));
  EXPECT_FLOAT_EQ(At(-4 * 300 + 2048, 2048), WorldHeight(100));  // the field now repeats every 2048 units
  // A picture of the right width is kept sample for sample.
  Load(GreyPicture(16, 16, [](int x, int y) { return x * 16 + y; }));
  ASSERT_EQ(hds.Size(), 16);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) ASSERT_EQ(hds.Height(c, r), c * 16 + r);
}

TEST_F(TerrainHeights, ColoursBecomeTheNearestGrey) {
  formats::Image img;
  img.width = 2;
  img.height = 1;
  img.channels = 3;
  img.pixels = {30, 60, 90, 255, 0, 1};
  Load(img);
  EXPECT_EQ(scene_.heights.Height(0, 0), 60);
  EXPECT_EQ(scene_.heights.Height(1, 0), 85);
}

TEST_F(TerrainHeights, FollowsTheTerrainsOwnAxes) {
  auto grey = [](int x, int y) { return 20 + x * 9 + y * 3; };
  Load(GreyPicture(16, 16, grey));
  terrain_.Scale = {2, 2, 0.5f, 0};
  terrain_.Position = {8, 0, 0, 1};
  EXPECT_FLOAT_EQ(At(8, 0), (grey(0, 0) - 128) * 0.5f);
  EXPECT_FLOAT_EQ(At(6, 0), (grey(1, 0) - 128) * 0.5f);
  EXPECT_FLOAT_EQ(At(8, 2), (grey(0, 1) - 128) * 0.5f);
}

TEST_F(TerrainHeights, WithoutHeightsTheGroundIsAtZero) {
  EXPECT_EQ(At(-40, 12), 0.0f);  // no picture yet
  Load(GreyPicture(4, 4, [](int, int) { return 255; }));
  terrain_.HeightDataSource = nullptr;
  EXPECT_EQ(At(-40, 12), 0.0f);
  terrain_.HeightDataSource = &scene_.heights;
  terrain_.Scale = {0, 0, 0.3f, 0};  // a collapsed frame has no ground under any point
  EXPECT_EQ(At(-40, 12), 0.0f);
}

// ---- the pool of prepared tiles

class HeightTilePool : public ::testing::Test {
 protected:
  void SetUp() override {
    hds_.HeightMap.Assign(GreyPicture(64, 64, [](int x, int y) { return (x + 2 * y) % 256; }));
  }
  HeightSource hds_;
};

TEST_F(HeightTilePool, TilesHoldTheirSamplesAndSharedEdgesWrappingRound) {
  const auto tile = hds_.GetTile(-16, 48, 16);
  EXPECT_EQ(tile->left, 48);
  EXPECT_EQ(tile->top, 48);
  ASSERT_EQ(tile->samples.size(), 17u * 17u);
  EXPECT_EQ(tile->At(0, 0), hds_.Height(48, 48));
  EXPECT_EQ(tile->At(16, 0), hds_.Height(0, 48));  // the far edge is the next tile's first column
  EXPECT_EQ(tile->At(16, 16), hds_.Height(0, 0));
  EXPECT_EQ(tile->minHeight, 0);  // the wrapped corner H(0, 0)
  EXPECT_EQ(tile->maxHeight, 63 + 2 * 63);
  EXPECT_EQ(hds_.GetTile(48 + 64 * 5, -16, 16), tile);  // every repeat of the field shares it
}

TEST_F(HeightTilePool, KeepsUnusedTilesWithinTheBudgetMostRecentFirst) {
  const std::size_t oneTile = [&] {
    hds_.GetTile(0, 0, 16);
    return hds_.PoolBytes();
  }();
  hds_.MaxPoolSize = static_cast<std::int32_t>(3 * oneTile);
  std::vector<const HeightTile*> seen;
  for (int k = 0; k < 10; ++k) seen.push_back(hds_.GetTile(16 * (k % 4), 16 * (k / 4), 16).get());
  EXPECT_EQ(hds_.PoolTileCount(), 3u);
  EXPECT_LE(hds_.PoolBytes(), 3 * oneTile);
  EXPECT_EQ(hds_.GetTile(16, 32, 16).get(), seen[9]);  // the last one asked for is still there

  // Tiles in use stay, whatever the budget; with 0 the others go as soon as they are let go.
  hds_.MaxPoolSize = 0;
  std::vector<std::shared_ptr<const HeightTile>> held;
  for (int k = 0; k < 5; ++k) held.push_back(hds_.GetTile(16 * (k % 4), 16 * (k / 4), 16));
  hds_.TrimPool();
  EXPECT_EQ(hds_.PoolTileCount(), 5u);
  held.resize(2);
  hds_.TrimPool();
  EXPECT_EQ(hds_.PoolTileCount(), 2u);
}

TEST_F(HeightTilePool, ANewPictureFreesThePoolAndRebuildsTheHeights) {
  hds_.MaxPoolSize = 8388608;
  const auto held = hds_.GetTile(0, 0, 16);
  hds_.GetTile(16, 0, 16);
  const std::uint64_t before = hds_.Revision();
  hds_.HeightMap.Assign(GreyPicture(32, 32, [](int, int) { return 200; }));
  EXPECT_EQ(hds_.PoolTileCount(), 0u);
  EXPECT_NE(hds_.Revision(), before);
  EXPECT_EQ(hds_.Size(), 32);
  EXPECT_EQ(hds_.GetTile(0, 0, 16)->At(3, 3), 200);
  EXPECT_EQ(held->At(3, 3), 3 + 2 * 3);  // whoever still holds an old tile keeps it intact
}

}  // namespace
}  // namespace zarven::scene
