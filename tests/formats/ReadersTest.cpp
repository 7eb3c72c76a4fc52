// The picture and mesh readers: what they return, and that bad input gives an error naming
// the file instead of a crash.

#include "formats/ImageFile.h"
#include "formats/Mesh3ds.h"
#include "formats/Mesh3dsWriter.h"
#include "formats/PictureWriters.h"
#include "formats/WholeFile.h"
#include "tools/FighterMesh.h"
#include "tools/SnowTexture.h"
#include "tools/TerrainMap.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <unistd.h>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

namespace fs = std::filesystem;
using namespace zarven::formats;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The value in N bytes, least significant first; zeros past the fourth.
template <int N>
void Put(Bytes& b, std::uint32_t v) {
  // Bytes at index 4 and above are written as zero without shifting, because shifting a 32-bit
  // value by 32 or more is undefined. This lets Put<16> pad with zeros.
  for (int i = 0; i < N; ++i) b.push_back(i < 4 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0);
}

using Rgb = std::array<std::uint8_t, 3>;

// The geometry MakeBmp writes. topDown stores the height as negative, which is how BMP marks rows
// stored top first.
struct BmpLayout {
  int width = 0, height = 0, bits = 0;
  bool topDown = false;
};

// A small uncompressed bitmap; value(x, y) is a palette index for paletted depths, else a
// colour 0xRRGGBB. Rows top to bottom in value(); stored bottom-up unless topDown.
Bytes MakeBmp(const BmpLayout& layout, const std::vector<Rgb>& palette,
              const std::function<std::uint32_t(int, int)>& value) {
  const int w = layout.width, h = layout.height, bits = layout.bits;
  const bool topDown = layout.topDown;
  // Rows are padded to whole 32-bit words. For example, 5 pixels at 24 bits is 120 bits, which
  // becomes 16 bytes; at 1 bit it is 5 bits, which becomes 4 bytes.
  const int stride = (w * bits + 31) / 32 * 4;
  Bytes b = {'B', 'M'};
  // Pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per palette
  // entry.
  const auto offset = static_cast<std::uint32_t>(54 + 4 * palette.size());
  // The total file size, as the file header records it.
  Put<4>(b, offset + static_cast<std::uint32_t>(stride * h));
  Put<4>(b, 0);
  // The offset of the pixel data, written after the two reserved 16-bit fields (the 4 zero bytes
  // above).
  Put<4>(b, offset);
  // The info header's own size: 40 selects the plain form with a 32-bit signed height.
  Put<4>(b, 40);
  Put<4>(b, static_cast<std::uint32_t>(w));
  // A negative height marks top-down storage; the cast keeps its two's-complement bits.
  Put<4>(b, static_cast<std::uint32_t>(topDown ? -h : h));
  // Colour planes are always 1.
  Put<2>(b, 1);
  Put<2>(b, static_cast<std::uint32_t>(bits));
  // Compression 0 means uncompressed rows.
  Put<4>(b, 0);
  Put<4>(b, static_cast<std::uint32_t>(stride * h));
  // Resolutions and palette counts, all zero: the reader has to work out the palette length from
  // the offset.
  Put<16>(b, 0);
  // Palette entries are stored blue, green, red, then a zero reserved byte.
  for (const Rgb& c : palette) b.insert(b.end(), {c[2], c[1], c[0], 0});
  for (int row = 0; row < h; ++row) {
    // Row y of value() lands bottom-up unless topDown. With h = 3 and bottom-up storage, the first
    // stored line is y = 2.
    const int y = topDown ? row : h - 1 - row;
    Bytes line(static_cast<std::size_t>(stride), 0);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = value(x, y);
      if (bits <= 8) {
        const int bit = x * bits;
        // Paletted pixels fill a byte from its high bits down. At 4 bits, x = 0 shifts by 4 into
        // the high nibble and x = 1 shifts by 0 into the low nibble.
        line[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
      } else {
        const auto at = static_cast<std::size_t>(x * bits / 8);
        // 0xRRGGBB written low byte first gives blue, green, red, the order BMP stores.
        line[at] = static_cast<std::uint8_t>(v);
        line[at + 1] = static_cast<std::uint8_t>(v >> 8);
        line[at + 2] = static_cast<std::uint8_t>(v >> 16);
        // The fourth byte of a 32-bit pixel is filled with 255, which the 4-channel check below
        // expects back.
        if (bits == 32) line[at + 3] = 255;
      }
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

// Evenly spaced greys from 0 to 255; n = 2 gives black and white.
std::vector<Rgb> GreyPalette(int n) {
  std::vector<Rgb> p;
  for (int i = 0; i < n; ++i) {
    const auto g = static_cast<std::uint8_t>(i * 255 / (n - 1));
    p.push_back({g, g, g});
  }
  return p;
}

// A different colour per pixel that stays within a byte on the 5 x 3 test image: red is at most
// 41, green 42 and blue 36.
std::uint32_t Colour(int x, int y) {
  return static_cast<std::uint32_t>((10 * x + 1) << 16 | (20 * y + 2) << 8 | (30 + x + y));
}

// These three build well-formed files with the project's own tools, as the base for the cut and
// damaged variants.
Bytes Fighter3ds() { return zarven::formats::Encode3ds(zarven::tools::BuildFighter()); }
Bytes TerrainBmp() { return zarven::tools::MakeTerrainBmp(zarven::tools::MakeTerrainHeights()); }
Bytes DetailJpeg() { return zarven::tools::MakeDetailJpeg(); }

// Decodes by the name's extension, as the game would.
void Decode(const Bytes& b, const std::string& name) {
  if (name.ends_with(".3ds")) {
    // The mesh is also built for drawing, so bad face indices surface as errors here too, not only
    // bad chunk layout.
    BuildDrawMesh(Decode3ds(b, name));
  } else if (name.ends_with(".bmp")) {
    DecodeBmp(b, name);
  } else {
    DecodeJpeg(b, name);
  }
}

// The error must name the file and must not claim the file is missing.
void ExpectNamedError(const Bytes& b, const std::string& name) {
  // The missing-file handler comes before the general one, so an error reported as a missing file
  // is counted as a failure.
  try {
    Decode(b, name);
    ADD_FAILURE() << name << ": decoded without error";
  } catch (const FileNotFound& e) {
    ADD_FAILURE() << name << ": reported as missing: " << e.what();
  } catch (const std::runtime_error& e) {
    // rfind with position 0 is a prefix test: the message must start with the file name and a
    // colon.
    EXPECT_EQ(std::string(e.what()).rfind(name + ": ", 0), 0u) << e.what();
  }
}

}  // namespace

TEST(BmpReader, ReturnsRowsTopDownInEveryDepth) {
  struct Case {
    const char* what;
    int bits;
    std::vector<Rgb> palette;
    bool topDown;
    int channels;
  };
  const std::vector<Rgb> colours = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {250, 250, 0}};
  const Case cases[] = {
      {"1-bit black and white", 1, GreyPalette(2), false, 1},
      {"4-bit grey", 4, GreyPalette(16), false, 1},
      {"8-bit grey", 8, GreyPalette(256), false, 1},
      {"8-bit grey, top-down", 8, GreyPalette(256), true, 1},
      {"8-bit colour palette", 8, colours, false, 3},
      {"24-bit", 24, {}, false, 3},
      {"24-bit, top-down", 24, {}, true, 3},
      {"32-bit", 32, {}, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // For example, a 24-bit row of 15 bytes is stored in 16, so a reader that ignores padding
    // drifts by a byte per row.
    const int w = 5, h = 3;  // odd width: rows need padding
    auto value = [&](int x, int y) {
      // Paletted pixels cycle through the palette by (x + 2y), so neighbouring rows differ and a
      // row swap is caught.
      return c.palette.empty() ? Colour(x, y)
                               : static_cast<std::uint32_t>((x + 2 * y) % static_cast<int>(c.palette.size()));
    };
    const Image img = DecodeBmp(
        MakeBmp({.width = w, .height = h, .bits = c.bits, .topDown = c.topDown}, c.palette, value), "test.bmp");
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    ASSERT_EQ(img.channels, c.channels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Decoded pixels are packed row by row from the top with no padding, channels bytes each.
        const std::uint8_t* p = &img.pixels[static_cast<std::size_t>(y * w + x) * static_cast<std::size_t>(c.channels)];
        Rgb expected;
        if (c.palette.empty()) {
          const std::uint32_t v = Colour(x, y);
          expected = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v)};
        } else {
          // A grey palette has equal components, so the one-channel check below only needs its
          // first one.
          expected = c.palette[value(x, y)];
        }
        if (c.channels == 1) {
          EXPECT_EQ(p[0], expected[0]) << x << "," << y;
        } else {
          EXPECT_EQ(p[0], expected[0]) << x << "," << y;
          EXPECT_EQ(p[1], expected[1]) << x << "," << y;
          EXPECT_EQ(p[2], expected[2]) << x << "," << y;
        }
        if (c.channels == 4) {
          // 32-bit pictures come back with four channels and the stored 255 alpha.
          EXPECT_EQ(p[3], 255);
        }
      }
  }
}

