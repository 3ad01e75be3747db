// Falling pods and their wrecks in a headless World: the fall's path, the
// wreck's blows offline and online, its timeline, the crash table, the
// server's crashes mirrored by age, and the landing timer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include <glm/geometric.hpp>

#include "audio/sfx.h"
#include "engine/audio/null_audio.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/multi_mesh.h"
#include "items/drop_item.h"
#include "world/item_ids.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/fire_source.h"
#include "sky/planet_table.h"
#include "structures/crashed_pod.h"
#include "structures/falling_bit.h"
#include "structures/falling_pod.h"
#include "structures/fake_structure_sounds.h"
#include "structures/fake_structures_host.h"
#include "structures/shuttle_model.h"
#include "structures/soft_puffs.h"
#include "structures/structures_part.h"
#include "world/notice_sink.h"
#include "world/fake_object_net.h"
#include "world/world_fixture.h"

namespace {

struct FakeHud final : engine::Node, NoticeSink {
    FakeHud() : engine::Node("HUD") {}
    std::vector<std::string> said;
    void notify(std::string_view text) override { said.emplace_back(text); }
};

glm::dvec3 ground_at(int face, double i, double j) { return Geom::direction(face, i, j) * Geom::layer_radius(70); }
const glm::dvec3 SPOT = ground_at(Geom::FACE_PX, 900.5, 900.5);

struct CrashScene {
    FakeObjectNet net;
    WorldScene s;
    FakeHud* hud = nullptr;

    explicit CrashScene(bool online = false, Sfx* sounds = nullptr, engine::NullAudio* out = nullptr)
        : s({}, {.sfx = sounds,
                 .object_net = &net,
                 .audio = out,
                 .only = std::vector<WorldPart>{WorldPart::STRUCTURES, WorldPart::ITEMS}}) {
        net.online = online;
        hud = s.world->parent()->make_child<FakeHud>();
        s.body->pos = SPOT + glm::normalize(SPOT) * 2.0;
        s.follow();
    }
    World& world() { return *s.world; }
    void run(double seconds) {
        for (int k = 0; k < int(seconds * 60.0 + 0.5); ++k) s.frame();
    }
    CrashedPod* wreck(int64_t crash_id = -1, const glm::dvec3& at = SPOT) {
        auto made = std::make_unique<CrashedPod>();
        made->world = s.world;
        made->crash_id = crash_id;
        made->net = &net;
        auto* pod = static_cast<CrashedPod*>(s.world->add_child(std::move(made)));
        pod->start(at, -glm::normalize(at), {}, 1234);
        if (crash_id >= 0) s.world->net_crashes[crash_id] = engine::NodeRef(pod);
        return pod;
    }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (engine::Node* n : s.world->children())
            if (auto* t = dynamic_cast<T*>(n); t && !n->is_queued_for_deletion()) out.push_back(t);
        return out;
    }
};

}  // namespace

TEST(FallingPod, every_fall_starts_260_m_up_and_156_m_aside_and_lasts_the_same) {
    EXPECT_NEAR(FallingPod::fall_time(), 9.781, 0.001);
    struct Case {
        glm::dvec3 target;
        int64_t seed;
    } cases[] = {{SPOT, 1}, {SPOT, 99999}, {ground_at(Geom::FACE_PY, 2176.0, 2176.0), 7}, {ground_at(Geom::FACE_NZ, 10.5, 4000.5), -3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seed);
        const glm::dvec3 start = FallingPod::start_point(k.target, k.seed);
        EXPECT_EQ(start, FallingPod::start_point(k.target, k.seed));  // one seed, one start on every peer
        const glm::dvec3 u = glm::normalize(k.target), off = start - k.target;
        EXPECT_NEAR(glm::dot(off, u), 260.0, 1e-6);
        EXPECT_NEAR(glm::length(off - u * glm::dot(off, u)), 156.0, 1e-6);
    }
    EXPECT_NE(FallingPod::start_point(SPOT, 1), FallingPod::start_point(SPOT, 2));
}

TEST(CrashedPod, the_cargo_holds_the_drawn_salvage_the_ingots_and_sometimes_potatoes) {
    int with_potatoes = 0;
    for (int64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        engine::Rng rng(seed);
        const std::vector<CrashedPod::CargoRow> rows = CrashedPod::cargo_list(rng);
        ASSERT_TRUE(rows.size() == 6 || rows.size() == 7);
        struct Want {
            int item, lo, hi;
        } want[] = {{ItemIds::METAL_FRAGMENT, 3, 6}, {ItemIds::CHIP, 1, 2},        {ItemIds::HULL_PLATE, 1, 3},
                    {ItemIds::IRON_INGOT, 12, 12},   {ItemIds::COPPER_INGOT, 25, 25}, {ItemIds::GOLD_INGOT, 10, 10},
                    {ItemIds::POTATO, 1, 3}};
        for (size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].item, want[k].item);
            EXPECT_GE(rows[k].count, want[k].lo);
            EXPECT_LE(rows[k].count, want[k].hi);
        }
        with_potatoes += rows.size() == 7;
    }
    EXPECT_GT(with_potatoes, 90);   // about 0.6 of 200
    EXPECT_LT(with_potatoes, 150);
}

