// The drawn terrain on rendered pixels: the surface lies where the height query says, with no
// holes below the sky, fades into the fog, carries its textures along its own axes, and costs
// the same whatever the size of the height map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "render/Renderer.h"
#include "tests/render/OffscreenView.h"

namespace zarven::scene {
namespace {

constexpr int kWidth = 1024, kHeight = 768;
using Rgb = testing::OffscreenView::Rgb;
const std::string kRunDir = ZARVEN_RUN_DIR;

// Where the player's rig and camera are: the idle start, or flying 10 units above the ground
// with the camera 25 units behind the rig, turned by `heading` degrees.
struct View {
  const char* what;
  bool flying;
  float x, z, heading;
};

const View kViews[] = {
    {"start", false, 0, 0, 0},
    {"flying off", true, 0, 0, 0},
    {"across the repeat", true, -1000, 1030, 37},
    {"far out", true, 5000.5f, -7777.25f, 200},
    {"on a tile corner", true, -64, 128, 90},
};

void Place(GameScene& scene, const View& v) {
  Terrain& terrain = *scene.terrain;
  if (!v.flying) {
    scene.rig->Position = {0, 8, 0, 1};
    scene.camera->Position = {0, 15, 25, 1};
    return;
  }
  const glm::vec3 offset = RotateAbout({0, 0, 25}, {.axis = {0, 1, 0}, .degrees = v.heading});
  const float rigY = terrain.HeightUnder({v.x, 0, v.z}) + 10;
  scene.rig->Position = {v.x, rigY, v.z, 1};
  const float camY = terrain.HeightUnder({v.x + offset.x, 0, v.z + offset.z}) + 10 - rigY;
  scene.camera->Position = {offset.x, camY, offset.z, 1};
}

class TerrainDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    view_ = std::make_unique<testing::OffscreenView>(kWidth, kHeight);
    renderer_ = std::make_unique<render::Renderer>();
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    view_.reset();
  }

  // The scene as start-up leaves it, with the game's own data files.
  void SetUp() override {
    scene_.heights.MaxPoolSize = 8388608;
    scene_.heights.HeightMap.LoadFromFile(kRunDir + "/terrain.bmp");
    scene_.materials.Materials.at(0).Material.Texture.Image.LoadFromFile(kRunDir + "/snow512.jpg");
    scene_.materials.Materials.at(1).Material.Texture.Image.LoadFromFile(kRunDir + "/detailmap.jpg");
    scene_.terrain->TilesPerTexture = 16;
  }

  render::RenderStats Render() {
    const render::RenderStats stats = renderer_->Render(scene_.graph, scene_.view, kWidth, kHeight);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return stats;
  }
  FrameView Frame() const { return MakeFrameView(scene_.graph, scene_.view, kWidth, kHeight); }
  const render::TerrainDrawer::Report& Drawn() const { return renderer_->Terrain().LastDraw(); }

  // The world point seen at pixel (x, y) at window depth d.
  static glm::dvec3 Unproject(const FrameView& f, int x, int y, float d) {
    const glm::dvec4 ndc((x + 0.5) / kWidth * 2 - 1, 1 - (y + 0.5) / kHeight * 2, 2.0 * d - 1, 1);
    const glm::dvec4 p = glm::inverse(glm::dmat4(f.projection) * glm::dmat4(f.view)) * ndc;
    return glm::dvec3(p) / p.w;
  }
  static double EyeDepth(const FrameView& f, float d) {
    const double n = f.nearPlane, far = f.farPlane, z = 2.0 * d - 1;
    return 2 * n * far / (far + n - z * (far - n));
  }

  static std::unique_ptr<testing::OffscreenView> view_;
  static std::unique_ptr<render::Renderer> renderer_;
  GameScene scene_;
};

std::unique_ptr<testing::OffscreenView> TerrainDraw::view_;
std::unique_ptr<render::Renderer> TerrainDraw::renderer_;