// JPEG is lossy, hence the tolerances. Samples are taken a few pixels inside each region, away
// from the half-way edge where compression blurs.
TEST(JpegReader, ReturnsGreyAsOneChannelAndColourAsRgb) {
  const int w = 24, h = 16;
  Bytes grey(static_cast<std::size_t>(w * h)), rgb(static_cast<std::size_t>(w * h * 3));
  for (int i = 0; i < w * h; ++i) {
    grey[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % w < w / 2 ? 40 : 220);  // dark left, bright right
    rgb[static_cast<std::size_t>(i) * 3] = 230;
    rgb[static_cast<std::size_t>(i) * 3 + 1] = static_cast<std::uint8_t>(i / w < h / 2 ? 20 : 200);  // green below
    rgb[static_cast<std::size_t>(i) * 3 + 2] = 30;
  }
  const Image g =
      DecodeJpeg(zarven::formats::EncodeJpeg({.width = w, .height = h, .channels = 1}, grey, 95), "grey.jpg");
  ASSERT_EQ(g.channels, 1);
  ASSERT_EQ(g.width, w);
  ASSERT_EQ(g.height, h);
  // Pixel 2 of the top row lies in the dark half; pixel w - 3 lies in the bright half.
  EXPECT_NEAR(g.pixels[2], 40, 6);
  EXPECT_NEAR(g.pixels[static_cast<std::size_t>(w - 3)], 220, 6);
  const Image c =
      DecodeJpeg(zarven::formats::EncodeJpeg({.width = w, .height = h, .channels = 3}, rgb, 95), "colour.jpg");
  ASSERT_EQ(c.channels, 3);
  // Row 2 and row h - 3, each at column 2, sit well inside the top and bottom halves.
  const std::uint8_t* top = &c.pixels[static_cast<std::size_t>(2 * w + 2) * 3];
  const std::uint8_t* bottom = &c.pixels[static_cast<std::size_t>((h - 3) * w + 2) * 3];
  EXPECT_NEAR(top[0], 230, 10);
  EXPECT_NEAR(top[1], 20, 10);
  EXPECT_NEAR(top[2], 30, 10);
  EXPECT_NEAR(bottom[1], 200, 10);
}

