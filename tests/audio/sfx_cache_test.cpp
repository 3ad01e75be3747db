/*
 * Checks how Sfx shares built streams: which calls return one stored stream, which build afresh,
 * and how prewarming fills the store ahead of use. Seeds fold into a small number of slots, and
 * the first call to reach a slot decides its sound for later callers. Comparing two Sfx::Stream
 * values compares pointers, so it asks for the same object, while comparing samples() asks only
 * for equal sound. The last two tests repeat these rules with several threads.
 */
#include "audio/sfx.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "audio/sfx_machines.h"
#include "audio/sfx_tools.h"
#include "engine/pool/worker_pool.h"

TEST(SfxCache, peek_never_builds_and_put_keeps_the_first_stream) {
    Sfx sfx;
    EXPECT_EQ(sfx.memo_peek("hurt1"), nullptr);
    EXPECT_EQ(sfx.thunder_peek(0, 0), nullptr);
    EXPECT_EQ(sfx.memo_size(), 0u);
    auto a = std::make_shared<const engine::PcmStream>();
    auto b = std::make_shared<const engine::PcmStream>();
    EXPECT_EQ(sfx.memo_put("k", a), a);
    // The second put hands back a, not b. A caller must therefore go on with the returned stream,
    // not the one it passed in.
    EXPECT_EQ(sfx.memo_put("k", b), a);
    EXPECT_EQ(sfx.memo_peek("k"), a);
}

TEST(SfxCache, a_slot_keeps_the_sound_of_the_first_seed_that_reached_it) {
    Sfx sfx;
    const Sfx::Stream first = sfx.hurt(5);  // slot 1
    EXPECT_EQ(sfx.hurt(1), first);
    // -1 wraps to slot 3, the slot that seed 3 asks for below.
    const Sfx::Stream three = sfx.hurt(-1);
    EXPECT_EQ(first->samples(), SfxTools::hurt(5).samples());
    // The recipe gets the caller's seed, not the slot number, so slot 1 holds the sound of seed 5.
    EXPECT_NE(first->samples(), SfxTools::hurt(1).samples());
    EXPECT_EQ(sfx.hurt(3), three);
    EXPECT_EQ(sfx.hurt(1000), sfx.hurt(0));
    const Sfx::Stream wood = sfx.chop_wood(7);
    EXPECT_EQ(sfx.chop_wood(3), wood);
    EXPECT_EQ(wood->samples(), SfxTools::chop_wood(7).samples());
    // Seeds 5 and 7 differ modulo 4 but agree modulo 2, which is how many slots this sound has.
    const Sfx::Stream crash = sfx.crash_impact(5, 1);
    EXPECT_EQ(sfx.crash_impact(7, 1), crash);
}

TEST(SfxCache, slot_built_sounds_hold_one_sound_per_key) {
    Sfx sfx;
    EXPECT_EQ(sfx.cat_meow(5), sfx.cat_meow(1));
    EXPECT_EQ(sfx.cat_meow(-3), sfx.cat_meow(1));
    EXPECT_EQ(sfx.step("grass", 5), sfx.step("grass", 1));
    EXPECT_EQ(sfx.cave("drip", 6), sfx.cave("drip", 2));
    // All four blade switch-offs are one sound under four keys.
    for (int v = 1; v < 4; ++v) {
        EXPECT_NE(sfx.saber_off(v), sfx.saber_off(0));
        EXPECT_EQ(sfx.saber_off(v)->samples(), sfx.saber_off(0)->samples());
    }
    // The wood break and the no-kind break sound alike but are two entries.
    EXPECT_NE(sfx.break_block("wood"), sfx.break_block(""));
    EXPECT_EQ(sfx.break_block("wood")->samples(), sfx.break_block("")->samples());
    EXPECT_NE(sfx.splash(1, true)->samples(), sfx.splash(1, false)->samples());
}

TEST(SfxCache, beds_doors_and_saws_have_their_own_slots) {
    Sfx sfx;
    const Sfx::Stream fire = sfx.fire(3);  // the first call decides
    EXPECT_EQ(sfx.fire(7), fire);
    EXPECT_EQ(fire->samples(), SfxMachines::fire(3).samples());
    const Sfx::Stream boil = sfx.boil(1);
    EXPECT_EQ(sfx.boil(2), boil);
    EXPECT_EQ(sfx.oven(), sfx.oven());
    EXPECT_NE(sfx.door_slide(true), sfx.door_slide(false));
    EXPECT_EQ(sfx.door_slide(true), sfx.door_slide(true));
    EXPECT_NE(sfx.saw(1), sfx.saw(2));
    EXPECT_EQ(sfx.saw(1), sfx.saw(1));
    // Beds and saws live outside the keyed map; recyclers are keyed by the whole seed.
    EXPECT_EQ(sfx.memo_size(), 0u);
    // Seeds 1 and 5 would meet in one slot modulo 4. Here they make two entries, so the map grows
    // with each new seed.
    EXPECT_NE(sfx.recycler(1), sfx.recycler(5));
    EXPECT_EQ(sfx.memo_size(), 2u);
}