TEST_F(TerrainDraw, SurfaceLiesAtTheQueriedHeightWithNoHolesBelowTheSky) {
  const Rgb magenta{255, 0, 255};
  scene_.view.BackgroundColor = {1, 0, 1, 1};
  for (const View& v : kViews) {
    SCOPED_TRACE(v.what);
    Place(scene_, v);
    Render();
    const FrameView f = Frame();
    const std::vector<Rgb> colour = view_->ReadColour();
    const std::vector<float> depth = view_->ReadDepth();
    EXPECT_EQ(std::count(colour.begin(), colour.end(), magenta), 0);
    EXPECT_GT(Drawn().fineTiles, 0);
    EXPECT_GT(Drawn().coarseTiles, 0);

    // Near the camera every sample is drawn, so the surface is exactly the query's.
    int checked = 0;
    double worst = 0;
    for (int y = 0; y < kHeight; y += 7) {
      for (int x = 0; x < kWidth; x += 7) {
        const float d = depth[static_cast<size_t>(y * kWidth + x)];
        if (d >= 1.0f) continue;
        const glm::dvec3 p = Unproject(f, x, y, d);
        if (glm::length(p - glm::dvec3(f.eye)) > 250) continue;
        const double ground = scene_.terrain->HeightUnder(glm::vec3(p));
        worst = std::max(worst, std::abs(p.y - ground));
        ++checked;
      }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_LT(worst, 0.05);
  }
}

TEST_F(TerrainDraw, ATileIsCoarseFromExactlyThreeHundredUnitsOn) {
  // Flat ground. The tile of the first 16 x 16 samples has its centre at (-32, 0, 32); the
  // camera, 100 units up and looking along -z, sees it 200 units to the right and 200 ahead,
  // exactly 300 units away (its horizontal distance is only 283). Then the rig moves 1/64
  // unit towards it: just under 300.
  scene_.heights.HeightMap.Assign(formats::Image{16, 16, 1, std::vector<std::uint8_t>(256, 128)});
  scene_.camera->Position = {0, 0, 25, 1};
  // Whether that tile was drawn coarse, when it was drawn at all.
  auto firstTileCoarse = [&](float rigZ) -> std::optional<bool> {
    scene_.rig->Position = {-232, 100, rigZ, 1};
    Render();
    EXPECT_EQ(Frame().eye, glm::vec3(-232, 100, rigZ + 25));
    for (const auto& t : Drawn().tiles)
      if (t.column == 0 && t.row == 0) return t.coarse;
    return std::nullopt;
  };
  EXPECT_EQ(firstTileCoarse(207), std::optional(true));
  EXPECT_EQ(firstTileCoarse(207 - 1.0f / 64), std::optional(false));
}

TEST_F(TerrainDraw, DistantGroundFadesLinearlyIntoTheWhiteFog) {
  Place(scene_, kViews[1]);
  Render();
  const std::vector<Rgb> fogged = view_->ReadColour();
  const std::vector<float> depth = view_->ReadDepth();
  scene_.view.FogEnable = false;
  Render();
  const std::vector<Rgb> clear = view_->ReadColour();
  const FrameView f = Frame();
  int near = 0, far = 0;
  for (size_t k = 0; k < depth.size(); k += 3) {
    if (depth[k] >= 1.0f) continue;  // the sky
    const double eye = EyeDepth(f, depth[k]);
    const double keep = std::clamp((500 - eye) / 200, 0.0, 1.0);
    for (size_t c = 0; c < 3; ++c) {
      const double expected = 255 * (1 - keep) + clear[k][c] * keep;
      ASSERT_NEAR(fogged[k][c], expected, 3.0) << "eye depth " << eye;
    }
    if (eye < 290) ++near;
    if (eye > 310 && eye < 490) ++far;
  }
  EXPECT_GT(near, 1000);
  EXPECT_GT(far, 200);
}

TEST_F(TerrainDraw, TexturesFollowTheTerrainsOwnAxes) {
  // Flat ground; a ground image of four coloured quarters; the camera looks straight down.
  formats::Image flat{16, 16, 1, std::vector<std::uint8_t>(256, 128)};
  scene_.heights.HeightMap.Assign(flat);
  auto quarters = [](Rgb topLeft, Rgb topRight, Rgb bottomLeft, Rgb bottomRight) {
    formats::Image img{64, 64, 3, {}};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const Rgb& c = y < 32 ? (x < 32 ? topLeft : topRight) : (x < 32 ? bottomLeft : bottomRight);
        img.pixels.insert(img.pixels.end(), c.begin(), c.end());
      }
    return img;
  };
  Picture& ground = scene_.materials.Materials.at(0).Material.Texture.Image;
  Picture& detail = scene_.materials.Materials.at(1).Material.Texture.Image;
  ground.Assign(quarters({255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}));
  detail.Clear();
  scene_.camera->Up = {0, 0, -1, 0};
  auto centreSeenAt = [&](float x, float z) {
    scene_.rig->Position = {x, 0, z, 1};
    scene_.camera->Position = {0, 60, 0, 1};
    Render();
    return view_->ReadColour()[static_cast<size_t>(kHeight / 2 * kWidth + kWidth / 2)];
  };
  // Sample column c = -x / 4 and row r = z / 4; s = c / 256 and t = -r / 256 with t = 0 the
  // image's bottom row: the image repeats every 1024 units.
  const struct {
    float x, z;
    Rgb colour;
  } grounds[] = {{-256, 256, {255, 0, 0}},     {256, 256, {0, 255, 0}},         {-256, -256, {0, 0, 255}},
                 {256, -256, {255, 255, 255}}, {-256 + 1024, 256, {255, 0, 0}}, {256, -256 - 3072, {255, 255, 255}}};
  for (const auto& g : grounds) {
    const Rgb seen = centreSeenAt(g.x, g.z);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], g.colour[c], 2) << g.x << ", " << g.z;
  }

  // A white ground under a detail image whose left half is white and right half black: the
  // detail repeats every 2 samples, 8 units.
  ground.Assign(quarters({255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}));
  detail.Assign(quarters({255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}));
  for (const float x : {-2.0f, -2.0f - 8 * 37, -2.0f + 8 * 5}) {
    EXPECT_GT(centreSeenAt(x, 1)[0], 250) << x;
    EXPECT_LT(centreSeenAt(x - 4, 1)[0], 5) << x;
  }
}

