// The built derelict site with its model: solid where the model stands,
// walk-through on its water, gone with its node, and with room left at the
// spots where the game puts the boss, the notes and the camp's warriors.
#include "creatures/derelict_look.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "creatures/derelict_site.h"
#include "creatures/kvarra_village.h"
#include "creatures/model_shelf.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "planet/geom.h"
#include "world/world_fixture.h"

namespace {

const glm::dvec3 SPAWN = Geom::direction(Geom::FACE_PZ, Geom::COLS / 2.0, Geom::COLS / 2.0) * Geom::layer_radius(70);

DerelictSite site_of(std::string_view kind) {
    PlanetProfile p;
    p.derelict = std::string(kind);
    return DerelictSite::compute(p, SPAWN, [](const glm::dvec3&) { return 66; });
}

// The first solid hit along a segment between two points of the site's frame.
std::optional<engine::RayHit> ray(World& w, const DerelictSite& s, const glm::dvec3& from, const glm::dvec3& to) {
    return w.physics().ray_cast(s.to_world(from), s.to_world(to));
}

// Room about a spot: nothing solid within `r` to the sides nor `up` above it.
bool room_at(World& w, const DerelictSite& s, const glm::dvec3& at, double r, double up) {
    for (const glm::dvec3& d : {glm::dvec3(1, 0, 0), glm::dvec3(-1, 0, 0), glm::dvec3(0, 0, 1), glm::dvec3(0, 0, -1)})
        if (ray(w, s, at, at + d * r)) return false;
    return !ray(w, s, at, at + glm::dvec3(0.0, up, 0.0));
}

}  // namespace

TEST(DerelictLook, the_model_is_solid_except_its_water_and_its_body_goes_with_the_node) {
    WorldScene s;
    const DerelictSite site = site_of("wreck");
    ASSERT_FALSE(site.empty());
    auto model = std::make_shared<engine::Node3D>("Model");
    auto* rock = model->make_child<engine::MeshInstance3D>("Rock");
    rock->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::box({2.0f, 2.0f, 2.0f}));
    rock->position = {0.0f, 1.0f, 0.0f};
    auto* pool = model->make_child<engine::MeshInstance3D>("WaterPool");
    pool->mesh = rock->mesh;
    pool->position = {6.0f, 1.0f, 0.0f};
    engine::Node3D* node = DerelictLook::build(*s.world, site, model);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name(), "Derelict");
    EXPECT_NE(node->find_child("DerelictLight"), nullptr);
    const auto hit = ray(*s.world, site, {0.0, 10.0, 0.0}, {0.0, 0.5, 0.0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(glm::length(hit->position) - glm::length(site.origin()), 2.0, 0.05);
    EXPECT_FALSE(ray(*s.world, site, {6.0, 10.0, 0.0}, {6.0, 0.5, 0.0}));
    node->queue_free();
    s.frame();
    EXPECT_FALSE(ray(*s.world, site, {0.0, 10.0, 0.0}, {0.0, 0.5, 0.0}));
    // Without a model the site is its box hull, and nothing of it is solid.
    engine::Node3D* hull = DerelictLook::build(*s.world, site);
    EXPECT_NE(hull->find_child("Hull"), nullptr);
    EXPECT_NE(hull->find_child("DerelictLight"), nullptr);
    EXPECT_FALSE(ray(*s.world, site, {0.0, 10.0, 0.0}, {0.0, 0.05, 0.0}));
}

TEST(DerelictLook, every_shipped_site_stands_solid_and_leaves_room_for_its_boss_notes_and_warriors) {
    ModelShelf shelf;
    for (std::string_view kind : {"wreck", "outpost", "prison", "biolab", "camp"}) {
        SCOPED_TRACE(std::string(kind));
        WorldScene s;
        const DerelictSite site = site_of(kind);
        const DerelictSite::Def& d = *site.def();
        const auto model = shelf.get(std::string(d.model));
        ASSERT_NE(model, nullptr);
        DerelictLook::build(*s.world, site, model);
        // Something of the site stands over its footprint.
        int solid = 0;
        for (int x = -d.half_x + 1; x < d.half_x; x += 2)
            for (int z = -d.half_z + 1; z < d.half_z; z += 2)
                solid += ray(*s.world, site, glm::dvec3(x, 30.0, z), glm::dvec3(x, 0.05, z)).has_value();
        EXPECT_GT(solid, 4);
        EXPECT_TRUE(room_at(*s.world, site, d.boss_at, 0.8, 1.6)) << "the boss";
        for (const glm::dvec3& n : d.notes) EXPECT_TRUE(room_at(*s.world, site, n, 0.3, 0.3)) << n.x << " " << n.z;
        if (kind == "camp") {
            for (const glm::dvec3& t : KvarraVillage::TENTS)
                EXPECT_TRUE(room_at(*s.world, site, t + glm::dvec3(0.0, 0.3, 0.0), 0.5, 1.6)) << t.x << " " << t.z;
        }
    }
}
