/*
 * Builds small node trees and meshes in code, with values chosen so that a drawn pixel can be
 * worked out by hand. make_scene gives the caller an owned root, and add_box hangs boxes under it
 * and returns a plain pointer for further changes. flat_material supplies colours that do not
 * depend on light. joined_boxes returns a bare mesh, which the test must place on an instance
 * itself.
 */
#pragma once
// Small fixed scenes for the render tests.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera_3d.h"
#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

// A root with a camera at `eye` looking at -Z and a neutral environment
// (no tone mapping, black clear colour) so pixels are easy to predict.
inline std::unique_ptr<engine::Node> make_scene(glm::vec3 eye = {0, 0, 3}, float near_m = 0.05f, float far_m = 500.0f) {
    auto root = std::make_unique<engine::Node>("Root");
    auto* cam = root->make_child<engine::Camera3D>("Camera");
    cam->position = eye;
    cam->near_m = near_m;
    cam->far_m = far_m;
    cam->fov_y_degrees = 60.0f;
    auto* env = root->make_child<engine::WorldEnvironment>("Env");
    env->environment->clear_color = {0, 0, 0};
    env->environment->tonemap_aces = false;
    // Colour, energy and sky share are all zeroed, so no ambient term is added to a shaded surface
    // and what lights it has to come from the test.
    env->environment->ambient_color = {0, 0, 0};
    env->environment->ambient_energy = 0.0f;
    env->environment->ambient_sky_contribution = 0.0f;
    return root;
}

inline std::shared_ptr<engine::StandardMaterial> flat_material(glm::vec4 color) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = color;
    m->state.unshaded = true;
    // Only an alpha below 1 selects blending: 0.5 blends, while 1.0 leaves the material's default
    // transparency as it is.
    if (color.a < 1.0f) m->state.transparency = engine::Transparency::AlphaBlend;
    return m;
}

inline engine::MeshInstance3D* add_box(engine::Node* parent, glm::vec3 pos, glm::vec3 size,
                                       std::shared_ptr<engine::Material> mat, const char* name = "Box") {
    auto* mi = parent->make_child<engine::MeshInstance3D>(name);
    // The material pointer is taken by value and moved into the mesh. A caller that keeps its own
    // copy can pass the same material to several boxes and still change it later.
    mi->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box(size), std::move(mat));
    mi->position = pos;
    return mi;
}

// Boxes joined into one surface, a part each, as chunk batches join chunks.
inline std::shared_ptr<engine::Mesh> joined_boxes(const std::vector<glm::vec3>& centres,
                                                  std::shared_ptr<engine::Material> mat) {
    engine::SurfaceArrays all;
    std::vector<engine::MeshPart> parts;
    for (const glm::vec3& c : centres) {
        const engine::SurfaceArrays box = engine::PrimitiveMeshes::box({1, 1, 1});
        engine::MeshPart part;
        // Both offsets must be read before this box is appended. They mark where the earlier boxes
        // end, so the part starts at its own first index and its indices can be shifted to its own
        // vertices. If a box had 24 vertices, index 5 of the second box would become 29.
        part.first_index = uint32_t(all.indices.size());
        const uint32_t base = uint32_t(all.vertices.size());
        for (const glm::vec3& v : box.vertices) {
            all.vertices.push_back(v + c);
            // The bounds grow from the shifted vertex, so they lie in the joined mesh's space and
            // not around the single box's origin.
            part.aabb.expand(v + c);
        }
        // Moving a box does not turn it, so its normals are copied unchanged, in vertex order,
        // which keeps them lined up with the vertices.
        all.normals.insert(all.normals.end(), box.normals.begin(), box.normals.end());
        for (uint32_t i : box.indices) all.indices.push_back(base + i);
        part.index_count = uint32_t(box.indices.size());
        parts.push_back(part);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->add_surface(std::move(all), std::move(mat));
    // The surface has to exist before it can get parts, and 0 is the index of the only one added.
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(mesh->set_surface_parts(0, std::move(parts)));
    return mesh;
}
