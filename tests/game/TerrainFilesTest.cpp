// The terrain's files at start-up: the height picture and the two texture images, what a
// missing or damaged one does to the start-up sequence, and the texture loader's own message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Game.h"
#include "tests/support/Fakes.h"

namespace fs = std::filesystem;

namespace zarven {
namespace {

using Bytes = std::vector<char>;

Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// The file cut to its first half.
void Truncate(const char* name) {
  Bytes b = ReadFile(name);
  // Halves the length with integer division: 1000 bytes become 500, and a 1-byte file becomes
  // empty.
  b.resize(b.size() / 2);
  WriteFile(name, b);
}

// The file's first bytes overwritten, its signature and headers gone.
void Scramble(const char* name) {
  Bytes b = ReadFile(name);
  // Only the first 64 bytes change, or fewer in a shorter file. The same fixed pattern is written
  // on every run, so the damage is repeatable.
  for (std::size_t k = 0; k < 64 && k < b.size(); ++k) b[k] = static_cast<char>(0x5A ^ (k * 37));
  WriteFile(name, b);
}

// A fresh working folder holding the game's generated data files, entered for the test.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    // The process id keeps test processes running side by side out of each other's folders.
    // remove_all clears anything left under the same name.
    folder_ = fs::temp_directory_path() / ("zarven-terrain-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // copy_file throws if a source file is absent from ZARVEN_RUN_DIR, which fails SetUp before
    // any test body runs.
    for (const char* name :
         {"terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp", "killer.3ds", "DB2.mid", "launch.wav"})
      fs::copy_file(fs::path(ZARVEN_RUN_DIR) / name, folder_ / name);
    // The game opens these files by bare name, so they resolve to the copies, and the damage
    // functions change only the copies.
    fs::current_path(folder_);
  }
  void TearDown() override {
    // The previous folder is entered again before the working folder is deleted, so the process is
    // not left in a removed directory.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  fs::path previous_, folder_;
};

// ---- the texture loader of the material library

TEST_F(DataFolder, AMissingTextureImageIsEmptiedWithTheLoadersOwnMessage) {
  scene::Picture image{scene::MissingFile::kEmpty};
  image.LoadFromFile("snow512.jpg");
  ASSERT_EQ(image.Graphic().width, 512);
  try {
    // A missing file gives the loader's exact message and empties the picture, as checked below. A
    // damaged file instead leaves the picture untouched.
    image.LoadFromFile("snow513.jpg");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Could not open file: snow513.jpg");
  }
  EXPECT_TRUE(image.Empty());
}

TEST_F(DataFolder, DamagedPicturesRaiseTheReadersErrorAndLeaveThePictureAsItWas) {
  Truncate("snow512.jpg");
  Scramble("detailmap.jpg");
  Truncate("terrain.bmp");
  Scramble("darkgold_font.bmp");
  scene::Picture image{scene::MissingFile::kEmpty};
  // A 1×1 one-channel picture holding 7 marks the state before any load. If it is still there
  // after eight failed loads, no failure changed the picture.
  image.Assign(formats::Image{1, 1, 1, {7}});
  scene::HeightSource hds;
  hds.HeightMap.Assign(formats::Image{1, 1, 1, {7}});
  for (const char* name : {"snow512.jpg", "detailmap.jpg", "terrain.bmp", "darkgold_font.bmp"}) {
    SCOPED_TRACE(name);
    // Each damaged file goes through both loaders, so the JPEG and BMP readers are each reached
    // from both the texture and the height map.
    for (const bool texture : {true, false}) {
      try {
        if (texture)
          image.LoadFromFile(name);
        else
          hds.HeightMap.LoadFromFile(name);
        ADD_FAILURE() << "no error";
      } catch (const std::runtime_error& e) {
        // The message must name the file but must not be the missing-file message, which tells
        // damage apart from absence.
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("Could not open file"), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_EQ(image.Graphic().pixels, std::vector<std::uint8_t>{7});
  EXPECT_EQ(hds.Size(), 1);
}

// ---- the start-up sequence

struct StartupCase {
  const char* what;
  std::function<void()> damage;
  const char* error;  // the one error box expected ("" for none); "*name" means any text naming name
  // The expected results: whether the height map loaded (256 heights, else 0), and whether the
  // ground and details images are non-empty.
  bool heights, ground, details;
  float tilesPerTexture;
};

class TerrainStartup : public DataFolder, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(TerrainStartup, LoadsWhatItCanAndReportsTheFirstFailure) {
  const StartupCase& c = GetParam();
  // The damage is applied after SetUp has copied the files and before the game starts.
  c.damage();
  testing::FakeTicks ticks;
  testing::FakeKeys keys;
  testing::FakeDesktop desktop;
  testing::FakeErrors errors;
  testing::FakeMedia media;
  media.mode.clear();  // no music device answers
  game::Game game(game::GameServices{ticks, keys, desktop, errors, media, [] {}, [] { return std::string(); }});
  game.Start();

  if (std::string(c.error).empty()) {
    // The streamed message is built only when the check fails, and then shown is non-empty, so
    // front() has an element.
    EXPECT_TRUE(errors.shown.empty()) << errors.shown.front();
  } else {
    ASSERT_EQ(errors.shown.size(), 1u);
    // A leading '*' means "names this file": the check skips the star and also rules out the
    // missing-file message.
    if (c.error[0] == '*') {
      EXPECT_NE(errors.shown[0].find(c.error + 1), std::string::npos) << errors.shown[0];
      EXPECT_EQ(errors.shown[0].find("Could not open file"), std::string::npos) << errors.shown[0];
    } else {
      EXPECT_EQ(errors.shown[0], c.error);
    }
  }
  EXPECT_EQ(game.Scene().heights.MaxPoolSize, 8388608);
  EXPECT_EQ(game.Scene().heights.Size(), c.heights ? 256 : 0);
  const auto& materials = game.Scene().materials.Materials;
  EXPECT_EQ(materials.at(0).Name, "ground");
  EXPECT_EQ(!materials.at(0).Material.Texture.Image.Empty(), c.ground);
  EXPECT_EQ(materials.at(1).Name, "details");
  EXPECT_EQ(!materials.at(1).Material.Texture.Image.Empty(), c.details);
  EXPECT_EQ(game.Scene().terrain->TilesPerTexture, c.tilesPerTexture);
}

// The cases expect the first failure to stop the later loads. A bad terrain leaves both images
// empty and the tiling at 1. A bad ground image leaves details empty. A missing font is reported,
// yet the terrain stays complete at 16 tiles.
INSTANTIATE_TEST_SUITE_P(
    Files, TerrainStartup,
    ::testing::Values(
        StartupCase{"all present", [] {}, "", true, true, true, 16.0f},
        StartupCase{"terrain missing", [] { fs::remove("terrain.bmp"); }, "*terrain.bmp", false, false, false, 1.0f},
        StartupCase{"terrain damaged", [] { Truncate("terrain.bmp"); }, "*terrain.bmp", false, false, false, 1.0f},
        StartupCase{"ground missing", [] { fs::remove("snow512.jpg"); }, "Could not open file: snow512.jpg", true,
                    false, false, 1.0f},
        StartupCase{"ground damaged", [] { Truncate("snow512.jpg"); }, "*snow512.jpg", true, false, false, 1.0f},
        StartupCase{"details missing", [] { fs::remove("detailmap.jpg"); }, "Could not open file: detailmap.jpg", true,
                    true, false, 1.0f},
        StartupCase{"details damaged", [] { Scramble("detailmap.jpg"); }, "*detailmap.jpg", true, true, false, 1.0f},
        StartupCase{"font missing", [] { fs::remove("darkgold_font.bmp"); }, "*darkgold_font.bmp", true, true, true,
                    16.0f}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so spaces become
      // underscores.
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
}  // namespace zarven
