#include "tools/FighterMesh.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace zarven::tools {

namespace {

using formats::TriMesh;
using glm::vec3;

// Smoothing groups (bit masks): faces share normals only within a group; 0 is flat.
constexpr std::uint32_t kBody = 1, kGlass = 2, kWeapon = 4, kFlat = 0;

// Directions every 30 degrees (literal values: the mesh is the same on every machine).
constexpr double kCos30[12] = {1,  0.8660254037844386,  0.5,  0, -0.5, -0.8660254037844386,
                               -1, -0.8660254037844386, -0.5, 0, 0.5,  0.8660254037844386};
constexpr double kSin30[12] = {0, 0.5,  0.8660254037844386,  1,  0.8660254037844386,  0.5,
                               0, -0.5, -0.8660254037844386, -1, -0.8660254037844386, -0.5};

class Part {
 public:
  explicit Part(const char* name) { mesh_.name = name; }

  std::uint16_t Vertex(vec3 p) {
    if (mesh_.vertices.size() >= 0xFFFF) throw std::logic_error("fighter part too large");
    mesh_.vertices.push_back(p);
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  }
  // A face by its corners, counter-clockwise seen from outside, and its smoothing group.
  void Tri(const std::array<std::uint16_t, 3>& corners, std::uint32_t group) {
    mesh_.faces.push_back(corners);
    mesh_.smoothing.push_back(group);
  }

  // A closed surface through rings of points. Every ring runs counter-clockwise seen from
  // the side the loft goes on to (the next ring), so faces point outward. A ring of one
  // point closes that end as a cone; otherwise a flat cap closes it.
  void Loft(const std::vector<std::vector<vec3>>& rings, const std::vector<std::uint32_t>& groups,
            std::uint32_t capGroup) {
    std::vector<std::vector<std::uint16_t>> ids;
    for (const auto& ring : rings) {
      ids.emplace_back();
      for (const vec3& p : ring) ids.back().push_back(Vertex(p));
    }
    for (std::size_t k = 0; k + 1 < ids.size(); ++k) {
      const auto& a = ids[k];
      const auto& b = ids[k + 1];
      if (a.size() > 1 && b.size() > 1 && a.size() != b.size()) throw std::logic_error("loft rings differ");
      const std::size_t n = std::max(a.size(), b.size());
      for (std::size_t j = 0; j < n; ++j) {
        const std::size_t j1 = (j + 1) % n;
        if (a.size() == 1) {
          Tri({a[0], b[j1], b[j]}, groups[k]);
        } else if (b.size() == 1) {
          Tri({a[j], a[j1], b[0]}, groups[k]);
        } else {
          Tri({a[j], a[j1], b[j1]}, groups[k]);
          Tri({a[j], b[j1], b[j]}, groups[k]);
        }
      }
    }
    if (ids.front().size() > 1) Cap(ids.front(), true, capGroup);
    if (ids.back().size() > 1) Cap(ids.back(), false, capGroup);
  }

  // A copy mirrored across the x-z plane; mirroring turns the winding, so it is reversed.
  void AddMirrorOf(const TriMesh& other) {
    const auto base = static_cast<std::uint16_t>(mesh_.vertices.size());
    for (const vec3& v : other.vertices) Vertex({v.x, -v.y, v.z});
    for (std::size_t f = 0; f < other.faces.size(); ++f) {
      const auto& [a, b, c] = other.faces[f];
      Tri({static_cast<std::uint16_t>(base + a), static_cast<std::uint16_t>(base + c),
           static_cast<std::uint16_t>(base + b)},
          other.smoothing[f]);
    }
  }

  const TriMesh& Mesh() const { return mesh_; }
  TriMesh Take() { return std::move(mesh_); }

 private:
  void Cap(const std::vector<std::uint16_t>& ring, bool start, std::uint32_t group) {
    for (std::size_t j = 1; j + 1 < ring.size(); ++j) {
      if (start)
        Tri({ring[0], ring[j + 1], ring[j]}, group);
      else
        Tri({ring[0], ring[j], ring[j + 1]}, group);
    }
  }

