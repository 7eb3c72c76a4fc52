// The seven generated data files, read back the way the game reads them.

#include "formats/ImageFile.h"
#include "formats/Mesh3ds.h"
#include "tools/FighterMesh.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <glm/geometric.hpp>

namespace fs = std::filesystem;
using namespace zarven::formats;

namespace {

// The seven names the generator writes. Together with "hiscore.lst" they are the eight entries the
// generator test expects in its folder.
const char* const kDataFiles[] = {"terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp",
                                  "killer.3ds",  "DB2.mid",     "launch.wav"};

// Reads the whole file; a file that cannot be opened gives an empty vector, which the generator
// test catches with its non-empty check.
std::vector<std::uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Adds the process id so that test binaries running at once get separate folders. The remove_all
// clears anything left under the same name by an earlier run, so the folder always starts empty.
fs::path FreshFolder(const std::string& tag) {
  const fs::path p = fs::temp_directory_path() / ("zarven-data-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// ZARVEN_DATAGEN must be defined by the build as the generator's path. Both paths are quoted for
// the shell so that spaces survive. The ASSERT only leaves this helper, not the calling test.
void RunGenerator(const fs::path& folder) {
  const std::string cmd = std::string("\"") + ZARVEN_DATAGEN + "\" \"" + folder.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

class DataFiles : public ::testing::Test {
 protected:
  // Runs the generator once for the whole suite; every DataFiles test reads from the shared static
  // folder_.
  static void SetUpTestSuite() {
    folder_ = FreshFolder("a");
    RunGenerator(folder_);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }
  static std::string File(const char* name) { return (folder_ / name).string(); }
  static fs::path folder_;
};
fs::path DataFiles::folder_;

// Pixels are stored row by row with channels interleaved. For example, width 310 and 3 channels
// put channel 1 of pixel (1,2) at (2*310+1)*3+1 = 1864. The size_t casts keep the product from
// overflowing int.
int Pixel(const Image& img, int x, int y, int channel = 0) {
  return img.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) *
                        static_cast<std::size_t>(img.channels) +
                    static_cast<std::size_t>(channel)];
}

// A picture tiles without a seam when the steps across its wrap-around edges are no larger
// than the steps between neighbouring pixels inside it.
void ExpectSeamless(const Image& img) {
  // Mean absolute difference over every sample of two whole columns (horizontal) or two whole
  // rows, averaged across all channels.
  auto meanStep = [&](int x0, int y0, int x1, int y1, bool horizontal) {
    double sum = 0;
    int n = 0;
    for (int i = 0; i < (horizontal ? img.height : img.width); ++i)
      for (int c = 0; c < img.channels; ++c) {
        const int a = horizontal ? Pixel(img, x0, i, c) : Pixel(img, i, y0, c);
        const int b = horizontal ? Pixel(img, x1, i, c) : Pixel(img, i, y1, c);
        sum += std::abs(a - b);
        ++n;
      }
    return sum / n;
  };
  const int w = img.width, h = img.height;
  double interior = 0;
  // Steps by an eighth of the size, so a 256-wide image samples the neighbouring column pairs at x
  // = 0, 32, ..., 224. Only the largest of these steps is kept.
  for (int x = 0; x + 1 < w; x += w / 8) interior = std::max(interior, meanStep(x, 0, x + 1, 0, true));
  for (int y = 0; y + 1 < h; y += h / 8) interior = std::max(interior, meanStep(0, y, 0, y + 1, false));
  // The wrap-around step, from the last column to the first, may exceed the roughest interior step
  // by a quarter. The extra 0.5 grey level lets a nearly flat picture pass.
  EXPECT_LE(meanStep(w - 1, 0, 0, 0, true), interior * 1.25 + 0.5);
  EXPECT_LE(meanStep(0, h - 1, 0, 0, false), interior * 1.25 + 0.5);
}

// The top byte is widened before the 24-bit shift; otherwise a byte of 0x80 or more, shifted as an
// int, would reach the sign bit.
std::uint32_t U32le(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}
std::uint32_t U32be(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

}  // namespace

// Folder b already holds a score file of 252 bytes before the generator runs. It is generated
// twice, so the output must be byte-identical both to a fresh run and to a run made over earlier
// output.
TEST(DataGenerator, WritesTheSameBytesOnEveryRunAndLeavesTheHighScoresAlone) {
  const fs::path a = FreshFolder("first"), b = FreshFolder("second");
  const std::vector<std::uint8_t> scores(252, 0x5A);
  std::ofstream(b / "hiscore.lst", std::ios::binary).write(reinterpret_cast<const char*>(scores.data()), 252);
  RunGenerator(a);
  RunGenerator(b);
  RunGenerator(b);  // over its own output
  for (const char* name : kDataFiles) {
    const auto first = Bytes(a / name);
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, Bytes(b / name)) << name;
  }
  EXPECT_EQ(Bytes(b / "hiscore.lst"), scores);
  // Eight entries: the seven data files plus the untouched score file, with no temporary files
  // left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(b), fs::directory_iterator()), 8);  // no leftovers
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST_F(DataFiles, TerrainIsASeamlessGreyHeightMapWithAFewSummitsAboveTheEnemies) {
  const Image img = LoadImageFile(File("terrain.bmp"));
  ASSERT_EQ(img.width, 256);
  ASSERT_EQ(img.height, 256);
  ASSERT_EQ(img.channels, 1);
  const auto [lo, hi] = std::minmax_element(img.pixels.begin(), img.pixels.end());
  EXPECT_LE(*lo, 20);
  EXPECT_GE(*hi, 250);
  // Grey g stands at height (g - 128) * 0.3; the enemies fly at 34, i.e. above grey 241.
  const auto summits = std::count_if(img.pixels.begin(), img.pixels.end(), [](std::uint8_t g) { return g > 242; });
  EXPECT_GT(summits, 0);
  // Fewer than 1% of pixels, i.e. under 655 of the 65536, may rise above the enemies.
  EXPECT_LT(summits, 256 * 256 / 100);
  // More than a fifth of the map, at least 13108 pixels, must lie below grey 80.
  const auto low = std::count_if(img.pixels.begin(), img.pixels.end(), [](std::uint8_t g) { return g < 80; });
  EXPECT_GT(low, 256 * 256 / 5);  // broad valleys
  ExpectSeamless(img);
}

TEST_F(DataFiles, GroundTexturesAreBrightSeamlessJpegs) {
  const Image snow = LoadImageFile(File("snow512.jpg"));
  ASSERT_EQ(snow.width, 512);
  ASSERT_EQ(snow.height, 512);
  ASSERT_EQ(snow.channels, 3);
  double mean = 0, square = 0;
  for (std::uint8_t v : snow.pixels) {
    mean += v;
    square += static_cast<double>(v) * v;
  }
  mean /= static_cast<double>(snow.pixels.size());
  // Standard deviation over all channel samples taken together, computed as sqrt(E[v²] − mean²).
  const double spread = std::sqrt(square / static_cast<double>(snow.pixels.size()) - mean * mean);
  EXPECT_GT(mean, 190.0);  // bright snow
  EXPECT_LT(mean, 250.0);  // but not flat white
  EXPECT_GT(spread, 8.0);
  ExpectSeamless(snow);

  const Image detail = LoadImageFile(File("detailmap.jpg"));
  ASSERT_TRUE(detail.width == 256 || detail.width == 512);
  ASSERT_EQ(detail.height, detail.width);
  ASSERT_EQ(detail.channels, 1);
  double sum = 0;
  for (std::uint8_t v : detail.pixels) sum += v;
  // The mean must be 0.85 of full scale within 0.02, which means an average grey between about 212
  // and 222.
  EXPECT_NEAR(sum / static_cast<double>(detail.pixels.size()) / 255.0, 0.85, 0.02);
  ExpectSeamless(detail);
}

TEST_F(DataFiles, FontSheetFollowsTheCellLayout) {
  const Image img = LoadImageFile(File("darkgold_font.bmp"));
  ASSERT_EQ(img.width, 310);
  ASSERT_EQ(img.height, 186);
  ASSERT_EQ(img.channels, 3);
  // The key colour is taken from pixel (0,0). That pixel lies in the space glyph's cell, which the
  // loop below requires to be empty.
  auto isKey = [&](int x, int y) {
    return Pixel(img, x, y, 0) == Pixel(img, 0, 0, 0) && Pixel(img, x, y, 1) == Pixel(img, 0, 0, 1) &&
           Pixel(img, x, y, 2) == Pixel(img, 0, 0, 2);
  };
  // Cells are 30 pixels square with a one-pixel key-coloured gap after each. This gives 10 columns
  // and 6 rows: 310 = 10*31 and 186 = 6*31.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (x % 31 == 30 || y % 31 == 30) {
        ASSERT_TRUE(isKey(x, y)) << "gap pixel " << x << "," << y;
      }
  // Glyphs run row by row, ten to a row, and glyph g is the character ' ' + g. For example, g = 23
  // has its cell at (93, 62).
  for (int g = 0; g < 59; ++g) {
    const int cx = 31 * (g % 10), cy = 31 * (g / 10);
    int ink = 0, holes = 0;
    for (int y = cy; y < cy + 30; ++y)
      for (int x = cx; x < cx + 30; ++x) {
        if (!isKey(x, y)) {
          ++ink;
        } else if (x > cx && y > cy && x < cx + 29 && y < cy + 29 && !isKey(x - 1, y) && !isKey(x + 1, y) &&
                   !isKey(x, y - 1) && !isKey(x, y + 1)) {
          ++holes;  // a transparent pixel walled in by the glyph: the key colour inside it
        }
      }
    if (g == 0)
      EXPECT_EQ(ink, 0) << "the space is empty";
    else
      EXPECT_GT(ink, 20) << "glyph " << g << " ('" << static_cast<char>(' ' + g) << "')";
    EXPECT_EQ(holes, 0) << "glyph " << g;
  }
}

TEST_F(DataFiles, FighterMeshReadsBackExactlyAsGenerated) {
  // Comparing against BuildFighter in memory requires the file to keep the meshes in the same
  // order and with identical values.
  const Mesh3ds read = Load3dsFile(File("killer.3ds"));
  const Mesh3ds made = zarven::tools::BuildFighter();
  ASSERT_EQ(read.meshes.size(), made.meshes.size());
  std::size_t triangles = 0;
  for (std::size_t m = 0; m < made.meshes.size(); ++m) {
    EXPECT_EQ(read.meshes[m].name, made.meshes[m].name);
    EXPECT_EQ(read.meshes[m].vertices, made.meshes[m].vertices);
    EXPECT_EQ(read.meshes[m].faces, made.meshes[m].faces);
    EXPECT_EQ(read.meshes[m].smoothing, made.meshes[m].smoothing);
    triangles += read.meshes[m].faces.size();
  }
  EXPECT_GE(triangles, 300u);
  EXPECT_LE(triangles, 800u);
  const DrawMesh draw = BuildDrawMesh(read);
  // Three indices per read triangle, so BuildDrawMesh keeps every face.
  EXPECT_EQ(draw.indices.size(), triangles * 3);
}

TEST_F(DataFiles, FighterIsClosedWoundOutwardAndPointsItsNoseAlongX) {
  const Mesh3ds mesh = Load3dsFile(File("killer.3ds"));
  // The bounds start at ±1e9 so that the first vertex sets them.
  glm::vec3 lo(1e9f), hi(-1e9f), nose(-1e9f), finTop(-1e9f);
  for (const TriMesh& part : mesh.meshes) {
    // Closed and consistently wound: every edge is met once in each direction.
    std::map<std::pair<int, int>, int> edges;
    double volume = 0;
    for (const auto& f : part.faces) {
      for (int i = 0; i < 3; ++i) ++edges[{f[static_cast<std::size_t>(i)], f[static_cast<std::size_t>((i + 1) % 3)]}];
      // Sums the signed volumes of the tetrahedra spanned from the origin to each face. For a
      // closed mesh the sum is the enclosed volume, and it is positive only when the faces are
      // wound counter-clockwise seen from outside.
      volume += glm::dot(part.vertices[f[0]], glm::cross(part.vertices[f[1]], part.vertices[f[2]])) / 6.0;
    }
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << part.name;
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << part.name << " open edge";
    }
    EXPECT_GT(volume, 0.0) << part.name << " faces point inward";
    for (const glm::vec3& v : part.vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
      if (v.x > nose.x) nose = v;
      if (v.z > finTop.z) finTop = v;
    }
  }
  EXPECT_NEAR(hi.x - lo.x, 120.0f, 15.0f);  // length along x
  EXPECT_GT(hi.x - lo.x, hi.y - lo.y);      // longer than the span
  EXPECT_GT(hi.y - lo.y, hi.z - lo.z);      // wider than high
  EXPECT_NEAR(lo.y, -hi.y, 0.01f);          // symmetric wings along +-y
  EXPECT_NEAR(nose.y, 0.0f, 0.01f);         // the nose tip lies on the axis, at +x
  EXPECT_LT(finTop.x, 0.0f);                // the fin, highest point (z up), is at the rear
}

