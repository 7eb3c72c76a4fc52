#include "scene/TerrainDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "scene/Components.h"
#include "scene/gl/FogGlsl.h"

namespace zarven::scene {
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
)" + gl::kFogUniformsGlsl + R"(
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
)" + gl::kFogUniformsGlsl + R"(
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

// At most this many tiles either way from the camera's tile: bounds the work of a frame even
// for a terrain scaled so small that the view would hold millions of tiles.
constexpr std::int64_t kMaxTilesFromEye = 64;

int ModeOf(TGLTextureMode mode) {
  switch (mode) {
    case TGLTextureMode::tmDecal: return 0;
    case TGLTextureMode::tmModulate:
    case TGLTextureMode::tmBlend: return 1;
    case TGLTextureMode::tmReplace: return 2;
  }
  return 0;
}

using Plane = glm::dvec4;

// The six planes of the view volume in the axes that `clip` maps from; inside is >= 0.
std::array<Plane, 6> FrustumPlanes(const glm::dmat4& clip) {
  auto row = [&](int k) { return glm::dvec4(clip[0][k], clip[1][k], clip[2][k], clip[3][k]); };
  return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool BoxOutside(const std::array<Plane, 6>& planes, const glm::dvec3& lo, const glm::dvec3& hi) {
  for (const Plane& p : planes) {
    const glm::dvec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return true;
  }
  return false;
}

double Fraction(double v) { return v - std::floor(v); }

std::uint64_t KeyOf(const HeightTile& t) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.left)) << 32 | static_cast<std::uint32_t>(t.top);
}

