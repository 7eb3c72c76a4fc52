// The terrain's choice of tiles for a frame, without GL: every tile that shows is chosen, the
// nearest first, coarse from QualityDistance on, and never more than a bounded square of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "scene/GameScene.h"
#include "scene/TerrainTiles.h"

namespace zarven::scene {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Hills and valleys over the whole grey range, 64 x 64 samples.
formats::Image Hills() {
  formats::Image img{64, 64, 1, {}};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      img.pixels.push_back(static_cast<std::uint8_t>(128 + 120 * std::sin(x * 0.3) * std::cos(y * 0.2)));
  return img;
}

class TerrainTiles : public ::testing::Test {
 protected:
  void SetUp() override { scene_.heights.HeightMap.Assign(Hills()); }

  // The rig at (x, y, z) with the camera 25 units behind it and `up` above it.
  void PlaceRig(glm::vec3 rig, float up) {
    scene_.rig->Position = glm::vec4(rig, 1);
    scene_.camera->Position = {0, up, 25, 1};
  }
  FrameView Frame() const { return MakeFrameView(scene_.graph, scene_.view, kWidth, kHeight); }
  std::vector<TerrainTile> Choose() const { return ChooseTerrainTiles(terrain_, Frame()); }

  // Whether some sample of the tile whose first sample is (column, row) lies inside the view
  // volume: such a tile shows, so it must be chosen.
  bool SomeSampleInView(const FrameView& frame, std::int64_t column, std::int64_t row) {
    const glm::dmat4 toClip =
        glm::dmat4(frame.projection) * glm::dmat4(frame.view) * glm::dmat4(terrain_.AbsoluteMatrix());
    const int n = terrain_.TileSize;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const double h = scene_.heights.Height(column + i, row + j) - 128.0;
        const glm::dvec4 p = toClip * glm::dvec4(static_cast<double>(column + i), static_cast<double>(row + j), h, 1);
        if (p.w > 0 && std::abs(p.x) < p.w && std::abs(p.y) < p.w && std::abs(p.z) < p.w) return true;
      }
    return false;
  }

  GameScene scene_;
  Terrain& terrain_ = *scene_.terrain;
};

TEST_F(TerrainTiles, EveryTileThatShowsIsChosenOnceNearestFirst) {
  const struct {
    const char* what;
    glm::vec3 rig;
    float up;
  } views[] = {{"start", {0, 8, 0}, 15}, {"low over the hills", {-300, 30, 410}, 5}, {"high up", {77, 250, -90}, 80}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.what);
    PlaceRig(v.rig, v.up);
    const FrameView frame = Frame();
    const std::vector<TerrainTile> tiles = ChooseTerrainTiles(terrain_, frame);
    ASSERT_FALSE(tiles.empty());
    std::set<std::pair<std::int64_t, std::int64_t>> chosen;
    const glm::dmat4 model(terrain_.AbsoluteMatrix());
    const double t = terrain_.TileSize;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      const TerrainTile& tile = tiles[k];
      EXPECT_TRUE(chosen.insert({tile.column, tile.row}).second) << tile.column << ", " << tile.row;
      if (k > 0) {
        EXPECT_LE(tiles[k - 1].distance, tile.distance);
      }
      const glm::dvec3 centre(
          model * glm::dvec4(static_cast<double>(tile.column) + t / 2, static_cast<double>(tile.row) + t / 2, 0, 1));
      EXPECT_NEAR(tile.distance, glm::length(centre - glm::dvec3(frame.eye)), 1e-9);
      EXPECT_EQ(tile.coarse, tile.distance >= 300.0);
      EXPECT_EQ(tile.heights->size, terrain_.TileSize);
    }
    // No hole: every tile with a sample in view is among them (a tile is 64 units across, the
    // view reaches 500).
    constexpr int kAround = 12;
    const glm::dvec2 eye(glm::inverse(model) * glm::dvec4(glm::dvec3(frame.eye), 1));
    const std::int64_t ei = static_cast<std::int64_t>(std::floor(eye.x / t)),
                       ej = static_cast<std::int64_t>(std::floor(eye.y / t));
    int showing = 0;
    for (std::int64_t j = ej - kAround; j <= ej + kAround; ++j)
      for (std::int64_t i = ei - kAround; i <= ei + kAround; ++i) {
        const std::int64_t column = i * terrain_.TileSize, row = j * terrain_.TileSize;
        if (!SomeSampleInView(frame, column, row)) continue;
        ++showing;
        EXPECT_TRUE(chosen.contains({column, row})) << column << ", " << row;
      }
    EXPECT_GT(showing, 50);
  }
}

TEST_F(TerrainTiles, ATileIsCoarseFromExactlyQualityDistanceOn) {
  // Flat ground. The tile of the first 16 x 16 samples has its centre at (-32, 0, 32); the
  // camera, 100 units up and looking along -z, sees it 200 units to the right and 200 ahead,
  // exactly 300 units away. Then the rig moves 1/64 unit towards it: just under 300.
  scene_.heights.HeightMap.Assign(formats::Image{16, 16, 1, std::vector<std::uint8_t>(256, 128)});
  auto firstTile = [&](float rigZ) {
    scene_.rig->Position = {-232, 100, rigZ, 1};
    scene_.camera->Position = {0, 0, 25, 1};
    for (const TerrainTile& tile : Choose())
      if (tile.column == 0 && tile.row == 0) return tile;
    ADD_FAILURE() << "the first tile is not chosen";
    return TerrainTile{};
  };
  EXPECT_NEAR(firstTile(207).distance, 300.0, 1e-9);
  EXPECT_TRUE(firstTile(207).coarse);
  EXPECT_FALSE(firstTile(207 - 1.0f / 64).coarse);
}

TEST_F(TerrainTiles, ATinyTerrainGivesAtMostABoundedSquareAroundTheEye) {
  terrain_.Scale = {0.01f, 0.01f, 0.3f, 0};  // a view that would hold a million tiles
  PlaceRig({0, 30, 0}, 15);
  const std::vector<TerrainTile> tiles = Choose();
  ASSERT_FALSE(tiles.empty());
  const std::int64_t side = 2 * kMaxTilesFromEye + 1;
  EXPECT_LE(static_cast<std::int64_t>(tiles.size()), side * side);
  const glm::dvec2 eye(glm::inverse(glm::dmat4(terrain_.AbsoluteMatrix())) * glm::dvec4(glm::dvec3(Frame().eye), 1));
  const double t = terrain_.TileSize;
  for (const TerrainTile& tile : tiles) {
    EXPECT_LE(std::abs(std::floor(static_cast<double>(tile.column) / t) - std::floor(eye.x / t)), kMaxTilesFromEye);
    EXPECT_LE(std::abs(std::floor(static_cast<double>(tile.row) / t) - std::floor(eye.y / t)), kMaxTilesFromEye);
  }
}

TEST_F(TerrainTiles, NoneWithoutHeightsOrTiles) {
  HeightSource empty;
  const struct {
    const char* what;
    HeightSource* source;
    int tileSize;
  } cases[] = {{"no height source", nullptr, 16}, {"no picture", &empty, 16}, {"tiles of no size", &scene_.heights, 0}};
  for (const auto& c : cases) {
    terrain_.HeightDataSource = c.source;
    terrain_.TileSize = c.tileSize;
    EXPECT_TRUE(Choose().empty()) << c.what;
  }
}

}  // namespace
}  // namespace zarven::scene
