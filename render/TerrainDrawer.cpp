#include "render/TerrainDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "render/gl/FogGlsl.h"
#include "scene/TerrainTiles.h"
#include "scene/View.h"

namespace zarven::render {
namespace {

// The programs for one way of drawing, chosen when they are built: the rasterizer runs the
// fragment program for every pixel of the ground, so it carries no choice of its own.
//   groundMode, detailMode: -1 none, 0 decal, 1 modulate, 2 replace
//   flatDetail: the detail layer is the colour it has far away instead of its image
//   fogPerVertex: the fog's share is worked out at the vertices and interpolated
struct ProgramKind {
  int groundMode, detailMode;
  bool flatDetail, fogPerVertex;
  std::string Defines() const {
    return "#version 330 core\n#define GROUND_MODE " + std::to_string(groundMode) + "\n#define DETAIL_MODE " +
           std::to_string(detailMode) + "\n#define FLAT_DETAIL " + (flatDetail ? "1" : "0") +
           "\n#define FOG_PER_VERTEX " + (fogPerVertex ? "1" : "0") + "\n";
  }
};

std::string VertexSource(const ProgramKind& kind) {
  return kind.Defines() + R"(
layout(location = 0) in vec2 aGrid;     // sample within the tile
layout(location = 1) in float aHeight;  // grey level - 128
uniform mat4 uModelView;  // the terrain's own axes from the tile's first sample into the eye's
uniform mat4 uProjection;
uniform vec2 uTexOrigin;  // texture coordinates of the tile's first sample, within one repeat
uniform float uTexStep;   // texture coordinate per sample
out vec2 vTex;
#if FOG_PER_VERTEX
out float vFogKeep;
#else
out float vEyeDepth;
#endif
)" + gl::kFogUniformsGlsl +
         R"(
void main() {
  vec4 eye = uModelView * vec4(aGrid, aHeight, 1.0);
  vTex = vec2(uTexOrigin.x + aGrid.x * uTexStep, -(uTexOrigin.y + aGrid.y * uTexStep));
#if FOG_PER_VERTEX
  vFogKeep = FogKeep(-eye.z);
#else
  vEyeDepth = -eye.z;
#endif
  gl_Position = uProjection * eye;
}
)";
}

std::string FragmentSource(const ProgramKind& kind) {
  return kind.Defines() + R"(
in vec2 vTex;
#if FOG_PER_VERTEX
in float vFogKeep;
#else
in float vEyeDepth;
#endif
out vec4 fragColor;
uniform vec3 uBaseColor;
uniform sampler2D uGround;
uniform sampler2D uDetail;
uniform vec4 uDetailFar;
uniform vec4 uGroundScaleOffset;  // xy scale, zw offset of the texture coordinates
uniform vec4 uDetailScaleOffset;
)" + gl::kFogUniformsGlsl +
         R"(
// One texture layer over the colour so far; `mode` is a constant, so the choice folds away.
vec3 Layer(vec3 c, vec4 t, int mode) {
  if (mode == 0) return mix(c, t.rgb, t.a);
  if (mode == 1) return c * t.rgb;
  return t.rgb;
}
void main() {
  vec3 c = uBaseColor;
#if GROUND_MODE >= 0
  c = Layer(c, texture(uGround, vTex * uGroundScaleOffset.xy + uGroundScaleOffset.zw), GROUND_MODE);
#endif
#if DETAIL_MODE >= 0 && FLAT_DETAIL
  c = Layer(c, uDetailFar, DETAIL_MODE);
#elif DETAIL_MODE >= 0
  c = Layer(c, texture(uDetail, vTex * uDetailScaleOffset.xy + uDetailScaleOffset.zw), DETAIL_MODE);
#endif
#if FOG_PER_VERTEX
  fragColor = vec4(mix(uFogColor.rgb, c, vFogKeep), 1.0);
#else
  fragColor = vec4(ApplyFog(c, vEyeDepth), 1.0);
#endif
}
)";
}