TEST(CrashedPod, ten_blows_offline_spill_the_cargo_around_it) {
    CrashScene c;
    CrashedPod* pod = c.wreck();
    EXPECT_TRUE(pod->has_collider());
    for (int k = 1; k < CrashedPod::HITS_TOTAL; ++k) EXPECT_FALSE(pod->hit(c.hud));
    EXPECT_TRUE(c.all<DropItem>().empty());
    EXPECT_TRUE(pod->hit(c.hud));
    EXPECT_TRUE(pod->taken_apart());
    EXPECT_FALSE(pod->has_collider());
    const std::vector<DropItem*> drops = c.all<DropItem>();
    ASSERT_TRUE(drops.size() == 6 || drops.size() == 7);
    std::map<int, int> by_item;
    for (DropItem* d : drops) {
        by_item[d->item] += d->count;
        const glm::dvec3 off = d->place - SPOT, u = glm::normalize(SPOT);
        const double flat = glm::length(off - u * glm::dot(off, u));
        EXPECT_GE(flat, CrashedPod::CARGO_NEAR - 1e-6);
        EXPECT_LE(flat, CrashedPod::CARGO_FAR + 1e-6);
    }
    EXPECT_EQ(by_item[ItemIds::IRON_INGOT], 12);
    EXPECT_EQ(by_item[ItemIds::COPPER_INGOT], 25);
    EXPECT_EQ(by_item[ItemIds::GOLD_INGOT], 10);
    ASSERT_EQ(c.hud->said.size(), 1u);
    EXPECT_EQ(c.hud->said[0], CrashedPod::TEXT_OPENED);
}

TEST(CrashedPod, online_the_tenth_blow_asks_the_server_once_and_drops_nothing) {
    CrashScene c(/*online=*/true);
    CrashedPod* pod = c.wreck(42);
    for (int k = 0; k < 14; ++k) EXPECT_FALSE(pod->hit(c.hud));
    const auto asks = c.net.named("z2_ask_crash_done");
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->args[0].as_int(), 0);
    EXPECT_EQ(asks[0]->args[1].as_int(), 42);
    EXPECT_FALSE(pod->taken_apart());
    EXPECT_TRUE(c.all<DropItem>().empty());
    // An online pod of no shared crash (a bot's, say) takes itself apart here.
    CrashedPod* own = c.wreck(-1, ground_at(Geom::FACE_PX, 920.5, 900.5));
    for (int k = 0; k < CrashedPod::HITS_TOTAL; ++k) own->hit(c.hud);
    EXPECT_TRUE(own->taken_apart());
}

TEST(CrashedPod, the_servers_word_opens_it_with_a_notice_for_players_within_60_m) {
    struct Case {
        bool mine;
        double hero_away;
        const char* notice;
    } cases[] = {{true, 10.0, CrashedPod::TEXT_NET_MINE},
                 {false, 59.0, CrashedPod::TEXT_NET_OTHER},
                 {false, 61.0, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hero_away);
        CrashScene c(/*online=*/true);
        CrashedPod* pod = c.wreck(5);
        c.s.body->pos = SPOT + glm::normalize(glm::cross(glm::dvec3(0, 1, 0), SPOT)) * k.hero_away;
        c.world().net_crash_done(5, k.mine);
        EXPECT_TRUE(pod->taken_apart());
        EXPECT_TRUE(c.all<DropItem>().empty());  // the server drops the shared cargo
        EXPECT_EQ(c.world().net_crashes.count(5), 0u);
        EXPECT_EQ(c.hud->said.size(), k.notice ? 1u : 0u);
        if (k.notice && !c.hud->said.empty()) {
            EXPECT_EQ(c.hud->said[0], k.notice);
        }
    }
}

TEST(CrashedPod, it_burns_down_at_600_s_and_is_gone_at_780_s) {
    CrashScene c;
    CrashedPod* pod = c.wreck();
    struct Step {
        double t;
        bool fire, burned;
    } steps[] = {{100.0, true, false}, {300.0, false, false}, {570.0, true, false}, {605.0, false, true}};
    for (const Step& k : steps) {
        SCOPED_TRACE(k.t);
        c.run(k.t - pod->age());
        EXPECT_EQ(pod->fire_lit(), k.fire);
        EXPECT_EQ(pod->flames_shown(), k.fire);
        EXPECT_EQ(pod->burned(), k.burned);
    }
    EXPECT_FALSE(pod->has_collider());
    EXPECT_GE(pod->ember_count(), 4);
    EXPECT_LE(pod->ember_count(), 6);
    // Burnt out: it gives nothing, also to the tenth blow.
    for (int k = 0; k < CrashedPod::HITS_TOTAL; ++k) EXPECT_FALSE(pod->hit(c.hud));
    EXPECT_EQ(pod->hits(), 0);
    EXPECT_TRUE(c.all<DropItem>().empty());
    c.run(780.0 - pod->age() + 0.1);
    EXPECT_TRUE(c.all<CrashedPod>().empty());
}

