// The side jobs of the ladder on the real hero of a headless game scene: a
// crashed shuttle lying near is walked to, broken with bare hands and its
// cargo picked up; a burning hero steps back from it; a wreck that will not
// break is left alone, and so is a guarded one, while a bot that a guard
// robot shoots names it and runs out of its reach, and one that a guard comes
// for runs before the first bolt and keeps out of its circle while the wreck
// lasts; an armed bot drops the race for a shuttle that lies guarded; a
// warrior goes at night where the others wait; a sapling goes onto a stump
// with room above it, else onto open ground around the home; bricks and metal
// for the house come from the furnace beside it; an explorer takes out of its
// chest the rocket material the crew brought; a home inside a live guard's
// circle waits while the bot gathers for it outside (even with a few of
// each block in the bag), one by a lying guard
// is built where the guard does not reach, and one behind a risen robot's
// circle is walked to round it; no site is chosen within a guarded wreck's
// reach; a walk under way when a wreck falls across it goes round the
// lying guard; a walk goes round a burning wreck's flames, and a hero set
// alight by them steps away; a tree struck only from inside a guard's
// ground waits for the guard to go; the stone and sand for a house by a
// guarded wreck come from outside its guard's ground, and a prop by it is
// set down from a stand outside that ground or waits for the burn-down; a
// furnace no stand outside that ground reaches is neither walked to nor set
// down there.
#include <set>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_house.h"
#include "creatures/robot.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "props/placed_prop.h"
#include "player/hero_scene.h"
#include "player/hero_life.h"
#include "structures/crash_guard.h"
#include "structures/crashed_pod.h"
#include "structures/structures_part.h"
#include "world/trees_part.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "scene_night.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

// One bot of a role on a patch of level grass around the spawn.
struct Sandbox : SceneSandbox {
    Sandbox() : SceneSandbox("bot_wrecks") {}
    void make(const std::string& role, int flat_half = 16) {
        ASSERT_TRUE(land());
        scene.flatten(base, top, flat_half, Vox::GRASS);
        bot = add_offline_bot(scene, "Сборщик", role, user, 7);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilderTestSeam::kit(bot->builder()).skip();
        bot->job = "role";
    }
    // The bot stood (di, dj) off the spawn on the flat ground, left half a
    // second to settle there.
    void stand_off(int di, int dj = 0) {
        BlockCell start = base;
        start.i += di;
        start.j += dj;
        scene.stand(start, top);
        run(30, [] { return false; });
    }
    // A wreck whose first fire has burned out, lying `di` columns along +i
    // (and `dj` along +j);
    // unless `guarded`, its guard was taken away before the bot came.
    CrashedPod* wreck_at(double di, bool guarded = false, double dj = 0.0) {
        auto* pod = w().make_child<CrashedPod>();
        pod->world = &w();
        pod->late = true;
        const glm::dvec3 spot = on_ground(di, dj);
        pod->start(spot, glm::normalize(on_ground(di, dj + 1.0) - spot), {}, 17);
        pod->set_age(CrashedPod::FIRE_TIME + 60.0);
        if (!guarded) pod->take_guard_away();
        return pod;
    }
    void night() { ASSERT_TRUE(set_scene_midnight(scene)); }
};

}  // namespace

TEST(BotWrecks, a_bot_breaks_a_crashed_shuttle_with_bare_hands_and_picks_up_its_cargo) {
    Sandbox s;
    s.make("builder");
    // A pick in hand: the blows are the bare hand's.
    s.hero().inv.give(ItemIds::PICK_STONE, 1);
    ASSERT_TRUE(s.bot->crafter().hold(ItemIds::PICK_STONE));
    CrashedPod* pod = s.wreck_at(9.0);
    const engine::NodeRef ref(pod);
    // Its house not even begun: the wreck comes first all the same.
    s.bot->job = "home";
    s.bot->enter("rest");
    ASSERT_TRUE(s.run(60 * 20, [&] { return s.bot->state == "wreck"; })) << s.bot->state;
    EXPECT_TRUE(s.said("упал челнок в"));
    bool with_tool = false;
    ASSERT_TRUE(s.run(60 * 40, [&] {
        with_tool = with_tool || (s.bot->body().mouse_held() && Items::is_tool_item(s.hero().inv.held_item()));
        return !ref.get();
    })) << s.bot->state << " hits " << pod->hits();
    EXPECT_FALSE(with_tool);
    EXPECT_TRUE(s.said("разобрал обломки челнока - подбираю, что выпало"));
    // The fixed ingots of every pod's cargo end in the bag.
    ASSERT_TRUE(s.run(60 * 40, [&] {
        for (const CrashedPod::CargoRow& row : CrashedPod::CARGO)
            if (s.bot->crafter().count(ItemId(row.item)) < row.count) return false;
        return true;
    })) << s.bot->state;
    EXPECT_FALSE(s.bot->body().mouse_held());
}

TEST(BotWrecks, a_burning_hero_backs_off_and_a_wreck_that_will_not_break_is_left_for_half_an_hour) {
    Sandbox s;
    s.make("builder");
    CrashedPod* pod = s.wreck_at(3.0);
    BotTestSeam::wreck(*s.bot) = pod;
    s.bot->enter("wreck");
    s.hero().life().survival.burning.ignite(5.0);
    s.run(20, [] { return false; });
    EXPECT_TRUE(s.bot->body().key_held(engine::Key::S));
    EXPECT_FALSE(s.bot->body().key_held(engine::Key::W));
    EXPECT_FALSE(s.bot->body().mouse_held());
    EXPECT_EQ(pod->hits(), 0);
    s.hero().life().survival.burning.extinguish();
    // A minute in the state and still whole: given up.
    s.run(2, [] { return false; });
    EXPECT_FALSE(s.bot->body().key_held(engine::Key::S));
    BotTestSeam::state_t(*s.bot) = 61.0;
    s.run(2, [] { return false; });
    EXPECT_TRUE(s.said("ОТЧЁТ: обломки челнока разобрать не вышло"));
    EXPECT_NE(s.bot->state, "wreck");
    EXPECT_TRUE(BotTestSeam::wreck_skipped(*s.bot, pod));
    EXPECT_EQ(BotTestSeam::wreck_near(*s.bot, 260.0), nullptr);
}

