#pragma once
// The built derelict site: a body named "Derelict" under the World with the
// site's frame, a broken hull of boxes on the levelled platform in the site's
// colour, and its coloured light.
#include "engine/render/node_3d.h"

class DerelictSite;
class World;

namespace DerelictLook {

engine::Node3D* build(World& world, const DerelictSite& site);

}  // namespace DerelictLook