TEST(JpegReader, TurnsCmykInkIntoRgbInAdobesInvertedFormsAndThePlainOne) {
  // Blocks of ink (cyan, magenta, yellow, black) side by side, one 16 x 16 block each. Each
  // shows what its inks leave of the light: red 255 (1 - cyan)(1 - black), and so on.
  const std::array<std::array<std::uint8_t, 4>, 5> inks = {
      {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 255}, {0, 128, 255, 155}, {64, 0, 128, 64}}};
  // The picture is 80 x 16: five 16 x 16 blocks laid side by side.
  const int w = 16 * static_cast<int>(inks.size()), h = 16;
  Bytes cmyk;
  for (int y = 0; y < h; ++y)
    for (const auto& ink : inks)
      for (int x = 0; x < 16; ++x) cmyk.insert(cmyk.end(), ink.begin(), ink.end());
  using zarven::formats::CmykForm;
  const std::pair<CmykForm, const char*> forms[] = {
      {CmykForm::kAdobe, "Adobe CMYK"}, {CmykForm::kAdobeYcck, "Adobe YCCK"}, {CmykForm::kPlain, "plain CMYK"}};
  for (const auto& [form, what] : forms) {
    SCOPED_TRACE(what);
    const Image img =
        DecodeJpeg(zarven::formats::EncodeJpeg({.width = w, .height = h, .channels = 4}, cmyk, 100, form), "print.jpg");
    ASSERT_EQ(img.channels, 3);
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    ASSERT_EQ(img.pixels.size(), static_cast<std::size_t>(w * h * 3));
    for (std::size_t b = 0; b < inks.size(); ++b) {
      // The centre of block b is row 8, column 16b + 8. For block 3, inks {0,128,255,155}, the
      // expected red is 255 x 100 / 255 = 100, green about 49.8 and blue 0.
      const std::uint8_t* centre = &img.pixels[(static_cast<std::size_t>(8 * w) + 16 * b + 8) * 3];
      for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(centre[c], (255 - inks[b][c]) * (255 - inks[b][3]) / 255.0, 3)
            << "block " << b << ", channel " << c;
    }
  }
  // Components of no colour space (here two) are still the decoder's error, naming the file.
  ExpectNamedError(zarven::formats::EncodeJpeg({.width = 16, .height = 16, .channels = 2}, Bytes(512, 90), 90),
                   "two.jpg");
}