TEST(CrashedPod, its_flames_and_then_its_embers_set_alight_only_while_the_fire_burns) {
    CrashScene c;
    CrashedPod* pod = c.wreck();
    struct Step {
        double t;
        bool burns;
    } steps[] = {{1.0, true}, {239.0, true}, {300.0, false}, {565.0, true}, {605.0, true}, {775.0, false}};
    for (const Step& k : steps) {
        SCOPED_TRACE(k.t);
        c.run(k.t - pod->age());
        const std::vector<glm::dvec3> fires = pod->fire_points();
        ASSERT_FALSE(fires.empty());
        const glm::dvec3 up = glm::normalize(fires[0]);
        EXPECT_EQ(pod->burning_near(fires[0] + up * 1.4), k.burns);
        EXPECT_FALSE(pod->burning_near(fires[0] + up * 1.6));
        // What the hero's fire test asks of the group's members.
        ASSERT_NE(pod->fire_source(), nullptr);
        EXPECT_TRUE(pod->fire_source()->is_in_group(FireSource::GROUP));
        const auto* source = dynamic_cast<const FireSource*>(pod->fire_source());
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->burning_near(fires[0] + up * 1.4), k.burns);
    }
}

TEST(CrashedPod, leaving_the_tree_erases_only_its_own_crash_entry) {
    CrashScene c;
    CrashedPod* pod = c.wreck(7);
    CrashedPod* other = c.wreck(8, ground_at(Geom::FACE_PX, 940.5, 900.5));
    c.world().net_crashes[8] = engine::NodeRef(c.s.body);  // the crash's node is another by now
    pod->queue_free();
    other->queue_free();
    c.s.frame();
    EXPECT_EQ(c.world().net_crashes.count(7), 0u);
    EXPECT_EQ(c.world().net_crashes.count(8), 1u);
}

TEST(CrashSites, the_servers_crash_falls_lies_burning_or_is_gone_by_its_age) {
    const double fall = FallingPod::fall_time();
    struct Case {
        const char* what;
        double age;
        bool falling, wreck;
        double wreck_t;
    } cases[] = {
        {"fresh: the whole fall", 0.0, true, false, 0.0},
        {"just under a second before landing", fall - 1.01, true, false, 0.0},
        {"landed a moment ago", fall + 5.0, false, true, 5.0},
        {"five minutes old: smoke only", 300.0, false, true, 300.0 - fall},
        {"burnt out", fall + 601.0, false, false, 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CrashScene c(/*online=*/true);
        c.world().spawn_net_crash(0, 9, SPOT, 555, "arida", k.age);
        c.s.frame();  // the timeline takes up the wreck's age
        const auto falls = c.all<FallingPod>();
        const auto wrecks = c.all<CrashedPod>();
        EXPECT_EQ(falls.size(), k.falling ? 1u : 0u);
        EXPECT_EQ(wrecks.size(), k.wreck ? 1u : 0u);
        EXPECT_EQ(c.world().net_crashes.count(9), k.falling || k.wreck ? 1u : 0u);
        if (!falls.empty()) {
            EXPECT_EQ(falls[0]->crash_id, 9);
            EXPECT_EQ(falls[0]->variant, "arida");
            EXPECT_EQ(c.world().net_crashes[9].get(), falls[0]);
        }
        if (!wrecks.empty()) {
            EXPECT_TRUE(wrecks[0]->late);
            EXPECT_NEAR(wrecks[0]->age(), k.wreck_t + 1.0 / 60.0, 1e-9);
            EXPECT_EQ(wrecks[0]->fire_lit(), k.wreck_t < CrashedPod::FIRE_TIME);
            EXPECT_EQ(c.world().net_crashes[9].get(), wrecks[0]);
        }
        // A crash the table holds is not made twice.
        c.world().spawn_net_crash(0, 9, SPOT, 555, "arida", k.age);
        EXPECT_EQ(c.all<FallingPod>().size() + c.all<CrashedPod>().size(), falls.size() + wrecks.size());
    }
}

TEST(CrashSites, bad_crash_rows_and_other_planets_make_nothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        int64_t planet, id;
        glm::dvec3 spot;
        double age;
    } cases[] = {
        {"another planet", 2, 1, SPOT, 0.0},
        {"no planet", 6, 1, SPOT, 0.0},
        {"a negative planet", -1, 1, SPOT, 0.0},
        {"id 0", 0, 0, SPOT, 0.0},
        {"a negative id", 0, -4, SPOT, 0.0},
        {"a spot that is no number", 0, 1, glm::dvec3(nan, 1.0, 1.0), 0.0},
        {"a spot in the planet's core", 0, 1, glm::dvec3(0.0, 0.0, 10.0), 0.0},
        {"a spot in deep space", 0, 1, SPOT * 3.0, 0.0},
        {"an age that is no number", 0, 1, SPOT, nan},
        {"a negative age", 0, 1, SPOT, -5.0},
        {"an endless age", 0, 1, SPOT, std::numeric_limits<double>::infinity()},
    };
    struct SeedCase {
        const char* what;
        int64_t seed;
    } seeds[] = {{"a negative seed", -7}, {"a seed that would overflow", INT64_MAX}};
    for (const SeedCase& k : seeds) {
        SCOPED_TRACE(k.what);
        CrashScene c(/*online=*/true);
        c.world().spawn_net_crash(0, 1, SPOT, k.seed, "", 0.0);
        EXPECT_TRUE(c.all<FallingPod>().empty());
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CrashScene c(/*online=*/true);
        c.world().spawn_net_crash(k.planet, k.id, k.spot, 1, "", k.age);
        EXPECT_TRUE(c.all<FallingPod>().empty());
        EXPECT_TRUE(c.all<CrashedPod>().empty());
        EXPECT_TRUE(c.world().net_crashes.empty());
        c.world().net_crash_done(k.id, true);  // nothing to open: nothing happens
    }
}