TEST(BotWrecks, a_guarded_wreck_is_left_alone_and_a_guard_that_shoots_is_named_and_run_from) {
    Sandbox s;
    s.make("warrior");
    CrashedPod* pod = s.wreck_at(14.0, /*guarded=*/true);
    ASSERT_TRUE(pod->guard().has_body());
    // The guard's body lies by it: the bot does not walk up and wake it.
    EXPECT_FALSE(BotTestSeam::wreck_step(*s.bot));
    EXPECT_TRUE(s.said("охрана - с голыми руками туда не пойду"));
    // The guard rises anyway (another player woke it) and opens fire.
    pod->guard().raise_body();
    ASSERT_FALSE(pod->guard().robots().empty());
    const auto robot_at = BotTestSeam::guard_near(*s.bot, pod->object_position(), 10.0);
    ASSERT_TRUE(robot_at.has_value());
    EXPECT_EQ(BotTestSeam::wreck_near(*s.bot, 260.0), nullptr);
    s.bot->enter("rest");
    // Its first bolt lands before the bot has seen it come.
    s.hero().life().take_damage(12.0, *robot_at);
    bool fled = false;
    ASSERT_TRUE(s.run(60 * 60, [&] {
        fled = fled || s.bot->mode() == "flee_guard";
        return fled && s.bot->mode().empty();
    })) << s.bot->mode() << " health " << s.hero().health();
    EXPECT_TRUE(s.said("меня бьёт охрана челнока - убегаю"));
    EXPECT_EQ(BotTestSeam::hurt_why(*s.bot), "робот-охранник");
    // Out of its reach, or dead of it; never dead of a cause unknown.
    EXPECT_FALSE(s.said("погиб (?)"));
    if (s.hero().health() > 0.0) {
        EXPECT_FALSE(BotTestSeam::guard_near(*s.bot, s.hero().position_d(), Robot::SHOOT_MAX).has_value());
    }
}

TEST(BotWrecks, a_guard_coming_is_run_from_before_its_first_blow_and_its_circle_is_kept_out_of_while_the_wreck_lasts) {
    Sandbox s;
    s.make("builder", 48);
    // The wreck lies 26 m off, its guard's body beside it: nearer than its
    // waking reach the body rises, so a walk there waits.
    CrashedPod* pod = s.wreck_at(26.0, /*guarded=*/true);
    const glm::dvec3 post = pod->object_position();
    s.bot->enter("rest");
    s.bot->walker().go_to(s.on_ground(20.0), "", 1.0);
    EXPECT_EQ(s.bot->state, "rest");
    EXPECT_TRUE(s.said("туда пока не иду - там охрана челнока"));
    EXPECT_TRUE(pod->guard().has_body());
    // Another player wakes it: the bot stands inside its circle, and the
    // robot comes for it.
    pod->guard().raise_body();
    ASSERT_FALSE(pod->guard().robots().empty());
    double least_hp = s.hero().health();
    bool fled = false;
    ASSERT_TRUE(s.run(60 * 60, [&] {
        least_hp = std::min(least_hp, s.hero().health());
        fled = fled || s.bot->mode() == "flee_guard";
        return fled && s.bot->mode().empty();
    })) << s.bot->mode() << " health " << s.hero().health();
    EXPECT_TRUE(s.said("ко мне идёт охрана челнока - ухожу"));
    EXPECT_FALSE(s.said("меня бьёт охрана челнока"));
    EXPECT_EQ(least_hp, 20.0);
    // The flight ends out of the circle, where the robot turns back to its post.
    EXPECT_GT(glm::distance(s.hero().position_d(), post), Robot::GUARD_R);
    // While the wreck lies there its robot keeps the circle: the way back
    // to the place the bot worked waits outside.
    s.run(90, [] { return false; });
    s.bot->walker().go_to(s.on_ground(0.0), "", 1.0);
    EXPECT_EQ(s.bot->state, "rest");
    EXPECT_EQ(s.hero().health(), 20.0);
    // At the burn-down the robot burns with the wreck, and the way is open.
    pod->set_age(CrashedPod::BURN_AT + 1.0);
    ASSERT_TRUE(s.run(60 * 10, [&] { return !BotTestSeam::guard_near(*s.bot, post, 3.0 * Robot::GUARD_R); }));
    s.run(90, [] { return false; });
    s.bot->walker().go_to(s.on_ground(0.0), "", 1.0);
    EXPECT_EQ(s.bot->state, "goto");
}

// A wreck falls across a walk already under way, its guard's body beside
// it: the rest of the way is planned anew round the body's waking reach, so
// the body lies on and the bot gets to its goal unharmed.
TEST(BotWrecks, a_walk_under_way_when_a_wreck_falls_across_it_goes_round_the_lying_guard) {
    Sandbox s;
    s.make("builder", 56);
    s.bot->enter("rest");
    const glm::dvec3 goal = s.on_ground(52.0);
    s.bot->walker().go_to(goal, "", 1.0);
    ASSERT_EQ(s.bot->state, "goto");
    s.run(10, [] { return false; });
    CrashedPod* pod = s.wreck_at(28.0, /*guarded=*/true);
    ASSERT_TRUE(pod->guard().has_body());
    double nearest = 1.0e9;
    ASSERT_TRUE(s.run(60 * 60, [&] {
        nearest = std::min(nearest, glm::distance(s.hero().position_d(), pod->object_position()));
        return s.bot->state != "goto";
    })) << s.bot->state;
    EXPECT_TRUE(pod->guard().has_body()) << "the guard rose, the bot passed " << nearest << " m from the wreck";
    EXPECT_GT(nearest, CrashGuard::WAKE_DIST);
    EXPECT_LT(glm::distance(s.hero().position_d(), goal), 3.0);
    EXPECT_EQ(s.hero().health(), 20.0);
}

