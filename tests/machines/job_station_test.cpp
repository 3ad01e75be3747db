/*
 * Runs furnaces and a stove through short scenes and checks their job queue: how the head job
 * counts down, where its output goes, and what is sent to the server or parked for later. A scene
 * makes a prop, start_smelt queues a job, and run() then moves the clock and the frames together
 * in steps of 0.1 s. Time moves in whole frames, so a remaining time is compared with a slack of
 * 0.11, just over one frame. The tests that read messages or the job cache call go_online first
 * and then set net_id, which is part of both the message text and the cache key.
 */
#include "machines/job_station.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "items/items.h"
#include "machines/job_code.h"
#include "machines/oven_station.h"
#include "machine_fixture.h"
#include "planet/vox.h"

namespace {

JobStation* station(PlacedProp* p) { return p->machine_as<JobStation>(); }

// Gives -1 in each channel when there is no mesh or its material is of another type, so a missing
// lamp cannot pass for a lit or a dark one.
glm::vec3 lamp_colour(const engine::MeshInstance3D* mi) {
    auto* m = mi ? dynamic_cast<engine::StandardMaterial*>(mi->active_material(0).get()) : nullptr;
    return m ? glm::vec3(m->albedo_color) : glm::vec3(-1.0f);
}

}  // namespace

TEST(JobStation, a_ninth_job_is_refused_and_jobs_run_one_after_another) {
    MachineScene s;
    PlacedProp* f = s.make_at(Vox::FURNACE);
    ASSERT_NE(station(f), nullptr);
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(f->start_smelt(Items::IRON_INGOT, 1, 10.0));
    EXPECT_FALSE(f->start_smelt(Items::IRON_INGOT, 1, 10.0));
    EXPECT_EQ(f->smelt_jobs.size(), 8u);
    EXPECT_TRUE(f->is_in_group("smelters"));
    // 50 frames take the head from 10 s to about 5. The next 5.2 s carry it two frames past its
    // end, so exactly one ingot is out and seven jobs remain.
    s.run(5.0);
    EXPECT_TRUE(f->is_burning());
    EXPECT_NEAR(f->smelt_jobs[0].left, 5.0, 0.11);
    EXPECT_DOUBLE_EQ(f->smelt_jobs[1].left, 10.0) << "only the head advances";
    s.run(5.2);
    EXPECT_EQ(Contents::count(f->bio, Items::IRON_INGOT), 1);
    EXPECT_EQ(f->smelt_jobs.size(), 7u);
    EXPECT_EQ(s.hero.count_of("Печь: готово - "), 1);
}

// The box takes 10 items, and a job is delivered whole or not at all: 9 + 1 = 10 fits, while 9 + 2
// = 11 and 10 + 1 = 11 do not. In the 9 + 2 case not even the one ingot that would fit comes out.
TEST(JobStation, a_full_box_holds_the_finished_job_until_room_is_made) {
    struct Case {
        int in_box, job_count;
        bool delivered;
    };
    for (const Case c : {Case{9, 1, true}, Case{9, 2, false}, Case{10, 1, false}}) {
        SCOPED_TRACE(c.in_box * 10 + c.job_count);
        MachineScene s;
        PlacedProp* f = s.make_at(Vox::FURNACE);
        f->bio[Vox::STONE] = c.in_box;
        f->start_smelt(Items::IRON_INGOT, c.job_count, 1.0);
        s.run(1.5);
        EXPECT_EQ(Contents::count(f->bio, Items::IRON_INGOT), c.delivered ? c.job_count : 0);
        if (c.delivered) continue;
        EXPECT_FALSE(f->is_burning());
        EXPECT_LE(f->smelt_jobs.front().left, 0.0);
        EXPECT_GT(f->smelt_jobs.front().left, -0.11) << "left falls below 0 by at most a frame";
        // Leaves exactly the room the job needs: 8 stones for a job of two, 9 for a job of one. A
        // single frame must then be enough to deliver.
        f->bio[Vox::STONE] = 10 - c.job_count - 0;
        if (f->bio[Vox::STONE] == 0) f->bio.erase(Vox::STONE);
        s.run(0.1);
        EXPECT_EQ(Contents::count(f->bio, Items::IRON_INGOT), c.job_count) << "delivered the frame after room is made";
    }
}

