// The sea fish as the game draws them: copies of the fish model under the
// World's fish node, tinted in their school's colour, tails swinging, hidden
// once their school is dropped.
#include "creatures/water_fish.h"

#include <set>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/prop_model.h"
#include "world/block_fakes.h"
#include "world/world_fixture.h"

namespace {

// Stone up to layer 50 under sea water up to the profile's sea layer, 58.
GenResult sea_gen(const ChunkKey& key) {
    GenResult r{key, std::vector<uint8_t>(Geom::CHUNK_CELLS, 0), 0, 58};
    for (int c = 0; c < 256; ++c) {
        for (int y = 0; y <= 50; ++y) r.data[size_t(c) * 128 + size_t(y)] = Vox::STONE;
        for (int y = 51; y <= 58; ++y) r.data[size_t(c) * 128 + size_t(y)] = Vox::WATER;
    }
    return r;
}

struct SeaScene {
    WorldScene s{{}, {.only = std::vector<WorldPart>{WorldPart::CREATURES}}};
    SeaScene() {
        ChunkPipeline& p = s.world->pipeline();
        for (int ci = 53; ci <= 59; ++ci)
            for (int cj = 53; cj <= 59; ++cj) {
                p.get_or_create({Geom::FACE_PX, ci, cj});
                p.push_result_for_test(sea_gen({Geom::FACE_PX, ci, cj}));
            }
        p.reap();
        while (p.pending_records() > 0) p.apply_some();
        // Swimming on the sea surface over the middle of the patch.
        s.body->pos = Geom::direction(Geom::FACE_PX, 904.5, 904.5) * (Geom::layer_radius(59) + 0.2);
        s.follow();
    }
    WaterFish& fish() { return *dynamic_cast<WaterFish*>(s.world->find_child("WaterFish")); }
    void run(double seconds) {
        for (int k = 0; k < int(seconds * 60.0 + 0.5); ++k) s.frame();
    }
};

std::set<const engine::Material*> body_materials(engine::Node* n) {
    std::set<const engine::Material*> out;
    if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh)
        for (int k = 0; k < mi->mesh->surface_count(); ++k)
            if (auto own = mi->mesh->surface_material(k); own && own->resource_name == WaterFish::BODY_MATERIAL)
                out.insert(mi->active_material(k).get());
    for (engine::Node* c : n->children()) out.merge(body_materials(c));
    return out;
}

bool casts_shadow(engine::Node* n) {
    if (auto* v = dynamic_cast<engine::VisualInstance3D*>(n); v && v->cast_shadow) return true;
    for (engine::Node* c : n->children())
        if (casts_shadow(c)) return true;
    return false;
}

}  // namespace

TEST(WaterFish, schools_are_drawn_as_tinted_copies_of_the_fish_model_and_hidden_when_dropped) {
    SeaScene sea;
    sea.run(2.0);
    WaterFish& wf = sea.fish();
    const FishSchools& schools = wf.schools();
    ASSERT_FALSE(schools.schools().empty());
    for (const FishSchools::School& school : schools.schools()) {
        const engine::Material* shared = nullptr;
        for (int slot : school.fish) {
            const FishSchools::Fish& f = schools.pool()[size_t(slot)];
            engine::Node3D* node = wf.fish_node(size_t(slot));
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(node->visible);
            EXPECT_LT(glm::distance(glm::dvec3(node->position), f.pos), 1e-3);
            EXPECT_NEAR(node->scale.x, f.scale, 1e-6);
            EXPECT_FALSE(casts_shadow(node));
            // The model's tail, swung by the school's clock.
            engine::Node3D* tail = wf.fish_tail(size_t(slot));
            ASSERT_NE(tail, nullptr);
            EXPECT_EQ(tail->name(), "Tail");
            EXPECT_NEAR(std::atan2(tail->basis[2][0], tail->basis[0][0]), f.tail, 1e-5);
            // Its body in the school's colour, one material for the whole school.
            const auto bodies = body_materials(node);
            ASSERT_EQ(bodies.size(), 1u);
            const auto* body = dynamic_cast<const engine::StandardMaterial*>(*bodies.begin());
            ASSERT_NE(body, nullptr);
            const glm::dvec3 c = FishSchools::FISH_COLORS[size_t(f.colour)];
            EXPECT_NEAR(body->albedo_color.r, c.r, 1e-6);
            EXPECT_NEAR(body->albedo_color.b, c.b, 1e-6);
            if (shared) {
                EXPECT_EQ(body, shared);
            }
            shared = body;
        }
    }
    // The model's own material keeps its colour for the next copy.
    for (engine::Node* n : PropModel::find_prefixed(wf.fish_node(size_t(schools.schools()[0].fish[0])), ""))
        if (auto* mi = dynamic_cast<engine::MeshInstance3D*>(n); mi && mi->mesh)
            for (int k = 0; k < mi->mesh->surface_count(); ++k)
                if (auto own = std::dynamic_pointer_cast<engine::StandardMaterial>(mi->mesh->surface_material(k))) {
                    for (const glm::dvec3& c : FishSchools::FISH_COLORS)
                        EXPECT_GT(glm::distance(glm::dvec3(glm::vec3(own->albedo_color)), c), 1e-3);
                }

    // On another planet the schools are dropped at once and their fish
    // hidden, kept for the next schools.
    std::vector<engine::Node3D*> made;
    for (size_t k = 0; k < FishSchools::MAX_FISH; ++k) made.push_back(wf.fish_node(k));
    sea.s.world->profile.name = "Арида";
    sea.run(0.1);
    EXPECT_TRUE(schools.schools().empty());
    for (size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(wf.fish_node(k), made[k]);
        if (made[k]) {
            EXPECT_FALSE(made[k]->visible);
        }
    }
}
