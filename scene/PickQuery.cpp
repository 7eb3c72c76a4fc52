#include "scene/PickQuery.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "scene/HudTextLayout.h"
#include "scene/MeshObject.h"
#include "scene/SceneVisitor.h"
#include "scene/Terrain.h"

namespace zarven::scene {
namespace {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length in world axes; in a mesh's own axes, as its matrix makes it
};

// Distance along the ray of its entry into a triangle's front face (counter-clockwise seen
// from outside), in lengths of its direction, or < 0.
float FrontFaceHit(const Ray& ray, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3& o = ray.origin;
  const glm::vec3& d = ray.direction;
  const glm::vec3 e1 = b - a, e2 = c - a;
  const glm::vec3 p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  if (det <= 1e-12f) return -1.0f;  // back face or edge-on: culled as drawn
  const glm::vec3 s = o - a;
  const float u = glm::dot(s, p) / det;
  if (u < 0.0f || u > 1.0f) return -1.0f;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) / det;
  if (v < 0.0f || u + v > 1.0f) return -1.0f;
  return glm::dot(e2, q) / det;
}

class PickVisitor final : public SceneVisitor {
 public:
  PickVisitor(const FrameView& frame, const std::vector<Ray>& rays, float pointerX, float pointerY)
      : f_(frame), rays_(rays), px_(pointerX), py_(pointerY) {
    hudDepth_ = 2.0 * f_.nearPlane * f_.farPlane / (f_.nearPlane + f_.farPlane);  // middle of the depth range
  }

  void Walk(SceneObject& node) {
    for (int i = 0; i < node.ChildCount(); ++i) {
      SceneObject& child = *node.ChildAt(i);
      if (!child.Visible) continue;  // nor its children
      child.Accept(*this);
      Walk(child);
    }
  }

  PickHit best;

  void Visit(SkyDome& dome) override {
    const glm::mat4 toWorld = dome.AbsoluteMatrix();
    const glm::mat3 toOwn = glm::inverse(glm::mat3(toWorld));
    const double radius = 0.9 * f_.farPlane;
    for (const Ray& ray : rays_) {
      const glm::vec3 own = glm::normalize(toOwn * ray.direction);
      const double elevation = std::asin(std::clamp(static_cast<double>(own.z), -1.0, 1.0)) * 180.0 / std::numbers::pi;
      for (const SkyBand& band : dome.Bands) {
        if (elevation >= std::min(band.StartAngle, band.StopAngle) &&
            elevation <= std::max(band.StartAngle, band.StopAngle)) {
          Offer(dome, radius * glm::dot(ray.direction, f_.forward));
          break;
        }
      }
    }
  }

  void Visit(Terrain& terrain) override {
    if (terrain.HeightDataSource == nullptr || terrain.HeightDataSource->Size() == 0) return;  // draws nothing
    for (const Ray& ray : rays_) {
      const float along = glm::dot(ray.direction, f_.forward);
      if (along <= 0.0f) continue;
      const float reach = static_cast<float>(f_.farPlane) / along;  // tiles end at the depth of view
      constexpr float kStep = 1.0f;                                 // a quarter of a height sample
      float previousT = 0.0f;
      float previousGap = ray.origin.y - terrain.HeightUnder(ray.origin);
      // Whole steps counted in an integer (a float counter would stop growing past 2^24); the
      // last one ends at the reach.
      const auto steps = static_cast<std::int64_t>(std::ceil(reach / kStep));
      for (std::int64_t k = 1; k <= steps; ++k) {
        const float tt = std::min(static_cast<float>(k) * kStep, reach);
        const glm::vec3 p = ray.origin + ray.direction * tt;
        const float gap = p.y - terrain.HeightUnder(p);
        if (previousGap > 0.0f && gap <= 0.0f) {
          float lo = previousT, hi = tt;  // refine the crossing
          for (int i = 0; i < 20; ++i) {
            const float mid = 0.5f * (lo + hi);
            const glm::vec3 m = ray.origin + ray.direction * mid;
            (m.y - terrain.HeightUnder(m) > 0.0f ? lo : hi) = mid;
          }
          const double depth = static_cast<double>(hi) * along;
          if (depth >= f_.nearPlane) Offer(terrain, depth);
          break;
        }
        previousT = tt;
        previousGap = gap;
      }
    }
  }

  void Visit(MeshObject& mesh) override { OfferMesh(mesh, mesh); }

  void Visit(ProxyObject& proxy) override {
    if (auto* master = dynamic_cast<MeshObject*>(proxy.MasterObject)) OfferMesh(proxy, *master);
  }

