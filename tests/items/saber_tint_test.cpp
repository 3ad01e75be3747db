/*
 * Checks how a saber model is coloured: the blade and its glow get override materials, a light is
 * added, and the blade node is returned. The helpers build a small node tree to tint and count the
 * lights in it. The model owns its nodes, so the raw pointers taken from it hold only while it
 * lives.
 */
#include "items/items.h"

#include <gtest/gtest.h>

#include "engine/render/light_3d.h"
#include "engine/render/mesh_instance_3d.h"

namespace {

// A saber model as the held-item view loads it: the blade meshes sit a level
// below the root.
std::unique_ptr<engine::Node3D> saber_model(bool with_glow) {
    auto root = std::make_unique<engine::Node3D>("Saber");
    auto* hilt = root->make_child<engine::Node3D>("Hilt");
    hilt->make_child<engine::MeshInstance3D>("Blade");
    if (with_glow) hilt->make_child<engine::MeshInstance3D>("BladeGlow");
    return root;
}

// Counts the start node and everything below it, so a second light would show up wherever it was
// attached.
int lights_named(engine::Node* at) {
    int n = at->name() == "SaberLight" ? 1 : 0;
    for (engine::Node* c : at->children()) n += lights_named(c);
    return n;
}

}  // namespace

TEST(SaberTint, blade_glow_and_one_light) {
    auto model = saber_model(true);
    const glm::vec3 blue(0.2f, 0.4f, 1.0f);
    engine::Node* blade = Items::tint_saber(model.get(), blue);
    ASSERT_NE(blade, nullptr);
    auto* mesh = dynamic_cast<engine::MeshInstance3D*>(blade);
    auto core = std::dynamic_pointer_cast<engine::StandardMaterial>(mesh->material_override);
    ASSERT_TRUE(core);
    EXPECT_TRUE(core->state.unshaded);
    EXPECT_FALSE(mesh->cast_shadow);
    // Red goes from 0.2 to 0.2 + 0.75 × (1 - 0.2) = 0.8, while blue is already 1 and stays there.
    EXPECT_NEAR(core->albedo_color.r, 0.8f, 1e-6f);  // 75 % toward white
    EXPECT_NEAR(core->albedo_color.b, 1.0f, 1e-6f);
    auto* glow = dynamic_cast<engine::MeshInstance3D*>(model->get_node("Hilt/BladeGlow"));
    auto glow_mat = std::dynamic_pointer_cast<engine::StandardMaterial>(glow->material_override);
    ASSERT_TRUE(glow_mat);
    // The glow is added onto what lies behind it and drawn from both sides, unlike the blade,
    // whose check is for being unshaded.
    EXPECT_EQ(glow_mat->state.blend, engine::BlendMode::Add);
    EXPECT_EQ(glow_mat->state.cull, engine::CullMode::Disabled);
    EXPECT_FLOAT_EQ(glow_mat->albedo_color.a, 0.55f);
    auto* light = dynamic_cast<engine::OmniLight3D*>(blade->find_child("SaberLight"));
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->range, 3.5f);
    EXPECT_FLOAT_EQ(light->position.z, -0.5f);
    Items::tint_saber(model.get(), blue);  // twice: still one light
    EXPECT_EQ(lights_named(model.get()), 1);
}

TEST(SaberTint, model_without_blade_gets_the_light_on_the_model) {
    auto model = std::make_unique<engine::Node3D>("Saber");
    // A null result means that no blade was found, not that nothing happened: the light is still
    // added, directly to the model.
    EXPECT_EQ(Items::tint_saber(model.get(), glm::vec3(1, 0, 0)), nullptr);
    EXPECT_NE(model->find_child("SaberLight"), nullptr);
    // A null model is accepted and gives null back.
    EXPECT_EQ(Items::tint_saber(nullptr, glm::vec3(1, 0, 0)), nullptr);
}
