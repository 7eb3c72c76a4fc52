#pragma once
// "killer.3ds": the enemy jet fighter. About 120 units long, nose along +x, wings along
// +-y, z up (the enemies fly along their own +x axis). Closed parts with outward
// (counter-clockwise) winding: fuselage with nozzle, canopy, swept wings, tailplane with
// fin and stabilisers, side intakes and wing-tip missiles; about 600 triangles.

#include "formats/Mesh3ds.h"

namespace zarven::tools {

formats::Mesh3ds BuildFighter();

}  // namespace zarven::tools