  void Visit(Sphere& sphere) override {
    const glm::vec3 center = sphere.AbsolutePosition();
    const float radius = sphere.Radius * std::max({sphere.Scale.x, sphere.Scale.y, sphere.Scale.z});
    for (const Ray& ray : rays_) {
      // Only the near, outward-facing side is drawn: from inside, the sphere is culled.
      const glm::vec3 oc = ray.origin - center;
      const float c = glm::dot(oc, oc) - radius * radius;
      if (c <= 0.0f) continue;
      const float b = glm::dot(oc, ray.direction);
      const float disc = b * b - c;
      if (b >= 0.0f || disc < 0.0f) continue;
      const float t = -b - std::sqrt(disc);
      OfferAt(sphere, ray, t);
    }
  }

  void Visit(HudText& text) override {
    for (const GlyphQuad& q : LayoutHudText(text)) {
      // The 2 x 2 square around the pointer overlaps the glyph's quad.
      if (px_ + 1.0f > q.topLeft.x && px_ - 1.0f < q.bottomRight.x && py_ + 1.0f > q.topLeft.y &&
          py_ - 1.0f < q.bottomRight.y) {
        Offer(text, hudDepth_);
        return;
      }
    }
  }

 private:
  void Offer(SceneObject& object, double depth) {
    if (best.object == nullptr || depth < best.depth) best = PickHit{&object, depth};
  }

  void OfferAt(SceneObject& object, const Ray& ray, float t) {
    if (t <= 0.0f) return;
    const double depth = static_cast<double>(t) * glm::dot(ray.direction, f_.forward);
    if (depth >= f_.nearPlane && depth <= f_.farPlane) Offer(object, depth);
  }

  // A mesh drawn under `placed`'s frame: rays are carried into the mesh's own axes, where the
  // distance parameter stays the same.
  void OfferMesh(SceneObject& placed, const MeshObject& owner) {
    const auto& mesh = owner.Mesh();
    if (!mesh || mesh->TriangleCount() == 0) return;
    const glm::mat4 toWorld = placed.AbsoluteMatrix();
    const glm::mat4 toOwn = glm::inverse(toWorld);
    const auto& positions = mesh->arrays.positions;
    const auto& indices = mesh->arrays.indices;
    for (const Ray& ray : rays_) {
      const glm::vec3 o = glm::vec3(toOwn * glm::vec4(ray.origin, 1.0f));
      const glm::vec3 d = glm::vec3(toOwn * glm::vec4(ray.direction, 0.0f));
      const Ray own{o, d};  // the ray in the mesh's own axes
      // Bounding sphere first: most rays miss most enemies.
      const glm::vec3 oc = o - mesh->bounds.center;
      const float a = glm::dot(d, d), b = glm::dot(oc, d),
                  c = glm::dot(oc, oc) - mesh->bounds.radius * mesh->bounds.radius;
      if (c > 0.0f && (b > 0.0f || b * b - a * c < 0.0f)) continue;
      float nearest = std::numeric_limits<float>::max();
      for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const float t = FrontFaceHit(own, positions[indices[i]], positions[indices[i + 1]], positions[indices[i + 2]]);
        if (t > 0.0f && t < nearest) nearest = t;
      }
      if (nearest < std::numeric_limits<float>::max()) OfferAt(placed, ray, nearest);
    }
  }

  const FrameView& f_;
  const std::vector<Ray>& rays_;
  float px_, py_;
  double hudDepth_ = 0.0;
};

}  // namespace

PickHit PickAt(SceneGraph& scene, const ViewSettings& viewer, int x, int y) {
  if (viewer.Width <= 0 || viewer.Height <= 0 || viewer.ActiveCamera == nullptr) return {};
  const FrameView frame = MakeFrameView(scene, viewer, viewer.Width, viewer.Height);
  const glm::mat4 eyeToWorld = glm::inverse(frame.view);
  std::vector<Ray> rays;
  // Rays through the corners, the edge middles and the centre of the square around the pointer.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const double sx = (x + dx) / static_cast<double>(viewer.Width);   // 0 left .. 1 right
      const double sy = (y + dy) / static_cast<double>(viewer.Height);  // 0 top .. 1 bottom
      const glm::vec3 onNear(static_cast<float>(frame.left + sx * (frame.rightEdge - frame.left)),
                             static_cast<float>(frame.top - sy * (frame.top - frame.bottom)),
                             static_cast<float>(-frame.nearPlane));
      rays.push_back(Ray{frame.eye, glm::normalize(glm::vec3(eyeToWorld * glm::vec4(onNear, 0.0f)))});
    }
  }
  PickVisitor visitor(frame, rays, static_cast<float>(x), static_cast<float>(y));
  visitor.Walk(scene.Objects);
  return visitor.best;
}

}  // namespace zarven::scene
