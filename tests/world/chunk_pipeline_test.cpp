#include "world/chunk_pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "creatures/creatures_part.h"
#include "engine/core/log.h"
#include "world/chunk_border.h"
#include "world/wanted_set.h"
#include "world/world_fixture.h"

namespace {

// Holds worker tasks until released, so a test decides when they end.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // A failed assertion must not leave a task waiting for ever.
    ~Gate() { release(); }
    void wait() {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return open; });
    }
    void release() {
        {
            std::lock_guard<std::mutex> l(m);
            open = true;
        }
        cv.notify_all();
    }
};

// Stone up to layer 60 under one top block, so data of different chunks and
// planets can be told apart.
GenResult flat_chunk(const ChunkKey& key, uint8_t top) {
    GenResult r{key, std::vector<uint8_t>(Geom::CHUNK_CELLS, 0), 0, 61};
    for (int c = 0; c < 256; ++c) {
        for (int y = 0; y <= 60; ++y) r.data[size_t(c) * 128 + y] = Vox::STONE;
        r.data[size_t(c) * 128 + 61] = uint8_t(top);
    }
    return r;
}

std::shared_ptr<const MeshResult> no_mesh(const MeshJob&) { return nullptr; }

ChunkJobs flat_jobs(uint8_t top = Vox::GRASS) {
    return ChunkJobs{[top](int, const ChunkKey& k) { return flat_chunk(k, top); }, no_mesh};
}

// Keeps the border every mesh task was given.
struct BorderLog {
    std::mutex m;
    std::map<ChunkKey, std::vector<uint8_t>> borders;
    int meshes = 0;
};

}  // namespace

