#pragma once
// The height-map landscape: the height source's samples laid out on the object's own x and y
// axes, one sample per unit, with (grey level - 128) along its own z axis.
#include <glm/glm.hpp>

#include "scene/Material.h"
#include "scene/SceneObject.h"

namespace zarven::scene {

class HeightSource;

class Terrain : public DrawnObject {
 public:
  HeightSource* HeightDataSource = nullptr;
  MaterialSettings Material;
  int TileSize = 16;             // samples along each side of a drawn tile
  float TilesPerTexture = 1.0f;  // tiles covered by one repeat of the ground texture
  float QualityDistance = 0.0f;  // tiles whose centre is this far from the camera are drawn coarse

  // The world height (y) of the drawn surface below the world point's x and z; 0 without a
  // height source or before it has a picture. Each grid square is split along the diagonal from
  // (c0 + 1, r0) to (c0, r0 + 1), exactly as it is drawn.
  float HeightUnder(glm::vec3 worldPoint) const;

  void Accept(SceneVisitor& visitor) override;
};

}  // namespace zarven::scene