// A wreck still burning lies across the straight way to the goal: the walk
// goes round its flames (one step through them burns on for seconds, ~15
// health), and a goal within their reach is not walked to at all; a hero
// set alight beside them steps out of their berth.
TEST(BotWrecks, a_walk_goes_round_a_burning_wreck_and_a_burning_hero_steps_out_of_its_flames) {
    Sandbox s;
    s.make("builder", 32);
    CrashedPod* pod = s.wreck_at(10.0);
    pod->set_age(10.0);
    ASSERT_TRUE(pod->fire_burning());
    s.bot->enter("rest");
    s.bot->walker().go_to(s.on_ground(20.0), "", 1.0);
    ASSERT_EQ(s.bot->state, "goto");
    bool burned = false;
    double nearest = 1.0e9;
    ASSERT_TRUE(s.run(60 * 60, [&] {
        burned = burned || s.hero().life().is_burning();
        for (const glm::dvec3& p : pod->fire_points())
            nearest = std::min(nearest, glm::distance(p, s.hero().position_d()));
        return glm::distance(s.hero().position_d(), s.on_ground(20.0)) < 1.5;
    })) << s.bot->state << " at " << glm::distance(s.hero().position_d(), s.on_ground(20.0));
    EXPECT_FALSE(burned);
    EXPECT_GT(nearest, CrashedPod::FIRE_REACH);
    EXPECT_TRUE(pod->fire_burning());
    // Right by the flames: refused while they burn.
    s.bot->enter("rest");
    s.bot->walker().go_to(pod->fire_points().front(), "", 1.0);
    EXPECT_EQ(s.bot->state, "rest");
    EXPECT_TRUE(s.said("туда пока не иду - там огонь"));
    // Set alight beside the flames with nothing else on: it steps out of
    // their berth and the burning goes out.
    BlockCell by = s.base;
    by.i += 8;
    s.scene.stand(by, s.top);
    s.bot->enter("rest");
    s.hero().life().survival.burning.ignite(5.0);
    bool fled = false;
    ASSERT_TRUE(s.run(60 * 20, [&] {
        fled = fled || s.bot->mode() == "flee_fire";
        return fled && s.bot->mode().empty() && !s.hero().life().is_burning();
    })) << s.bot->mode();
    EXPECT_TRUE(s.said("горю - отхожу от огня"));
    for (const glm::dvec3& p : pod->fire_points())
        EXPECT_GT(glm::distance(p, s.hero().position_d()), CrashedPod::FIRE_REACH + 1.0);
}

// A bot asleep inside a robot's circle (its bed 26 m from a wreck that fell
// by its house) gets up when the robot comes for it and runs before the
// first bolt: asleep, it would have been shot where it lay, since harm does
// not wake a sleeper.
TEST(BotWrecks, a_sleeping_bot_gets_up_when_a_guard_comes_for_it_and_runs_before_the_first_bolt) {
    Sandbox s;
    s.make("builder", 48);
    s.night();
    if (::testing::Test::HasFatalFailure()) return;
    CrashedPod* pod = s.wreck_at(26.0, /*guarded=*/true);
    s.bot->enter("sleep");
    s.hero().life().sleep.start_net_sleep(s.hero().position_d());
    s.run(60, [] { return false; });
    ASSERT_TRUE(BotTestSeam::is_sleeping(*s.bot));
    // Another player wakes the guard: the robot comes for the sleeper.
    pod->guard().raise_body();
    ASSERT_FALSE(pod->guard().robots().empty());
    double least_hp = s.hero().health();
    bool fled = false;
    s.run(60 * 40, [&] {
        least_hp = std::min(least_hp, s.hero().health());
        fled = fled || s.bot->mode() == "flee_guard";
        return fled && s.bot->mode().empty();
    });
    EXPECT_TRUE(s.said("ко мне идёт охрана челнока - встаю"));
    EXPECT_TRUE(fled) << "state " << s.bot->state << ", health " << s.hero().health();
    EXPECT_FALSE(BotTestSeam::is_sleeping(*s.bot));
    EXPECT_EQ(least_hp, 20.0);
}

// A shuttle seen falling 8 m from a sleeping bot: where it lands its flames
// reach the bed's ground and its guard's body rises at once at a sleeper that
// near. The bot gets up and is out of the body's waking distance before the
// landing, and no flame or blow reaches it.
TEST(BotWrecks, a_sleeping_bot_gets_up_and_leaves_before_a_shuttle_falling_by_it_lands) {
    Sandbox s;
    s.make("builder", 48);
    s.night();
    if (::testing::Test::HasFatalFailure()) return;
    s.bot->enter("sleep");
    s.hero().life().sleep.start_net_sleep(s.hero().position_d());
    s.run(60, [] { return false; });
    ASSERT_TRUE(BotTestSeam::is_sleeping(*s.bot));
    s.w().part<StructuresPart>()->landing().spawn_falling_pod(s.w(), s.on_ground(8.0), "", 17, -1);
    double least_hp = s.hero().health();
    CrashedPod* pod = nullptr;
    ASSERT_TRUE(s.run(60 * 15, [&] {
        least_hp = std::min(least_hp, s.hero().health());
        for (engine::Node* n : s.w().children())
            if (auto* p = dynamic_cast<CrashedPod*>(n)) pod = p;
        return pod != nullptr;
    }));
    EXPECT_TRUE(s.said("сюда падает челнок - встаю"));
    EXPECT_FALSE(BotTestSeam::is_sleeping(*s.bot));
    EXPECT_GT(glm::distance(s.hero().position_d(), pod->object_position()), CrashGuard::WAKE_DIST);
    s.run(60 * 20, [&] {
        least_hp = std::min(least_hp, s.hero().health());
        return false;
    });
    EXPECT_TRUE(pod->guard().has_body()) << "its guard still lies by the wreck";
    EXPECT_EQ(least_hp, 20.0);
}

// A home inside a live robot's circle is out of reach until the wreck burns
// down; meanwhile the bot fells a tree outside the circle for it, whether
// its bag holds none of the house's blocks or already a few of each (then
// it rested the whole wait: nothing it lacked outright, so nothing to fetch).
TEST(BotWrecks, a_home_inside_a_live_guards_circle_waits_while_the_bot_fells_a_tree_outside_it) {
    for (const bool few_of_each : {false, true}) {
        SCOPED_TRACE(few_of_each ? "a few of each block in the bag" : "none of the house's blocks in the bag");
        Sandbox s;
        s.make("farmer", 48);
        BotBuilder& b = s.bot->builder();
        // The wreck lies 44 m off, its robot up at its post; the home is 14 m
        // from the wreck, well inside the circle, and the bot stands outside it.
        CrashedPod* pod = s.wreck_at(44.0, /*guarded=*/true);
        pod->guard().raise_body();
        ASSERT_FALSE(pod->guard().robots().empty());
        const glm::dvec3 post = pod->object_position();
        BotBuilderTestSeam::set_site(b, s.cell(30, 0, s.top + 1));
        // A tree behind the bot, away from the circle.
        for (int y = s.top + 1; y <= s.top + 5; ++y)
            s.w().set_block_ijy(s.base.face, s.base.i - 6, s.base.j + 3, y, Vox::LOG);
        s.w().set_block_ijy(s.base.face, s.base.i - 6, s.base.j + 3, s.top + 6, Vox::LEAVES);
        ASSERT_TRUE(s.scene.run_until_idle());
        s.hero().inv.give(ItemIds::SHARP_STONE, 1);
        int logs = 0;
        if (few_of_each) {
            std::set<int> kinds;
            for (const auto& [cell, block] : BotBuilderTestSeam::plan_blocks(b)) kinds.insert(block);
            for (int k : kinds) s.hero().inv.give(ItemId(k), 6);
            logs = s.bot->crafter().count(Vox::LOG);
        }
        s.run(30, [] { return false; });
        ASSERT_GT(glm::distance(s.hero().position_d(), post), Robot::GUARD_R + 2.0);
        s.bot->job = "home";
        s.bot->enter("rest");
        double nearest = 1e9;
        bool refused = false;
        ASSERT_TRUE(s.run(60 * 90, [&] {
            nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
            refused = refused || s.said("туда пока не иду - там охрана челнока");
            return s.bot->crafter().count(Vox::LOG) > logs;
        })) << s.bot->state << " after " << s.bot->walker().after();
        EXPECT_TRUE(s.said("к дому пока не пройти - запасаю материал"));
        EXPECT_FALSE(refused) << "the walk home is not even tried while there is wood to fell";
        EXPECT_GT(nearest, Robot::GUARD_R);
        EXPECT_EQ(s.hero().health(), 20.0);
    }
}