TEST(FileReaders, DamagedFilesGiveAnErrorNamingTheFile) {
  const Bytes bmp = TerrainBmp(), jpg = DetailJpeg(), mesh = Fighter3ds();
  // Takes a copy and overwrites bytes from at onwards. at() throws if the patch would run past the
  // end.
  auto patched = [](Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t v : bytes) b.at(at++) = v;
    return b;
  };
  auto find = [](const Bytes& b, std::initializer_list<std::uint8_t> pattern) {
    return static_cast<std::size_t>(std::search(b.begin(), b.end(), pattern.begin(), pattern.end()) - b.begin());
  };
  // The baseline start-of-frame marker. Two length bytes and the precision byte follow, so +5 is
  // the height and the width follows it.
  const std::size_t sof = find(jpg, {0xFF, 0xC0});
  // Chunk ids are stored little-endian, so 0x4110 reads 10 41. The 2-byte id and 4-byte length put
  // the count at +6.
  const std::size_t vertices = find(mesh, {0x10, 0x41});  // first vertex list chunk
  const std::size_t faces = find(mesh, {0x20, 0x41});     // first face list chunk
  // BMP width and height sit at offsets 18 and 22 and the bit depth at 28. The 3ds whole-file
  // length sits at 2, and a face list's first index at +8.
  const struct {
    std::string name;
    Bytes bytes;
  } cases[] = {
      {"empty.bmp", {}},
      {"text.bmp",
       Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 'o', 'f', ' ', 'b', 'm', 'p', 's'}},
      {"header-cut.bmp", Bytes(bmp.begin(), bmp.begin() + 30)},
      {"pixels-cut.bmp", Bytes(bmp.begin(), bmp.end() - 100)},
      {"huge.bmp", patched(bmp, 18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00})},  // 100000 x 100000
      {"depth.bmp", patched(bmp, 28, {7, 0})},
      {"empty.jpg", {}},
      {"garbage.jpg", Bytes(300, 0x5A)},
      {"half.jpg", Bytes(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() / 2))},
      {"no-end.jpg", Bytes(jpg.begin(), jpg.end() - 2)},
      {"huge.jpg", patched(jpg, sof + 5, {0xFF, 0x00, 0xFF, 0x00})},  // 65280 x 65280
      {"empty.3ds", {}},
      {"text.3ds", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'm', 'e', 's', 'h'}},
      {"cut.3ds", Bytes(mesh.begin(), mesh.end() - 10)},
      {"length.3ds", patched(mesh, 2, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"chunk-length.3ds", patched(mesh, vertices + 2, {2, 0, 0, 0})},  // shorter than its own header
      {"vertex-count.3ds", patched(mesh, vertices + 6, {0xFF, 0xFF})},  // more vertices than the chunk holds
      {"face-index.3ds", patched(mesh, faces + 8, {0xF0, 0xFF})},       // first face refers past the vertices
  };
  // Every case must fail with an error that names its file, not crash or report the file missing.
  for (const auto& c : cases) ExpectNamedError(c.bytes, c.name);
}

// Every cut of a good file is an error naming it; every single damaged byte either still
// decodes or is such an error. Under the sanitizers this also proves no read goes astray.
TEST(FileReaders, CutOrFlippedFilesNeverCrash) {
  const struct {
    std::string name;
    Bytes bytes;
  } files[] = {{"terrain.bmp", TerrainBmp()}, {"detailmap.jpg", DetailJpeg()}, {"killer.3ds", Fighter3ds()}};
  for (const auto& f : files) {
    // Forty prefixes from 0 up to 39/40 of the file, the empty one included; the whole file is
    // never among them.
    for (std::size_t i = 0; i < 40; ++i)
      ExpectNamedError(Bytes(f.bytes.begin(), f.bytes.begin() + static_cast<long>(f.bytes.size() * i / 40)), f.name);
    for (std::size_t i = 0; i < 150; ++i) {
      Bytes damaged = f.bytes;
      // Dense over the headers, then spread over the rest.
      const std::size_t at = i < 100 ? i : 100 + (i - 100) * (damaged.size() - 100) / 50;
      // 0x5A + i is never a multiple of 256 for i below 150, so every pass really changes the
      // byte.
      damaged[at] ^= static_cast<std::uint8_t>(0x5A + i);
      try {
        Decode(damaged, f.name);
      } catch (const std::runtime_error& e) {
        // A damaged file may still decode; if it throws, the error must name it.
        EXPECT_EQ(std::string(e.what()).rfind(f.name + ": ", 0), 0u) << e.what();
      }
    }
  }
}