// The squares from column i0 to i1 and row j0 to j1 of a tile of `size` squares, as indices
// into its (size + 1)^2 samples (row by row): each split along the diagonal from (i + 1, j) to
// (i, j + 1), as the height query splits it, counter-clockwise seen from the terrain's +z side.
void AppendSquares(int size, int i0, int i1, int j0, int j1, std::vector<unsigned>& out) {
  const unsigned side = static_cast<unsigned>(size) + 1;
  for (unsigned j = static_cast<unsigned>(j0); j < static_cast<unsigned>(j1); ++j) {
    for (unsigned i = static_cast<unsigned>(i0); i < static_cast<unsigned>(i1); ++i) {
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
  const size_t index = static_cast<size_t>(((groundMode + 1) * 4 + detailMode + 1) * 4) + (flatDetail ? 2 : 0) +
                       (fogPerVertex ? 1 : 0);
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
    AppendSquares(tileSize, blockEdge_[bi], blockEdge_[bi + 1], blockEdge_[bj], blockEdge_[bj + 1], indices);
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

TerrainDrawer::GpuTile& TerrainDrawer::Upload(std::shared_ptr<const HeightTile> heights) {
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
  const HeightTile& h = *t.heights;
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

void TerrainDrawer::Draw(const TTerrainRenderer& terrain, const FrameView& frame, const RendererTuning& tuning,
                         RenderStats& stats) {
  ++frame_;
  report_.tiles.clear();
  report_.fineTiles = report_.coarseTiles = 0;
  report_.triangles = 0;
  TGLBitmapHDS* hds = terrain.HeightDataSource;
  const int tileSize = terrain.TileSize;
  if (hds != source_ || (hds != nullptr && hds->Revision() != sourceRevision_) || tileSize != gridSize_) {
    tiles_.clear();
    lru_.clear();
    tileBytes_ = 0;
    source_ = hds;
    sourceRevision_ = hds != nullptr ? hds->Revision() : 0;
  }
  report_.cachedTiles = tiles_.size();
  report_.cachedBytes = tileBytes_;
  if (hds == nullptr || hds->Size() == 0 || tileSize < 1) return;
  if (tileSize != gridSize_) PrepareGrid(tileSize);

  const glm::dmat4 model(terrain.AbsoluteMatrix());
  const glm::dmat4 viewModel = glm::dmat4(frame.view) * model;
  const glm::dmat4 clip = glm::dmat4(frame.projection) * viewModel;
  const glm::dmat4 toLocal = glm::inverse(model), clipToLocal = glm::inverse(clip);
  const auto planes = FrustumPlanes(clip);

  // The tiles under the view volume's corners, limited to a square around the camera.
  glm::dvec2 lo(HUGE_VAL), hi(-HUGE_VAL);
  for (int k = 0; k < 8; ++k) {
    const glm::dvec4 p = clipToLocal * glm::dvec4(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1, 1);
    lo = glm::min(lo, glm::dvec2(p) / p.w);
    hi = glm::max(hi, glm::dvec2(p) / p.w);
  }
  const glm::dvec2 eyeLocal(toLocal * glm::dvec4(glm::dvec3(frame.eye), 1.0));
  if (!std::isfinite(lo.x + lo.y + hi.x + hi.y + eyeLocal.x + eyeLocal.y)) return;
  const double t = tileSize;
  auto tileRange = [&](double from, double to, double eye, std::int64_t& first, std::int64_t& last) {
    const double e = std::floor(eye / t);
    first = static_cast<std::int64_t>(std::max(std::floor(from / t), e - kMaxTilesFromEye));
    last = static_cast<std::int64_t>(std::min(std::floor(to / t), e + kMaxTilesFromEye));
  };
  std::int64_t i0, i1, j0, j1;
  tileRange(lo.x, hi.x, eyeLocal.x, i0, i1);
  tileRange(lo.y, hi.y, eyeLocal.y, j0, j1);

  struct Visible {
    std::int64_t c0, r0;
    std::shared_ptr<const HeightTile> heights;
    double distance;
    bool coarse;
  };
  std::vector<Visible> visible;
  const double allLo = hds->MinHeight() - 128.0, allHi = hds->MaxHeight() - 128.0;
  for (std::int64_t j = j0; j <= j1; ++j) {
    for (std::int64_t i = i0; i <= i1; ++i) {
      const double c0 = static_cast<double>(i) * t, r0 = static_cast<double>(j) * t;
      if (BoxOutside(planes, {c0, r0, allLo}, {c0 + t, r0 + t, allHi})) continue;
      auto heights = hds->GetTile(i * tileSize, j * tileSize, tileSize);
      if (BoxOutside(planes, {c0, r0, heights->minHeight - 128.0}, {c0 + t, r0 + t, heights->maxHeight - 128.0}))
        continue;
      const glm::dvec3 centre(model * glm::dvec4(c0 + t / 2, r0 + t / 2, 0.0, 1.0));
      const double distance = glm::length(centre - glm::dvec3(frame.eye));
      visible.push_back({i * tileSize, j * tileSize, std::move(heights), distance,
                         distance >= static_cast<double>(terrain.QualityDistance)});
    }
  }
  // Nearest first, so that hidden fragments farther away fail the depth test early.
  std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) { return a.distance < b.distance; });

  // The ground material and the one its Texture2Name names, from the terrain's library.
  const TGLMaterial* groundMaterial = &terrain.Material;
  const TGLLibMaterial* groundEntry = nullptr;
  const TGLLibMaterial* detailEntry = nullptr;
  if (TGLMaterialLibrary* library = terrain.Material.MaterialLibrary) {
    groundEntry = library->ByName(terrain.Material.LibMaterialName);
    if (groundEntry != nullptr) {
      groundMaterial = &groundEntry->Material;
      if (!groundEntry->Texture2Name.empty()) detailEntry = library->ByName(groundEntry->Texture2Name);
    }
  }
  const bool groundOn = ground_.Bind(groundMaterial->Texture, 0);
  const bool detailOn = detailEntry != nullptr && detail_.Bind(detailEntry->Material.Texture, 1, tuning.greyAsRgba);
  const int groundMode = groundOn ? ModeOf(groundMaterial->Texture.TextureMode) : -1;
  const int detailMode = detailOn ? ModeOf(detailEntry->Material.Texture.TextureMode) : -1;
  const glm::vec3 gScale = groundEntry != nullptr ? groundEntry->TextureScale : glm::vec3(1);
  const glm::vec3 gOffset = groundEntry != nullptr ? groundEntry->TextureOffset : glm::vec3(0);
  double period = t * static_cast<double>(terrain.TilesPerTexture);
  if (!(period > 0.0) || !std::isfinite(period)) period = t;
  auto prepare = [&](const Program& program) {
    const gl::ShaderProgram& shader = program.shader;
    shader.Use();
    shader.Set("uProjection", frame.projection);
    gl::SetFogUniforms(shader, frame.fogOn, frame.fog);
    shader.Set("uBaseColor", glm::vec3(groundMaterial->FrontProperties.Diffuse));
    shader.Set("uGround", 0);
    shader.Set("uDetail", 1);
    shader.Set("uGroundScaleOffset", glm::vec4(gScale.x, gScale.y, gOffset.x, gOffset.y));
    if (detailOn) {
      const glm::vec3 ds = detailEntry->TextureScale, o = detailEntry->TextureOffset;
      shader.Set("uDetailScaleOffset", glm::vec4(ds.x, ds.y, o.x, o.y));
      if (detail_.FarColour()) shader.Set("uDetailFar", *detail_.FarColour());
    }
    shader.Set("uTexStep", static_cast<float>(1.0 / period));
  };
  // Near tiles with the detail image; from kFlatDetailDistance on, if that shortcut is on, with
  // its far colour (the tiles come nearest first, so the program changes once).
  const Program* program = &ProgramFor(groundMode, detailMode, false, tuning.fogPerVertex);
  prepare(*program);
  const Program* farProgram =
      detailOn && tuning.flatDistantDetail && detail_.FarColour()
          ? &ProgramFor(groundMode, detailMode, true, tuning.fogPerVertex)
          : nullptr;
  // A mirrored frame turns the triangles' winding round.
  glFrontFace(glm::determinant(glm::dmat3(model)) < 0 ? GL_CW : GL_CCW);

  std::vector<GLsizei> counts;
  std::vector<const void*> offsets;
  for (Visible& v : visible) {
    if (farProgram != nullptr && v.distance >= kFlatDetailDistance) {
      program = farProgram;
      prepare(*program);
      farProgram = nullptr;
    }
    auto found = tiles_.find(KeyOf(*v.heights));
    GpuTile& tile = found != tiles_.end() ? found->second : Upload(v.heights);
    tile.lastFrame = frame_;
    lru_.splice(lru_.begin(), lru_, tile.lru);
    glm::dmat4 mv = viewModel;
    mv[3] = viewModel[0] * static_cast<double>(v.c0) + viewModel[1] * static_cast<double>(v.r0) + viewModel[3];
    const glm::mat4 mvf(mv);
    glUniformMatrix4fv(program->modelView, 1, GL_FALSE, &mvf[0][0]);
    glUniform2f(program->texOrigin, static_cast<float>(Fraction(static_cast<double>(v.c0) / period)),
                static_cast<float>(Fraction(static_cast<double>(v.r0) / period)));
    glBindVertexArray(tile.vao.get());
    if (v.coarse) {
      glDrawElements(GL_TRIANGLES, coarseCount_, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::size_t>(fineCount_) * sizeof(unsigned)));
      report_.triangles += coarseCount_ / 3;
      ++report_.coarseTiles;
    } else {
      // The blocks in view, neighbours in index order joined into one range.
      counts.clear();
      offsets.clear();
      size_t end = SIZE_MAX;
      for (int b = 0; b < kBlocks; ++b) {
        const size_t k = static_cast<size_t>(b), bi = k % kBlocksPerSide, bj = k / kBlocksPerSide;
        if (blockCount_[k] == 0) continue;
        const glm::dvec3 lo(static_cast<double>(v.c0 + blockEdge_[bi]), static_cast<double>(v.r0 + blockEdge_[bj]),
                            tile.blockLow[k]);
        const glm::dvec3 hi(static_cast<double>(v.c0 + blockEdge_[bi + 1]),
                            static_cast<double>(v.r0 + blockEdge_[bj + 1]), tile.blockHigh[k]);
        if (BoxOutside(planes, lo, hi)) continue;
        if (blockFirst_[k] == end) {
          counts.back() += blockCount_[k];
        } else {
          counts.push_back(blockCount_[k]);
          offsets.push_back(reinterpret_cast<const void*>(blockFirst_[k] * sizeof(unsigned)));
        }
        end = blockFirst_[k] + static_cast<size_t>(blockCount_[k]);
        report_.triangles += blockCount_[k] / 3;
      }
      glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                          static_cast<GLsizei>(counts.size()));
      ++report_.fineTiles;
    }
    report_.tiles.push_back({v.c0, v.r0, v.coarse});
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

}  // namespace zarven::scene