TEST(CrashSites, a_falling_pod_lands_as_a_registered_wreck_after_its_fall) {
    CrashScene c(/*online=*/true);
    // The ground under the target streams in on workers: a loaded machine may
    // take longer than the fall, and the wreck would land on no ground.
    ASSERT_TRUE(c.s.run_until_idle());
    c.world().spawn_net_crash(0, 3, SPOT, 321, "", 0.0);
    ASSERT_EQ(c.all<FallingPod>().size(), 1u);
    FallingPod* pod = c.all<FallingPod>()[0];
    c.s.frame();
    EXPECT_NEAR(glm::length(glm::dvec3(pod->position) - FallingPod::start_point(SPOT, 321)), FallingPod::SPEED / 60.0,
                0.01);
    // A z2_crash_done for a pod still in the air changes nothing.
    c.world().net_crash_done(3, false);
    EXPECT_FALSE(pod->landed());
    c.run(FallingPod::fall_time() + 0.1);
    EXPECT_TRUE(c.all<FallingPod>().empty());
    const auto wrecks = c.all<CrashedPod>();
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_EQ(wrecks[0]->crash_id, 3);
    EXPECT_FALSE(wrecks[0]->late);
    EXPECT_EQ(wrecks[0]->seed(), 321);
    EXPECT_EQ(c.world().net_crashes[3].get(), wrecks[0]);
    // On the ground under the target.
    const glm::dvec3 at = wrecks[0]->position_d(), u = glm::normalize(SPOT);
    EXPECT_LT(glm::length(at - u * glm::dot(at, u)), 1e-3);
    EXPECT_NE(c.world().get_block_at(at - u * 0.5), Vox::AIR);
    EXPECT_EQ(c.world().get_block_at(at + u * 0.5), Vox::AIR);
    // The planet's leave forgets the crashes with its nodes.
    c.world().part<StructuresPart>()->leave_planet(c.world());
    EXPECT_TRUE(c.world().net_crashes.empty());
}

TEST(CrashSites, one_seed_tears_the_same_parts_off_and_the_wreck_lies_without_them) {
    CrashScene c(/*online=*/true);
    c.world().spawn_net_crash(0, 3, SPOT, 8080, "", 0.0);
    c.world().spawn_net_crash(0, 4, SPOT, 8080, "", 0.0);
    const auto falls = c.all<FallingPod>();
    ASSERT_EQ(falls.size(), 2u);
    c.s.frame();
    const std::vector<FallingPod::Tear> plan = falls[0]->tear_plan();  // the pod goes when it lands
    ASSERT_FALSE(plan.empty());
    ASSERT_EQ(plan.size(), falls[1]->tear_plan().size());
    for (size_t k = 0; k < plan.size(); ++k) {
        EXPECT_EQ(plan[k].part, falls[1]->tear_plan()[k].part);
        EXPECT_EQ(plan[k].at, falls[1]->tear_plan()[k].at);
        EXPECT_GE(plan[k].at, 0.35);
        EXPECT_LE(plan[k].at, 0.8);
    }
    // Most of the way down every planned part has flown off on its own.
    c.run(FallingPod::fall_time() * 0.85);
    EXPECT_EQ(falls[0]->lost_parts().size(), plan.size());
    EXPECT_GE(c.all<FallingBit>().size(), plan.size());
    c.run(FallingPod::fall_time() * 0.15 + 0.1);
    const auto wrecks = c.all<CrashedPod>();
    ASSERT_EQ(wrecks.size(), 2u);
    for (const auto& tear : plan) {
        engine::Node* model = wrecks[0]->find_child("Model");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(wrecks[0]->find_child(tear.part), nullptr);
        EXPECT_EQ(model->find_child(tear.part), nullptr);
    }
    // The bits are gone four seconds after they flew off.
    c.run(FallingBit::LIFE);
    EXPECT_TRUE(c.all<FallingBit>().empty());
}