  TriMesh mesh_;
};

// One fuselage station: an oval around (x, 0, zc), half-width w, heights above and below.
struct Station {
  float x, w, up, down, zc;
};

std::vector<vec3> Oval(const Station& s) {
  std::vector<vec3> ring;
  for (int j = 0; j < 12; ++j) {
    const double h = kSin30[j] >= 0 ? s.up : s.down;
    ring.emplace_back(s.x, static_cast<float>(s.w * kCos30[j]), static_cast<float>(s.zc + h * kSin30[j]));
  }
  return ring;
}

TriMesh Fuselage() {
  Part part("Fuselage");
  const Station stations[] = {
      {-56.0f, 4.6f, 4.6f, 4.6f, 0.0f},  // nozzle lip
      {-50.0f, 5.3f, 5.4f, 5.2f, 0.0f}, {-40.0f, 6.3f, 6.1f, 5.6f, 0.0f}, {-28.0f, 7.0f, 6.6f, 5.9f, 0.0f},
      {-12.0f, 7.2f, 6.8f, 6.0f, 0.0f}, {4.0f, 6.7f, 6.8f, 5.9f, -0.2f},  {18.0f, 5.7f, 6.4f, 5.4f, -0.4f},
      {30.0f, 4.6f, 5.5f, 4.6f, -0.6f}, {40.0f, 3.6f, 4.3f, 3.8f, -0.8f}, {49.0f, 2.4f, 2.9f, 2.6f, -1.0f},
      {56.0f, 1.1f, 1.3f, 1.2f, -1.1f},
  };
  std::vector<std::vector<vec3>> rings;
  rings.push_back({{-49.0f, 0.0f, 0.0f}});                  // bottom of the exhaust
  rings.push_back(Oval({-56.0f, 3.5f, 3.5f, 3.5f, 0.0f}));  // inner rim of the nozzle
  for (const Station& s : stations) rings.push_back(Oval(s));
  rings.push_back({{61.0f, 0.0f, -1.2f}});  // nose tip
  std::vector<std::uint32_t> groups(rings.size() - 1, kBody);
  groups[0] = kFlat;  // exhaust cone
  groups[1] = kFlat;  // nozzle rim
  part.Loft(rings, groups, kFlat);
  return part.Take();
}

// Bubble canopy sitting on the fuselage's back: half ovals closed by a flat bottom that
// lies inside the fuselage.
TriMesh Canopy() {
  Part part("Canopy");
  struct Slice {
    float x, w, h, base;
  };
  const Slice slices[] = {
      {15.0f, 2.1f, 2.4f, 5.2f}, {21.0f, 2.7f, 3.5f, 5.0f}, {28.0f, 2.7f, 3.6f, 4.4f}, {34.0f, 2.0f, 2.6f, 3.6f}};
  std::vector<std::vector<vec3>> rings;
  rings.push_back({{11.0f, 0.0f, 5.6f}});
  for (const Slice& s : slices) {
    std::vector<vec3> ring;
    for (int j = 0; j <= 6; ++j)  // 0 to 180 degrees over the top
      ring.emplace_back(s.x, static_cast<float>(s.w * kCos30[j]), static_cast<float>(s.base + s.h * kSin30[j]));
    rings.push_back(ring);
  }
  rings.push_back({{39.0f, 0.0f, 3.4f}});
  part.Loft(rings, std::vector<std::uint32_t>(rings.size() - 1, kGlass), kGlass);
  return part.Take();
}

// A thin lifting surface between a root and a tip chord. Each chord is given by its
// leading and trailing edge points and half thickness; `span` is the axis from root to tip
// and `thick` the axis the thickness lies along. Built for the +span side.
TriMesh Surface(const char* name, vec3 rootLe, vec3 rootTe, float rootT, vec3 tipLe, vec3 tipTe, float tipT, vec3 thick,
                bool thickFirstReversed) {
  Part part(name);
  auto chord = [&](vec3 le, vec3 te, float t) {
    const vec3 p30 = le + (te - le) * 0.3f, p70 = le + (te - le) * 0.7f;
    const vec3 a = thick * t, b = thick * (t * 0.6f);
    // Counter-clockwise seen from the tip: along one side from the trailing edge to
    // the leading edge, back along the other.
    if (thickFirstReversed) return std::vector<vec3>{le, p30 + a, p70 + b, te, p70 - b, p30 - a};
    return std::vector<vec3>{te, p70 + b, p30 + a, le, p30 - a, p70 - b};
  };
  part.Loft({chord(rootLe, rootTe, rootT), chord(tipLe, tipTe, tipT)}, {kFlat}, kFlat);
  return part.Take();
}

TriMesh Append(TriMesh a, const TriMesh& b) {
  const auto base = static_cast<std::uint16_t>(a.vertices.size());
  a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (std::size_t f = 0; f < b.faces.size(); ++f) {
    a.faces.push_back({static_cast<std::uint16_t>(base + b.faces[f][0]),
                       static_cast<std::uint16_t>(base + b.faces[f][1]),
                       static_cast<std::uint16_t>(base + b.faces[f][2])});
    a.smoothing.push_back(b.smoothing[f]);
  }
  return a;
}

// Both sides in one object: the mirror image (left) first, then the right side.
TriMesh Mirrored(const TriMesh& right, const char* name) {
  Part left(name);
  left.AddMirrorOf(right);
  return Append(left.Take(), right);
}

TriMesh Wings() {
  // 44 degrees of leading-edge sweep, slight droop towards the tips.
  const TriMesh right = Surface("Wings", {14.0f, 5.0f, -1.0f}, {-30.0f, 5.0f, -1.0f}, 1.2f, {-20.0f, 40.0f, -2.0f},
                                {-32.0f, 40.0f, -2.0f}, 0.4f, {0.0f, 0.0f, 1.0f}, false);
  return Mirrored(right, "Wings");
}

TriMesh Tailplane() {
  const TriMesh stabiliser = Surface("Tailplane", {-38.0f, 3.5f, 0.0f}, {-56.0f, 3.5f, 0.0f}, 0.8f,
                                     {-50.0f, 20.0f, -0.8f}, {-57.0f, 20.0f, -0.8f}, 0.3f, {0.0f, 0.0f, 1.0f}, false);
  // The fin stands on the fuselage's back; its span axis is +z, its thickness +-y.
  const TriMesh fin = Surface("Tailplane", {-24.0f, 0.0f, 4.0f}, {-52.0f, 0.0f, 4.0f}, 0.9f, {-45.0f, 0.0f, 30.0f},
                              {-55.0f, 0.0f, 30.0f}, 0.3f, {0.0f, 1.0f, 0.0f}, true);
  return Append(Mirrored(stabiliser, "Tailplane"), fin);
}

// Box-shaped air intakes on both sides under the wing roots, open at the front.
TriMesh Intakes() {
  Part part("Intakes");
  auto rect = [](float x, float yc, float zc, float hw, float hh) {
    // Counter-clockwise seen from +x: starting on the outer side at the bottom.
    return std::vector<vec3>{
        {x, yc + hw, zc - hh}, {x, yc + hw, zc + hh}, {x, yc - hw, zc + hh}, {x, yc - hw, zc - hh}};
  };
  part.Loft({{{-10.0f, 6.5f, -2.5f}},
             rect(2.0f, 8.0f, -2.5f, 2.2f, 3.0f),
             rect(16.0f, 8.2f, -2.6f, 2.3f, 3.1f),
             rect(15.6f, 8.2f, -2.6f, 1.5f, 2.3f),
             {{10.0f, 8.2f, -2.6f}}},
            {kFlat, kFlat, kFlat, kFlat}, kFlat);
  return Mirrored(part.Mesh(), "Intakes");
}

// Missiles on the wing tips: six-sided bodies with pointed noses.
TriMesh Missiles() {
  Part part("Missiles");
  auto ring = [](float x, float y, float z, float r) {
    std::vector<vec3> points;
    for (int j = 0; j < 12; j += 2)
      points.emplace_back(x, static_cast<float>(y + r * kCos30[j]), static_cast<float>(z + r * kSin30[j]));
    return points;
  };
  part.Loft({ring(-37.0f, 40.8f, -2.2f, 0.9f), ring(-20.0f, 40.8f, -2.2f, 0.9f), {{-14.0f, 40.8f, -2.2f}}},
            {kWeapon, kWeapon}, kFlat);
  return Mirrored(part.Mesh(), "Missiles");
}

}  // namespace

formats::Mesh3ds BuildFighter() {
  formats::Mesh3ds m;
  m.meshes.push_back(Fuselage());
  m.meshes.push_back(Canopy());
  m.meshes.push_back(Wings());
  m.meshes.push_back(Tailplane());
  m.meshes.push_back(Intakes());
  m.meshes.push_back(Missiles());
  return m;
}

}  // namespace zarven::tools