TEST_F(DataFiles, MusicIsAFormat1MidiOf60To90SecondsOnGeneralMidi) {
  const auto d = Bytes(File("DB2.mid"));
  ASSERT_GE(d.size(), 14u);
  ASSERT_EQ(std::string(d.begin(), d.begin() + 4), "MThd");
  EXPECT_EQ(U32be(d, 4), 6u);
  EXPECT_EQ(d[8] << 8 | d[9], 1);  // format 1
  const int tracks = d[10] << 8 | d[11];
  const int division = d[12] << 8 | d[13];
  ASSERT_GT(division, 0);
  // A division with its top bit clear counts ticks per quarter note rather than SMPTE frames.
  ASSERT_LT(division, 0x8000);  // ticks per quarter note

  std::size_t at = 14;
  int found = 0;
  double tempo = 500000;  // microseconds per quarter until set
  long long endTick = -1;
  std::map<int, int> programs;  // channel -> program
  std::map<int, int> notes;     // channel -> note-ons
  // Every chunk after the header is taken to be a track and must be named MTrk.
  while (at + 8 <= d.size()) {
    ASSERT_EQ(std::string(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4), "MTrk");
    const std::size_t end = at + 8 + U32be(d, at + 4);
    ASSERT_LE(end, d.size());
    std::size_t p = at + 8;
    long long tick = 0;
    int running = 0;
    bool ended = false;
    while (p < end && !ended) {
      std::uint32_t delta = 0;
      // A variable-length quantity carries seven bits per byte and continues while the high bit is
      // set. For example, 0x83 0x60 gives 3<<7 | 0x60 = 480.
      do delta = delta << 7 | (d[p] & 0x7F);
      while (d[p++] & 0x80);
      tick += delta;
      int status = d[p];
      // A data byte where a status is expected means running status: the previous channel status
      // applies again and this byte is data.
      if (status & 0x80)
        ++p;
      else
        status = running;
      if (status == 0xFF) {
        const int type = d[p++];
        std::uint32_t len = 0;
        do len = len << 7 | (d[p] & 0x7F);
        while (d[p++] & 0x80);
        // Only the last tempo seen is kept, and the length below is computed with it alone.
        if (type == 0x51) tempo = (d[p] << 16) | (d[p + 1] << 8) | d[p + 2];
        if (type == 0x2F) ended = true;
        p += len;
      } else {
        running = status;
        const int kind = status & 0xF0, channel = status & 0x0F;
        if (kind == 0xC0) programs[channel] = d[p];
        // A note-on with velocity 0 acts as a note-off, so it is not counted.
        if (kind == 0x90 && d[p + 1] > 0) ++notes[channel];
        // Program change and channel pressure carry one data byte; the other channel messages read
        // here carry two.
        p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      }
    }
    EXPECT_TRUE(ended) << "track " << found << " lacks its end";
    EXPECT_EQ(p, end);
    // The first track fixes the end tick, and every later track must end on the same tick.
    if (endTick < 0) endTick = tick;
    EXPECT_EQ(tick, endTick) << "every track ends with the piece";
    ++found;
    at = end;
  }
  EXPECT_EQ(found, tracks);
  // For example, division 480, tempo 500000 and end tick 72000 make 150 quarters of half a second
  // each, which is 75 seconds.
  const double seconds = static_cast<double>(endTick) / division * tempo / 1e6;
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 90.0);
  // Index 9 is MIDI channel 10, the General MIDI drum channel.
  EXPECT_GT(notes[9], 200) << "drums on channel 10";
  EXPECT_GE(notes.size(), 4u) << "drums, bass, lead and pads";
  // Every channel that plays notes must have chosen a program.
  for (const auto& [channel, count] : notes)
    EXPECT_EQ(programs.count(channel), 1u) << "program on channel " << channel + 1;
}