// The falling pod's smoke starts with the fall and hangs behind it along the
// line it came down, in soft puffs that fade to their rim.
TEST(FallingPod, its_smoke_trails_behind_it_along_the_fall) {
    const engine::Image puff = SoftPuffs::image();
    EXPECT_NEAR(puff.get_pixel(32, 32).a, 1.0f, 0.05f);
    EXPECT_NEAR(puff.get_pixel(32 + 14, 32).a, 0.55f, 0.05f);  // 45 % of the radius
    EXPECT_NEAR(puff.get_pixel(0, 32).a, 0.0f, 0.05f);
    EXPECT_EQ(puff.get_pixel(32, 32).r, 1.0f);

    CrashScene c(/*online=*/true);
    ASSERT_TRUE(c.s.run_until_idle());
    c.world().spawn_net_crash(0, 8, SPOT, 555, "", 0.0);
    ASSERT_EQ(c.all<FallingPod>().size(), 1u);
    FallingPod* pod = c.all<FallingPod>()[0];
    const engine::CpuParticles3D* smoke = pod->smoke();
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->emitting);
    c.run(3.0);
    EXPECT_TRUE(smoke->emitting);
    ASSERT_GT(smoke->active_count(), 10);
    const auto* mat = dynamic_cast<const engine::StandardMaterial*>(smoke->draw_mesh->surface_material(0).get());
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->state.blend, engine::BlendMode::Mix);  // smoke darkens; only fire adds light
    const glm::dvec3 start = FallingPod::start_point(SPOT, 555);
    const glm::dvec3 dir = glm::normalize(SPOT - start), at(pod->position);
    const glm::mat4 g = smoke->global_matrix();
    ASSERT_NE(smoke->multimesh, nullptr);
    const int shown = smoke->multimesh->visible_instance_count();
    ASSERT_GT(shown, 0);
    double furthest = 0.0;  // the oldest puffs stay where they were let go
    for (int i = 0; i < shown; ++i) {
        const glm::dvec3 p(g * smoke->multimesh->instance_transform(i)[3]);
        EXPECT_LT(glm::dot(p - at, dir), 0.5) << i;  // never ahead of the pod
        furthest = std::max(furthest, -glm::dot(p - at, dir));
        const glm::dvec3 off = p - at - dir * glm::dot(p - at, dir);
        EXPECT_LT(glm::length(off), 20.0) << i;  // close to the line it fell
    }
    EXPECT_GT(furthest, 50.0);
}

// A roar that comes late starts as far into the sound as the pod has fallen;
// one that comes after the landing is never played.
TEST(FallingPod, a_late_roar_keeps_in_step_with_the_fall_and_one_after_the_landing_is_dropped) {
    const struct Case {
        double ready_after;
        bool played;
    } cases[] = {{0.0, true}, {4.0, true}, {FallingPod::fall_time() + 0.5, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ready_after);
        engine::NullAudio out;
        CrashScene c(/*online=*/true);
        ASSERT_TRUE(c.s.run_until_idle());
        auto sounds = std::make_unique<FakeStructureSounds>(out);
        FakeStructureSounds& heard = *sounds;
        c.world().part<StructuresPart>()->set_sounds(std::move(sounds));
        c.world().spawn_net_crash(0, 5, SPOT, 777, "", 0.0);
        ASSERT_EQ(c.all<FallingPod>().size(), 1u);
        engine::NodeRef pod(c.all<FallingPod>()[0]);
        c.s.frame();
        ASSERT_EQ(heard.roars.size(), 1u);
        const FakeStructureSounds::Ask ask = heard.roars[0];
        ASSERT_TRUE(ask.done);
        EXPECT_EQ(ask.seed, 777);
        EXPECT_NEAR(ask.seconds, FallingPod::fall_time() + 0.3, 1e-9);
        EXPECT_TRUE(ask.kind >= 0 && ask.kind < Sfx::ROAR_KINDS);
        c.run(k.ready_after);
        const int before = out.play_count();
        // Twelve seconds of roar, longer than any fall.
        ask.done(std::make_shared<engine::PcmStream>(std::vector<int16_t>(size_t(12 * 22050), int16_t(900)), 22050, 1));
        if (!k.played) {
            EXPECT_EQ(pod.get(), nullptr);
            EXPECT_EQ(out.play_count(), before);
            continue;
        }
        auto* p = static_cast<FallingPod*>(pod.get());
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->roar_player(), nullptr);
        EXPECT_TRUE(p->roar_player()->playing());
        ASSERT_EQ(out.play_count(), before + 1);
        EXPECT_NEAR(out.plays().back().from_seconds, p->distance() / FallingPod::SPEED, 0.02);
        EXPECT_NEAR(out.plays().back().from_seconds, k.ready_after, 0.05);
    }
}

// Through the game's own sound library: the roar is built on a worker and
// played at the pod, the boom rings for the falls whose seed draws one, and
// two falls of one seed agree on it.
TEST(FallingPod, the_game_builds_the_roar_on_a_worker_and_booms_alike_for_one_seed) {
    Sfx sfx;
    engine::NullAudio out;
    CrashScene c(/*online=*/true, &sfx, &out);
    ASSERT_TRUE(c.s.run_until_idle());
    bool some_boom = false, some_quiet = false;
    for (int64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        FallingPod* a = c.world().part<StructuresPart>()->landing().spawn_falling_pod(c.world(), SPOT, "", seed, -1);
        FallingPod* b = c.world().part<StructuresPart>()->landing().spawn_falling_pod(c.world(), SPOT, "", seed, -1);
        c.s.tree.frame(0.0);
        ASSERT_NE(a->roar_player(), nullptr);
        EXPECT_EQ(a->boom_player() != nullptr, b->boom_player() != nullptr);
        if (a->boom_player()) {
            EXPECT_TRUE(a->boom_player()->playing());
            EXPECT_NE(a->boom_player()->stream(), nullptr);
        }
        (a->boom_player() ? some_boom : some_quiet) = true;
        // The roar comes back on the main thread once the worker has built it.
        engine::NodeRef keep(a);
        for (int n = 0; n < 2000 && !a->roar_player()->playing(); ++n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            c.s.tree.frame(0.0);
        }
        ASSERT_EQ(keep.get(), a);
        EXPECT_TRUE(a->roar_player()->playing());
        ASSERT_NE(a->roar_player()->stream(), nullptr);
        EXPECT_GT(a->roar_player()->stream()->length_seconds(), FallingPod::fall_time());
        a->queue_free();
        b->queue_free();
        c.s.tree.frame(0.0);
    }
    EXPECT_TRUE(some_boom);
    EXPECT_TRUE(some_quiet);
}