TEST(JobStation, an_electric_station_holds_its_job_without_power) {
    MachineScene s;
    PlacedProp* stove = s.make_at(ItemIds::STOVE);
    stove->start_smelt(Items::COOKED_POTATO, 1, 30.0);
    // Marks the stove powered once, stamped with the current clock. Nothing renews the stamp
    // during run(), so the power lasts through the next 2 s but not through the 4 s after that.
    s.power(stove);
    s.run(2.0);
    const double left = stove->smelt_jobs.front().left;
    EXPECT_NEAR(left, 28.0, 0.11);
    const engine::MeshInstance3D* light = stove->machine_as<OvenStation>()->status_light();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(lamp_colour(light), ScreenColours::LED_GREEN);
    s.run(4.0);  // no pass for 3.5 s: the stove loses power and holds
    EXPECT_FALSE(stove->powered);
    EXPECT_FALSE(stove->is_burning());
    EXPECT_EQ(lamp_colour(light), ScreenColours::LED_RED);
    // Read after the power has gone. The job ran on until the cut, so this is less than the 28 s
    // seen above, and the exact comparison below shows that a held job loses nothing.
    const double held = stove->smelt_jobs.front().left;
    s.run(2.0);
    EXPECT_DOUBLE_EQ(stove->smelt_jobs.front().left, held);
    s.power(stove);
    s.run(1.0);
    EXPECT_NEAR(stove->smelt_jobs.front().left, held - 1.0, 0.11);
}

TEST(JobStation, online_it_sends_the_queue_time_and_each_jobs_code) {
    MachineScene s;
    s.go_online();
    PlacedProp* f = s.make_at(Vox::FURNACE);
    f->net_id = 40;
    f->start_smelt(Items::IRON_INGOT, 2, 120.0);
    ASSERT_NE(f->smelt_jobs[0].jid, 0);
    // The key joins the account and the job's jid, so the jid has to be read from the queued job
    // before its messages can be looked up.
    const std::string key = JobCode::key(s.net.me, f->smelt_jobs[0].jid);
    EXPECT_EQ(s.sent_with("burn").back(), "state 40 burn=120");
    EXPECT_EQ(s.sent_with(key).back(), "state 40 " + key + "=" + std::to_string(JobCode::encode(Items::IRON_INGOT, 2, 120.0)));
    s.run(20.0);
    f->start_smelt(Items::IRON_INGOT, 1, 120.0);
    // burn is the time left in the whole queue, not in the head alone: 120 - 20 = 100 s for the
    // first job plus 120 s for the new one.
    EXPECT_EQ(s.sent_with("burn").back(), "state 40 burn=220");
    EXPECT_NE(f->smelt_jobs[0].jid, f->smelt_jobs[1].jid);
    // The sync every 15 s sends the time left; the end sends 0 under the key
    // and the output to the server's box.
    s.run(100.5);
    EXPECT_EQ(s.sent_with(key).back(), "state 40 " + key + "=0");
    EXPECT_EQ(s.mnet.sent.back(), "put 40 " + std::to_string(Items::IRON_INGOT) + "x2");
}

TEST(JobStation, parked_jobs_come_back_after_a_planet_switch_within_a_second) {
    MachineScene s;
    s.go_online();
    PlacedProp* f = s.make_at(Vox::FURNACE);
    f->net_id = 41;
    f->planet = 2;
    f->start_smelt(Items::IRON_INGOT, 1, 120.0);
    s.run(60.0);
    // queue_free takes effect in the frame that follows, so run() has to come before the cache is
    // read. The cache entry is found by planet and net_id, here {2, 41}.
    f->queue_free();  // the planet switch frees it: it parks
    s.run(0.1);
    EXPECT_EQ(s.sent_with("burn").back(), "state 41 burn=0");
    ASSERT_EQ(s.services.job_cache.count({2, 41}), 1u);
    // A new prop with an empty queue. It gets its job back only because it carries the same planet
    // and net_id as the one that was freed.
    PlacedProp* again = s.make_at(Vox::FURNACE);
    again->net_id = 41;
    again->planet = 2;
    s.run(1.0);
    ASSERT_EQ(again->smelt_jobs.size(), 1u);
    EXPECT_NEAR(again->smelt_jobs[0].left, 60.0 - 1.0, 0.11);
    // The 60 s that were left become the new total, not the 120 s the job began with.
    EXPECT_DOUBLE_EQ(again->smelt_jobs[0].total, 60.0) << "progress starts again from zero";
    EXPECT_TRUE(again->is_burning());
    EXPECT_TRUE(s.services.job_cache.empty());
}