TEST(FileReaders, MissingFilesAreToldApartFromDamagedOnes) {
  // The process id keeps parallel test runs from sharing a folder.
  const fs::path folder = fs::temp_directory_path() / ("zarven-readers-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string missing = (folder / "absent.bmp").string();
  try {
    LoadImageFile(missing);
    ADD_FAILURE();
  } catch (const FileNotFound& e) {
    EXPECT_EQ(std::string(e.what()).rfind(missing + ": ", 0), 0u) << e.what();
  }
  EXPECT_THROW(Load3dsFile((folder / "absent.3ds").string()), FileNotFound);
  // A folder opens but cannot be read: damaged, not missing.
  try {
    // Opening a directory succeeds, but reading it fails, so the error must not be the
    // missing-file kind.
    ReadWholeFile(folder.string());
    ADD_FAILURE();
  } catch (const FileNotFound& e) {
    ADD_FAILURE() << "reported as missing: " << e.what();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind(folder.string() + ": ", 0), 0u) << e.what();
  }

  // The picture type follows the extension whatever its case.
  const Bytes jpg = DetailJpeg();
  std::ofstream((folder / "UPPER.JPG"), std::ios::binary)
      .write(reinterpret_cast<const char*>(jpg.data()), static_cast<std::streamsize>(jpg.size()));
  // The detail map is a grey JPEG, so one channel shows it was read as JPEG despite the upper-case
  // extension.
  EXPECT_EQ(LoadImageFile((folder / "UPPER.JPG").string()).channels, 1);
  fs::remove_all(folder);
}

TEST(MeshNormals, FacesShareNormalsOnlyWithinACommonSmoothingGroup) {
  // Two triangles folded along the edge from vertex 0 to vertex 1: one lies flat (normal
  // +z, area 1/2), the other leans (normal (0, -1, 1) / sqrt 2, area sqrt 2 / 2).
  TriMesh fold;
  // Vertices 0 and 1 form the fold's shared edge. Vertex 2 lies flat in z = 0; vertex 3 pulls the
  // second face down.
  fold.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, -1}};
  // For the second face, (v0 - v1) x (v3 - v1) = (-1,0,0) x (-1,-1,-1) = (0,-1,1), its outward
  // normal.
  fold.faces = {{0, 1, 2}, {1, 0, 3}};
  const struct {
    std::vector<std::uint32_t> smoothing;
    bool smooth;
  } cases[] = {{{1, 1}, true}, {{1, 3}, true}, {{1, 2}, false}, {{0, 0}, false}, {{}, false}};
  for (const auto& c : cases) {
    fold.smoothing = c.smoothing;
    SCOPED_TRACE(c.smoothing.empty() ? "no smoothing list"
                                     : std::to_string(c.smoothing[0]) + "," + std::to_string(c.smoothing[1]));
    const DrawMesh d = BuildDrawMesh(Mesh3ds{{fold}});
    ASSERT_EQ(d.indices.size(), 6u);
    // Index 0 is vertex 0 of the flat face; index 4 is vertex 0 as the second entry of face {1, 0,
    // 3}.
    const glm::vec3 flatAtVertex0 = d.normals[d.indices[0]], leaningAtVertex0 = d.normals[d.indices[4]];
    if (c.smooth) {
      // Area-weighted sum (0, 0, 1) + (0, -1, 1): (0, -1, 2) / sqrt 5 on both faces.
      EXPECT_NEAR(flatAtVertex0.y, -1.0f / std::sqrt(5.0f), 1e-5f);
      EXPECT_NEAR(flatAtVertex0.z, 2.0f / std::sqrt(5.0f), 1e-5f);
      EXPECT_NEAR(glm::length(flatAtVertex0 - leaningAtVertex0), 0.0f, 1e-6f);
    } else {
      EXPECT_EQ(d.positions.size(), 6u);  // the shared edge is split for drawing
      EXPECT_NEAR(flatAtVertex0.z, 1.0f, 1e-6f);
      EXPECT_NEAR(leaningAtVertex0.y, -std::sqrt(0.5f), 1e-6f);
    }
    if (c.smoothing == std::vector<std::uint32_t>{1, 1}) {
      // With identical groups both shared vertices keep one position each.
      EXPECT_EQ(d.positions.size(), 4u);
    }
    // Every normal must come out normalised, whether smoothed or split.
    for (const glm::vec3& n : d.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
  }
}
