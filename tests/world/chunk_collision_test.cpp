// Collision builds on the worker pool: a chunk switched on by the 48 m rule
// collides only once its soup is in, stale soups are dropped, and a planet
// change or the World's exit waits for the builds.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/triangle_soup.h"
#include "engine/render/mesh_instance_3d.h"
#include "planet/mesh_result.h"
#include "sky/planet_table.h"
#include "world/chunk_pipeline.h"
#include "world/world_fixture.h"

namespace {

// Holds collision builds while held; can be held again for the next phase.
struct Hold {
    std::mutex m;
    std::condition_variable cv;
    bool held = true;
    ~Hold() { release(); }  // a failed assertion must not leave a task waiting
    void wait() {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return !held; });
    }
    void hold() {
        std::lock_guard<std::mutex> l(m);
        held = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> l(m);
            held = false;
        }
        cv.notify_all();
    }
};

// What the builds saw: the thread each ran on and how many ended.
struct BuildLog {
    std::mutex m;
    std::vector<std::thread::id> threads;
    std::atomic<int> done{0};
};

ChunkJobs held_collision(ChunkJobs jobs, Hold& hold, BuildLog& log) {
    jobs.collision = [&hold, &log](std::vector<glm::vec3> faces) {
        {
            std::lock_guard<std::mutex> l(log.m);
            log.threads.push_back(std::this_thread::get_id());
        }
        hold.wait();
        auto soup = ChunkPipeline::build_collision_soup(std::move(faces));
        ++log.done;
        return soup;
    };
    return jobs;
}

// `count` flat triangles in the chunk's local y = 0 plane, starting at x = x0.
std::shared_ptr<const MeshResult> strip(float x0, int count) {
    auto m = std::make_shared<MeshResult>();
    for (int t = 0; t < count; ++t) {
        const float x = x0 + float(t);
        m->faces.insert(m->faces.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 0, 1}});
    }
    m->solid.positions.assign(m->faces.begin(), m->faces.end());
    return m;
}

// Whether a short ray through the local point (x, 0, 0.2) of the chunk hits it.
bool hit_at(World& w, const Chunk& c, float x) {
    const glm::dvec3 at = c.position_d() + glm::dvec3(x, 0.0, 0.2);
    const std::optional<engine::RayHit> hit =
        w.physics().ray_cast(at + glm::dvec3(0, 1, 0), at - glm::dvec3(0, 1, 0));
    return hit.has_value();
}

// Reaps and applies until no build runs and nothing waits to be applied;
// each round first waits for the running builds, however slow the workers.
bool drain(ChunkPipeline& p) {
    for (int n = 0; n < 100; ++n) {
        p.finish_running();
        p.reap();
        p.apply_some();
        if (p.collision_builds_running() == 0 && p.flora_builds_running() == 0 && p.pending_records() == 0) return true;
    }
    return false;
}

const ChunkKey HERE{4, 136, 136}, NEXT{4, 138, 136};  // 32 m apart

}  // namespace

TEST(ChunkCollision, a_chunk_entering_range_collides_once_its_worker_build_lands) {
    Hold hold;
    BuildLog log;
    WorldScene s;
    s.follow();
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(held_collision(p.jobs(), hold, log));
    for (const ChunkKey& k : {HERE, NEXT}) p.get_or_create(k)->has_data = true;
    s.body->pos = glm::normalize(p.chunk(HERE)->position_d()) * 3010.0;
    Chunk& here = *p.chunk(HERE);
    Chunk& next = *p.chunk(NEXT);
    here.apply_mesh(strip(0, 3));
    next.apply_mesh(strip(0, 3));
    // The ground under the player is built at once, on the main thread.
    EXPECT_TRUE(here.collides());
    EXPECT_TRUE(hit_at(*s.world, here, 0.2f));
    EXPECT_TRUE(s.world->chunk_ready_at(here.position_d()));
    // Its neighbour waits for its build: no body, not ready for objects,
    // and the pipeline is not idle.
    EXPECT_FALSE(next.collides());
    EXPECT_TRUE(next.collision_pending());
    EXPECT_EQ(next.collision_body(), engine::NO_BODY);
    EXPECT_FALSE(s.world->chunk_ready_at(next.position_d()));
    EXPECT_EQ(p.collision_builds_running(), 1);
    EXPECT_EQ(s.world->pending_count(), 1 + p.flora_builds_running());  // and the two chunks' flora builds
    hold.release();
    ASSERT_TRUE(drain(p));
    EXPECT_TRUE(next.collides());
    EXPECT_FALSE(next.collision_pending());
    EXPECT_TRUE(s.world->physics().is_shape_built(next.collision_body()));
    EXPECT_TRUE(hit_at(*s.world, next, 0.2f));
    EXPECT_TRUE(s.world->chunk_ready_at(next.position_d()));
    EXPECT_EQ(s.world->pending_count(), 0);
    std::lock_guard<std::mutex> l(log.m);
    ASSERT_EQ(log.threads.size(), 1u);
    EXPECT_NE(log.threads[0], std::this_thread::get_id());
}

