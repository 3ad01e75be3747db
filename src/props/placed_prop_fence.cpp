// PlacedProp: fences and gates fitted to their cell of the warped block grid;
// a fence post grows arms toward its neighbours and the walls beside it.
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/fence_fit.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "props/prop_model.h"
#include "world/world.h"

namespace {

constexpr double POST = 0.18;

double arm_turn(const std::string& key) {
    if (key == "-x") return std::numbers::pi;
    if (key == "+z") return -std::numbers::pi / 2;
    if (key == "-z") return std::numbers::pi / 2;
    return 0.0;
}

glm::dvec3 arm_dir(const std::string& key) {
    if (key == "+x") return {1, 0, 0};
    if (key == "-x") return {-1, 0, 0};
    if (key == "+z") return {0, 0, 1};
    return {0, 0, -1};
}

}  // namespace

std::vector<PlacedProp::FenceNeighbour> PlacedProp::fence_near() const {
    std::vector<FenceNeighbour> out;
    if (!has_cell()) return out;
    for (PlacedProp* p : all_props()) {
        if (p == this || p->is_queued_for_deletion() || p->ghost || !PropKinds::is_fence_like(p->item)) continue;
        if (!p->has_cell() || p->cell.face != cell.face || std::abs(p->cell.y - cell.y) > 1) continue;
        const int di = p->cell.i - cell.i, dj = p->cell.j - cell.j;
        if (std::abs(di) + std::abs(dj) == 1) out.push_back({p, di, dj});
    }
    return out;
}

std::vector<PlacedProp*> PlacedProp::_fence_neighbors() const {
    std::vector<PlacedProp*> out;
    for (const FenceNeighbour& n : fence_near()) out.push_back(n.prop);
    return out;
}

std::vector<glm::dvec3> PlacedProp::cell_corners() const {
    std::vector<glm::dvec3> out;
    if (!has_cell()) return out;
    out.resize(8);
    for (int k = 0; k < 8; ++k) {
        const int a = k & 1, b = (k >> 1) & 1, c = (k >> 2) & 1;
        out[size_t(k)] = Geom::direction(cell.face, cell.i + a, cell.j + b) * Geom::layer_radius(cell.y + c);
    }
    return out;
}

void PlacedProp::fit_fence(bool neighbors) {
    if (!is_inside_tree() || !has_cell()) return;
    _fit_fence_cell();
    if (item == ItemIds::FENCE) _fence_arms();
    if (!neighbors) return;
    for (PlacedProp* n : _fence_neighbors()) {
        engine::NodeRef ref(n);
        tree()->call_deferred(n, [ref] {
            if (auto* p = static_cast<PlacedProp*>(ref.get())) p->fit_fence(false);
        });
    }
}

void PlacedProp::_fit_fence_cell() {
    const FenceCellFit fit = FenceFit::cell_fit(cell.face, cell.i, cell.j, cell.y, basis[0]);
    _cell_w = fit.width;
    _cell_d = fit.depth;
    position = fit.floor_centre;
    _sync_visual();
    if (item == ItemIds::GATE) {
        if (_look.hinge()) {
            _look.hinge()->position = glm::vec3(float(-_cell_w / 2), 0.0f, 0.0f);
            _look.hinge()->scale.x = float(_cell_w / _size.x);
        }
        if (!_boxes.empty()) _boxes.front().size.x = _cell_w;
        if (open) {
            // Shut and open again: the swing and the turned box fit the new width.
            open = false;
            set_door(true);
        } else {
            _set_door_box();
        }
        _sync_bodies();
        return;
    }
    if (_look.mesh()) _look.mesh()->visible = false;
    if (!_boxes.empty()) {
        _boxes.front().size = {POST, PropKinds::FENCE_COL_H, POST};
        _boxes.front().centre = {0.0, PropKinds::FENCE_COL_H / 2, 0.0};
    }
    _sync_bodies();
}

