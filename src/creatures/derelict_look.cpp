/*
 * Puts a derelict site into the world as one node that carries the site's frame, its lamp and
 * either a copied model or a generated hull. The site has to be computed first; build places the
 * node, then hands over to add_model when a model was passed in, or else gathers boxes into a
 * single mesh. Only the model path creates a physics body, and the node keeps its id so that
 * leaving the tree removes it.
 */
#include "creatures/derelict_look.h"

#include <cmath>

#include "creatures/box_figure.h"
#include "creatures/derelict_site.h"
#include "engine/core/rng.h"
#include "engine/render/light_3d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance_3d.h"
#include "props/prop_model.h"
#include "world/world.h"

namespace {

// The site's node, owning its triangle body while it is in the tree.
class DerelictBody final : public engine::Node3D {
public:
    DerelictBody() : engine::Node3D("Derelict") {}
    engine::PhysicsWorld* physics = nullptr;
    engine::BodyId body = engine::NO_BODY;

protected:
    // The body belongs to the physics world, not to the tree, so it has to be removed here.
    // Clearing the id makes a second exit do nothing.
    void _exit_tree() override {
        if (physics && body != engine::NO_BODY) physics->remove_body(body);
        body = engine::NO_BODY;
    }
};

void add_model(World& world, DerelictBody& node, const engine::Node3D& model, const glm::dvec3& origin) {
    auto* copy = static_cast<engine::Node3D*>(node.add_child(PropModel::clone(model)));
    copy->set_name("Model");
    std::vector<glm::vec3> verts;
    std::vector<int32_t> idx;
    // Water surfaces stay walk-through.
    PropModel::triangles(*copy, node.basis, "Water", verts, idx);
    if (idx.empty()) return;
    engine::TriangleSoupDesc desc;
    // Only the node's basis was handed to the triangle collection; the position goes in
    // separately, in double precision.
    desc.origin = origin;
    desc.vertices = std::move(verts);
    desc.indices = std::move(idx);
    desc.user = static_cast<engine::Node*>(&node);
    desc.enabled = true;
    node.physics = &world.physics();
    node.body = world.physics().add_triangle_soup(std::move(desc));
}

}  // namespace

namespace DerelictLook {

// The definition is dereferenced unchecked, so the site must not be empty().
engine::Node3D* build(World& world, const DerelictSite& site, const std::shared_ptr<const engine::Node3D>& model) {
    const DerelictSite::Def& d = *site.def();
    auto* node = static_cast<DerelictBody*>(world.add_child(std::make_unique<DerelictBody>()));
    node->position = glm::vec3(site.origin());
    node->basis = glm::mat3(site.basis());
    auto* light = node->make_child<engine::OmniLight3D>("DerelictLight");
    light->color = glm::vec3(d.light);
    light->energy = 2.2f;
    light->range = 14.0f;
    light->position = glm::vec3(d.light_at);
    if (model) {
        add_model(world, *node, *model, site.origin());
        return node;
    }
    // Hull ribs over the footprint, some fallen, each tinted a little by the light.
    engine::Rng rng(int64_t(d.half_x * 131 + d.half_z));
    const glm::dvec3 hull(0.24, 0.23, 0.26), glow = d.light;
    std::vector<ModelBox> boxes;
    const double len = d.half_z * 1.4, wide = d.half_x * 0.8;
    boxes.push_back({{0, 0.15, 0}, {wide * 1.2, 0.3, len}, hull * 0.8});
    for (int k = 0; k < 9; ++k) {
        const double z = -len * 0.5 + len * (k + 0.5) / 9.0;
        // Every third rib pair (k = 2, 5, 8) counts as fallen: its height drops from 2..5 to
        // 0.8..2, and it gets no crossbeam below. The generator is seeded from the footprint, so a
        // given kind gets the same hull each time.
        const double h = rng.randf_range(2.0, 5.0) * (k % 3 == 2 ? 0.4 : 1.0);
        for (const double side : {-1.0, 1.0})
            boxes.push_back({{side * wide * 0.5, h * 0.5, z}, {0.6, h, 0.8}, hull});
        if (k % 3 != 2) boxes.push_back({{0, h, z}, {wide, 0.5, 0.8}, hull * 1.1});
        boxes.push_back({{0, 0.35, z}, {wide * 0.6, 0.1, 0.3}, glow * 0.9});
    }
    auto* mesh = node->make_child<engine::MeshInstance3D>("Hull");
    mesh->mesh = BoxFigure::boxes_mesh(boxes);
    return node;
}

}  // namespace DerelictLook