TEST(ChunkCollision, a_newer_mesh_supersedes_an_older_build_and_a_colliding_chunk_keeps_its_shape_meanwhile) {
    Hold hold;
    BuildLog log;
    WorldScene s;
    s.follow();
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(held_collision(p.jobs(), hold, log));
    p.get_or_create(NEXT)->has_data = true;
    s.body->pos = glm::normalize(p.get_or_create(HERE)->position_d()) * 3010.0;
    Chunk& c = *p.chunk(NEXT);

    // A re-mesh while the first build is held: both builds run, only the
    // newer soup is taken.
    c.apply_mesh(strip(0, 3));
    c.apply_mesh(strip(10, 5));
    EXPECT_EQ(p.collision_builds_running(), 2);
    EXPECT_FALSE(c.collides());
    hold.release();
    ASSERT_TRUE(drain(p));
    EXPECT_EQ(log.done.load(), 2);
    EXPECT_TRUE(c.collides());
    EXPECT_TRUE(hit_at(*s.world, c, 12.2f));
    EXPECT_FALSE(hit_at(*s.world, c, 0.2f));
    EXPECT_FALSE(c.take_collision(1, ChunkPipeline::build_collision_soup(strip(0, 3)->faces)));

    // A re-mesh of a chunk that collides: the old shape stays until the new
    // soup is in, then is replaced.
    hold.hold();
    c.apply_mesh(strip(20, 2));
    p.reap();
    p.apply_some();
    EXPECT_TRUE(c.collides());
    EXPECT_TRUE(c.collision_pending());
    EXPECT_TRUE(hit_at(*s.world, c, 12.2f));
    EXPECT_TRUE(s.world->chunk_ready_at(c.position_d()));  // objects on it stay shown
    hold.release();
    ASSERT_TRUE(drain(p));
    EXPECT_TRUE(hit_at(*s.world, c, 20.2f));
    EXPECT_FALSE(hit_at(*s.world, c, 12.2f));

    // A mesh without faces drops the body at once; a build still running
    // for the previous mesh is ignored when it lands.
    hold.hold();
    c.apply_mesh(strip(30, 2));
    c.apply_mesh(strip(0, 0));
    EXPECT_FALSE(c.collides());
    EXPECT_EQ(c.collision_body(), engine::NO_BODY);
    hold.release();
    ASSERT_TRUE(drain(p));
    EXPECT_FALSE(c.collides());
    EXPECT_EQ(c.collision_body(), engine::NO_BODY);
}

// A build holds its own copy of the faces and reaches no node: the chunk may
// be freed and made again while it runs, and the new node never takes the
// old node's soup.
TEST(ChunkCollision, a_build_outlives_its_chunk_node_and_never_reaches_a_new_one) {
    Hold hold;
    BuildLog log;
    WorldScene s;
    s.follow();
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(held_collision(p.jobs(), hold, log));
    s.body->pos = glm::normalize(p.get_or_create(HERE)->position_d()) * 3010.0;
    Chunk* c = p.get_or_create(NEXT);
    c->has_data = true;
    c->apply_mesh(strip(0, 3));
    ASSERT_TRUE(c->collision_pending());
    const int bodies = s.world->physics().body_count();
    p.free_all_chunks();
    // Made again with another mesh, whose build is held as well.
    c = p.get_or_create(NEXT);
    c->has_data = true;
    c->apply_mesh(strip(10, 2));
    ASSERT_EQ(p.collision_builds_running(), 2);
    hold.release();
    ASSERT_TRUE(drain(p));
    EXPECT_TRUE(hit_at(*s.world, *c, 10.2f));
    EXPECT_FALSE(hit_at(*s.world, *c, 0.2f));
    EXPECT_EQ(s.world->physics().body_count(), bodies + 1);
}