// From this distance of a tile's centre on, trilinear filtering has averaged the detail image
// down to (nearly) its smallest mip level, so such tiles may take that level's colour instead.
// A pixel spans the same angle whatever the view's size, so this holds for every view; at 180
// units the picture already changes.
constexpr double kFlatDetailDistance = 240.0;

int ModeOf(scene::TextureBlend mode) {
  switch (mode) {
    case scene::TextureBlend::kDecal: return 0;
    case scene::TextureBlend::kModulate:
    case scene::TextureBlend::kBlend: return 1;
    case scene::TextureBlend::kReplace: return 2;
  }
  return 0;
}

double Fraction(double v) { return v - std::floor(v); }

std::uint64_t KeyOf(const scene::HeightTile& t) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.left)) << 32 | static_cast<std::uint32_t>(t.top);
}

// A block of squares of a tile: columns from i0 up to i1 and rows from j0 up to j1.
struct SquareBlock {
  int i0, i1, j0, j1;
};

// The squares of `block` in a tile of `size` squares, as indices into its (size + 1)^2 samples
// (row by row): each split along the diagonal from (i + 1, j) to (i, j + 1), as the height query
// splits it, counter-clockwise seen from the terrain's +z side.
void AppendSquares(int size, const SquareBlock& block, std::vector<unsigned>& out) {
  const unsigned side = static_cast<unsigned>(size) + 1;
  for (unsigned j = static_cast<unsigned>(block.j0); j < static_cast<unsigned>(block.j1); ++j) {
    for (unsigned i = static_cast<unsigned>(block.i0); i < static_cast<unsigned>(block.i1); ++i) {
      const unsigned v00 = j * side + i, v10 = v00 + 1, v01 = v00 + side, v11 = v01 + 1;
      out.insert(out.end(), {v00, v10, v01, v10, v11, v01});
    }
  }
}

// A fan from the centre sample to every edge sample in turn, counter-clockwise likewise.
std::vector<unsigned> CoarseTileIndices(int size) {
  const unsigned n = static_cast<unsigned>(size), side = n + 1;
  const unsigned centre = (n / 2) * side + n / 2;
  std::vector<unsigned> ring;  // the edge samples, counter-clockwise from the first sample
  for (unsigned i = 0; i < n; ++i) ring.push_back(i);
  for (unsigned j = 0; j < n; ++j) ring.push_back(j * side + n);
  for (unsigned i = n; i > 0; --i) ring.push_back(n * side + i);
  for (unsigned j = n; j > 0; --j) ring.push_back(j * side);
  std::vector<unsigned> out;
  out.reserve(ring.size() * 3);
  for (std::size_t k = 0; k < ring.size(); ++k) out.insert(out.end(), {centre, ring[k], ring[(k + 1) % ring.size()]});
  return out;
}

}  // namespace

TerrainDrawer::TerrainDrawer() {  // the game's programs, built up front
  ProgramFor(0, 1, false, true);
  ProgramFor(0, 1, true, true);
}

TerrainDrawer::Program& TerrainDrawer::ProgramFor(int groundMode, int detailMode, bool flatDetail, bool fogPerVertex) {
  const size_t index =
      static_cast<size_t>(((groundMode + 1) * 4 + detailMode + 1) * 4) + (flatDetail ? 2 : 0) + (fogPerVertex ? 1 : 0);
  auto& slot = programs_[index];
  if (!slot) {
    const ProgramKind kind{groundMode, detailMode, flatDetail, fogPerVertex};
    const std::string vertex = VertexSource(kind), fragment = FragmentSource(kind);
    slot = std::make_unique<Program>(Program{gl::ShaderProgram("terrain", vertex.c_str(), fragment.c_str()), -1, -1});
    slot->modelView = slot->shader.Uniform("uModelView");
    slot->texOrigin = slot->shader.Uniform("uTexOrigin");
  }
  return *slot;
}

