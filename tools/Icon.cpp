#include "tools/Icon.h"

#include "formats/PictureWriters.h"
#include "tools/FighterMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarven::tools {

namespace {

constexpr int kSamples = 4;  // per pixel and axis: 16 samples a pixel smooth every edge

struct Rgb {
  double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The sky's bands from the top of the icon (the zenith) down to the horizon.
Rgb Sky(double v) {
  const Rgb zenith{35, 35, 142}, blue{0, 0, 255}, white{255, 255, 255};
  if (v < 0.45) return Mix(zenith, blue, v / 0.45);
  if (v < 0.92) return Mix(blue, white, (v - 0.45) / 0.47);
  return white;
}

// Inside the square with rounded corners, in icon units from 0 to 1.
bool InRoundedSquare(double u, double v) {  // NOLINT(bugprone-easily-swappable-parameters): symmetric in u and v
  constexpr double kRadius = 0.18;
  const double du = std::max({kRadius - u, u - (1.0 - kRadius), 0.0});
  const double dv = std::max({kRadius - v, v - (1.0 - kRadius), 0.0});
  return du * du + dv * dv <= kRadius * kRadius;
}

// The jet from above, flat-shaded with a light from the upper left, into a depth-tested
// picture of samples: its colour where it covers a sample, nothing elsewhere.
struct JetSamples {
  int side = 0;
  std::vector<double> depth;
  std::vector<Rgb> colour;
};

JetSamples DrawJet(int side) {
  JetSamples out;
  out.side = side;
  out.depth.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                   -std::numeric_limits<double>::infinity());
  out.colour.assign(out.depth.size(), Rgb{0, 0, 0});

  const formats::Mesh3ds jet = BuildFighter();
  // Nose (+x) towards the upper right: turned 45 degrees, wings along the other diagonal.
  const double c = std::sqrt(0.5);
  auto plan = [c](const glm::vec3& p) { return glm::dvec3(c * (p.x - p.y), c * (p.x + p.y), p.z); };
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const formats::TriMesh& mesh : jet.meshes)
    for (const glm::vec3& p : mesh.vertices) {
      const glm::dvec3 q = plan(p);
      lo = std::min({lo, q.x, q.y});
      hi = std::max({hi, q.x, q.y});
    }
  // The jet spans 80 % of the icon, centred.
  const double scale = 0.80 * side / (hi - lo), offset = 0.5 * side - 0.5 * (hi + lo) * scale;
  const glm::dvec3 light = glm::normalize(glm::dvec3(-0.5, 0.6, 0.8));
  const Rgb metal{196, 200, 210}, shade{58, 62, 78};

  for (const formats::TriMesh& mesh : jet.meshes)
    for (const auto& face : mesh.faces) {
      glm::dvec3 p[3];
      for (int k = 0; k < 3; ++k) {
        const glm::dvec3 q = plan(mesh.vertices[face[static_cast<std::size_t>(k)]]);
        p[k] = {q.x * scale + offset, side - (q.y * scale + offset), q.z};  // picture rows go down
      }
      const glm::dvec3 normal3 = glm::cross(glm::dvec3(plan(mesh.vertices[face[1]]) - plan(mesh.vertices[face[0]])),
                                            glm::dvec3(plan(mesh.vertices[face[2]]) - plan(mesh.vertices[face[0]])));
      const double length = glm::length(normal3);
      if (length == 0.0 || normal3.z <= 0.0) continue;  // seen from above: faces turned up only
      const double lit = std::clamp(glm::dot(normal3 / length, light), 0.0, 1.0);
      const Rgb colour = Mix(shade, metal, lit);
      // Edge functions over the triangle's bounding box (picture y runs down, so the
      // upward faces wind clockwise here).
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
      const int x1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
      const int y1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
      auto edge = [](const glm::dvec3& a, const glm::dvec3& b, double x, double y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      };
      const double area = edge(p[0], p[1], p[2].x, p[2].y);
      if (area == 0.0) continue;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const double sx = x + 0.5, sy = y + 0.5;
          const double w0 = edge(p[1], p[2], sx, sy) / area, w1 = edge(p[2], p[0], sx, sy) / area;
          const double w2 = 1.0 - w0 - w1;
          if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0) continue;
          const double z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
          const std::size_t i =
              static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x);
          if (z <= out.depth[i]) continue;
          out.depth[i] = z;
          out.colour[i] = colour;
        }
    }
  return out;
}

}  // namespace

std::vector<std::uint8_t> MakeIconPixels(int size) {
  const int side = size * kSamples;
  const JetSamples jet = DrawJet(side);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb sum{0, 0, 0};
      int inside = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const int sx = x * kSamples + i, sy = y * kSamples + j;
          const double u = (sx + 0.5) / side, v = (sy + 0.5) / side;
          if (!InRoundedSquare(u, v)) continue;
          ++inside;
          const std::size_t k =
              static_cast<std::size_t>(sy) * static_cast<std::size_t>(side) + static_cast<std::size_t>(sx);
          const Rgb c = std::isfinite(jet.depth[k]) ? jet.colour[k] : Sky(v);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      // Colour averaged over the covered samples; coverage as alpha.
      const double n = std::max(inside, 1);
      for (double channel : {sum.r / n, sum.g / n, sum.b / n})
        rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 255.0))));
      rgba.push_back(static_cast<std::uint8_t>(std::lround(255.0 * inside / (kSamples * kSamples))));
    }
  return rgba;
}

std::vector<std::uint8_t> MakeIconPng(int size) { return formats::EncodePng(size, size, 4, MakeIconPixels(size)); }

}  // namespace zarven::tools