TEST(ChunkCollision, a_planet_change_and_the_worlds_exit_wait_for_running_builds) {
    const bool exits[] = {false, true};
    for (const bool exit : exits) {
        SCOPED_TRACE(exit ? "world exit" : "planet change");
        Hold hold;  // before the scene: the scene's end waits for held builds
        BuildLog log;
        auto s = std::make_unique<WorldScene>([](World& w) { w.render_distance = 2; });
        s->world->load_planet(PlanetTable::profile_of(0));
        s->follow();
        ChunkPipeline& p = s->world->pipeline();
        p.set_jobs(held_collision(p.jobs(), hold, log));
        s->body->pos = glm::normalize(p.get_or_create(HERE)->position_d()) * 3010.0;
        for (const ChunkKey& k : {HERE, NEXT}) p.get_or_create(k)->has_data = true;
        p.chunk(NEXT)->apply_mesh(strip(0, 3));
        ASSERT_EQ(p.collision_builds_running(), 1);
        std::thread releaser([&hold] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            hold.release();
        });
        if (exit) {
            s.reset();
        } else {
            s->world->load_planet(PlanetTable::profile_of(3));
            EXPECT_EQ(p.collision_builds_running(), 0);
            EXPECT_EQ(p.pending_records(), 0u);
            EXPECT_EQ(s->world->pipeline().loaded_chunk_count(), 0);
        }
        EXPECT_EQ(log.done.load(), 1);  // ended before the change or exit went on
        releaser.join();
    }
}

TEST(ChunkCollision, a_shown_chunk_lets_its_mesh_record_go_and_still_collides_from_its_kept_faces) {
    Hold hold;
    BuildLog log;
    WorldScene s;
    s.follow();
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(held_collision(p.jobs(), hold, log));
    p.get_or_create(NEXT)->has_data = true;
    s.body->pos = glm::normalize(p.get_or_create(HERE)->position_d()) * 3010.0;
    Chunk& c = *p.chunk(NEXT);
    std::shared_ptr<const MeshResult> record = strip(0, 3);
    const std::weak_ptr<const MeshResult> seen = record;
    c.apply_mesh(std::move(record));
    // Holding the record beside the drawn surfaces would double the chunk's
    // mesh memory: only the collision triangles stay.
    EXPECT_TRUE(seen.expired());
    EXPECT_EQ(c.collision_faces().size(), 9u);
    ASSERT_TRUE(c.solid()->mesh);
    hold.release();
    ASSERT_TRUE(drain(p));
    EXPECT_TRUE(c.collides());
    EXPECT_TRUE(hit_at(*s.world, c, 1.2f));
}

// Streamed with the game's own terrain and mesher: a mesh that lands near the
// player brings its soup, built on a worker by the mesh task, so no chunk,
// the one underfoot included, has its tree built on the main thread.
TEST(ChunkCollision, streamed_meshes_near_the_player_bring_their_soup_from_the_worker) {
    Hold hold;
    hold.release();
    BuildLog log;
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(held_collision(p.jobs(), hold, log));
    s.body->pos = s.world->get_spawn_position();
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    const Chunk* under = p.chunk(ChunkPipeline::chunk_key_at(s.body->pos));
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under->collides());
    int with_body = 0;
    for (const auto& [key, c] : p.chunks()) with_body += c->collision_body() != engine::NO_BODY;
    EXPECT_GT(with_body, 1);
    std::lock_guard<std::mutex> l(log.m);
    EXPECT_GE(int(log.threads.size()), with_body);
    for (const std::thread::id& t : log.threads) EXPECT_NE(t, std::this_thread::get_id());
}
