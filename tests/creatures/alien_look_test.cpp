// The aliens' looks: every kind whose figure the model tool makes loads it
// with the bones and the clips its states play; a kind without its model
// file stands as one box of its body's size; a cloaked lurker turns nearly
// see-through and a burrowed hunter shows only its mound.
#include "creatures/alien_look.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "creatures/alien_field.h"
#include "engine/files/user_paths.h"
#include "engine/render/animation_player.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"

namespace {

// Depth-first search that tests the node itself before its children, so the first match in tree
// order wins and a name missing from the whole tree gives null. The pointer belongs to the
// searched tree and lasts only as long as it does.
const engine::Node* find_named(const engine::Node& n, std::string_view name) {
    if (n.name() == name) return &n;
    for (const engine::Node* c : n.children())
        if (const engine::Node* f = find_named(*c, name)) return f;
    return nullptr;
}

}  // namespace

TEST(AlienLooks, each_made_figure_has_its_bones_and_the_clips_of_its_states) {
    struct Case {
        AlienKind kind;
        // Clips wanted on top of the six that each listed kind must have; the hunter, with two
        // here, is checked for eight.
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {AlienKind::CRAWLER, {}},
        {AlienKind::LURKER, {}},
        {AlienKind::BROOD, {"Spawn"}},
        {AlienKind::RESIN_WALKER, {"Emerge"}},
        {AlienKind::GUARDIAN, {"Sleep", "Wake"}},
        {AlienKind::PRISONER, {}},
        {AlienKind::HUNTER, {"Emerge", "Burrow"}},
        {AlienKind::PALE, {"Scream"}},
        {AlienKind::MATRIARCH, {"Scream"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(alien_spec(c.kind).name));
        engine::GltfScene scene = engine::load_glb(engine::resource_path(alien_spec(c.kind).model), {false});
        // Has to stop the test rather than just record a failure, since the bone search below
        // dereferences the scene's root.
        ASSERT_TRUE(scene.ok);
        for (const char* bone : {"Armature", "Body", "Head"}) EXPECT_NE(find_named(*scene.root, bone), nullptr) << bone;
        std::vector<std::string> want = {"Idle", "Walk", "Run", "Attack", "Hurt", "Die"};
        want.insert(want.end(), c.extra.begin(), c.extra.end());
        for (const std::string& clip : want) EXPECT_NE(scene.find_animation(clip), nullptr) << clip;
    }
}

TEST(AlienLooks, a_kind_without_its_model_file_is_one_box_and_the_cloak_and_mound_show) {
    Aliens a;
    a.hero_off(60.0);
    const glm::dvec3 s = Aliens::side(Aliens::at());
    // The order of making matters: the holder's children are read by index further down, 0 for the
    // kvarra, 1 for the lurker and 2 for the hunter.
    Alien* kvarra = a.pack.make_alien(int(AlienKind::KVARRA), Aliens::at());
    Alien* lurker = a.pack.make_alien(int(AlienKind::LURKER), Aliens::at() + s * 5.0);
    Alien* hunter = a.pack.make_alien(int(AlienKind::HUNTER), Aliens::at() - s * 5.0);
    engine::Node3D holder;
    AlienLooks looks;
    looks.sync(holder, a.pack.aliens());
    ASSERT_EQ(holder.child_count(), 3);
    // The box is checked only while the kvarra's model file is absent, so adding the file skips
    // these checks instead of failing them.
    const bool kvarra_file = std::filesystem::exists(engine::resource_path(alien_spec(AlienKind::KVARRA).model));
    if (!kvarra_file) {
        EXPECT_FALSE(looks.has_model(kvarra));
        auto* box = dynamic_cast<const engine::MeshInstance3D*>(holder.children()[0]->find_child("Model"));
        ASSERT_NE(box, nullptr);
        const engine::Aabb bb = box->mesh->aabb();
        EXPECT_NEAR(bb.max.y - bb.min.y, 2.0, 1e-4);
        EXPECT_NEAR(bb.max.x - bb.min.x, 0.7, 1e-4);
        // The box's base lies at its own origin, so it rises from there to 2.0 m rather than being
        // centred on it.
        EXPECT_NEAR(bb.min.y, 0.0, 1e-4);
    }
    EXPECT_TRUE(looks.has_model(lurker));
    EXPECT_EQ(looks.clip_of(lurker), "Idle");
    // Far prey: the lurker cloaks; its look goes nearly clear.
    a.run(0.2, [&] { a.world.hero_at = lurker->position() + s * 30.0; });
    // The run moved only the pack, 12 steps of 1/60 s; the looks take up the new states at this
    // second sync.
    looks.sync(holder, a.pack.aliens());
    ASSERT_TRUE(lurker->cloaked());
    size_t clear = 0;
    // A std::function because the walk calls itself by name for the children. It counts surfaces
    // drawn with a transparent standard material at alpha 0.12, and one is enough to pass.
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
        if (auto* mi = dynamic_cast<const engine::MeshInstance3D*>(&n); mi && mi->mesh)
            for (int k = 0; k < mi->mesh->surface_count(); ++k)
                if (auto* m = dynamic_cast<const engine::StandardMaterial*>(mi->active_material(k).get());
                    m && m->is_transparent() && std::abs(m->albedo_color.a - 0.12f) < 1e-6f)
                    ++clear;
        for (const engine::Node* c : n.children()) walk(*c);
    };
    walk(*holder.children()[1]);
    EXPECT_GT(clear, 0u);
    // The burrowed hunter: the mound shows, the figure is hidden.
    auto* hunter_root = holder.children()[2];
    EXPECT_TRUE(hunter->burrowed());
    EXPECT_TRUE(static_cast<const engine::Node3D*>(hunter_root->find_child("Mound"))->visible);
    EXPECT_FALSE(static_cast<const engine::Node3D*>(hunter_root->find_child("Model"))->visible);
}

TEST(AlienLooks, an_alien_made_after_another_is_freed_gets_its_own_figure) {
    Aliens a;
    a.hero_off(60.0);
    engine::Node3D holder;
    AlienLooks looks;
    a.pack.make_alien(int(AlienKind::BROOD), Aliens::at());
    looks.sync(holder, a.pack.aliens());
    // Freed and another made at once, perhaps at the same address.
    a.pack.clear();
    // No sync runs between the clear and this line, so the looks never see an empty pack and must
    // notice the change even if the pointer is the same.
    a.pack.make_alien(int(AlienKind::CRAWLER), Aliens::at());
    looks.sync(holder, a.pack.aliens());
    // One child means the freed brood's figure has left the holder; it also guards the index used
    // next.
    ASSERT_EQ(holder.child_count(), 1);
    EXPECT_NE(find_named(*holder.children()[0], "Crawler"), nullptr);
    EXPECT_EQ(find_named(*holder.children()[0], "Brood"), nullptr);
}