TEST(BotWrecks, an_armed_bot_leaves_the_shuttle_it_raced_for_once_it_lies_there_guarded) {
    Sandbox s;
    s.make("warrior", 30);
    s.hero().inv.give(Items::BLASTER, 1);
    s.hero().inv.give(Items::ENERGY_CELL, 4);
    ASSERT_TRUE(BotTestSeam::gun_ready(*s.bot));
    // The shuttle it raced for came down 24 m off, its guard's body beside it.
    CrashedPod* pod = s.wreck_at(24.0, /*guarded=*/true);
    BotTestSeam::pod_target(*s.bot) = true;
    BotTestSeam::pod_pos(*s.bot) = pod->object_position();
    s.bot->enter("rest");
    bool to_wreck = false;
    ASSERT_TRUE(s.run(60 * 30, [&] {
        to_wreck = to_wreck || s.bot->walker().after() == "wreck";
        return !BotTestSeam::pod_target(*s.bot);
    })) << s.bot->state;
    // The blaster is for rivals: the race ends without a walk that wakes the guard.
    EXPECT_FALSE(to_wreck);
    EXPECT_TRUE(pod->guard().has_body());
}

TEST(BotWrecks, at_night_only_a_warrior_goes_for_a_wreck_and_a_hurt_bot_never) {
    struct Case {
        const char* role;
        bool at_night;
        double health;
        bool goes;
    };
    const Case cases[] = {
        {"builder", false, 20.0, true},
        {"builder", true, 20.0, false},
        {"warrior", true, 20.0, true},
        {"warrior", false, 7.0, false},
    };
    for (const Case& c : cases) {
        Sandbox s;
        s.make(c.role);
        s.wreck_at(12.0);
        if (c.at_night) s.night();
        s.hero().life().survival.vitals.health = c.health;
        EXPECT_EQ(BotTestSeam::wreck_step(*s.bot), c.goes) << c.role << (c.at_night ? " at night" : " by day");
        if (c.goes) {
            EXPECT_EQ(s.bot->walker().after(), "wreck");
        }
    }
}

TEST(BotWrecks, a_sapling_goes_onto_a_stump_with_room_above_it_else_onto_open_ground_by_the_home) {
    Sandbox s;
    s.make("farmer");
    BotBuilder& b = s.bot->builder();
    // Two stumps: one under a block two cells up, one free; a third on stone.
    const GridCell roofed = s.cell(4, -3, s.top + 1), open = s.cell(5, 3, s.top + 1), stone = s.cell(-4, 2, s.top + 1);
    s.w().set_block_ijy(roofed.face, roofed.i, roofed.j, roofed.y + 2, Vox::PLANKS);
    s.w().set_block_ijy(stone.face, stone.i, stone.j, stone.y - 1, Vox::STONE);
    ASSERT_TRUE(s.scene.run_until_idle());
    b.stumps() = {stone, roofed, open};
    EXPECT_EQ(BotTestSeam::stump_spot(*s.bot), open);
    // The stump on stone is gone for good; the roofed one waits.
    EXPECT_EQ(b.stumps(), (std::vector<GridCell>{roofed, open}));
    s.hero().inv.give(ItemIds::SAPLING, 2);
    s.bot->enter("rest");
    ASSERT_TRUE(s.run(60 * 30, [&] { return s.bot->crafter().count(ItemIds::SAPLING) == 1 && s.bot->state != "plant"; }))
        << s.bot->state;
    EXPECT_TRUE(s.said("посадил росток - вырастет дерево"));
    const TreesPart* trees = s.w().part<TreesPart>();
    ASSERT_NE(trees, nullptr);
    auto planted = [&](const GridCell& c) {
        for (const TreesPart::SaplingRecord& r : trees->saplings())
            if (!r.gone && r.cell.face == c.face && r.cell.i == c.i && r.cell.j == c.j && r.cell.y == c.y) return true;
        return false;
    };
    EXPECT_TRUE(planted(open));
    EXPECT_FALSE(planted(roofed));

    // With no stump left to take, a home gives open ground around it: away
    // from the house, on grass, with nothing growing within three columns.
    b.stumps() = {roofed};
    BotBuilderTestSeam::set_site(b, s.cell(-5, -4, s.top + 1));
    const GridCell spot = BotTestSeam::plant_spot(*s.bot);
    ASSERT_NE(spot, BotPath::NO_CELL);
    EXPECT_EQ(s.bot->ground().block_at(spot), Vox::AIR);
    EXPECT_EQ(s.bot->ground().block_at({spot.face, spot.i, spot.j, spot.y - 1}), Vox::GRASS);
    EXPECT_FALSE(b.is_protected(spot));
    EXPECT_FALSE(std::abs(spot.i - open.i) <= 3 && std::abs(spot.j - open.j) <= 3);
}