TEST_F(DataFiles, ShotSoundIsAShortMonoPcmZapBelowFullScale) {
  const auto d = Bytes(File("launch.wav"));
  ASSERT_GE(d.size(), 44u);
  ASSERT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
  // These fixed offsets assume a 16-byte fmt chunk directly followed by the data chunk at byte 36.
  ASSERT_EQ(std::string(d.begin() + 8, d.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32le(d, 4), d.size() - 8);
  EXPECT_EQ(d[20] | d[21] << 8, 1);  // PCM
  EXPECT_EQ(d[22] | d[23] << 8, 1);  // mono
  const std::uint32_t rate = U32le(d, 24);
  EXPECT_TRUE(rate == 22050 || rate == 44100);
  EXPECT_EQ(d[34] | d[35] << 8, 16);
  ASSERT_EQ(std::string(d.begin() + 36, d.begin() + 40), "data");
  const std::size_t count = U32le(d, 40) / 2;
  // Nothing may follow the samples; the data chunk must end the file.
  ASSERT_EQ(44 + count * 2, d.size());
  const double seconds = static_cast<double>(count) / rate;
  EXPECT_GE(seconds, 0.3);
  EXPECT_LE(seconds, 0.8);

  std::vector<int> s(count);
  // Each sample is assembled little-endian and sign-extended through int16.
  for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<std::int16_t>(d[44 + 2 * i] | d[45 + 2 * i] << 8);
  int peak = 0;
  for (int v : s) peak = std::max(peak, std::abs(v));
  EXPECT_LT(peak, 32000);
  EXPECT_GT(peak, 16000);
  int early = 0;  // sharp attack: near the peak within 20 ms
  // rate / 50 samples is 20 ms, for example 441 samples at 22050 Hz.
  for (std::size_t i = 0; i < rate / 50; ++i) early = std::max(early, std::abs(s[i]));
  EXPECT_GT(early, peak / 2);
  auto rms = [&](std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
  };
  // The RMS of the last tenth must be below an eighth of the RMS of the first tenth.
  EXPECT_LT(rms(count * 9 / 10, count), rms(0, count / 10) / 8);  // it dies away
}
