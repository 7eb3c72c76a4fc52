#include "formats/Mesh3ds.h"

#include "formats/ByteOrder.h"
#include "formats/WholeFile.h"
#include "lang/Tr.h"

#include <bit>
#include <map>
#include <utility>

#include <glm/geometric.hpp>

namespace zarven::formats {

namespace {

// Chunk identifiers of the parts of a 3DS file this program uses.
constexpr std::uint16_t kMain = 0x4D4D;
constexpr std::uint16_t kEditor = 0x3D3D;
constexpr std::uint16_t kObject = 0x4000;
constexpr std::uint16_t kTriMesh = 0x4100;
constexpr std::uint16_t kVertices = 0x4110;
constexpr std::uint16_t kFaces = 0x4120;
constexpr std::uint16_t kSmoothing = 0x4150;
constexpr std::size_t kChunkHeader = 6;

// A bounds-checked view of one chunk's contents; every read past its end is an error.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  [[noreturn]] void Fail(const std::string& what) const { throw FileError(name_, what); }

  std::uint16_t U16() {
    Need(2);
    const std::uint16_t v = ReadLE16(bytes_, pos_);
    pos_ += 2;
    return v;
  }
  std::uint32_t U32() {
    Need(4);
    const std::uint32_t v = ReadLE32(bytes_, pos_);
    pos_ += 4;
    return v;
  }
  float F32() { return std::bit_cast<float>(U32()); }

  std::string CString() {
    std::string s;
    while (true) {
      Need(1);
      const auto c = static_cast<char>(bytes_[pos_++]);
      if (c == '\0') return s;
      s += c;
    }
  }

  // Next sub-chunk: its id and a reader over its contents; this reader moves past it.
  std::pair<std::uint16_t, Reader> Chunk() {
    const std::uint16_t id = U16();
    const std::uint32_t length = U32();
    if (length < kChunkHeader || length - kChunkHeader > Remaining())
      // TRANSLATORS: the chunk's identifier (0x4D4D) and its length in bytes
      Fail(lang::Fill(lang::Tr("damaged 3DS chunk %s (length %s)"), {Hex(id), std::to_string(length)}));
    Reader inner(bytes_.subspan(pos_, length - kChunkHeader), name_);
    pos_ += length - kChunkHeader;
    return {id, inner};
  }

  // Count of items of itemBytes each that must still fit in this chunk; `tooLong` says that
  // they do not.
  std::size_t Count(std::size_t itemBytes, const char* tooLong) {
    const std::size_t n = U16();
    if (n * itemBytes > Remaining()) Fail(tooLong);
    return n;
  }

 private:
  void Need(std::size_t n) const {
    if (n > Remaining()) Fail(lang::Tr("3DS data ends inside a chunk"));
  }
  static std::string Hex(std::uint16_t id) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(id >> shift) & 0xF];
    return s;
  }

  std::span<const std::uint8_t> bytes_;
  const std::string& name_;
  std::size_t pos_ = 0;
};

void ReadFaces(Reader r, TriMesh& mesh) {
  const std::size_t n = r.Count(8, lang::Tr("3DS face list longer than its chunk"));
  mesh.faces.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint16_t a = r.U16(), b = r.U16(), c = r.U16();
    r.U16();  // edge visibility flags
    mesh.faces.push_back({a, b, c});
  }
  while (!r.AtEnd()) {
    auto [id, sub] = r.Chunk();
    if (id != kSmoothing) continue;  // material groups: the scene uses its own material
    if (n * 4 > sub.Remaining()) sub.Fail(lang::Tr("3DS smoothing list shorter than the face list"));
    mesh.smoothing.resize(n);
    for (std::uint32_t& s : mesh.smoothing) s = sub.U32();
  }
}