void PlacedProp::_fence_arms() {
    std::vector<std::string> keys, walls;
    for (const FenceNeighbour& n : fence_near())
        keys.push_back(FenceFit::arm_key(FenceFit::local_dir(cell.face, cell.i, cell.j, basis, n.di, n.dj)));
    World* w = world();
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
        const std::string k = FenceFit::arm_key(FenceFit::local_dir(cell.face, cell.i, cell.j, basis, s[0], s[1]));
        if (k != "+x" && k != "-x") continue;
        if (w && Vox::is_solid(w->get_block_ijy(cell.face, cell.i + s[0], cell.j + s[1], cell.y))) walls.push_back(k);
    }
    const std::string sig = FenceFit::arms(keys, walls);
    if (sig == _arm_set) return;
    _arm_set = sig;

    // Collision: the post stays, one box per arm.
    std::vector<CollisionBox> kept;
    std::vector<CollisionBox> dropped;
    for (CollisionBox& b : _boxes) (b.name.rfind("ArmCol", 0) == 0 ? dropped : kept).push_back(b);
    _boxes = dropped;
    _free_bodies();
    _boxes = kept;
    for (const std::string& k : FenceFit::split(sig)) {
        const bool x = k[1] == 'x';
        const double length = (x ? _cell_w : _cell_d) / 2;
        CollisionBox b;
        b.name = "ArmCol" + k;
        b.size = x ? glm::dvec3(length, PropKinds::FENCE_COL_H, POST) : glm::dvec3(POST, PropKinds::FENCE_COL_H, length);
        b.centre = arm_dir(k) * (length / 2) + glm::dvec3(0.0, PropKinds::FENCE_COL_H / 2, 0.0);
        _boxes.push_back(b);
    }
    _sync_bodies();

    // The look: copies of the model's picket and rails, or wooden boxes.
    if (!_look.visual()) return;
    if (engine::Node* old = _look.visual()->find_child("Arms")) {
        _look.visual()->remove_child(old);
    }
    auto* arms = _look.visual()->make_child<engine::Node3D>("Arms");
    auto* picket = _look.mesh() ? dynamic_cast<engine::Node3D*>(PropModel::find_named(_look.mesh(), "Picket_C")) : nullptr;
    std::vector<engine::Node3D*> rails;
    for (const char* r : {"Rail_Top", "Rail_Bottom"})
        if (auto* n = _look.mesh() ? dynamic_cast<engine::Node3D*>(PropModel::find_named(_look.mesh(), r)) : nullptr)
            rails.push_back(n);
    auto wood = std::make_shared<engine::StandardMaterial>();
    wood->albedo_color = glm::vec4(Items::color_of(ItemIds::FENCE), 1.0f);
    wood->roughness = 0.85f;
    auto under_fit = [this](engine::Node3D& parent) {
        // The fitted transform of the model ("fit0").
        auto* t0 = parent.make_child<engine::Node3D>("Fit0");
        t0->position = _look.mesh()->position;
        t0->scale = _look.mesh()->scale;
        t0->basis = _look.mesh()->basis;
        return t0;
    };
    if (picket && _look.model_loaded()) under_fit(*arms)->add_child(PropModel::clone(*picket));
    else {
        auto* post = arms->make_child<engine::MeshInstance3D>("Post");
        post->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({0.14f, 2.1f, 0.14f}), wood);
        post->position = {0.0f, 1.05f, 0.0f};
    }
    for (const std::string& k : FenceFit::split(sig)) {
        const double length = (k[1] == 'x' ? _cell_w : _cell_d) / 2;
        auto* pivot = arms->make_child<engine::Node3D>("Pivot" + k);
        pivot->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), float(arm_turn(k)), glm::vec3(0, 1, 0)));
        if (_look.model_loaded() && (picket || !rails.empty())) {
            if (picket) {
                auto* at = pivot->make_child<engine::Node3D>("PicketAt");
                at->position = {float(length * 2.0 / 3.0), 0.0f, 0.0f};
                under_fit(*at)->add_child(PropModel::clone(*picket));
            }
            for (engine::Node3D* r : rails) {
                const engine::Aabb rb = PropModel::bounds(*r);
                const float yr_model = rb.valid ? rb.centre().y + r->position.y : r->position.y;
                const float yr = _look.mesh()->position.y + yr_model * _look.mesh()->scale.y;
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

void PlacedProp::_fit_cell_mesh() {
    auto* box = dynamic_cast<engine::MeshInstance3D*>(_look.mesh());
    if (!box || !box->mesh || !is_inside_tree()) return;
    const std::vector<glm::dvec3> corners = cell_corners();
    if (corners.size() < 8) return;
    // Into the mesh's own space: the prop's frame, then the box's offset.
    const glm::dvec3 offset(box->position);
    std::vector<glm::dvec3> q(8);
    glm::dvec3 centre(0.0);
    for (size_t k = 0; k < 8; ++k) {
        q[k] = glm::transpose(basis) * (corners[k] - position) - offset;
        centre += q[k] / 8.0;
    }
    static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    engine::SurfaceArrays a;
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const auto& f : FACES) {
        glm::dvec3 p[4] = {q[size_t(f[0])], q[size_t(f[1])], q[size_t(f[2])], q[size_t(f[3])]};
        glm::dvec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        if (glm::dot(n, (p[0] + p[2]) * 0.5 - centre) < 0.0) {
            // Wound inward: reverse it.
            std::swap(p[1], p[3]);
            n = -n;
        }
        for (int t : {0, 1, 2, 0, 2, 3}) {
            a.vertices.emplace_back(p[t]);
            a.normals.emplace_back(n);
            a.uvs.push_back(uv[t]);
        }
    }
    auto mat = box->mesh->surface_count() > 0 ? box->mesh->surface_material(0) : nullptr;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->add_surface(std::move(a), mat);
    if (mat) mat->state.cull = engine::CullMode::Disabled;
    box->mesh = mesh;
}