TEST(BotWrecks, bricks_and_metal_for_the_house_come_from_the_furnace_beside_it) {
    Sandbox s;
    s.make("raider");
    BotBuilder& b = s.bot->builder();
    // A brick house planned (none of it built) and a furnace standing beside it.
    BotBuilderTestSeam::set_site(b, s.cell(3, -4, s.top + 1));
    auto* furnace = s.w().make_child<PlacedProp>();
    const glm::dvec3 at = BotHouse::floor_point(s.cell(-3, 3, s.top + 1));
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    furnace->set_object_transform(at, glm::dmat3(east, up, glm::cross(east, up)));
    furnace->setup(Vox::FURNACE);
    s.run(5, [] { return false; });
    ASSERT_EQ(b.furnace(), furnace);
    s.hero().inv.craft_state().mark_crafted(Vox::FURNACE);
    const int wanted = s.bot->fitout().brick_wanted();
    ASSERT_GT(wanted, 8);
    s.hero().inv.give(Vox::DIRT, 8);
    s.hero().inv.give(Vox::LOG, 4);
    ASSERT_TRUE(s.bot->fitout().get_brick(8));
    ASSERT_TRUE(s.run(60 * 20, [&] { return s.said("заложил в печь: 2"); })) << s.bot->state;
    int bricks = 0;
    for (const PlacedProp::SmeltJob& j : furnace->smelt_jobs) bricks += j.out == Vox::BRICK ? j.count : 0;
    EXPECT_EQ(bricks, 8);
    EXPECT_EQ(s.bot->crafter().count(Vox::DIRT), 0);
    // Queued bricks count against those still wanted.
    EXPECT_EQ(s.bot->fitout().brick_wanted(), wanted - 8);

    // Iron the fit-out asks for: the ore goes into the same furnace.
    BotTestSeam::wants(*s.bot)[ItemIds::IRON_INGOT] = 2;
    ASSERT_TRUE(s.bot->fitout().metal_wanted());
    s.hero().inv.give(Vox::IRON_ORE, 2);
    ASSERT_TRUE(s.bot->fitout().get_metal(ItemIds::IRON_INGOT));
    ASSERT_TRUE(s.run(60 * 20, [&] {
        for (const PlacedProp::SmeltJob& j : furnace->smelt_jobs)
            if (j.out == ItemIds::IRON_INGOT) return true;
        return false;
    })) << s.bot->state;
    EXPECT_EQ(s.bot->crafter().count(Vox::IRON_ORE), 0);
}

TEST(BotWrecks, an_explorer_takes_the_rocket_material_brought_to_its_chest_and_leaves_the_rest) {
    Sandbox s;
    s.make("explorer");
    Player& hero = s.hero();
    hero.inv.give(ItemIds::CHEST, 1);
    ASSERT_TRUE(s.bot->crafter().hold(ItemIds::CHEST));
    const auto read = [&s](int f, int i, int j, int y) { return s.w().get_block_ijy(f, i, j, y); };
    const auto dir = BotHouse::aim_place(read, hero.camera_position(), s.cell(2, 0, s.top + 1), 6.0);
    ASSERT_TRUE(dir);
    s.bot->body().snap(*dir);
    hero.update_target();
    hero.place_block();
    s.run(3, [] { return false; });
    PlacedProp* chest = nullptr;
    for (engine::Node* n : s.w().children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::CHEST) chest = p;
    ASSERT_NE(chest, nullptr);
    chest->bio = {{ItemIds::IRON_INGOT, 3}, {ItemIds::ENGINE, 1}, {ItemIds::APPLE, 2}};
    const int iron = s.bot->crafter().count(ItemIds::IRON_INGOT), engines = s.bot->crafter().count(ItemIds::ENGINE);
    ASSERT_TRUE(BotTestSeam::rocket_step(*s.bot));
    ASSERT_TRUE(s.run(60 * 20, [&] { return s.said("взял из сундука то, что нужно для ракеты"); })) << s.bot->state;
    EXPECT_EQ(s.bot->crafter().count(ItemIds::IRON_INGOT), iron + 3);
    EXPECT_EQ(s.bot->crafter().count(ItemIds::ENGINE), engines + 1);
    EXPECT_EQ(chest->bio, (Inventory{{ItemIds::APPLE, 2}}));
    // Not again within the minute.
    EXPECT_GE(BotTestSeam::rocket_next(*s.bot), s.bot->now() + 59.0);
    chest->bio[ItemIds::CHIP] = 1;
    EXPECT_FALSE(BotTestSeam::rocket_step(*s.bot));
}

