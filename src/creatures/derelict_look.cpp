#include "creatures/derelict_look.h"

#include <cmath>

#include "creatures/box_figure.h"
#include "creatures/derelict_site.h"
#include "engine/core/rng.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "world/world.h"

namespace DerelictLook {

engine::Node3D* build(World& world, const DerelictSite& site) {
    const DerelictSite::Def& d = *site.def();
    auto* node = world.make_child<engine::Node3D>("Derelict");
    node->position = glm::vec3(site.origin());
    node->basis = glm::mat3(site.basis());
    // Hull ribs over the footprint, some fallen, each tinted a little by the light.
    engine::Rng rng(int64_t(d.half_x * 131 + d.half_z));
    const glm::dvec3 hull(0.24, 0.23, 0.26), glow = d.light;
    std::vector<ModelBox> boxes;
    const double len = d.half_z * 1.4, wide = d.half_x * 0.8;
    boxes.push_back({{0, 0.15, 0}, {wide * 1.2, 0.3, len}, hull * 0.8});
    for (int k = 0; k < 9; ++k) {
        const double z = -len * 0.5 + len * (k + 0.5) / 9.0;
        const double h = rng.randf_range(2.0, 5.0) * (k % 3 == 2 ? 0.4 : 1.0);
        for (const double side : {-1.0, 1.0})
            boxes.push_back({{side * wide * 0.5, h * 0.5, z}, {0.6, h, 0.8}, hull});
        if (k % 3 != 2) boxes.push_back({{0, h, z}, {wide, 0.5, 0.8}, hull * 1.1});
        boxes.push_back({{0, 0.35, z}, {wide * 0.6, 0.1, 0.3}, glow * 0.9});
    }
    auto* mesh = node->make_child<engine::MeshInstance3D>("Hull");
    mesh->mesh = BoxFigure::boxes_mesh(boxes);
    auto* light = node->make_child<engine::OmniLight3D>("DerelictLight");
    light->color = glm::vec3(d.light);
    light->energy = 2.2f;
    light->range = 14.0f;
    light->position = glm::vec3(d.light_at);
    return node;
}

}  // namespace DerelictLook
