/*
 * Builds a jointed figure out of coloured boxes and moves it by writing to its nodes. The
 * constructor turns each part into a pivot node, with one merged mesh if it has boxes, and records
 * the pivot's rest position under the same index. Placement then acts on the whole figure, while
 * posing, framing and hiding act on single pivots and ignore an index out of range.
 */
#include "creatures/box_figure.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/color_space.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

std::shared_ptr<engine::Material> figure_material() {
    // One material is shared by all figures, so a change to it shows on every one; the colours
    // come from the vertices.
    static std::shared_ptr<engine::StandardMaterial> m = [] {
        auto mat = std::make_shared<engine::StandardMaterial>();
        mat->vertex_color_as_albedo = true;
        mat->roughness = 0.9f;
        mat->state.cull = engine::CullMode::Disabled;
        return mat;
    }();
    return m;
}

}  // namespace

glm::mat3 BoxFigure::euler_yxz(const glm::dvec3& r) {
    // The rightmost turn reaches a vertex first: roll, then pitch, then yaw, each about the
    // parent's axes.
    const glm::mat4 m = glm::rotate(glm::mat4(1.0f), float(r.y), glm::vec3(0, 1, 0)) *
                        glm::rotate(glm::mat4(1.0f), float(r.x), glm::vec3(1, 0, 0)) *
                        glm::rotate(glm::mat4(1.0f), float(r.z), glm::vec3(0, 0, 1));
    return glm::mat3(m);
}

std::shared_ptr<engine::Mesh> BoxFigure::boxes_mesh(const std::vector<ModelBox>& boxes) {
    engine::SurfaceArrays all;
    for (const ModelBox& b : boxes) {
        engine::SurfaceArrays one = engine::PrimitiveMeshes::box(glm::vec3(b.size));
        const glm::vec3 lin = engine::ColorSpace::srgb_to_linear(glm::vec3(b.colour));
        // Indices count from the box's own first vertex; after 24 merged vertices, its index 3
        // must become 27.
        const auto base = uint32_t(all.vertices.size());
        for (size_t v = 0; v < one.vertices.size(); ++v) {
            all.vertices.push_back(one.vertices[v] + glm::vec3(b.centre));
            // A missing normal is filled in so that the arrays stay equally long.
            all.normals.push_back(v < one.normals.size() ? one.normals[v] : glm::vec3(0, 1, 0));
            all.colors.push_back(glm::vec4(lin, 1.0f));
        }
        if (one.indices.empty())
            for (uint32_t v = 0; v < one.vertices.size(); ++v) all.indices.push_back(base + v);
        else
            for (uint32_t i : one.indices) all.indices.push_back(base + i);
    }
    return engine::PrimitiveMeshes::make(std::move(all), figure_material());
}

BoxFigure::BoxFigure(const std::vector<Part>& parts, double scale) : engine::Node3D("BoxFigure") {
    auto* root = make_child<engine::Node3D>("Model");
    // The scale sits on this inner node, so pivots and pose offsets are in unscaled model units
    // and placing the figure leaves it alone.
    root->scale = glm::vec3(float(scale));
    for (const Part& p : parts) {
        // Only parts already built are in _pivots, so a parent must come before its children in
        // the list.
        engine::Node3D* parent = p.parent < 0 ? root : _pivots[size_t(p.parent)];
        auto* pivot = parent->make_child<engine::Node3D>(p.name);
        pivot->position = glm::vec3(p.pivot);
        if (!p.boxes.empty()) {
            auto* mi = pivot->make_child<engine::MeshInstance3D>("Mesh");
            mi->mesh = boxes_mesh(p.boxes);
            mi->cast_shadow = false;
        }
        _pivots.push_back(pivot);
        _base.push_back(p.pivot);
    }
}

void BoxFigure::place_upright(engine::Node3D& n, const glm::dvec3& p, const glm::dvec3& facing) {
    const double l = glm::length(p);
    // At the planet's centre there is no up, and the node keeps its former place.
    if (l < 1e-9) return;
    const glm::dvec3 up = p / l;
    // Dropping the part along up keeps the figure upright even when the facing points uphill or
    // downhill.
    glm::dvec3 f = facing - up * glm::dot(facing, up);
    if (glm::length(f) < 1e-6) f = glm::cross(up, glm::dvec3(1, 0, 0));
    f = glm::normalize(f);
    n.position = glm::vec3(p);
    // The model looks along its own -Z: with up (0, 1, 0) and facing (0, 0, -1) this is the
    // identity.
    n.basis = glm::mat3(glm::vec3(glm::cross(f, up)), glm::vec3(up), glm::vec3(-f));
}

void BoxFigure::pose(size_t part, const glm::dvec3& rot, const glm::dvec3& scale, const glm::dvec3& offset) {
    if (part >= _pivots.size()) return;
    // Measured from the rest position, so offsets do not add up from frame to frame.
    _pivots[part]->position = glm::vec3(_base[part] + offset);
    _pivots[part]->basis = euler_yxz(rot);
    _pivots[part]->scale = glm::vec3(scale);
}

void BoxFigure::set_frame(size_t part, const glm::dvec3& at, const glm::dmat3& frame) {
    if (part >= _pivots.size()) return;
    // Replaces the rest position instead of adding to it; the scale below is reset to clear one
    // left by an earlier pose.
    _pivots[part]->position = glm::vec3(at);
    _pivots[part]->basis = glm::mat3(frame);
    _pivots[part]->scale = glm::vec3(1.0f);
}

void BoxFigure::show(size_t part, bool on) {
    if (part < _pivots.size()) _pivots[part]->visible = on;
}
