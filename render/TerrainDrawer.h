#pragma once
// Draws the terrain in square tiles of TileSize samples: only the tiles around the camera that
// lie in its view (within its depth of view), each with every sample, or coarse (a fan from
// its centre sample to the samples along its edge) when its centre is QualityDistance or more
// from the camera. The ground texture replaces the colour, the detail texture on the second
// texture unit is multiplied in (on distant tiles, where filtering has averaged it, as the one
// colour it has there), and fog applies.
//
// A tile's heights go to the GPU once and stay there while the height source's tile budget
// (MaxPoolSize bytes) allows; fine and coarse tiles share them, so a tile crossing the quality
// distance only switches its triangles. The work per frame follows the view, not the map size.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/MaterialTexture.h"
#include "render/RenderStats.h"
#include "render/RendererTuning.h"
#include "render/gl/ShaderProgram.h"
#include "scene/FrameView.h"
#include "scene/HeightSource.h"
#include "scene/Terrain.h"
#include "scene/TerrainTiles.h"

namespace zarven::render {

class TerrainDrawer {
 public:
  TerrainDrawer();  // needs the context current
  void Draw(const scene::Terrain& terrain, const scene::FrameView& frame, const RendererTuning& tuning,
            RenderStats& stats);

  // What the last Draw did, for tests and benchmarks.
  struct DrawnTile {
    std::int64_t column = 0, row = 0;  // first sample of the tile, in the terrain's own axes
    bool coarse = false;
  };
  struct Report {
    std::vector<DrawnTile> tiles;
    int fineTiles = 0, coarseTiles = 0;
    long triangles = 0;
    std::size_t cachedTiles = 0, cachedBytes = 0;  // heights kept on the GPU
  };
  const Report& LastDraw() const { return report_; }

 private:
  // A fine tile is drawn block by block, only the blocks in view: the same picture with fewer
  // triangles where a tile reaches out of the view.
  static constexpr int kBlocksPerSide = 4;
  static constexpr int kBlocks = kBlocksPerSide * kBlocksPerSide;

  struct GpuTile {
    std::shared_ptr<const scene::HeightTile> heights;  // held, so the height source keeps it pooled
    gl::Buffer buffer;
    gl::VertexArray vao;
    std::array<float, kBlocks> blockLow{}, blockHigh{};  // height range of each block, grey - 128
    std::size_t bytes = 0;
    std::uint64_t lastFrame = 0;
    std::list<std::uint64_t>::iterator lru;
  };

  // How the ground looks this frame: its materials from the terrain's library, the modes of
  // their textures (-1 none) and the texture repeat in samples.
  struct Look {
    const scene::MaterialSettings* groundMaterial = nullptr;
    const scene::MaterialEntry* groundEntry = nullptr;
    const scene::MaterialEntry* detailEntry = nullptr;
    bool detailOn = false;
    int groundMode = -1, detailMode = -1;
    double period = 1;
  };
  // What every tile of a frame is drawn with.
  struct TileFrame {
    glm::dmat4 viewModel{1.0};   // the terrain's own axes into the eye's
    scene::ViewPlanes planes{};  // the view volume in the terrain's own axes
    double period = 1;           // samples per repeat of the ground texture
  };

  // The steps of Draw.
  void ForgetTilesOfAnotherSource(const scene::Terrain& terrain);
  Look SetUpMaterials(const scene::Terrain& terrain, const RendererTuning& tuning);  // binds the textures
  struct Program;
  void UseProgram(const Program& program, const scene::FrameView& frame, const Look& look);
  void DrawTile(const scene::TerrainTile& chosen, const Program& program, const TileFrame& frame);

  void PrepareGrid(int tileSize);
  GpuTile& Upload(std::shared_ptr<const scene::HeightTile> heights);
  void Trim(std::size_t budget);

  struct Program {
    gl::ShaderProgram shader;
    GLint modelView, texOrigin;  // set for every tile
  };
  // The program for a pair of texture modes (-1 none), with the detail layer flat or not and
  // the fog per vertex or per pixel, built when first needed.
  Program& ProgramFor(int groundMode, int detailMode, bool flatDetail, bool fogPerVertex);

  std::array<std::unique_ptr<Program>, 64> programs_;
  MaterialTexture ground_, detail_;

  // Shared by every tile: the sample grid and the triangles of a fine tile, block by block,
  // followed by those of a coarse tile.
  int gridSize_ = 0;
  gl::Buffer grid_;
  gl::Buffer indices_;
  std::array<int, kBlocksPerSide + 1> blockEdge_{};  // first sample of each block, and the last
  std::array<GLsizei, kBlocks> blockCount_{};        // indices of each block
  std::array<std::size_t, kBlocks> blockFirst_{};    // where they start
  GLsizei fineCount_ = 0, coarseCount_ = 0;
  std::vector<GLsizei> counts_;  // the ranges of blocks of the tile being drawn
  std::vector<const void*> offsets_;

  const scene::HeightSource* source_ = nullptr;
  std::uint64_t sourceRevision_ = 0;
  std::unordered_map<std::uint64_t, GpuTile> tiles_;  // by the tile's first sample in the bitmap
  std::list<std::uint64_t> lru_;                      // most recently drawn first
  std::size_t tileBytes_ = 0;
  std::uint64_t frame_ = 0;
  Report report_;
};

}  // namespace zarven::render