// Five codes wait under one prop and one is restored. The three bad ones under this account's key
// are dropped from the cache too, so only the foreign entry is left there.
TEST(JobStation, restore_takes_only_this_accounts_valid_unique_codes) {
    MachineScene s;
    s.go_online();
    PlacedProp* f = s.make_at(Vox::FURNACE);
    f->net_id = 42;
    const int64_t code = JobCode::encode(Items::IRON_INGOT, 1, 30.0);
    s.services.remember_job(0, 42, "sj99_5", code);          // another account's
    s.services.remember_job(0, 42, "sj7_6", code);           // ours
    s.services.remember_job(0, 42, "sj7_9999999", code);     // a jid out of range
    s.services.remember_job(0, 42, "sj7_8", -5);             // a bad code
    s.services.remember_job(0, 42, "sj7_9", int64_t(1) << 40);
    s.run(0.1);
    ASSERT_EQ(f->smelt_jobs.size(), 1u);
    EXPECT_EQ(f->smelt_jobs[0].jid, 6);
    ASSERT_EQ(s.services.job_cache.count({0, 42}), 1u);
    const auto& left = s.services.job_cache.at({0, 42});
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(left.count("sj99_5"), 1u) << "a foreign account's code stays, never restored";
    // The same jid again is a duplicate and is dropped.
    s.services.remember_job(0, 42, "sj7_6", code);
    // Longer than the second within which a parked job is expected back, so the repeated code has
    // been looked at by the time the size is checked.
    s.run(1.1);
    EXPECT_EQ(f->smelt_jobs.size(), 1u);
}

TEST(JobStation, parked_jobs_come_back_in_the_order_they_were_stored) {
    MachineScene s;
    s.go_online();
    PlacedProp* f = s.make_at(Vox::FURNACE);
    f->net_id = 43;
    // In text order sj7_100 would come first and sj7_3 last.
    const struct {
        const char* key;
        ItemId out;
        int jid;
    } parked[] = {{"sj7_20", Items::IRON_INGOT, 20}, {"sj7_3", Items::GOLD_INGOT, 3}, {"sj7_100", Items::IRON_INGOT, 100}};
    for (const auto& p : parked) s.services.remember_job(0, 43, p.key, JobCode::encode(p.out, 1, 30.0));
    // Storing under a known key replaces the code but not the position: the head must still be jid
    // 20, now with a count of 2.
    s.services.remember_job(0, 43, "sj7_20", JobCode::encode(Items::IRON_INGOT, 2, 30.0));  // stored again: keeps its place
    s.run(0.1);
    ASSERT_EQ(f->smelt_jobs.size(), std::size(parked));
    for (size_t k = 0; k < std::size(parked); ++k) {
        EXPECT_EQ(f->smelt_jobs[k].jid, parked[k].jid) << k;
        EXPECT_EQ(f->smelt_jobs[k].out, parked[k].out) << k;
    }
    EXPECT_EQ(f->smelt_jobs[0].count, 2);
}

TEST(JobStation, an_observer_follows_the_burn_countdown_and_ends_it) {
    MachineScene s;
    s.go_online();
    PlacedProp* f = s.make_at(Vox::FURNACE);
    f->net_id = 43;
    // The station has no job of its own here. The count from the net alone makes it burn, and when
    // the 2 s run out it sends burn=0 itself.
    f->apply_net_state("burn", 2);
    EXPECT_TRUE(f->is_burning());
    s.run(2.1);
    EXPECT_FALSE(f->is_burning());
    EXPECT_EQ(s.sent_with("burn").back(), "state 43 burn=0");
    // A station running its own jobs ignores another client's count.
    f->start_smelt(Items::IRON_INGOT, 1, 50.0);
    f->apply_net_state("burn", 0);
    EXPECT_TRUE(f->is_burning());
}

// No time passes here, so both jobs still have their full 50 s left, yet the striker gets their
// output. There is one notice for each job, not for each item: two notices for three ingots.
TEST(JobStation, dismantling_gives_every_queued_job_to_the_striker) {
    MachineScene s;
    PlacedProp* f = s.make_at(Vox::FURNACE);
    f->start_smelt(Items::IRON_INGOT, 2, 50.0);
    f->start_smelt(Items::COPPER_INGOT, 1, 50.0);
    FakePropUser striker;
    for (int k = 0; k < PlacedProp::STRIKES_TO_DISMANTLE; ++k) f->hit(&striker);
    EXPECT_EQ(Contents::count(striker.bag, Items::IRON_INGOT), 2);
    EXPECT_EQ(Contents::count(striker.bag, Items::COPPER_INGOT), 1);
    EXPECT_EQ(striker.count_of("Печь: готово - "), 2);
    EXPECT_TRUE(f->smelt_jobs.empty());
}
