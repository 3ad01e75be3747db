#include "world/chunk.h"

#include <gtest/gtest.h>

#include "planet/mesh_result.h"
#include "world/wanted_set.h"
#include "world/world_fixture.h"

namespace {

std::shared_ptr<const MeshResult> mesh_with_faces(int triangles, bool glass_only) {
    auto m = std::make_shared<MeshResult>();
    for (int t = 0; t < triangles; ++t) {
        const float x = float(t);
        m->faces.insert(m->faces.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 0, 1}});
    }
    auto& verts = glass_only ? m->water.positions : m->solid.positions;
    if (triangles > 0) verts.assign(m->faces.begin(), m->faces.end());
    // Glass corners carry the mesher's glass tag, alpha 0.
    if (glass_only) m->water.colors.assign(verts.size(), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    return m;
}

}  // namespace

TEST(Chunk, switches_collision_by_the_48_m_rule_and_needs_collision_faces) {
    WorldScene s;
    s.follow();
    ChunkPipeline& p = s.world->pipeline();
    const ChunkKey here{4, 136, 136}, next{4, 138, 136}, far{4, 140, 136}, empty{4, 136, 138}, glass{4, 137, 137};
    for (const ChunkKey& k : {here, next, far, empty, glass}) p.get_or_create(k)->has_data = true;
    // Player high above `here`: carried down to the chunk's radius first.
    s.body->pos = glm::normalize(p.chunk(here)->position_d()) * 3400.0;
    p.chunk(here)->apply_mesh(mesh_with_faces(3, false));
    p.chunk(next)->apply_mesh(mesh_with_faces(3, false));  // 32 m away
    p.chunk(far)->apply_mesh(mesh_with_faces(3, false));   // 64 m away
    p.chunk(empty)->apply_mesh(mesh_with_faces(0, false));
    p.chunk(glass)->apply_mesh(mesh_with_faces(2, true));
    // The player's own chunk collides at once; the others in range once
    // their worker builds land.
    EXPECT_TRUE(p.chunk(here)->collides());
    EXPECT_FALSE(p.chunk(next)->collides());
    for (int n = 0; n < 100 && (p.collision_builds_running() > 0 || p.pending_records() > 0); ++n) {
        p.finish_running();
        p.reap();
        p.apply_some();
    }
    EXPECT_TRUE(p.chunk(next)->collides());
    EXPECT_FALSE(p.chunk(far)->collides());
    EXPECT_FALSE(p.chunk(empty)->collides());
    EXPECT_EQ(p.chunk(empty)->collision_body(), engine::NO_BODY);
    EXPECT_TRUE(p.chunk(glass)->collides());
    // Nothing is built for a chunk out of range.
    engine::PhysicsWorld& phys = s.world->physics();
    EXPECT_EQ(p.chunk(far)->collision_body(), engine::NO_BODY);
    EXPECT_FALSE(p.chunk(far)->collision_pending());
    EXPECT_TRUE(phys.is_shape_built(p.chunk(here)->collision_body()));
    // Moving over the far chunk switches it on (it is now underfoot: built
    // at once) and the first one off.
    s.body->pos = glm::normalize(p.chunk(far)->position_d()) * 3010.0;
    p.refresh_grass();
    EXPECT_TRUE(p.chunk(far)->collides());
    EXPECT_FALSE(p.chunk(here)->collides());
    // A ray from above hits the switched-on chunk only.
    const int bodies = phys.body_count();
    p.free_all_chunks();
    EXPECT_EQ(phys.body_count(), bodies - 4);
}

// A soup switched off near the range's edge stays for a walk back; one left
// far behind is let go (a loaded chunk the player once passed would hold its
// tree for as long as it is loaded), and comes back when the player does.
TEST(Chunk, keeps_a_switched_off_soup_only_within_the_keep_range) {
    WorldScene s;
    s.follow();
    ChunkPipeline& p = s.world->pipeline();
    const ChunkKey here{4, 136, 136};
    p.get_or_create(here)->has_data = true;
    const auto stand_over = [&](int ci) {
        s.body->pos = glm::normalize(WantedSet::chunk_centre({4, ci, 136})) * 3010.0;
        p.refresh_grass();
    };
    stand_over(136);
    Chunk& c = *p.chunk(here);
    c.apply_mesh(mesh_with_faces(3, false));
    ASSERT_TRUE(c.collides());
    const int bodies = s.world->physics().body_count();
    struct Step {
        int ci;
        bool collides, has_body;
    };
    // 64 m away: past the 48 m range, inside the keep range; 96 m: beyond it.
    const Step steps[] = {{140, false, true}, {142, false, false}, {140, false, false}, {136, true, true}};
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "over ci " << st.ci);
        stand_over(st.ci);
        EXPECT_EQ(c.collides(), st.collides);
        EXPECT_EQ(c.collision_body() != engine::NO_BODY, st.has_body);
        EXPECT_EQ(s.world->physics().body_count(), bodies - (st.has_body ? 0 : 1));
    }
}

TEST(Chunk, is_placed_at_its_centre_column_on_the_ground_radius_and_named_by_key) {
    World w;
    Chunk c({2, 10, 20}, &w);
    EXPECT_EQ(c.name(), "C2_10_20");
    EXPECT_NEAR(glm::length(c.position_d()), 3000.0, 1e-9);
    EXPECT_EQ(c.key(), (ChunkKey{2, 10, 20}));
    EXPECT_FALSE(c.collides());
}

// Streamed with the real terrain and mesher: a ray down from the sky stops on
// the top of the generated ground, so the collision faces sit where the
// blocks are drawn.
TEST(Chunk, a_ray_from_above_lands_on_the_generated_ground) {
    WorldScene s([](World& w) { w.render_distance = 1; });
    s.world->load_planet(PlanetTable::profile_of(0));
    const glm::dvec3 spawn = s.world->get_spawn_position();
    s.body->pos = spawn;
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    for (const glm::dvec2 col : {glm::dvec2(2176.5, 2176.5), glm::dvec2(2170.5, 2181.5), glm::dvec2(2183.5, 2169.5)}) {
        const glm::dvec3 dir = Geom::direction(4, col.x, col.y);
        const int h = s.world->surface_layer(dir);
        const std::optional<engine::RayHit> hit =
            s.world->physics().ray_cast(dir * (Geom::RADIUS + 100.0), dir * (Geom::RADIUS - 100.0));
        ASSERT_TRUE(hit.has_value()) << col.x << "," << col.y;
        const BlockCell c = Geom::block_at(dir * (Geom::RADIUS + 100.0));
        // The top of the highest block of that column that collides (trees and
        // the city may stand on the ground; water has no collision).
        int top = -1;
        const Chunk* ch = s.world->pipeline().chunk({4, c.i / 16, c.j / 16});
        ASSERT_NE(ch, nullptr);
        for (int y = 127; y >= 0 && top < 0; --y)
            if (const uint8_t b = ch->data[size_t(Geom::cidx(c.i % 16, c.j % 16, y))]; b != Vox::AIR && b != Vox::WATER)
                top = y;
        EXPECT_GE(top, std::min(h, s.world->profile.water));
        EXPECT_NEAR(glm::length(hit->position), Geom::layer_radius(top + 1), 0.05);
    }
}