TEST(SfxCache, uncached_generators_build_a_new_equal_stream_each_call) {
    Sfx sfx;
    struct Case {
        const char* name;
        std::function<Sfx::Stream()> make;
    };
    const Case cases[] = {
        {"fountain", [&] { return sfx.fountain(4242); }},
        {"chirp", [&] { return sfx.chirp(8); }},
        {"wolf_howl", [&] { return sfx.wolf_howl(5); }},
        {"wolf_growl", [&] { return sfx.wolf_growl(3); }},
        {"entry_roar_v", [&] { return sfx.entry_roar_v(9, 1.5, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both streams are held at once. If the first were freed before the second was built, the
        // allocator could reuse its address and the pointer check would mean nothing.
        const Sfx::Stream a = c.make(), b = c.make();
        EXPECT_NE(a, b);
        EXPECT_EQ(a->samples(), b->samples());
    }
    EXPECT_EQ(sfx.memo_size(), 0u);
}

TEST(SfxPrewarm, rows_fill_the_cache_and_out_of_range_rows_do_nothing) {
    Sfx sfx;
    // Valid rows are 0 to 88, so 89 is the first index past the end.
    sfx.prewarm(89);
    sfx.prewarm(-1);
    EXPECT_EQ(sfx.memo_size(), 0u);
    sfx.prewarm(27);
    EXPECT_NE(sfx.memo_peek("saber_hum1"), nullptr);
    // Row 27 runs a second time here and finds its key filled, which is why the size ends at 89
    // and not 90.
    for (int i = 0; i < Sfx::PREWARM_ROWS; ++i) sfx.prewarm(i);
    EXPECT_EQ(sfx.memo_size(), 89u);  // every row has a key of its own
    EXPECT_NE(sfx.memo_peek("step_wood1"), nullptr);
    EXPECT_EQ(sfx.memo_peek("step_wood2"), nullptr);
    EXPECT_NE(sfx.memo_peek("break_dirt"), nullptr);
    // A slot first filled by prewarm holds the sound of seed v.
    EXPECT_EQ(sfx.hurt(6)->samples(), SfxTools::hurt(2).samples());
}

TEST(SfxPrewarm, house_set_holds_eleven_sounds) {
    Sfx sfx;
    sfx.prewarm_house();
    EXPECT_EQ(sfx.memo_size(), 11u);
    for (const char* key : {"mouse_squeak3", "cat_meow0", "cat_purr", "cat_hiss1"}) EXPECT_NE(sfx.memo_peek(key), nullptr);
}

TEST(SfxConcurrency, threads_racing_for_one_missing_key_get_one_stream) {
    Sfx sfx;
    constexpr int THREADS = 8;
    // Sized before the threads start, so each one writes its own element without a lock. The
    // elements are read only after the joins.
    std::vector<Sfx::Stream> got(THREADS);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            // Each thread counts itself in and spins until all eight have arrived, so that the
            // requests start close together.
            ++ready;
            while (ready.load() < THREADS) std::this_thread::yield();
            // The seeds run 2, 6, 10 up to 30: different seeds for one slot, so a thread that lost
            // the race must still return the winner's stream.
            got[t] = sfx.rooster_crow(t * 4 + 2);  // every thread asks for slot 2
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 1; t < THREADS; ++t) EXPECT_EQ(got[t], got[0]);
    EXPECT_EQ(sfx.memo_size(), 1u);
}

TEST(SfxConcurrency, overlapping_prewarm_tasks_leave_one_stream_per_key) {
    Sfx sfx;
    engine::WorkerPool pool(6);
    // Each row twice, as when two Worlds' schedules overlap, plus main-thread
    // callers asking for the same sounds meanwhile.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < Sfx::PREWARM_ROWS; ++i) pool.submit("prewarm", [&sfx, i] { sfx.prewarm(i); });
    pool.submit("house", [&sfx] { sfx.prewarm_house(); });
    // This call may run before, during or after the matching row's task. Whichever stream it gets
    // must still be the stored one once the pool is idle.
    const Sfx::Stream early = sfx.step("sand", 3);
    pool.wait_all();
    // The two sets share no key, so the total is 100. Step sand 3 adds nothing because a row
    // already covers it.
    EXPECT_EQ(sfx.memo_size(), 89u + 11u);
    EXPECT_EQ(sfx.step("sand", 3), early);
    for (int i = 0; i < Sfx::PREWARM_ROWS; ++i) {
        const Sfx::PrewarmRow& row = Sfx::PREWARM[size_t(i)];
        if (row.sound == "chop_stone") {
            EXPECT_EQ(sfx.chop_stone(row.seed + 4), sfx.chop_stone(row.seed));
        }
    }
}
