/*
 * Checks how a model's surfaces get override materials for a skin code, and which animation clip a
 * code selects. The first test dresses a small three-surface model and counts calls to its texture
 * loader; the last loads the real colonist and applies every code in turn to the same scene.
 * Results are read back from the mesh instance's surface overrides, not from the mesh's own
 * materials. Clip choice needs just a clip list, a base name and a code.
 */
#include "frontend/skin_dresser.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/user_paths.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/mesh_instance_3d.h"
#include "frontend/skins.h"

namespace {

engine::SurfaceArrays triangle() {
    engine::SurfaceArrays a;
    a.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return a;
}

// A model with a skin surface, a backpack shell and a plain surface.
struct Model {
    std::unique_ptr<engine::Node3D> root = std::make_unique<engine::Node3D>("Colonist");
    // Not owned: it points into the tree under root and is valid only while root lives.
    engine::MeshInstance3D* body = nullptr;
    std::shared_ptr<engine::StandardMaterial> skin, shell, plain;

    Model() {
        skin = std::make_shared<engine::StandardMaterial>();
        // Of the three materials this one alone has an albedo texture and the shell alone has a
        // name; nothing else sets the two dressed surfaces apart from the plain one.
        skin->albedo_texture = std::make_shared<engine::Texture>();
        shell = std::make_shared<engine::StandardMaterial>();
        shell->resource_name = "PackShell";
        plain = std::make_shared<engine::StandardMaterial>();
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(triangle(), skin);
        mesh->add_surface(triangle(), shell);
        mesh->add_surface(triangle(), plain);
        // The mesh sits two levels below the root, so apply has to search the tree to find it.
        auto* arm = root->make_child<engine::Node3D>("Arm");
        body = arm->make_child<engine::MeshInstance3D>("Body");
        body->mesh = mesh;
    }
};

// The first mesh at or below the node of that name.
engine::MeshInstance3D* first_mesh_in(engine::Node* n, std::string_view name, bool inside = false) {
    // The flag is passed by value, so a match covers the named node and all its descendants but
    // not its siblings.
    inside = inside || n->name() == name;
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && inside) return mi;
    for (engine::Node* c : n->children())
        if (engine::MeshInstance3D* f = first_mesh_in(c, name, inside)) return f;
    return nullptr;
}

}  // namespace

TEST(SkinDresser, dresses_skin_and_pack_and_reuses_copies) {
    int loads = 0;
    auto sci_texture = std::make_shared<engine::Texture>();
    // Answers with a texture for code 2 (profession 1, male) and null for the rest, which gives
    // one found and one missing picture to compare.
    SkinDresser d([&](int code) -> std::shared_ptr<engine::Texture> {
        ++loads;
        return code == Skins::make(1, false) ? sci_texture : nullptr;
    });
    Model m;
    d.apply(m.root.get(), 0);
    const auto eng_skin = m.body->surface_override_material(0);
    const auto eng_pack = m.body->surface_override_material(1);
    ASSERT_TRUE(eng_skin && eng_pack);
    EXPECT_FALSE(m.body->surface_override_material(2));
    EXPECT_EQ(std::static_pointer_cast<engine::StandardMaterial>(eng_skin)->albedo_texture, nullptr)
        << "a missing texture leaves the skin without one";
    EXPECT_NEAR(std::static_pointer_cast<engine::StandardMaterial>(eng_pack)->albedo_color.r, 0.62f, 1e-6);

    d.apply(m.root.get(), 2);
    EXPECT_EQ(std::static_pointer_cast<engine::StandardMaterial>(m.body->surface_override_material(0))->albedo_texture,
              sci_texture);
    d.apply(m.root.get(), 0);
    EXPECT_EQ(m.body->surface_override_material(0), eng_skin) << "the first copies come back";
    EXPECT_EQ(m.body->surface_override_material(1), eng_pack);
    // Three calls used two codes, 0, 2 and 0 again. The null answer for code 0 has to be
    // remembered too, or the count would be 3.
    EXPECT_EQ(loads, 2) << "each code's texture is looked up once, found or not";
    d.apply(nullptr, 0);
}

TEST(SkinDresser, clips_prefer_the_profession) {
    std::vector<engine::AnimationClip> clips(2);
    clips[0].name = "Greet";
    clips[1].name = "Greet_farm";
    // Code 7 is profession 3, whose own clip wins although the base clip stands earlier in the
    // list.
    EXPECT_EQ(SkinDresser::clip(&clips, "Greet", Skins::make(3, true)), "Greet_farm");
    EXPECT_EQ(SkinDresser::clip(&clips, "Greet", 0), "Greet");
    EXPECT_EQ(SkinDresser::clip(&clips, "Idle", 0), "");
    EXPECT_EQ(SkinDresser::clip(nullptr, "Greet", 0), "");
}

// The shipped colonist and its pictures, as the picker and the other
// players' figures use them: a greeting of the farmer's own, and a picture
// of its own for every code on every skin surface.
TEST(SkinDresser, the_shipped_colonist_greets_and_wears_every_code) {
    engine::GltfScene scene = engine::load_glb(engine::resource_path(Skins::MODEL));
    ASSERT_TRUE(scene.ok);
    EXPECT_EQ(SkinDresser::clip(&scene.animations, "Greet", Skins::make(3, false)), "Greet_farm");
    // Profession 4 has no greeting of its own in the shipped model, so the base name comes back.
    EXPECT_EQ(SkinDresser::clip(&scene.animations, "Greet", Skins::make(4, true)), "Greet");
    EXPECT_EQ(SkinDresser::clip(&scene.animations, "Idle", Skins::make(3, false)), "Idle");

    engine::MeshInstance3D* jacket = first_mesh_in(scene.root.get(), "BodyOut");
    ASSERT_TRUE(jacket && jacket->mesh);
    SkinDresser dresser;
    // Holds whole pixel buffers, so two separate files with identical pixels count as one look and
    // make the final size fall short.
    std::set<std::vector<uint8_t>> pictures;
    for (int code = 0; code < Skins::COUNT; ++code) {
        SCOPED_TRACE(code);
        dresser.apply(scene.root.get(), code);
        auto skin = std::dynamic_pointer_cast<engine::StandardMaterial>(jacket->surface_override_material(0));
        ASSERT_TRUE(skin && skin->albedo_texture) << "the code's picture is in the resource folder";
        ASSERT_FALSE(skin->albedo_texture->image().empty());
        pictures.insert(skin->albedo_texture->image().rgba8());
    }
    EXPECT_EQ(pictures.size(), size_t(Skins::COUNT)) << "no two looks share a picture";
}
