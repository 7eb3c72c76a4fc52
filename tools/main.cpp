// zarven_datagen OUTPUT_FOLDER
//   Writes the game's seven data files into OUTPUT_FOLDER, the same bytes on every run.
//   Nothing else there is touched (the high-score file "hiscore.lst" in particular).
// zarven_datagen --icons ICON_FOLDER
//   Writes the game's icon, as ICON_FOLDER/<size>x<size>/zarven3d.png for each size that is
//   installed into the desktop's icon theme; also the same bytes on every run.

#include "formats/Mesh3dsWriter.h"
#include "tools/FighterMesh.h"
#include "tools/FontSheet.h"
#include "tools/Icon.h"
#include "tools/Music.h"
#include "tools/ShotSound.h"
#include "tools/SnowTexture.h"
#include "tools/TerrainMap.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef ZARVEN_FONT_FILE
#error "ZARVEN_FONT_FILE must name the TrueType font of the font sheet"
#endif

namespace {

// Written under a temporary name and then renamed, so an interrupted build never leaves a
// half-written file that looks up to date.
void WriteFile(const std::filesystem::path& folder, const char* name, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path target = folder / name;
  const std::filesystem::path temp = folder / (std::string(name) + ".part");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(temp.string() + ": cannot write");
  }
  std::filesystem::rename(temp, target);
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n       %s --icons ICON_FOLDER\n", argv[0], argv[0]);
    return 2;
  }
  using namespace zarven::tools;
  try {
    if (icons) {
      for (const int size : kIconSizes) {
        const std::filesystem::path folder =
            std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size));
        std::filesystem::create_directories(folder);
        WriteFile(folder, "zarven3d.png", MakeIconPng(size));
      }
      return 0;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> heights = MakeTerrainHeights();
    WriteFile(folder, "terrain.bmp", MakeTerrainBmp(heights));
    WriteFile(folder, "snow512.jpg", MakeSnowJpeg(heights));
    WriteFile(folder, "detailmap.jpg", MakeDetailJpeg());
    WriteFile(folder, "darkgold_font.bmp", MakeFontBmp(ZARVEN_FONT_FILE));
    WriteFile(folder, "killer.3ds", Encode3ds(BuildFighter()));
    WriteFile(folder, "DB2.mid", MakeMusicMidi());
    WriteFile(folder, "launch.wav", MakeShotWav());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarven_datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