TEST_F(TerrainDraw, WorkPerFrameFollowsTheViewNotTheMapSize) {
  // The same landscape once as the 256 x 256 map and once repeated four times each way in a
  // 1024 x 1024 one: every view draws the same tiles and the same pixels.
  const formats::Image small = scene_.heights.HeightMap.Graphic();
  ASSERT_EQ(small.width, 256);
  formats::Image large{1024, 1024, small.channels, {}};
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x)
      for (int c = 0; c < small.channels; ++c)
        large.pixels.push_back(small.pixels[static_cast<size_t>(((y % 256) * 256 + x % 256) * small.channels + c)]);
  for (const View& v : kViews) {
    SCOPED_TRACE(v.what);
    scene_.heights.HeightMap.Assign(small);
    Place(scene_, v);
    const render::RenderStats smallStats = Render();
    const std::vector<Rgb> smallPixels = view_->ReadColour();
    std::set<std::tuple<std::int64_t, std::int64_t, bool>> smallTiles;
    for (const auto& t : Drawn().tiles) smallTiles.insert({t.column, t.row, t.coarse});

    scene_.heights.HeightMap.Assign(large);
    const render::RenderStats largeStats = Render();
    std::set<std::tuple<std::int64_t, std::int64_t, bool>> largeTiles;
    for (const auto& t : Drawn().tiles) largeTiles.insert({t.column, t.row, t.coarse});
    EXPECT_EQ(largeTiles, smallTiles);
    EXPECT_EQ(largeStats.triangles, smallStats.triangles);
    EXPECT_TRUE(view_->ReadColour() == smallPixels);
  }
}

TEST_F(TerrainDraw, PreparedTilesStayWithinTheBudget) {
  // Repeats of the map share their prepared tiles, so count tiles by their place in the map.
  auto inMap = [](const render::TerrainDrawer::DrawnTile& t) {
    return std::pair{(t.column % 256 + 256) % 256, (t.row % 256 + 256) % 256};
  };
  auto fly = [&](std::int32_t budget) {
    scene_.heights.MaxPoolSize = budget;
    std::set<std::pair<std::int64_t, std::int64_t>> ever, now;
    for (int k = 0; k < 40; ++k) {
      Place(scene_, {"", true, -150.0f * k, 40.0f * k, 270});
      Render();
      const auto& d = Drawn();
      now.clear();
      for (const auto& t : d.tiles) now.insert(inMap(t)), ever.insert(inMap(t));
      const size_t bytesNow = now.size() * 17 * 17 * sizeof(float);
      EXPECT_LE(d.cachedBytes, std::max<size_t>(static_cast<size_t>(budget), bytesNow)) << k;
      EXPECT_LE(scene_.heights.PoolBytes(),
                static_cast<size_t>(budget) + d.cachedTiles * (sizeof(HeightTile) + 17 * 17))
          << k;
    }
    return std::pair{now.size(), ever.size()};
  };
  auto [now, ever] = fly(0);
  EXPECT_EQ(Drawn().cachedTiles, now);  // nothing kept beyond this frame's tiles
  std::tie(now, ever) = fly(200000);    // more than a frame's tiles, less than the map's
  EXPECT_GT(Drawn().cachedTiles, now);  // some kept for reuse
  EXPECT_LE(Drawn().cachedBytes, 200000u);
  scene_.heights.HeightMap.Assign(formats::Image(scene_.heights.HeightMap.Graphic()));  // starts afresh
  std::tie(now, ever) = fly(8388608);
  EXPECT_EQ(Drawn().cachedTiles, ever);  // with 8 MiB every tile drawn so far stays
}

}  // namespace
}  // namespace zarven::scene
