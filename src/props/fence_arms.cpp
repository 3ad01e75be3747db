/*
 * Keeps a fence post's cell size and arm signature and turns them into visible nodes. set_cell()
 * and grow() only store values; build_look() reads both, so they must come first, and it has to be
 * called again after either changes. Each arm is built along +x under a pivot that is then turned
 * to its side, so one layout serves all four directions.
 */
#include "props/fence_arms.h"

#include <memory>
#include <numbers>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "items/items.h"
#include "props/fence_fit.h"
#include "props/prop_look.h"
#include "props/prop_model.h"

namespace {

// A positive turn about y carries +x toward -z, which is why "+z" takes the negative quarter turn.
// "+x" and unknown keys stay unturned.
double arm_turn(const std::string& key) {
    if (key == "-x") return std::numbers::pi;
    if (key == "+z") return -std::numbers::pi / 2;
    if (key == "-z") return std::numbers::pi / 2;
    return 0.0;
}

}  // namespace

void FenceArms::set_cell(double width, double depth) {
    _width = width;
    _depth = depth;
}

// True tells the caller that the look is out of date. Signatures are compared as text, so the same
// arms in another order would count as a change.
bool FenceArms::grow(const std::string& signature) {
    if (signature == _arms) return false;
    _arms = signature;
    return true;
}

// The second character of the key chooses the axis, so keys need at least two characters. In a
// cell 1.2 wide, "+x" reaches 0.6.
double FenceArms::arm_length(const std::string& key) const { return (key[1] == 'x' ? _width : _depth) / 2; }

void FenceArms::build_look(const PropLook& look) const {
    engine::Node3D* visual = look.visual();
    engine::Node3D* mesh = look.mesh();
    if (!visual) return;
    // The previous arms are removed first, so repeated calls replace the look instead of stacking
    // copies.
    if (engine::Node* old = visual->find_child("Arms")) {
        visual->remove_child(old);
    }
    auto* arms = visual->make_child<engine::Node3D>("Arms");
    auto* picket = mesh ? dynamic_cast<engine::Node3D*>(PropModel::find_named(mesh, "Picket_C")) : nullptr;
    std::vector<engine::Node3D*> rails;
    for (const char* r : {"Rail_Top", "Rail_Bottom"})
        if (auto* n = mesh ? dynamic_cast<engine::Node3D*>(PropModel::find_named(mesh, r)) : nullptr)
            rails.push_back(n);
    auto wood = std::make_shared<engine::StandardMaterial>();
    wood->albedo_color = glm::vec4(Items::color_of(ItemIds::FENCE), 1.0f);
    wood->roughness = 0.85f;
    // Parts are cloned without the model's root, so its fitted position, scale and basis are
    // repeated on a parent node. It reads mesh unchecked: callers come here only with a picket or
    // rail, and those are found only when mesh exists.
    auto under_fit = [mesh](engine::Node3D& parent) {
        // The fitted transform of the model ("fit0").
        auto* t0 = parent.make_child<engine::Node3D>("Fit0");
        t0->position = mesh->position;
        t0->scale = mesh->scale;
        t0->basis = mesh->basis;
        return t0;
    };
    const bool model = look.model_loaded();
    if (picket && model) under_fit(*arms)->add_child(PropModel::clone(*picket));
    else {
        auto* post = arms->make_child<engine::MeshInstance3D>("Post");
        post->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({0.14f, 2.1f, 0.14f}), wood);
        post->position = {0.0f, 1.05f, 0.0f};
    }
    for (const std::string& k : FenceFit::split(_arms)) {
        const double length = arm_length(k);
        auto* pivot = arms->make_child<engine::Node3D>("Pivot" + k);
        pivot->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(arm_turn(k)), glm::vec3(0, 1, 0)));
        if (model && (picket || !rails.empty())) {
            if (picket) {
                auto* at = pivot->make_child<engine::Node3D>("PicketAt");
                // Two thirds along the half cell gives even gaps between equal cells. With posts
                // 1.2 apart and arms of 0.6, the pickets stand at 0.4 and 0.8.
                at->position = {float(length * 2.0 / 3.0), 0.0f, 0.0f};
                under_fit(*at)->add_child(PropModel::clone(*picket));
            }
            for (engine::Node3D* r : rails) {
                const engine::Aabb rb = PropModel::bounds(*r);
                const float yr_model = rb.valid ? rb.centre().y + r->position.y : r->position.y;
                // The rail's height after the model's fit. "Rail" is raised to it and "Down"
                // lowers by the same amount, so the rail keeps its fitted height while only its
                // length is scaled. A fitted rail one unit long and centred on x = 0 then spans
                // from the post to the cell's edge.
                const float yr = mesh->position.y + yr_model * mesh->scale.y;
                auto* stretch = pivot->make_child<engine::Node3D>("Rail");
                stretch->position = {float(length / 2), yr, 0.0f};
                stretch->scale = {float(length), 1.0f, 1.0f};
                auto* down = stretch->make_child<engine::Node3D>("Down");
                down->position = {0.0f, -yr, 0.0f};
                under_fit(*down)->add_child(PropModel::clone(*r));
            }
        } else {
            for (float h : {0.5f, 1.6f}) {
                auto* rail = pivot->make_child<engine::MeshInstance3D>("Rail");
                rail->mesh = engine::PrimitiveMeshes::make(
                    engine::PrimitiveMeshes::box({float(length), 0.1f, 0.06f}), wood);
                rail->position = {float(length / 2), h, 0.0f};
            }
        }
    }
}
