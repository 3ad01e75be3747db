/*
 * Measures, fits, searches, copies and flattens trees of model nodes, keeping no state between
 * calls. fit and height both rest on bounds, whose helper walk carries a matrix down the tree and
 * starts below the root. gather, behind triangles, starts at the root itself, so there the root's
 * own transform counts. clone gives callers nodes they can move while meshes and materials stay
 * shared.
 */
#include "props/prop_model.h"

#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/render/mesh_instance_3d.h"
#include "engine/render/node_3d.h"

namespace {

bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// `to_root` maps n's space into the root's space. n itself is not measured, so a mesh held by the
// root node adds nothing to the bounds; a child that is not a Node3D passes its parent's matrix on
// unchanged.
void walk(const engine::Node& n, const glm::mat4& to_root, engine::Aabb& out, bool& bad) {
    for (engine::Node* c : n.children()) {
        const auto* c3 = dynamic_cast<const engine::Node3D*>(c);
        const glm::mat4 m = c3 ? to_root * c3->local_matrix() : to_root;
        if (const auto* mi = dynamic_cast<const engine::MeshInstance3D*>(c)) {
            // A vertex that is not finite slips past the mesh's own bounds.
            if (mi->mesh)
                for (int k = 0; k < mi->mesh->surface_count() && !bad; ++k)
                    for (const glm::vec3& v : mi->mesh->surface(k).arrays.vertices)
                        if (!finite3(v)) {
                            bad = true;
                            break;
                        }
            const engine::Aabb box = mi->local_aabb();
            if (box.valid) {
                if (!finite3(box.min) || !finite3(box.max)) bad = true;
                // The two corners, as the fit rule takes them.
                for (const glm::vec3& p : {box.min, box.max}) {
                    const glm::vec4 q = m * glm::vec4(p, 1.0f);
                    // A finite box can still overflow once the matrices above it are applied, so
                    // the result is tested again.
                    if (!finite3(glm::vec3(q))) bad = true;
                    out.expand(glm::vec3(q));
                }
            }
        }
        walk(*c, m, out, bad);
    }
}

}  // namespace

engine::Aabb PropModel::bounds(const engine::Node3D& root, bool* not_finite) {
    engine::Aabb out;
    bool bad = false;
    walk(root, glm::mat4(1.0f), out, bad);
    if (not_finite) *not_finite = bad;
    if (bad) return {};
    return out;
}

// The tightest axis sets the one scale. A 2 x 4 x 1 model wanted in 1 x 1 x 1 gives min(0.5, 1)
// and then min(0.5, 0.25), so k is 0.25; by_width stops at 0.5 and the height becomes 2. Because
// bounds ignores the model's own transform, fitting again does not compound the scale.
bool PropModel::fit(engine::Node3D& model, const glm::dvec3& want, bool by_width) {
    const engine::Aabb b = bounds(model);
    if (!b.valid) return false;
    const glm::dvec3 lo(b.min), hi(b.max);
    const glm::dvec3 size = hi - lo;
    if (size.x <= MIN_EXTENT || size.y <= MIN_EXTENT || size.z <= MIN_EXTENT) return false;
    double k = std::min(want.x / size.x, want.z / size.z);
    if (!by_width) k = std::min(k, want.y / size.y);
    if (!std::isfinite(k) || k <= 0.0) return false;
    const glm::dvec3 mid = (lo + hi) * 0.5;
    model.scale = glm::vec3(float(k));
    // The offsets are multiplied by k because position applies after scale. With x from 1 to 3 and
    // k of 0.5, mid is 2 and position.x is -1, so the model spans -0.5 to 0.5.
    model.position = glm::vec3(float(-mid.x * k), float(-lo.y * k), float(-mid.z * k));
    return true;
}

// Root's own scale is not in the result: a model changed by fit still reports its old height here,
// while a parent holding only that model reports the fitted one.
double PropModel::height(const engine::Node3D& root) {
    const engine::Aabb b = bounds(root);
    if (!b.valid) return 0.0;
    const double h = double(b.max.y) - double(b.min.y);
    return h > 0.0 ? h : 0.0;
}

engine::Node* PropModel::find_named(engine::Node* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (engine::Node* c : root->children())
        if (engine::Node* f = find_named(c, name)) return f;
    return nullptr;
}

namespace {

void gather(const engine::Node& n, const glm::mat4& above, std::string_view skip, std::vector<glm::vec3>& verts,
            std::vector<int32_t>& idx) {
    glm::mat4 here = above;
    if (const auto* n3 = dynamic_cast<const engine::Node3D*>(&n)) here = above * n3->local_matrix();
    const auto* mi = dynamic_cast<const engine::MeshInstance3D*>(&n);
    if (mi && mi->mesh && (skip.empty() || mi->name().rfind(skip, 0) != 0))
        for (int s = 0; s < mi->mesh->surface_count(); ++s) {
            const engine::SurfaceArrays& a = mi->mesh->surface(s).arrays;
            // Taken before this surface's vertices are appended, so its indices shift past those
            // already in the list: with 4 there, index 2 becomes 6.
            const int32_t base = int32_t(verts.size());
            for (const glm::vec3& v : a.vertices) verts.push_back(glm::vec3(here * glm::vec4(v, 1.0f)));
            if (a.indices.empty())
                for (size_t k = 0; k < a.vertices.size(); ++k) idx.push_back(base + int32_t(k));
            else
                for (const uint32_t k : a.indices) idx.push_back(base + int32_t(k));
        }
    for (const engine::Node* c : n.children()) gather(*c, here, skip, verts, idx);
}

}  // namespace

void PropModel::triangles(const engine::Node3D& root, const glm::mat3& turn, std::string_view skip_prefix,
                          std::vector<glm::vec3>& vertices, std::vector<int32_t>& indices) {
    gather(root, glm::mat4(turn), skip_prefix, vertices, indices);
}

std::vector<engine::Node*> PropModel::find_prefixed(engine::Node* root, std::string_view prefix) {
    std::vector<engine::Node*> out;
    if (!root) return out;
    if (root->name().rfind(prefix, 0) == 0) out.push_back(root);
    for (engine::Node* c : root->children()) {
        std::vector<engine::Node*> sub = find_prefixed(c, prefix);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// A child that is not a Node3D is dropped with its whole subtree, and a Node3D of another derived
// kind comes out as a plain Node3D with its transform.
std::unique_ptr<engine::Node3D> PropModel::clone(const engine::Node3D& root) {
    std::unique_ptr<engine::Node3D> out;
    if (const auto* mi = dynamic_cast<const engine::MeshInstance3D*>(&root)) {
        auto m = std::make_unique<engine::MeshInstance3D>(mi->name());
        m->mesh = mi->mesh;
        m->material_override = mi->material_override;
        m->cast_shadow = mi->cast_shadow;
        if (mi->mesh)
            for (int k = 0; k < mi->mesh->surface_count(); ++k)
                if (auto o = mi->surface_override_material(k)) m->set_surface_override_material(k, o);
        out = std::move(m);
    } else {
        out = std::make_unique<engine::Node3D>(root.name());
    }
    out->position = root.position;
    out->basis = root.basis;
    out->scale = root.scale;
    out->visible = root.visible;
    for (engine::Node* c : root.children())
        if (const auto* c3 = dynamic_cast<const engine::Node3D*>(c)) out->add_child(clone(*c3));
    return out;
}