void TerrainDrawer::PrepareGrid(int tileSize) {
  std::vector<glm::vec2> grid;
  for (int j = 0; j <= tileSize; ++j)
    for (int i = 0; i <= tileSize; ++i) grid.emplace_back(static_cast<float>(i), static_cast<float>(j));
  std::vector<unsigned> indices;
  for (int k = 0; k <= kBlocksPerSide; ++k) blockEdge_[static_cast<size_t>(k)] = k * tileSize / kBlocksPerSide;
  for (int b = 0; b < kBlocks; ++b) {
    const size_t bi = static_cast<size_t>(b % kBlocksPerSide), bj = static_cast<size_t>(b / kBlocksPerSide);
    blockFirst_[static_cast<size_t>(b)] = indices.size();
    AppendSquares(tileSize,
                  {.i0 = blockEdge_[bi], .i1 = blockEdge_[bi + 1], .j0 = blockEdge_[bj], .j1 = blockEdge_[bj + 1]},
                  indices);
    blockCount_[static_cast<size_t>(b)] = static_cast<GLsizei>(indices.size() - blockFirst_[static_cast<size_t>(b)]);
  }
  fineCount_ = static_cast<GLsizei>(indices.size());
  const std::vector<unsigned> coarse = CoarseTileIndices(tileSize);
  coarseCount_ = static_cast<GLsizei>(coarse.size());
  indices.insert(indices.end(), coarse.begin(), coarse.end());

  grid_ = gl::MakeBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, grid_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(glm::vec2)), grid.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  indices_ = gl::MakeBuffer();
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gridSize_ = tileSize;
}

