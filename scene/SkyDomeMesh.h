#pragma once
// The sky dome's geometry: bands of elevation, each split into rings and sectors, coloured by
// linear interpolation of elevation between the band's start and stop colours.
#include <glm/glm.hpp>
#include <vector>

#include "scene/SceneObjects.h"

namespace zarven::scene {

struct ColoredVertex {
  glm::vec3 position;
  glm::vec4 color;
};

// The colour at `elevation` degrees within a band.
glm::vec4 BandColorAt(const SkyBand& band, float elevation);

// Triangles (three vertices each) on the unit sphere in the dome's own axes, where elevation
// is measured towards own +z. Rings that reach +90 or -90 degrees close as fans at the pole.
std::vector<ColoredVertex> BuildSkyDomeTriangles(const std::vector<SkyBand>& bands);

}  // namespace zarven::scene