// Streaming with the real terrain: the whole square arrives, nothing is
// queued twice, and every mesh saw its neighbours' final columns.
TEST(ChunkPipeline, streams_a_seamless_square_across_a_face_edge) {
    struct Case {
        const char* what;
        ChunkKey centre;
    };
    const Case cases[] = {{"face centre", {4, 136, 136}}, {"face edge", {4, 1, 140}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldScene s([](World& w) { w.render_distance = 4; });
        s.world->load_planet(PlanetTable::profile_of(0));
        BorderLog border_log;
        ChunkJobs jobs = s.world->pipeline().jobs();
        jobs.mesh = [&border_log](const MeshJob& job) {
            std::lock_guard<std::mutex> l(border_log.m);
            ++border_log.meshes;
            border_log.borders[job.key] = job.border;
            return std::shared_ptr<const MeshResult>();
        };
        s.world->pipeline().set_jobs(jobs);
        s.put_body_over(c.centre);
        s.follow();
        ASSERT_TRUE(s.run_until_idle());

        const auto wanted = WantedSet::build(c.centre, 4);
        EXPECT_EQ(s.world->pipeline().loaded_chunk_count(), int(wanted.size()));
        int inner = 0;
        for (const WantedChunk& w : wanted) {
            const Chunk* ch = s.world->pipeline().chunk(w.key);
            ASSERT_NE(ch, nullptr);
            EXPECT_TRUE(ch->has_data);
            EXPECT_EQ(ch->is_meshed, w.inner);
            if (!w.inner) continue;
            ++inner;
            EXPECT_EQ(ch->mesh_count(), 1);
            const auto now = ChunkBorder::build(w.key, [&](const ChunkKey& k) -> const uint8_t* {
                const Chunk* n = s.world->pipeline().chunk(k);
                return n && n->has_data ? n->data.data() : nullptr;
            });
            EXPECT_TRUE(border_log.borders[w.key] == now) << "chunk " << w.key.face << "," << w.key.ci << "," << w.key.cj;
        }
        EXPECT_EQ(border_log.meshes, inner);
        EXPECT_EQ(s.world->pipeline().meshed_with_missing_neighbours(), 0);
        EXPECT_EQ(s.world->pipeline().free_slot_count(), s.world->worker_count);
    }
}

TEST(ChunkPipeline, pending_count_is_zero_exactly_when_queues_and_tasks_are_empty) {
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    s.world->pipeline().set_jobs(flat_jobs());
    EXPECT_EQ(s.world->pending_count(), 0);
    s.put_body_over({4, 136, 136});
    s.follow();
    s.frame();
    ChunkPipeline& p = s.world->pipeline();
    for (int n = 0; n < 2000 && s.world->pending_count() > 0; ++n) {
        const int want = int(p.gen_queue().size() + p.mesh_queue().size() + p.dirty().size()) + p.running_count() +
                         p.collision_builds_running() + p.flora_builds_running() +
                         s.world->part<CreaturesPart>()->pending_work(*s.world);
        EXPECT_EQ(s.world->pending_count(), want);
        p.finish_running();
        s.frame();
    }
    EXPECT_EQ(s.world->pending_count(), 0);
    EXPECT_TRUE(p.gen_queue().empty() && p.mesh_queue().empty() && p.dirty().empty());
    EXPECT_EQ(p.running_count(), 0);
    EXPECT_EQ(p.flora_builds_running(), 0);
}

// Records pushed as tasks would: the mesh budget ends the pass, generation
// records behind it wait; stale records change nothing.
TEST(ChunkPipeline, apply_keeps_the_mesh_budget_and_drops_stale_records) {
    WorldScene s([](World& w) { w.mesh_applies_per_frame = 1; });
    ChunkPipeline& p = s.world->pipeline();
    const ChunkKey a{4, 10, 10}, b{4, 11, 10}, c{4, 12, 10}, gone{4, 50, 50};
    for (const ChunkKey& k : {a, b, c}) p.get_or_create(k);
    p.push_result_for_test(MeshRecord{a, nullptr});
    p.push_result_for_test(MeshRecord{b, nullptr});
    p.push_result_for_test(flat_chunk(c, Vox::SAND));
    p.push_result_for_test(flat_chunk(gone, Vox::SAND));
    p.reap();
    p.apply_some();
    EXPECT_TRUE(p.chunk(a)->is_meshed);
    EXPECT_FALSE(p.chunk(b)->is_meshed);
    EXPECT_FALSE(p.chunk(c)->has_data);  // behind the second mesh record
    p.reap();
    p.apply_some();
    EXPECT_TRUE(p.chunk(b)->is_meshed);
    EXPECT_TRUE(p.chunk(c)->has_data);
    EXPECT_EQ(p.chunk(gone), nullptr);  // freed meanwhile: dropped, not recreated
    // A second generation record for a chunk with data changes nothing.
    p.push_result_for_test(flat_chunk(c, Vox::SNOW));
    p.reap();
    p.apply_some();
    EXPECT_EQ(p.chunk(c)->data[61], Vox::SAND);
    EXPECT_EQ(p.pending_records(), 0u);
}

TEST(ChunkPipeline, a_chunk_in_flight_outlives_a_rebuild_and_its_result_is_applied) {
    Gate gate;  // before the scene: the scene's end waits for gated tasks
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs({[&gate](int, const ChunkKey& k) {
                    gate.wait();
                    return flat_chunk(k, Vox::GRASS);
                },
                no_mesh});
    const ChunkKey here{4, 136, 136};
    s.put_body_over(here);
    s.follow();
    s.frame();
    ASSERT_TRUE(p.in_flight(here));
    s.put_body_over({4, 180, 180});  // far away: the first square is unwanted
    s.frame();
    EXPECT_NE(p.chunk(here), nullptr);
    EXPECT_TRUE(p.in_flight(here));
    gate.release();
    p.wait_all();  // as the reap would see it: the task ended
    // Nothing in flight now, yet the record is still taken and applied.
    p.reap();
    p.apply_some();
    ASSERT_NE(p.chunk(here), nullptr);
    EXPECT_TRUE(p.chunk(here)->has_data);
    // The next rebuild frees it.
    p.rebuild_queues();
    EXPECT_EQ(p.chunk(here), nullptr);
}

TEST(ChunkPipeline, dirty_chunks_are_meshed_before_new_ones_and_wait_while_in_flight) {
    // Declared before the scene: tasks still running at the end use them.
    std::mutex m;
    std::vector<ChunkKey> meshed;
    Gate gate;
    std::atomic<bool> hold{false};
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs({[](int, const ChunkKey& k) { return flat_chunk(k, Vox::GRASS); },
                [&](const MeshJob& j) {
                    {
                        std::lock_guard<std::mutex> l(m);
                        meshed.push_back(j.key);
                    }
                    if (hold) gate.wait();
                    return std::shared_ptr<const MeshResult>();
                }});
    const ChunkKey here{4, 136, 136}, east{4, 137, 136}, west{4, 135, 136};
    s.put_body_over(here);
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    EXPECT_FALSE(p.mark_dirty({4, 1, 1}));  // only chunks with data
    {
        std::lock_guard<std::mutex> l(m);
        meshed.clear();
    }
    hold = true;
    ASSERT_TRUE(p.mark_dirty(here));
    EXPECT_FALSE(p.mark_dirty(here));  // no repeats
    // A chunk for the mesh queue as well: drop the mesh flag of a meshed one.
    p.chunk(west)->is_meshed = false;
    p.rebuild_queues();
    ASSERT_EQ(p.mesh_queue().size(), 1u);
    s.frame();
    // One mesh start a frame, the edited chunk first.
    EXPECT_TRUE(p.in_flight(here));
    EXPECT_FALSE(p.in_flight(west));
    EXPECT_EQ(p.mesh_queue().size(), 1u);
    // Edited again while its mesh task runs: listed again. While it heads the
    // dirty list in flight no other dirty chunk starts; the mesh queue may.
    ASSERT_TRUE(p.mark_dirty(here));
    ASSERT_TRUE(p.mark_dirty(east));
    s.frame();
    s.frame();
    EXPECT_FALSE(p.in_flight(east));
    EXPECT_EQ(p.dirty().size(), 2u);
    EXPECT_EQ(p.dirty().front(), here);
    gate.release();
    ASSERT_TRUE(s.run_until_idle());
    std::lock_guard<std::mutex> l(m);
    EXPECT_EQ(std::count(meshed.begin(), meshed.end(), here), 2);
    EXPECT_EQ(std::count(meshed.begin(), meshed.end(), east), 1);
    EXPECT_EQ(std::count(meshed.begin(), meshed.end(), west), 1);
}

// A chunk whose generation gives nothing can never be meshed: once the gen
// queue is empty it leaves the mesh queue, its neighbours are meshed with air
// in its place, and the pipeline comes to rest.
TEST(ChunkPipeline, a_chunk_that_gets_no_data_does_not_stall_the_pipeline) {
    WorldScene s([](World& w) { w.render_distance = 1; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    const ChunkKey hole{4, 136, 136};
    p.set_jobs({[hole](int, const ChunkKey& k) { return k == hole ? GenResult{k, {}, 0, 0} : flat_chunk(k, Vox::GRASS); },
                no_mesh});
    s.put_body_over(hole);
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    ASSERT_NE(p.chunk(hole), nullptr);
    EXPECT_FALSE(p.chunk(hole)->has_data);
    EXPECT_FALSE(p.chunk(hole)->is_meshed);
    int meshed = 0;
    for (const auto& [key, chunk] : s.world->pipeline().chunks()) meshed += chunk->is_meshed;
    EXPECT_EQ(meshed, 8);
    EXPECT_EQ(p.meshed_with_missing_neighbours(), 8);
}

// A step of one chunk unloads the row left behind at once (gone from the
// chunks and the tree) and frees its nodes a few a frame; a planet change
// frees whatever still waits.
TEST(ChunkPipeline, unloaded_chunks_leave_at_once_and_are_freed_a_few_a_frame) {
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(flat_jobs(Vox::GRASS));
    s.put_body_over({4, 136, 136});
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    ASSERT_EQ(p.leaving_count(), 0);
    const size_t children = s.world->children().size();
    s.put_body_over({4, 137, 136});
    s.frame();
    const int row = 7;  // the square of 2 + 1 rings is 7 chunks wide
    for (int dj = -3; dj <= 3; ++dj) {
        const ChunkKey gone{4, 133, 136 + dj};
        EXPECT_EQ(p.chunk(gone), nullptr);
        EXPECT_EQ(s.world->get_node(engine::strf("C%d_%d_%d", gone.face, gone.ci, gone.cj)), nullptr);
    }
    EXPECT_EQ(p.leaving_count(), row - ChunkPipeline::FREES_PER_FRAME);
    s.frame();
    EXPECT_EQ(p.leaving_count(), 0);
    ASSERT_TRUE(s.run_until_idle());
    EXPECT_EQ(s.world->children().size(), children);  // a new row in place of the old

    s.put_body_over({4, 138, 136});
    s.frame();
    ASSERT_GT(p.leaving_count(), 0);
    s.world->load_planet(PlanetTable::profile_of(3));
    EXPECT_EQ(p.leaving_count(), 0);
}

// The frame that crosses a chunk border rebuilds the wanted set; the plants
// follow in the next frame: the chunk left behind beyond 64 m drops its
// scatter and the one come within 64 m is dressed.
TEST(ChunkPipeline, plants_follow_a_border_crossing_in_the_next_frame) {
    WorldScene s([](World& w) { w.render_distance = 8; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(flat_jobs(Vox::GRASS));
    const ChunkKey start{4, 136, 136}, next{4, 137, 136}, behind{4, 133, 136}, ahead{4, 140, 136};
    s.put_body_over(start);
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    const auto dressed = [&](const ChunkKey& k) {
        const Chunk* c = p.chunk(k);
        return c && (c->grass_built() || c->flora_pending());
    };
    const auto near = [&](const ChunkKey& k) {
        return glm::length(s.body->pos - p.chunk(k)->position_d()) <= Chunk::GRASS_CHUNKS * 16.0;
    };
    ASSERT_TRUE(near(behind) && !near(ahead));
    ASSERT_TRUE(dressed(behind));
    ASSERT_FALSE(dressed(ahead));

    s.put_body_over(next);
    ASSERT_TRUE(!near(behind) && near(ahead));
    s.frame();
    EXPECT_EQ(p.player_chunk(), next);
    EXPECT_TRUE(dressed(behind)) << "the border frame only rebuilt the wanted set";
    EXPECT_FALSE(dressed(ahead));
    s.frame();
    EXPECT_FALSE(dressed(behind));
    EXPECT_TRUE(dressed(ahead));
    s.land_tasks();
    EXPECT_TRUE(p.chunk(ahead)->grass_built());
}

TEST(ChunkPipeline, a_planet_change_leaves_nothing_of_the_old_planet) {
    Gate gate;  // before the scene: the scene's end waits for gated tasks
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs({[&gate](int, const ChunkKey& k) {
                    gate.wait();
                    return flat_chunk(k, Vox::GRASS);
                },
                no_mesh});
    s.put_body_over({4, 136, 136});
    s.follow();
    s.frame();
    ASSERT_GT(p.running_count(), 0);
    p.push_result_for_test(flat_chunk({4, 136, 136}, Vox::GRASS));
    // The load waits for the running tasks: let them end a little later.
    std::thread releaser([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.release();
    });
    s.world->load_planet(PlanetTable::profile_of(3));
    releaser.join();
    EXPECT_EQ(s.world->pipeline().loaded_chunk_count(), 0);
    EXPECT_EQ(s.world->pending_count(), 0);
    EXPECT_EQ(p.pending_records(), 0u);
    EXPECT_EQ(p.player_chunk(), ChunkPipeline::NO_CHUNK);
    EXPECT_EQ(p.free_slot_count(), s.world->worker_count);
    EXPECT_EQ(s.world->world_seed, PlanetTable::profile_of(3).seed);
    // The next frames stream the new planet only.
    p.set_jobs(flat_jobs(Vox::SNOW));
    ASSERT_TRUE(s.run_until_idle());
    EXPECT_EQ(s.world->pipeline().loaded_chunk_count(), 49);
    for (const auto& [key, chunk] : s.world->pipeline().chunks()) {
        ASSERT_TRUE(chunk->has_data);
        EXPECT_EQ(chunk->data[61], Vox::SNOW);
    }
}

TEST(ChunkPipeline, the_life_trigger_runs_once_per_chunk_and_visit_with_a_player) {
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(flat_jobs());
    s.put_body_over({4, 136, 136});
    s.follow();
    ASSERT_TRUE(s.run_until_idle());
    const CreaturesPart& life = *s.world->part<CreaturesPart>();
    for (const auto& [key, chunk] : s.world->pipeline().chunks()) EXPECT_EQ(life.life_done(key), chunk->is_meshed);
    // A remesh does not run it again.
    const size_t asked = s.world->part<CreaturesPart>()->animals().asked().size();
    ASSERT_TRUE(p.mark_dirty({4, 136, 136}));
    ASSERT_TRUE(s.run_until_idle());
    EXPECT_EQ(s.world->part<CreaturesPart>()->animals().asked().size(), asked);
    // A planet without trees gets no life and leaves the chunks unmarked.
    s.world->load_planet(PlanetTable::profile_of(2));
    p.set_jobs(flat_jobs());
    ASSERT_TRUE(s.run_until_idle());
    for (const auto& [key, chunk] : s.world->pipeline().chunks()) EXPECT_FALSE(life.life_done(key));
}

// The life a chunk's first mesh brings is placed one chunk a frame after the
// meshes land, so a frame that applies meshes does not also pay for it; a
// chunk gone before its turn gets none, and the wait counts as pending.
TEST(ChunkPipeline, chunk_life_is_spread_one_chunk_a_frame_and_skips_chunks_gone_meanwhile) {
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.world->load_planet(PlanetTable::profile_of(0));
    ChunkPipeline& p = s.world->pipeline();
    p.set_jobs(flat_jobs());
    s.put_body_over({4, 136, 136});
    s.follow();
    CreaturesPart& life = *s.world->part<CreaturesPart>();
    const auto done = [&] {
        size_t n = 0;
        for (const auto& [key, chunk] : s.world->pipeline().chunks()) n += life.life_done(key);
        return n;
    };
    size_t before = 0, most = 0;
    for (int n = 0; n < 2000 && (n == 0 || s.world->pending_count() > 0); ++n) {
        p.finish_running();
        s.frame();
        const size_t now = done();
        most = std::max(most, now - before);
        before = now;
    }
    EXPECT_EQ(most, size_t(CreaturesPart::LIFE_PER_FRAME));
    for (const auto& [key, chunk] : s.world->pipeline().chunks()) EXPECT_EQ(life.life_done(key), chunk->is_meshed);
    const ChunkKey gone{4, 20, 20};  // never loaded
    life.chunk_meshed(*s.world, gone);
    EXPECT_EQ(s.world->pending_count(), 1);
    s.frame();
    EXPECT_FALSE(life.life_done(gone));
    EXPECT_EQ(s.world->pending_count(), 0);
}

// Planet changes in the middle of streaming, with real generation and meshing
// running on the workers: each change waits, empties, and the next planet's
// square arrives complete. The thread sanitizer build runs this one too.
TEST(ChunkPipeline, repeated_planet_changes_while_streaming_leave_a_clean_pipeline) {
    WorldScene s([](World& w) { w.render_distance = 2; });
    s.put_body_over({4, 136, 136});
    s.follow();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        s.world->load_planet(PlanetTable::profile_of(round % PlanetTable::COUNT));
        EXPECT_EQ(s.world->pipeline().loaded_chunk_count(), 0);
        for (int n = 0; n < 3 + round * 7; ++n) s.frame();
    }
    ASSERT_TRUE(s.run_until_idle());
    EXPECT_EQ(s.world->pipeline().loaded_chunk_count(), 49);
    for (const auto& [key, chunk] : s.world->pipeline().chunks()) {
        ASSERT_TRUE(chunk->has_data);
        // The last planet's own bytes, not a leftover of an earlier one.
        const std::optional<GenResult> want =
            s.world->terrain().gen_chunk_data(s.world->terrain().noise(0), key.face, key.ci, key.cj);
        ASSERT_TRUE(want.has_value());
        EXPECT_TRUE(chunk->data == want->data);
    }
}