TerrainDrawer::GpuTile& TerrainDrawer::Upload(std::shared_ptr<const scene::HeightTile> heights) {
  std::vector<float> z(heights->samples.size());
  for (std::size_t k = 0; k < z.size(); ++k) z[k] = static_cast<float>(heights->samples[k]) - 128.0f;
  const std::uint64_t key = KeyOf(*heights);
  GpuTile& t = tiles_[key];
  t.heights = std::move(heights);
  t.buffer = gl::MakeBuffer();
  t.vao = gl::MakeVertexArray();
  glBindVertexArray(t.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, grid_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, t.buffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(z.size() * sizeof(float)), z.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const scene::HeightTile& h = *t.heights;
  for (int b = 0; b < kBlocks; ++b) {
    const size_t bi = static_cast<size_t>(b % kBlocksPerSide), bj = static_cast<size_t>(b / kBlocksPerSide);
    int lo = 255, hi = 0;
    for (int j = blockEdge_[bj]; j <= blockEdge_[bj + 1]; ++j)
      for (int i = blockEdge_[bi]; i <= blockEdge_[bi + 1]; ++i) {
        lo = std::min(lo, static_cast<int>(h.At(i, j)));
        hi = std::max(hi, static_cast<int>(h.At(i, j)));
      }
    t.blockLow[static_cast<size_t>(b)] = static_cast<float>(lo - 128);
    t.blockHigh[static_cast<size_t>(b)] = static_cast<float>(hi - 128);
  }
  t.bytes = z.size() * sizeof(float);
  tileBytes_ += t.bytes;
  lru_.push_front(key);
  t.lru = lru_.begin();
  return t;
}

void TerrainDrawer::Trim(std::size_t budget) {
  // Tiles drawn in this frame stay whatever the budget; the others go, least recently drawn first.
  while (tileBytes_ > budget && !lru_.empty()) {
    const auto it = tiles_.find(lru_.back());
    if (it->second.lastFrame == frame_) break;
    tileBytes_ -= it->second.bytes;
    tiles_.erase(it);
    lru_.pop_back();
  }
}

void TerrainDrawer::ForgetTilesOfAnotherSource(const scene::Terrain& terrain) {
  const scene::HeightSource* hds = terrain.HeightDataSource;
  if (hds != source_ || (hds != nullptr && hds->Revision() != sourceRevision_) || terrain.TileSize != gridSize_) {
    tiles_.clear();
    lru_.clear();
    tileBytes_ = 0;
    source_ = hds;
    sourceRevision_ = hds != nullptr ? hds->Revision() : 0;
  }
}

TerrainDrawer::Look TerrainDrawer::SetUpMaterials(const scene::Terrain& terrain, const RendererTuning& tuning) {
  // The ground material and the one its Texture2Name names, from the terrain's library.
  Look look;
  look.groundMaterial = &terrain.Material;
  if (scene::MaterialLibrary* library = terrain.Material.Library) {
    look.groundEntry = library->ByName(terrain.Material.LibMaterialName);
    if (look.groundEntry != nullptr) {
      look.groundMaterial = &look.groundEntry->Material;
      if (!look.groundEntry->Texture2Name.empty()) look.detailEntry = library->ByName(look.groundEntry->Texture2Name);
    }
  }
  const bool groundOn = ground_.Bind(look.groundMaterial->Texture, 0);
  look.detailOn = look.detailEntry != nullptr && detail_.Bind(look.detailEntry->Material.Texture, 1, tuning.greyAsRgba);
  look.groundMode = groundOn ? ModeOf(look.groundMaterial->Texture.TextureMode) : -1;
  look.detailMode = look.detailOn ? ModeOf(look.detailEntry->Material.Texture.TextureMode) : -1;
  const double t = terrain.TileSize;
  look.period = t * static_cast<double>(terrain.TilesPerTexture);
  if (!(look.period > 0.0) || !std::isfinite(look.period)) look.period = t;
  return look;
}

void TerrainDrawer::UseProgram(const Program& program, const scene::FrameView& frame, const Look& look) {
  const gl::ShaderProgram& shader = program.shader;
  const glm::vec3 gScale = look.groundEntry != nullptr ? look.groundEntry->TextureScale : glm::vec3(1);
  const glm::vec3 gOffset = look.groundEntry != nullptr ? look.groundEntry->TextureOffset : glm::vec3(0);
  shader.Use();
  shader.Set("uProjection", frame.projection);
  gl::SetFogUniforms(shader, frame.fogOn, frame.fog);
  shader.Set("uBaseColor", glm::vec3(look.groundMaterial->FrontProperties.Diffuse));
  shader.Set("uGround", 0);
  shader.Set("uDetail", 1);
  shader.Set("uGroundScaleOffset", glm::vec4(gScale.x, gScale.y, gOffset.x, gOffset.y));
  if (look.detailOn) {
    const glm::vec3 ds = look.detailEntry->TextureScale, o = look.detailEntry->TextureOffset;
    shader.Set("uDetailScaleOffset", glm::vec4(ds.x, ds.y, o.x, o.y));
    if (detail_.FarColour()) shader.Set("uDetailFar", *detail_.FarColour());
  }
  shader.Set("uTexStep", static_cast<float>(1.0 / look.period));
}

void TerrainDrawer::DrawTile(const scene::TerrainTile& chosen, const Program& program, const TileFrame& frame) {
  auto found = tiles_.find(KeyOf(*chosen.heights));
  GpuTile& tile = found != tiles_.end() ? found->second : Upload(chosen.heights);
  tile.lastFrame = frame_;
  lru_.splice(lru_.begin(), lru_, tile.lru);
  glm::dmat4 mv = frame.viewModel;
  mv[3] = frame.viewModel[0] * static_cast<double>(chosen.column) +
          frame.viewModel[1] * static_cast<double>(chosen.row) + frame.viewModel[3];
  const glm::mat4 mvf(mv);
  glUniformMatrix4fv(program.modelView, 1, GL_FALSE, &mvf[0][0]);
  glUniform2f(program.texOrigin, static_cast<float>(Fraction(static_cast<double>(chosen.column) / frame.period)),
              static_cast<float>(Fraction(static_cast<double>(chosen.row) / frame.period)));
  glBindVertexArray(tile.vao.get());
  if (chosen.coarse) {
    glDrawElements(GL_TRIANGLES, coarseCount_, GL_UNSIGNED_INT,
                   // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the bound buffer as a pointer
                   reinterpret_cast<const void*>(static_cast<std::size_t>(fineCount_) * sizeof(unsigned)));
    report_.triangles += coarseCount_ / 3;
    ++report_.coarseTiles;
  } else {
    // The blocks in view, neighbours in index order joined into one range.
    counts_.clear();
    offsets_.clear();
    size_t end = SIZE_MAX;
    for (int b = 0; b < kBlocks; ++b) {
      const size_t k = static_cast<size_t>(b), bi = k % kBlocksPerSide, bj = k / kBlocksPerSide;
      if (blockCount_[k] == 0) continue;
      const glm::dvec3 lo(static_cast<double>(chosen.column + blockEdge_[bi]),
                          static_cast<double>(chosen.row + blockEdge_[bj]), tile.blockLow[k]);
      const glm::dvec3 hi(static_cast<double>(chosen.column + blockEdge_[bi + 1]),
                          static_cast<double>(chosen.row + blockEdge_[bj + 1]), tile.blockHigh[k]);
      if (scene::BoxOutside(frame.planes, {lo, hi})) continue;
      if (blockFirst_[k] == end) {
        counts_.back() += blockCount_[k];
      } else {
        counts_.push_back(blockCount_[k]);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the bound buffer as a pointer
        offsets_.push_back(reinterpret_cast<const void*>(blockFirst_[k] * sizeof(unsigned)));
      }
      end = blockFirst_[k] + static_cast<size_t>(blockCount_[k]);
      report_.triangles += blockCount_[k] / 3;
    }
    glMultiDrawElements(GL_TRIANGLES, counts_.data(), GL_UNSIGNED_INT, offsets_.data(),
                        static_cast<GLsizei>(counts_.size()));
    ++report_.fineTiles;
  }
  report_.tiles.push_back({chosen.column, chosen.row, chosen.coarse});
}

void TerrainDrawer::Draw(const scene::Terrain& terrain, const scene::FrameView& frame, const RendererTuning& tuning,
                         RenderStats& stats) {
  ++frame_;
  report_.tiles.clear();
  report_.fineTiles = report_.coarseTiles = 0;
  report_.triangles = 0;
  ForgetTilesOfAnotherSource(terrain);
  report_.cachedTiles = tiles_.size();
  report_.cachedBytes = tileBytes_;
  scene::HeightSource* hds = terrain.HeightDataSource;
  if (hds == nullptr || hds->Size() == 0 || terrain.TileSize < 1) return;
  if (terrain.TileSize != gridSize_) PrepareGrid(terrain.TileSize);

  std::vector<scene::TerrainTile> visible = scene::ChooseTerrainTiles(terrain, frame);
  const Look look = SetUpMaterials(terrain, tuning);
  const glm::dmat4 model(terrain.AbsoluteMatrix());
  TileFrame tileFrame;
  tileFrame.viewModel = glm::dmat4(frame.view) * model;
  tileFrame.planes = scene::FrustumPlanes(glm::dmat4(frame.projection) * tileFrame.viewModel);
  tileFrame.period = look.period;

  // Near tiles with the detail image; from kFlatDetailDistance on, if that shortcut is on, with
  // its far colour (the tiles come nearest first, so the program changes once).
  const Program* program = &ProgramFor(look.groundMode, look.detailMode, false, tuning.fogPerVertex);
  UseProgram(*program, frame, look);
  const Program* farProgram = look.detailOn && tuning.flatDistantDetail && detail_.FarColour()
                                  ? &ProgramFor(look.groundMode, look.detailMode, true, tuning.fogPerVertex)
                                  : nullptr;
  // A mirrored frame turns the triangles' winding round.
  glFrontFace(glm::determinant(glm::dmat3(model)) < 0 ? GL_CW : GL_CCW);
  for (const scene::TerrainTile& v : visible) {
    if (farProgram != nullptr && v.distance >= kFlatDetailDistance) {
      program = farProgram;
      UseProgram(*program, frame, look);
      farProgram = nullptr;
    }
    DrawTile(v, *program, tileFrame);
  }
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
  for (int unit = 1; unit >= 0; --unit) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  stats.triangles += report_.triangles;
  stats.drawCalls += static_cast<long>(visible.size());

  visible.clear();  // lets go of the height tiles that no GPU tile holds
  Trim(hds->MaxPoolSize > 0 ? static_cast<std::size_t>(hds->MaxPoolSize) : 0);
  hds->TrimPool();
  report_.cachedTiles = tiles_.size();
  report_.cachedBytes = tileBytes_;
}

}  // namespace zarven::render
