#pragma once
// The built derelict site: a body named "Derelict" under the World with the
// site's frame and its coloured light. With the site's model file the model
// stands on the levelled platform and every mesh of it not named "Water..."
// is solid (one triangle body, taken away with the node); without it, a
// broken hull of boxes in the site's colour, walk-through.
#include <memory>

#include "engine/render/node_3d.h"

class DerelictSite;
class World;

namespace DerelictLook {

engine::Node3D* build(World& world, const DerelictSite& site, const std::shared_ptr<const engine::Node3D>& model = {});

}  // namespace DerelictLook