// A landed pod's wreck crashes once, through the worker's answer, and its
// fire crackles while it burns: silent between the first fire and the
// flare-up, and run out once the embers are cold. A late joiner's wreck
// burns without the crash.
TEST(CrashedPod, the_landed_wreck_crashes_once_and_its_fire_sounds_while_it_burns) {
    engine::NullAudio out;
    CrashScene c(/*online=*/true);
    ASSERT_TRUE(c.s.run_until_idle());
    auto sounds = std::make_unique<FakeStructureSounds>(out);
    FakeStructureSounds& heard = *sounds;
    c.world().part<StructuresPart>()->set_sounds(std::move(sounds));
    const std::vector<FakeStructureSounds::Ask>& asked = heard.impacts;
    // A four-second bed, as the sound library makes it.
    const auto bed = std::make_shared<engine::PcmStream>(std::vector<int16_t>(size_t(4 * 22050), int16_t(700)), 22050, 1);
    heard.fire_bed = bed;
    auto run = [&](double seconds) {
        for (int k = 0; k < int(seconds * 60.0 + 0.5); ++k) {
            c.s.frame();
            out.update(1.0 / 60.0);
        }
    };
    c.world().spawn_net_crash(0, 6, SPOT, 4321, "", 0.0);
    run(FallingPod::fall_time() + 0.1);
    ASSERT_EQ(c.all<CrashedPod>().size(), 1u);
    CrashedPod* pod = c.all<CrashedPod>()[0];
    // The torn-off parts' clanks first, then the one crash of the landing.
    ASSERT_GE(asked.size(), 2u);
    for (size_t k = 0; k + 1 < asked.size(); ++k) {
        EXPECT_EQ(asked[k].seed, int64_t(4321 + k + 1));
        EXPECT_EQ(asked[k].kind, 1);
    }
    EXPECT_EQ(asked.back().seed, 4321);
    EXPECT_TRUE(asked.back().kind >= 0 && asked.back().kind <= 2);
    asked.back().done(std::make_shared<engine::PcmStream>(std::vector<int16_t>(size_t(22050), int16_t(900)), 22050, 1));
    ASSERT_NE(pod->impact_player(), nullptr);
    EXPECT_TRUE(pod->impact_player()->playing());
    ASSERT_NE(pod->fire_player(), nullptr);
    EXPECT_EQ(pod->fire_player()->stream(), bed);
    EXPECT_LE(glm::length(pod->fire_player()->position() - pod->position_d()), 1.0 + 1e-6);
    const struct Step {
        double t;
        bool sounding;
    } steps[] = {{100.0, true}, {239.0, true}, {241.0, false}, {500.0, false}, {565.0, true}, {700.0, true}, {776.0, false}};
    for (const Step& k : steps) {
        SCOPED_TRACE(k.t);
        run(k.t - pod->age());
        EXPECT_EQ(pod->fire_player()->playing(), k.sounding);
    }

    // Late: the server's crash is already 300 s on the ground.
    heard.impacts.clear();
    c.world().spawn_net_crash(0, 7, SPOT, 99, "", FallingPod::fall_time() + 300.0);
    std::vector<CrashedPod*> late;
    for (CrashedPod* w : c.all<CrashedPod>())
        if (w->crash_id == 7) late.push_back(w);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(late[0]->impact_player(), nullptr);
    run(0.1);
    ASSERT_NE(late[0]->fire_player(), nullptr);
    EXPECT_FALSE(late[0]->fire_player()->playing());
}

TEST(LandingPods, offline_one_pod_a_game_day_online_a_proposal_every_few_minutes) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        CrashScene c(online);
        c.world().load_planet(PlanetTable::profile_of(0));
        c.s.body->pos = c.world().get_spawn_position();
        ASSERT_TRUE(c.s.run_until_idle());
        auto host = std::make_unique<FakeStructuresHost>();
        FakeStructuresHost& clock = *host;
        clock.tod = 0.2;
        c.world().part<StructuresPart>()->set_host(std::move(host));
        LandingPods& landing = c.world().part<StructuresPart>()->landing();
        int tries = 0;
        // Each try waits 180..420 s; a try over a hole uses none of the day.
        for (int k = 0; k < 8; ++k) {
            const double wait = landing.timer() + 0.01;
            landing.update(c.world(), wait);
            ++tries;
        }
        const size_t falls = c.all<FallingPod>().size();
        if (online) {
            EXPECT_EQ(falls, 0u);
            EXPECT_GE(c.net.named("z2_ask_crash").size(), 6u);
            for (const auto* ask : c.net.named("z2_ask_crash")) {
                const glm::dvec3 spot(ask->args[1].as_vector());
                const double d = glm::length(spot - c.s.body->pos);
                EXPECT_GT(d, 60.0);
                EXPECT_LT(d, 175.0);
                EXPECT_GE(ask->args[2].as_int(), 1);
                EXPECT_LE(ask->args[2].as_int(), 100000);
            }
        } else {
            EXPECT_EQ(falls, 1u);
            EXPECT_EQ(landing.budget(), 0);
            ASSERT_FALSE(c.hud->said.empty());
            EXPECT_EQ(c.hud->said[0], LandingPods::TEXT_FALLING);
            // A new day brings the next.
            clock.tod = 0.1;
            for (int k = 0; k < 8 && c.all<FallingPod>().size() < 2; ++k) landing.update(c.world(), landing.timer() + 0.01);
            EXPECT_EQ(c.all<FallingPod>().size(), 2u);
        }
    }
}

