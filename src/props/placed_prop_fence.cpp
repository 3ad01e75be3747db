// PlacedProp: fences and gates fitted to their cell of the warped block grid;
// a fence post grows arms toward its neighbours and the walls beside it.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/fence_fit.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "world/world.h"

namespace {

// Fits fences and gates to the cell they stand in and shapes conduits as their cell's warped box.
// A fit first settles width, depth, position and body from the cell, then a fence post derives its
// arms from nearby fence-like props and solid blocks, and collision and look follow from the same
// arm signature. A fit can also schedule one refit for its neighbours, whose arms depend on it.
// Everything here needs a cell, and directions are worked out in the prop's own frame.
constexpr double POST = 0.18;

// Unit direction of an arm key in the prop's frame. A key other than the three tested falls
// through to -z, so callers must pass only the four arm keys.
glm::dvec3 arm_dir(const std::string& key) {
    if (key == "+x") return {1, 0, 0};
    if (key == "-x") return {-1, 0, 0};
    if (key == "+z") return {0, 0, 1};
    return {0, 0, -1};
}

}  // namespace

// Collects fence-like props one step away along a single grid axis of the same face. From cell (5,
// 7), a post at (6, 7) gives di = 1, dj = 0, while (6, 8) sums to 2 and is left out.
std::vector<PlacedProp::FenceNeighbour> PlacedProp::fence_near() const {
    std::vector<FenceNeighbour> out;
    if (!has_cell()) return out;
    for (PlacedProp* p : all_props()) {
        if (p == this || p->is_queued_for_deletion() || p->ghost || !PropKinds::is_fence_like(p->item)) continue;
        // One level up or down still counts, so a fence stays joined across a step in the ground.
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

// With `neighbors` set, the adjoining fences are refitted too, because a new or changed post
// alters their arms. They are called with false, which stops the refits from spreading along the
// whole fence.
void PlacedProp::fit_fence(bool neighbors) {
    if (!is_inside_tree() || !has_cell()) return;
    _fit_fence_cell();
    if (item == ItemIds::FENCE) _fence_arms();
    if (!neighbors) return;
    for (PlacedProp* n : _fence_neighbors()) {
        // The neighbour may be deleted before the deferred call runs, so a NodeRef is held and
        // checked instead of the raw pointer.
        engine::NodeRef ref(n);
        tree()->call_deferred(n, [ref] {
            if (auto* p = static_cast<PlacedProp*>(ref.get())) p->fit_fence(false);
        });
    }
}

void PlacedProp::_fit_fence_cell() {
    const FenceCellFit fit = FenceFit::cell_fit(cell.face, cell.i, cell.j, cell.y, basis[0]);
    _fence.set_cell(fit.width, fit.depth);
    const double cell_w = fit.width;
    position = fit.floor_centre;
    _sync_visual();
    if (item == ItemIds::GATE) {
        if (_look.hinge()) {
            // The hinge sits at the left edge, not the centre: a cell 1.2 wide puts it at x =
            // -0.6.
            _look.hinge()->position = glm::vec3(float(-cell_w / 2), 0.0f, 0.0f);
            _look.hinge()->scale.x = float(cell_w / _body.size().x);
        }
        _body.set_width(cell_w);
        if (open) {
            // Shut and open again: the swing and the turned box fit the new width.
            open = false;
            set_door(true);
        } else {
            _place_door_box();
        }
        _sync_bodies();
        return;
    }
    // Only non-gates get here. The single mesh is hidden because a post's visible shape comes from
    // its arms, and the body shrinks to the post.
    if (_look.mesh()) _look.mesh()->visible = false;
    _body.fit_post(POST);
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
        // Solid blocks are considered only along the prop's local x axis; fence neighbours may add
        // arms on either axis.
        if (k != "+x" && k != "-x") continue;
        if (w && Vox::is_solid(w->get_block_ijy(cell.face, cell.i + s[0], cell.j + s[1], cell.y))) walls.push_back(k);
    }
    const std::string sig = FenceFit::arms(keys, walls);
    // The signature is the whole description of the arms. When `grow` returns false, the collision
    // boxes and the look are left as they are.
    if (!_fence.grow(sig)) return;

    // Collision: the post stays, one box per arm.
    std::vector<PropBody::Box> arms;
    for (const std::string& k : FenceFit::split(sig)) {
        const bool x = k[1] == 'x';
        const double length = _fence.arm_length(k);
        PropBody::Box b;
        b.name = "ArmCol" + k;
        b.size = x ? glm::dvec3(length, PropKinds::FENCE_COL_H, POST) : glm::dvec3(POST, PropKinds::FENCE_COL_H, length);
        // The box runs from the post's axis outward and up from the floor. For "+x" with length
        // 0.5 it is 0.5 by 0.18 in plan, centred at x = 0.25.
        b.centre = arm_dir(k) * (length / 2) + glm::dvec3(0.0, PropKinds::FENCE_COL_H / 2, 0.0);
        arms.push_back(b);
    }
    _body.set_arms(_physics(), std::move(arms));
    _sync_bodies();

    _fence.build_look(_look);
}

void PlacedProp::_fit_cell_mesh() {
    auto* box = dynamic_cast<engine::MeshInstance3D*>(_look.mesh());
    if (!box || !box->mesh || !is_inside_tree()) return;
    if (!has_cell()) return;
    const std::vector<glm::dvec3> corners = FenceFit::cell_corners(cell.face, cell.i, cell.j, cell.y);
    // Into the mesh's own space: the prop's frame, then the box's offset.
    const glm::dvec3 offset(box->position);
    std::vector<glm::dvec3> q(8);
    glm::dvec3 centre(0.0);
    for (size_t k = 0; k < 8; ++k) {
        // The transpose undoes the rotation only while `basis` is orthonormal. Subtracting in
        // doubles first keeps precision, since vertices are narrowed to float later.
        q[k] = glm::transpose(basis) * (corners[k] - position) - offset;
        centre += q[k] / 8.0;
    }
    // Each row walks round one face. Corner numbers act as three bits, one per axis: 0, 2, 6, 4
    // share a clear lowest bit and 1, 5, 7, 3 a set one.
    static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    engine::SurfaceArrays a;
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const auto& f : FACES) {
        glm::dvec3 p[4] = {q[size_t(f[0])], q[size_t(f[1])], q[size_t(f[2])], q[size_t(f[3])]};
        // A warped face need not be flat, so three corners give one normal that both triangles
        // share.
        glm::dvec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        if (glm::dot(n, (p[0] + p[2]) * 0.5 - centre) < 0.0) {
            // Wound inward: reverse it.
            std::swap(p[1], p[3]);
            n = -n;
        }
        // Two triangles along the 0-2 diagonal, with vertices repeated so that each face keeps its
        // own normal and texture corners.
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
