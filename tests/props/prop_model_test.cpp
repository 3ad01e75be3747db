/*
 * Builds small node trees in memory and checks how PropModel measures and scales them. Each model
 * is a root node with at most one mesh part below it, and fit writes its result into the root's
 * scale and position. When fit returns false the scale stays at one, so callers can go on using
 * the model.
 */
#include "props/prop_model.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

engine::MeshInstance3D* add_mesh(engine::Node3D& root, const std::vector<glm::vec3>& verts) {
    auto* mi = root.make_child<engine::MeshInstance3D>("Part");
    mi->mesh = std::make_shared<engine::Mesh>();
    engine::SurfaceArrays a;
    a.vertices = verts;
    mi->mesh->add_surface(a);
    return mi;
}

}  // namespace

TEST(PropModelFit, scales_into_the_box_and_stands_on_the_origin) {
    engine::Node3D model("Mesh");
    auto* mi = model.make_child<engine::MeshInstance3D>("Part");
    mi->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({2.0f, 4.0f, 1.0f}));
    // The part's offset puts the box at x 0 to 2 and y 0 to 4. Height is the tightest side, so the
    // scale is 1/4; the centre at x 1 then needs a shift of -0.25, while the bottom is already at
    // y 0.
    mi->position = {1.0f, 2.0f, 0.0f};
    ASSERT_TRUE(PropModel::fit(model, {1.0, 1.0, 1.0}));
    EXPECT_FLOAT_EQ(model.scale.x, 0.25f);
    EXPECT_NEAR(model.position.x, -0.25f, 1e-6);
    EXPECT_NEAR(model.position.y, 0.0f, 1e-6);
    engine::Node3D wide("Mesh");
    auto* w = wide.make_child<engine::MeshInstance3D>("Part");
    w->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({2.0f, 4.0f, 1.0f}));
    ASSERT_TRUE(PropModel::fit(wide, {1.0, 1.0, 1.0}, true));  // by width: the height may exceed
    EXPECT_FLOAT_EQ(wide.scale.x, 0.5f);
}

TEST(PropModelFit, no_mesh_zero_thickness_or_nan_bounds_leave_the_model_as_it_is) {
    engine::Node3D empty("Mesh");
    EXPECT_FALSE(PropModel::fit(empty, {1, 1, 1}));
    engine::Node3D flat("Mesh");
    // These three points all have y 0, so there is no height to divide by.
    add_mesh(flat, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_FALSE(PropModel::fit(flat, {1, 1, 1}));
    EXPECT_EQ(flat.scale, glm::vec3(1.0f));
    engine::Node3D bad("Mesh");
    add_mesh(bad, {{0, 0, 0}, {1, NAN, 0}, {0, 1, 1}});
    bool not_finite = false;
    PropModel::bounds(bad, &not_finite);
    EXPECT_TRUE(not_finite);
    EXPECT_FALSE(PropModel::fit(bad, {1, 1, 1}));
    EXPECT_DOUBLE_EQ(PropModel::height(empty), 0.0);
}