namespace {

int bursts_under(const engine::Node& n) {
    int count = 0;
    for (const engine::Node* c : n.children())
        if (auto* p = dynamic_cast<const engine::CpuParticles3D*>(c); p && p->one_shot && !c->is_queued_for_deletion())
            ++count;
    return count;
}

bool additive(const engine::CpuParticles3D& p) {
    const auto* mat = dynamic_cast<const engine::StandardMaterial*>(p.draw_mesh->surface_material(0).get());
    return mat && mat->state.blend == engine::BlendMode::Add;
}

}  // namespace

// The wreck's fire and smoke are particles on the timeline it burns by: the
// impact's bursts (not for a late joiner's wreck) that clear away, three
// flames until the first fire dies and again larger at the flare-up, the
// smoke column until 420 s and again at the flare-up, then low flames on the
// embers and thin smoke until the last 25 s.
TEST(CrashedPod, its_fire_and_smoke_are_particles_that_follow_its_timeline) {
    CrashScene c;
    CrashedPod* pod = c.wreck();
    c.s.frame();
    EXPECT_EQ(bursts_under(*pod), 3);
    c.run(3.0);
    EXPECT_EQ(bursts_under(*pod), 0);  // each burst removed itself once burned out

    ASSERT_EQ(pod->flame_emitters().size(), 3u);
    ASSERT_NE(pod->smoke(), nullptr);
    for (const engine::CpuParticles3D* f : pod->flame_emitters()) {
        EXPECT_TRUE(additive(*f));
        EXPECT_GT(f->active_count(), 5);
    }
    EXPECT_FALSE(additive(*pod->smoke()));
    EXPECT_GT(pod->smoke()->active_count(), 5);

    struct Step {
        double t;
        bool flames, smoke;
        float flame_top;  // the largest tongue, against the first fire's
    } steps[] = {{100.0, true, true, 0.9f}, {300.0, false, true, 0.9f}, {450.0, false, false, 0.9f},
                 {570.0, true, true, 0.9f * 1.5f}};
    for (const Step& k : steps) {
        SCOPED_TRACE(k.t);
        c.run(k.t - pod->age());
        EXPECT_EQ(pod->smoke()->emitting, k.smoke);
        for (const engine::CpuParticles3D* f : pod->flame_emitters()) {
            EXPECT_EQ(f->emitting, k.flames);
            EXPECT_FLOAT_EQ(f->scale_max, k.flame_top);
        }
    }
    c.run(605.0 - pod->age());
    ASSERT_TRUE(pod->burned());
    EXPECT_TRUE(pod->flame_emitters().empty());
    EXPECT_EQ(int(pod->ember_emitters().size()), pod->ember_count());
    for (const engine::CpuParticles3D* f : pod->ember_emitters()) EXPECT_TRUE(f->emitting);
    EXPECT_EQ(pod->smoke()->amount, CrashedPod::EMBER_SMOKE);
    EXPECT_TRUE(pod->smoke()->emitting);
    c.run(760.0 - pod->age());
    for (const engine::CpuParticles3D* f : pod->ember_emitters()) EXPECT_FALSE(f->emitting);
    EXPECT_FALSE(pod->smoke()->emitting);

    // A wreck made for a late joiner skips the impact.
    auto made = std::make_unique<CrashedPod>();
    made->world = c.s.world;
    made->late = true;
    auto* late = static_cast<CrashedPod*>(c.s.world->add_child(std::move(made)));
    late->start(SPOT, -glm::normalize(SPOT), {}, 99);
    c.s.frame();
    EXPECT_EQ(bursts_under(*late), 0);
    EXPECT_EQ(late->flame_emitters().size(), 3u);
}

// Some of the loose parts land burning and go out after 8 to 20 s; over
// many seeds about two in five do.
TEST(CrashedPod, some_loose_parts_burn_for_a_while) {
    CrashScene c;
    size_t parts_burning = 0, parts = 0;
    for (int64_t seed = 1; seed <= 40; ++seed) {
        auto made = std::make_unique<CrashedPod>();
        made->world = c.s.world;
        auto* pod = static_cast<CrashedPod*>(c.s.world->add_child(std::move(made)));
        pod->start(SPOT, -glm::normalize(SPOT), {}, seed);
        parts_burning += pod->part_flame_count();
        for (const engine::Node* n : pod->children()) parts += n->name().rfind("Debris_", 0) == 0 ? 1u : 0u;
        if (seed == 1) {
            engine::NodeRef keep(pod);
            c.run(21.0);
            ASSERT_EQ(keep.get(), pod);
        }
        pod->queue_free();
    }
    ASSERT_GT(parts, 40u);
    const double share = double(parts_burning) / double(parts);
    EXPECT_GT(share, 0.25);
    EXPECT_LT(share, 0.55);
}

