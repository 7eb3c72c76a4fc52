#pragma once
// Reader of binary 3DS mesh files. It returns every triangle mesh exactly as the file holds
// it: vertex coordinates unchanged (no axis change, no node transform), shared vertex
// indices and faces in file order, so the scene can place the mesh under its own frame.
// A missing, truncated or malformed file fails as every reader of this library does
// (FileError.h).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "formats/FileError.h"

namespace zarven::formats {

struct TriMesh {
  std::string name;  // the object's name in the file
  std::vector<glm::vec3> vertices;
  std::vector<std::array<std::uint16_t, 3>> faces;  // counter-clockwise seen from outside
  std::vector<std::uint32_t> smoothing;             // one group mask per face, or empty
};

struct Mesh3ds {
  std::vector<TriMesh> meshes;
};

Mesh3ds Load3dsFile(const std::string& path);
Mesh3ds Decode3ds(std::span<const std::uint8_t> data, const std::string& name);

// Arrays for drawing all meshes of a file together, one normal per vertex. Faces that share
// a smoothing group share the normal at a common vertex; a face in no group, or in none of
// its neighbour's groups, gets its own copy of the vertex with its own normal.
struct DrawMesh {
  std::vector<glm::vec3> positions, normals;
  std::vector<std::uint32_t> indices;  // three per triangle, in file order
};
DrawMesh BuildDrawMesh(const Mesh3ds& file);

}  // namespace zarven::formats