TriMesh ReadTriMesh(Reader r, std::string name) {
  TriMesh mesh;
  mesh.name = std::move(name);
  while (!r.AtEnd()) {
    auto [id, sub] = r.Chunk();
    if (id == kVertices) {
      const std::size_t n = sub.Count(12, lang::Tr("3DS vertex list longer than its chunk"));
      mesh.vertices.resize(n);
      for (glm::vec3& v : mesh.vertices) {
        v.x = sub.F32();
        v.y = sub.F32();
        v.z = sub.F32();
      }
    } else if (id == kFaces) {
      ReadFaces(sub, mesh);
    }
  }
  for (const auto& f : mesh.faces)
    for (std::uint16_t i : f)
      if (i >= mesh.vertices.size())
        // TRANSLATORS: a vertex's number, the number of vertices, the object's name
        r.Fail(lang::Fill(lang::Tr("3DS face refers to vertex %s of %s in object \"%s\""),
                          {std::to_string(i), std::to_string(mesh.vertices.size()), mesh.name}));
  return mesh;
}

}  // namespace

Mesh3ds Decode3ds(std::span<const std::uint8_t> data, const std::string& name) {
  Reader file(data, name);
  if (data.size() < kChunkHeader || ReadLE16(data) != kMain) file.Fail(lang::Tr("not a 3DS file"));
  Reader main = file.Chunk().second;  // bytes after the main chunk are ignored
  Mesh3ds result;
  // Only the chunks on the path to the meshes are entered, so nesting depth is fixed.
  while (!main.AtEnd()) {
    auto [id, editor] = main.Chunk();
    if (id != kEditor) continue;  // version, key frames: not needed for a static mesh
    while (!editor.AtEnd()) {
      auto [oid, object] = editor.Chunk();
      if (oid != kObject) continue;  // materials, background, view settings
      std::string objectName = object.CString();
      while (!object.AtEnd()) {
        auto [mid, mesh] = object.Chunk();
        if (mid == kTriMesh) result.meshes.push_back(ReadTriMesh(mesh, objectName));
      }
    }
  }
  return result;
}

Mesh3ds Load3dsFile(const std::string& path) { return Decode3ds(ReadWholeFile(path), path); }

DrawMesh BuildDrawMesh(const Mesh3ds& file) {
  DrawMesh out;
  for (const TriMesh& mesh : file.meshes) {
    auto groupOf = [&](std::size_t f) { return mesh.smoothing.empty() ? 0u : mesh.smoothing[f]; };
    // Area-weighted face normals (the cross product's length is twice the area), summed
    // per vertex and smoothing-group mask: few masks meet at a vertex in practice.
    std::vector<glm::vec3> faceNormal(mesh.faces.size());
    std::vector<std::map<std::uint32_t, glm::vec3>> sumsAt(mesh.vertices.size());
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
      const auto& [a, b, c] = mesh.faces[f];
      faceNormal[f] = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      if (groupOf(f) != 0)
        for (std::uint16_t v : mesh.faces[f]) sumsAt[v][groupOf(f)] += faceNormal[f];
    }
    // A corner's normal sums the faces at its vertex that share a group with its face,
    // so it depends only on (vertex, mask); a face in no group stands alone.
    std::map<std::pair<std::uint32_t, std::uint64_t>, std::uint32_t> made;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
      const std::uint32_t group = groupOf(f);
      for (std::uint16_t v : mesh.faces[f]) {
        const std::uint64_t key = group != 0 ? group : (std::uint64_t{1} << 32) + f;
        const auto next = static_cast<std::uint32_t>(out.positions.size());
        auto [it, isNew] = made.try_emplace({v, key}, next);
        if (isNew) {
          glm::vec3 n = faceNormal[f];
          if (group != 0) {
            n = glm::vec3(0.0f);
            for (const auto& [mask, sum] : sumsAt[v])
              if ((mask & group) != 0) n += sum;
          }
          const float len = glm::length(n);
          out.positions.push_back(mesh.vertices[v]);
          out.normals.push_back(len > 0.0f ? n / len : glm::vec3(0.0f, 0.0f, 1.0f));
        }
        out.indices.push_back(it->second);
      }
    }
  }
  return out;
}

}  // namespace zarven::formats