// A torn-off part burns as it flies and clanks once, with the impact sound
// of kind 1 for the fall's seed and the number of parts lost so far; a clank
// built after the part is gone is dropped.
TEST(FallingBit, a_torn_off_part_burns_and_clanks_where_it_flies) {
    engine::NullAudio out;
    CrashScene c(/*online=*/true);
    ASSERT_TRUE(c.s.run_until_idle());
    auto sounds = std::make_unique<FakeStructureSounds>(out);
    std::vector<FakeStructureSounds::Ask>& asked = sounds->impacts;
    c.world().part<StructuresPart>()->set_sounds(std::move(sounds));
    c.world().spawn_net_crash(0, 3, SPOT, 8080, "", 0.0);
    c.s.frame();
    const size_t planned = c.all<FallingPod>()[0]->tear_plan().size();
    c.run(FallingPod::fall_time() * 0.85);
    const std::vector<FallingBit*> bits = c.all<FallingBit>();
    ASSERT_FALSE(bits.empty());  // a part torn off early may have gone already
    ASSERT_EQ(asked.size(), planned);
    for (size_t k = 0; k < planned; ++k) {
        EXPECT_EQ(asked[k].seed, 8080 + int64_t(k) + 1);
        EXPECT_EQ(asked[k].kind, 1);
    }
    for (FallingBit* b : bits) {
        ASSERT_NE(b->fire(), nullptr);
        EXPECT_GT(b->fire()->active_count(), 0);
        ASSERT_NE(b->clank_player(), nullptr);
        EXPECT_DOUBLE_EQ(b->clank_player()->pitch(), 1.6);
        EXPECT_DOUBLE_EQ(b->clank_player()->volume_db(), -10.0);
    }
    const auto pcm = [] { return std::make_shared<engine::PcmStream>(std::vector<int16_t>(2205, int16_t(800)), 22050, 1); };
    asked.back().done(pcm());  // the newest part still flies
    EXPECT_TRUE(bits.back()->clank_player()->playing());
    c.run(FallingBit::LIFE + 0.1);
    ASSERT_TRUE(c.all<FallingBit>().empty());
    const int plays = out.play_count();
    asked.front().done(pcm());  // its part has gone
    EXPECT_EQ(out.play_count(), plays);
}

namespace {

// The hull's colour: the first surface's albedo of the node "Hull".
glm::vec4 hull_colour(engine::Node3D& model) {
    auto* hull = dynamic_cast<engine::MeshInstance3D*>(model.find_child("Hull"));
    if (!hull || !hull->mesh) return glm::vec4(-1.0f);
    auto* m = dynamic_cast<engine::StandardMaterial*>(hull->active_material(0).get());
    return m ? m->albedo_color : glm::vec4(-1.0f);
}

bool all_unfogged(const engine::Node& n) {
    if (const auto* mi = dynamic_cast<const engine::MeshInstance3D*>(&n); mi && mi->mesh)
        for (int k = 0; k < mi->mesh->surface_count(); ++k)
            if (auto* m = dynamic_cast<engine::StandardMaterial*>(mi->active_material(k).get()); m && m->state.fog)
                return false;
    for (const engine::Node* c : n.children())
        if (!all_unfogged(*c)) return false;
    return true;
}

}  // namespace

TEST(ShuttleModel, the_model_file_brings_its_loose_parts_and_heat_surfaces_and_the_desert_wears_its_own) {
    glm::vec4 hulls[2];
    int k = 0;
    for (const char* variant : {"", "arida"}) {
        SCOPED_TRACE(variant);
        engine::Node3D holder("Holder");
        std::vector<std::shared_ptr<engine::StandardMaterial>> heat;
        engine::Node3D* model = ShuttleModel::build(holder, variant, heat, /*fogged=*/false);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), "Model");
        EXPECT_EQ(model->find_child("NoseTip"), nullptr);  // the file's look, not the one built in code
        for (const char* part : FallingPod::TEAR_NAMES) EXPECT_NE(model->find_child(part), nullptr) << part;
        ASSERT_FALSE(heat.empty());
        for (const auto& m : heat) {
            EXPECT_EQ(m->emission, ShuttleModel::HEAT_GLOW);
            EXPECT_FLOAT_EQ(m->emission_energy, 0.0f);
        }
        EXPECT_TRUE(all_unfogged(*model));  // plain to see high in the sky
        hulls[k++] = hull_colour(*model);
    }
    EXPECT_EQ(ShuttleModel::model_path("arida"), ShuttleModel::MODEL_ARIDA);
    EXPECT_EQ(ShuttleModel::model_path("petra"), ShuttleModel::MODEL);
    EXPECT_GE(hulls[0].a, 0.0f);
    EXPECT_NE(hulls[0], hulls[1]);
}
