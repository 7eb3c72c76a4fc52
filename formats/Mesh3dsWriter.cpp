/*
 * Encodes a Mesh3ds as a binary 3DS byte stream built from nested chunks. ChunkWriter appends
 * little-endian values to one growing buffer. Begin writes a chunk's id and a zero length and
 * returns the chunk's offset; End later patches in the real length, so chunks must be closed
 * innermost first. Encode3ds writes the main, version, editor and mesh-version chunks, then one
 * object per mesh holding a triangle mesh with its vertex list, axes and face list.
 */
#include "formats/Mesh3dsWriter.h"

#include <bit>
#include <cstddef>
#include <span>

#include "formats/ByteOrder.h"

namespace zarven::formats {

namespace {

class ChunkWriter {
 public:
  void U16(unsigned v) { AppendLE16(bytes_, static_cast<std::uint16_t>(v)); }
  void U32(std::uint32_t v) { AppendLE32(bytes_, v); }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void Text(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
  }
  // Opens a chunk; its length is filled in by End().
  std::size_t Begin(unsigned id) {
    const std::size_t at = bytes_.size();
    U16(id);
    U32(0);
    return at;
  }
  // The length includes the 6-byte header and is stored 2 bytes past `at`, after the id: a chunk
  // begun at offset 10 with the buffer now 30 bytes long gets length 20.
  void End(std::size_t at) {
    StoreLE32(std::span(bytes_).subspan(at + 2), static_cast<std::uint32_t>(bytes_.size() - at));
  }
  // Call only once every chunk has been closed, or the open lengths stay zero.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> Encode3ds(const Mesh3ds& file) {
  ChunkWriter w;
  const std::size_t main = w.Begin(0x4D4D);
  const std::size_t version = w.Begin(0x0002);
  w.U32(3);
  w.End(version);
  const std::size_t editor = w.Begin(0x3D3D);
  const std::size_t meshVersion = w.Begin(0x3D3E);
  w.U32(3);
  w.End(meshVersion);
  for (const TriMesh& mesh : file.meshes) {
    const std::size_t object = w.Begin(0x4000);
    w.Text(mesh.name);
    const std::size_t tri = w.Begin(0x4100);
    const std::size_t vertices = w.Begin(0x4110);
    // The count is written as 16 bits, the width Decode3ds reads it back with.
    w.U16(static_cast<unsigned>(mesh.vertices.size()));
    for (const glm::vec3& v : mesh.vertices) {
      w.F32(v.x);
      w.F32(v.y);
      w.F32(v.z);
    }
    w.End(vertices);
    const std::size_t axes = w.Begin(0x4160);  // the object's own axes: identity, origin 0
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}) w.F32(f);
    w.End(axes);
    const std::size_t faces = w.Begin(0x4120);
    w.U16(static_cast<unsigned>(mesh.faces.size()));
    for (const auto& f : mesh.faces) {
      w.U16(f[0]);
      w.U16(f[1]);
      w.U16(f[2]);
      w.U16(7);  // all three edges visible
    }
    // The smoothing chunk goes inside the face chunk, before End(faces), so the face chunk's
    // length covers it. ReadFaces looks for it as a sub-chunk after the face records, and leaves
    // smoothing empty when it is absent.
    if (!mesh.smoothing.empty()) {
      const std::size_t smoothing = w.Begin(0x4150);
      for (std::uint32_t s : mesh.smoothing) w.U32(s);
      w.End(smoothing);
    }
    w.End(faces);
    w.End(tri);
    w.End(object);
  }
  w.End(editor);
  w.End(main);
  return w.Take();
}

}  // namespace zarven::formats