// A guarded wreck and a home: a house begun before the wreck came down by it
// goes on where the guard does not reach (its lying body rises at 16 m from
// the wreck), and a home behind a risen robot's circle is walked to round
// the circle's edge; in neither is the guard woken or the bot shot.
TEST(BotWrecks, a_home_by_or_behind_a_guarded_wreck_is_built_from_outside_the_guards_reach) {
    struct Case {
        const char* name;
        int bot;      // where the bot starts, columns along +i
        double wreck;  // the wreck along +i, metres
        bool risen;    // its robot up at its post, else its body lying by it
        int home;      // the house's centre column along +i
    };
    const Case cases[] = {
        {"the wreck beside the home, its guard lying", 0, 30.0, false, 44},
        {"the wreck between the bot and the home, its robot risen", 44, 0.0, true, -44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox s;
        s.make("miner", 60);
        BotBuilder& b = s.bot->builder();
        s.stand_off(c.bot);
        CrashedPod* pod = s.wreck_at(c.wreck, /*guarded=*/true);
        if (c.risen) {
            pod->guard().raise_body();
            ASSERT_FALSE(pod->guard().robots().empty());
        }
        const glm::dvec3 post = pod->object_position();
        BotBuilderTestSeam::set_site(b, s.cell(c.home - 5, -4, s.top + 1));
        // Material enough for the first courses, so nothing is gathered.
        s.hero().inv.give(Vox::PLANKS, 120);
        s.hero().inv.give(Vox::LOG, 60);
        s.hero().inv.give(Vox::COBBLE, 180);
        s.hero().inv.give(Vox::DIRT, 60);
        s.run(30, [] { return false; });
        // The home's centre lies in ground the bot keeps out of, or beyond it.
        EXPECT_EQ(s.bot->walk_barred(b.home_center(), "") != "", !c.risen);
        s.bot->job = "home";
        s.bot->enter("rest");
        const int before = b.built();
        double nearest = 1e9;
        ASSERT_TRUE(s.run(60 * 240, [&] {
            nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
            return b.built() >= before + 12;
        })) << s.bot->state << " built " << b.built() - before << " at "
            << glm::distance(s.hero().position_d(), b.home_center()) << " m from home";
        EXPECT_GT(nearest, c.risen ? Robot::GUARD_R - 4.0 : CrashGuard::WAKE_DIST);
        if (!c.risen) {
            EXPECT_TRUE(pod->guard().has_body());
        }
        EXPECT_EQ(s.hero().health(), 20.0);
        EXPECT_FALSE(pod->burned());
    }
}

// No home is chosen within a guarded wreck's reach: its guard, lying or
// risen, keeps a circle of 38 m that a house's builder would work in. A
// wreck without a guard takes nothing from the survey.
TEST(BotWrecks, the_survey_takes_no_site_within_a_guarded_wrecks_reach) {
    struct Case {
        double wreck;  // along +i from the bot, metres
        bool guarded;
        bool site;
    };
    // The survey looks 16 columns about the bot.
    const Case cases[] = {{20.0, true, false}, {20.0, false, true}, {50.0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wreck << " m, guarded " << c.guarded);
        Sandbox s;
        s.make("farmer", 24);
        BotBuilder& b = s.bot->builder();
        CrashedPod* pod = s.wreck_at(c.wreck, c.guarded);
        s.bot->job = "home";
        s.bot->enter("survey");
        ASSERT_TRUE(s.run(200, [&] { return s.bot->state != "survey"; })) << s.bot->state;
        EXPECT_EQ(b.has_site(), c.site);
        if (b.has_site() && c.guarded) {
            const GridCell& site = BotBuilderTestSeam::site(b);
            const glm::dvec3 centre = Geom::block_center(site.face, site.i + 5, site.j + 4, site.y);
            EXPECT_GE(glm::distance(centre, pod->object_position()), Robot::GUARD_R + 2.0 + 6.0);
        }
    }
}

// The look for wood passes over a trunk in ground a guard keeps: the
// nearest tree stands by a wreck whose guard's body lies there, and the one
// felled is the farther tree outside that ground. Picked, the near one's
// walk was refused, the bot rested, and the next look picked it again.
TEST(BotWrecks, the_look_for_wood_passes_over_a_tree_where_a_lying_guard_would_rise) {
    Sandbox s;
    s.make("farmer", 48);
    CrashedPod* pod = s.wreck_at(24.0, /*guarded=*/true);
    const glm::dvec3 post = pod->object_position();
    const auto tree = [&](int di) {
        for (int y = s.top + 1; y <= s.top + 5; ++y) s.w().set_block_ijy(s.base.face, s.base.i + di, s.base.j + 2, y, Vox::LOG);
        s.w().set_block_ijy(s.base.face, s.base.i + di, s.base.j + 2, s.top + 6, Vox::LEAVES);
    };
    tree(10);   // 14 m from the wreck: within its guard's waking berth
    tree(-14);  // behind the bot, clear of it
    ASSERT_TRUE(s.scene.run_until_idle());
    s.hero().inv.give(ItemIds::SHARP_STONE, 1);
    s.run(30, [] { return false; });
    s.bot->enter("seek_tree");
    double nearest = 1e9;
    ASSERT_TRUE(s.run(60 * 90, [&] {
        nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
        return s.bot->crafter().count(Vox::LOG) > 0;
    })) << s.bot->state << " after " << s.bot->walker().after();
    EXPECT_FALSE(s.said("туда пока не иду - там охрана челнока"));
    EXPECT_GT(nearest, CrashGuard::WAKE_DIST);
    EXPECT_TRUE(pod->guard().has_body());
    // The near trunk still stands for after the burn-down.
    EXPECT_EQ(s.w().get_block_ijy(s.base.face, s.base.i + 10, s.base.j + 2, s.top + 1), int(Vox::LOG));
}

// A trunk just outside a guard's ground whose every felling stand lies within
// it (a rock wall behind it) was given up for good: once the wreck burned out
// the nearest tree was never felled. It waits while the ground is guarded,
// the bot fells a tree elsewhere, and once the guard is gone it is felled.
TEST(BotWrecks, a_tree_struck_only_from_a_guards_ground_waits_for_the_guard_to_go) {
    Sandbox s;
    s.make("farmer", 48);
    CrashedPod* pod = s.wreck_at(22.0, /*guarded=*/true);
    const glm::dvec3 post = pod->object_position();
    const auto tree = [&](int di) {
        for (int y = s.top + 1; y <= s.top + 5; ++y) s.w().set_block_ijy(s.base.face, s.base.i + di, s.base.j + 2, y, Vox::LOG);
        s.w().set_block_ijy(s.base.face, s.base.i + di, s.base.j + 2, s.top + 6, Vox::LEAVES);
    };
    tree(5);    // 18.5 m from the wreck: just outside its guard's waking berth
    tree(-14);  // behind the bot, clear of it
    // Rock three high on the near trunk's own column and the two away from
    // the wreck: it is struck only from the columns toward the wreck.
    for (int di = 3; di <= 5; ++di)
        for (int dj = 0; dj <= 4; ++dj)
            if (di != 5 || dj != 2)
                for (int y = s.top + 1; y <= s.top + 3; ++y)
                    s.w().set_block_ijy(s.base.face, s.base.i + di, s.base.j + dj, y, Vox::STONE);
    ASSERT_TRUE(s.scene.run_until_idle());
    const auto near_stands = [&] {
        return s.w().get_block_ijy(s.base.face, s.base.i + 5, s.base.j + 2, s.top + 1) == int(Vox::LOG);
    };
    s.hero().inv.give(ItemIds::SHARP_STONE, 1);
    s.run(30, [] { return false; });
    s.bot->enter("seek_tree");
    double nearest = 1e9;
    ASSERT_TRUE(s.run(60 * 90, [&] {
        nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
        return s.bot->crafter().count(Vox::LOG) > 0;
    })) << s.bot->state << " after " << s.bot->walker().after();
    EXPECT_GT(nearest, CrashGuard::WAKE_DIST);
    EXPECT_TRUE(near_stands()) << "felled inside the guard's ground";
    // The wreck burned down and its guard with it: the near tree is wood again.
    pod->take_guard_away();
    pod->queue_free();
    s.run(60 * 2, [] { return false; });
    s.bot->enter("seek_tree");
    EXPECT_TRUE(s.run(60 * 150, [&] { return !near_stands(); }))
        << s.bot->state << " after " << s.bot->walker().after() << ", logs " << s.bot->crafter().count(Vox::LOG);
}

// A wreck comes down some twenty metres from a house under way: its lying
// guard's berth takes one side of the ground round the house, and the rest
// is the bot's as before. The stone and the sand for the house come from
// outside the berth: from a stair outside it, whether the stair dug so far
// was begun toward the wreck or none was begun yet, and from sand farther
// off than the sand within it. The walks into the berth were refused, and
// the bot rested by its house until the burn-down.
TEST(BotWrecks, the_stone_and_sand_for_a_house_by_a_guarded_wreck_come_from_outside_its_guards_ground) {
    struct Case {
        const char* name;
        int block;   // what the bag lacks and the bot fetches
        bool stair;  // a stair was begun toward the wreck before it fell
    };
    const Case cases[] = {
        {"cobble, a stair begun toward the wreck", Vox::COBBLE, true},
        {"cobble, no stair begun yet", Vox::COBBLE, false},
        {"sand, the nearest within the berth", Vox::SAND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox s;
        s.make("miner", 48);
        BotBuilder& b = s.bot->builder();
        // The bot works on the side of the house toward the wreck.
        s.stand_off(6);
        BotBuilderTestSeam::set_site(b, s.cell(-5, -4, s.top + 1));
        s.hero().inv.give(ItemIds::PICK_STONE, 1);
        s.hero().inv.give(ItemIds::SHOVEL_IRON, 1);
        if (c.stair) {
            QuarryRecord q;
            q.start = s.cell(8, 0, s.top + 1);
            q.di = 1;
            q.dj = 0;
            BotBuilderTestSeam::quarry(b) = q;
        }
        if (c.block == Vox::SAND) {
            // A patch by the bot inside the berth, another beyond the house.
            for (int di : {10, 11, -16, -17})
                for (int dj = -1; dj <= 1; ++dj) s.w().set_block_ijy(s.base.face, s.base.i + di, s.base.j + dj, s.top, Vox::SAND);
            ASSERT_TRUE(s.scene.run_until_idle());
        }
        // Wood for every course: the house waits for its stone alone.
        s.hero().inv.give(Vox::PLANKS, 120);
        s.hero().inv.give(Vox::LOG, 60);
        CrashedPod* pod = s.wreck_at(26.0, /*guarded=*/true);
        const glm::dvec3 post = pod->object_position();
        s.run(30, [] { return false; });
        if (c.block == Vox::COBBLE) {
            s.bot->job = "home";
            s.bot->enter("rest");
        } else {
            ASSERT_TRUE(BotBuilderTestSeam::get_sand(b, 4));
        }
        double nearest = 1e9, rested = 0.0;
        ASSERT_TRUE(s.run(60 * 240, [&] {
            nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
            if (s.bot->state == "rest") rested += 1.0 / 60.0;
            return s.bot->crafter().count(ItemId(c.block)) >= 4;
        })) << s.bot->state << " after " << s.bot->walker().after() << ", rested " << rested << " s";
        EXPECT_FALSE(s.said("туда пока не иду - там охрана челнока"));
        EXPECT_LT(rested, 30.0);
        EXPECT_GT(nearest, CrashGuard::WAKE_DIST);
        EXPECT_TRUE(pod->guard().has_body());
        EXPECT_EQ(s.hero().health(), 20.0);
        // The stair that gives the stone keeps out of the berth.
        if (c.block == Vox::COBBLE) {
            ASSERT_TRUE(BotBuilderTestSeam::quarry(b).has_value());
            for (int k = 0; k <= BotBuilderTestSeam::quarry(b)->step; ++k)
                EXPECT_EQ(s.bot->walk_barred(BotGround::cell_centre(BotBuilderTestSeam::quarry_col(b, k)), ""), "") << k;
        }
    }
}

// A prop set down by a lying guard's berth: the prop's cell lies just
// outside the berth, and the stands nearest the bot within it. A chest,
// reached from any side, goes in from a stand outside the berth; a door,
// whose stands all lie on the line out of it toward the wreck, waits for the
// burn-down, neither walked to nor given up. The stand nearest the bot was
// taken as it came, its walk refused, and the bot rested and took it again
// for as long as the wreck lay there.
TEST(BotWrecks, a_prop_by_a_guarded_wreck_is_set_down_from_outside_its_guards_ground_or_waits) {
    struct Case {
        const char* name;
        ItemId item;
        bool line;   // its stands lie on the line out of the cell toward the wreck
        bool placed;
    };
    const Case cases[] = {
        {"a chest, stands on every side", ItemIds::CHEST, false, true},
        {"a door, stands only toward the wreck", ItemIds::DOOR, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox s;
        s.make("friend", 48);
        BotBuilder& b = s.bot->builder();
        // The bot stands aside of the wreck, outside the berth.
        s.stand_off(12, 14);
        // The berth's edge (18 m from the wreck) passes between the prop's
        // cell (18.2 m) and the column beyond it (17.1 m).
        CrashedPod* pod = s.wreck_at(25.8, /*guarded=*/true);
        const glm::dvec3 post = pod->object_position();
        s.hero().inv.give(c.item, 1);
        s.run(30, [] { return false; });
        const GridCell cell = s.cell(9, 0, s.top + 1);
        ASSERT_EQ(s.bot->walk_barred(BotGround::cell_centre(cell), ""), "");
        ASSERT_NE(s.bot->walk_barred(BotGround::cell_centre(s.cell(10, 0, s.top + 1)), ""), "");
        UseJob job;
        job.kind = "prop";
        job.item = c.item;
        job.cell = cell;
        job.tag = "t";
        if (c.line) {
            job.stand = s.cell(10, 0, s.top + 1);
            job.line = std::pair{1, 0};
        }
        b.start_use(job);
        double nearest = 1e9, rested = 0.0;
        s.run(60 * 40, [&] {
            nearest = std::min(nearest, glm::distance(s.hero().position_d(), post));
            if (s.bot->state == "rest") rested += 1.0 / 60.0;
            return b.prop_at(cell, c.item) != nullptr;
        });
        EXPECT_EQ(b.prop_at(cell, c.item) != nullptr, c.placed) << s.bot->state;
        EXPECT_FALSE(s.said("туда пока не иду - там охрана челнока"));
        EXPECT_FALSE(b.prop_failed("t"));
        EXPECT_GT(nearest, CrashGuard::WAKE_DIST);
        EXPECT_TRUE(pod->guard().has_body());
        // The chest's errand never rests; the door's waits for the wreck.
        if (c.placed) {
            EXPECT_EQ(rested, 0.0);
        } else {
            EXPECT_TRUE(b.held_back(cell));
        }
    }
}

// A chest (or a furnace) set down before a wreck fell by it, its cell just
// within the lying guard's berth, is walked up to from the stands beside it
// outside the berth: the stand nearest the bot lay within, and its walk was
// refused, the bot resting where it stood.
TEST(BotWrecks, a_chest_by_a_guarded_wreck_is_walked_up_to_from_outside_its_guards_ground) {
    Sandbox s;
    s.make("friend", 48);
    s.stand_off(12, 14);
    CrashedPod* pod = s.wreck_at(25.8, /*guarded=*/true);
    s.run(30, [] { return false; });
    // The chest's cell lies 17.1 m from the wreck, the column before it 18.2 m.
    const glm::dvec3 chest = BotHouse::floor_point(s.cell(10, 0, s.top + 1));
    ASSERT_NE(s.bot->walk_barred(chest, ""), "");
    ASSERT_EQ(s.bot->walk_barred(BotGround::cell_centre(s.cell(9, 0, s.top + 1)), ""), "");
    s.bot->walker().approach(chest, "idle");
    EXPECT_EQ(s.bot->state, "goto");
    EXPECT_FALSE(s.said("туда пока не иду - там охрана челнока"));
    EXPECT_EQ(s.bot->walk_barred(s.bot->walker().goal(), ""), "");
    EXPECT_LE(glm::distance(s.bot->walker().goal(), chest), 2.6);
    EXPECT_TRUE(pod->guard().has_body());
}

// A furnace by a house whose guarded wreck came down after it was set down:
// it stands five metres within the lying guard's berth, and so does every
// stand beside it. None of its errands (glass, bricks, ingots, a station
// job) walks there: each was started, its walk refused, and the bot rested
// and started it again for as long as the wreck lay there.
TEST(BotWrecks, a_furnace_deep_in_a_guards_ground_sends_none_of_its_errands_there) {
    struct Case {
        const char* name;
        std::vector<std::pair<ItemId, int>> bag;
        std::function<bool(Bot&)> errand;
    };
    const Case cases[] = {
        {"glass", {{Vox::SAND, 8}, {Vox::LOG, 4}}, [](Bot& b) { return b.builder().get_glass(8); }},
        {"bricks", {{Vox::DIRT, 8}, {Vox::LOG, 4}}, [](Bot& b) { return b.fitout().get_brick(8); }},
        {"iron",
         {{Vox::IRON_ORE, 2}, {Vox::LOG, 4}},
         [](Bot& b) {
             BotTestSeam::wants(b)[ItemIds::IRON_INGOT] = 2;
             return b.fitout().get_metal(ItemIds::IRON_INGOT);
         }},
        {"charcoal at the station", {{Vox::LOG, 6}}, [](Bot& b) { return b.station_make(ItemIds::CHARCOAL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox s;
        // A brick house: it wants bricks as well as glass.
        s.make("raider", 48);
        BotBuilder& b = s.bot->builder();
        s.stand_off(-4);
        BotBuilderTestSeam::set_site(b, s.cell(3, -4, s.top + 1));
        CrashedPod* pod = s.wreck_at(30.0, /*guarded=*/true);
        auto* furnace = s.w().make_child<PlacedProp>();
        const glm::dvec3 at = BotHouse::floor_point(s.cell(18, 0, s.top + 1));
        const glm::dvec3 up = glm::normalize(at);
        const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
        furnace->set_object_transform(at, glm::dmat3(east, up, glm::cross(east, up)));
        furnace->setup(Vox::FURNACE);
        s.hero().inv.craft_state().mark_crafted(Vox::FURNACE);
        for (const auto& [item, n] : c.bag) s.hero().inv.give(item, n);
        s.run(30, [] { return false; });
        ASSERT_EQ(b.furnace(), furnace);
        ASSERT_NE(s.bot->walk_barred(BotGround::cell_centre(s.cell(16, 0, s.top + 1)), ""), "");
        s.bot->enter("rest");
        s.run(2, [] { return false; });
        const bool started = c.errand(*s.bot);
        s.run(60 * 3, [] { return false; });
        EXPECT_FALSE(s.said("туда пока не иду - там охрана челнока"));
        EXPECT_TRUE(s.said("к печи пока не подойти - плавка подождёт"));
        EXPECT_FALSE(started && s.bot->state == "rest") << "an errand begun that only rests";
        EXPECT_NE(s.bot->walker().after(), "smelt");
        EXPECT_NE(s.bot->walker().after(), "stjob");
        EXPECT_TRUE(pod->guard().has_body());
        EXPECT_TRUE(furnace->smelt_jobs.empty());
    }
}

// A brick house begun before a wreck fell by it: the furnace's place lies
// just within the lying guard's berth, the far side of the house outside.
// A stand three columns off outside the berth lets the bot set it down, but
// the furnace is used from a stand nearer than that: set down there, every
// errand to it was refused until the burn-down. Its place waits instead,
// unless a stand within reach of it lies outside the berth.
TEST(BotWrecks, a_furnace_is_not_set_down_where_no_stand_outside_a_guards_ground_reaches_it) {
    struct Case {
        const char* name;
        int wreck;  // the wreck's columns along +j from the furnace's place
        bool set_down;
    };
    const Case cases[] = {
        {"two columns within the berth: every stand in reach lies within", 14, false},
        {"at the berth's edge: a stand in reach lies outside", 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox s;
        s.make("raider", 48);
        BotBuilder& b = s.bot->builder();
        // The house's floor is laid; its furnace's place is the column (1, 0).
        BotBuilderTestSeam::set_site(b, s.cell(0, -7, s.top + 1));
        for (int di = 0; di <= 10; ++di)
            for (int dj = -7; dj <= 1; ++dj) s.w().set_block_ijy(s.base.face, s.base.i + di, s.base.j + dj, s.top + 1, Vox::PLANKS);
        ASSERT_TRUE(s.scene.run_until_idle());
        s.stand_off(-4, -8);
        CrashedPod* pod = s.wreck_at(1.0, /*guarded=*/true, double(c.wreck));
        const PlanProp* place = b.prop_by_tag("furnace");
        ASSERT_NE(place, nullptr);
        ASSERT_EQ(place->cell, s.cell(1, 0, s.top + 2));
        ASSERT_NE(s.bot->walk_barred(BotGround::cell_centre(place->cell), ""), "");
        // Three columns off, away from the wreck, the berth ends.
        ASSERT_EQ(s.bot->walk_barred(BotGround::cell_centre(s.cell(1, -3, s.top + 2)), ""), "");
        s.hero().inv.craft_state().mark_crafted(Vox::FURNACE);
        s.hero().inv.give(Vox::FURNACE, 1);
        s.hero().inv.give(Vox::SAND, 8);
        s.hero().inv.give(Vox::LOG, 4);
        s.run(30, [] { return false; });
        s.bot->enter("rest");
        s.run(2, [] { return false; });
        b.get_glass(8);
        s.run(60 * 30, [&] { return b.prop_at(place->cell, Vox::FURNACE) != nullptr; });
        EXPECT_EQ(b.prop_at(place->cell, Vox::FURNACE) != nullptr, c.set_down) << s.bot->state;
        EXPECT_TRUE(pod->guard().has_body());
    }
}
