// The survival check on the real hero of a headless game scene: a zombie
// near an armed bot is fought to the end and counted, an unarmed bot runs,
// a ruin's radiation drives the bot out toward 87 m from its centre (a
// raiding bot bears it down to 15), a meal goes on bite by bite up to 18,
// and a rebirth is noticed with the spot of the lost bag.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "bot/bot_radiation.h"
#include "creatures/ruin_sense.h"
#include "creatures/animal_life.h"
#include "creatures/chicken.h"
#include "creatures/creatures_part.h"
#include "creatures/zombie.h"
#include "houses/house_cat.h"
#include "houses/house_life.h"
#include "houses/houses_part.h"
#include "engine/core/log.h"
#include "engine/scene/node_ref.h"
#include "items/corpse.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "items/items_part.h"
#include "items/natural_pickups.h"
#include "props/bio_pod.h"
#include "props/placed_prop.h"
#include "player/hero_scene.h"
#include "structures/ruins.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "scene_night.h"
#include "bot_builder_test_seam.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

struct Survive : ::testing::Test, SceneSandbox {
    Survive() : SceneSandbox("bot_survive") {}
    void SetUp() override {
        ASSERT_TRUE(land());
        bot = add_offline_bot(scene, "Выживала", "builder", user, 7);
    }
    // A stone wall two high round the column (i, j) on the ground, the column
    // itself left open: food in it is seen and not reached.
    void ring_of_stone(int i, int j) {
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                for (int y = top + 1; y <= top + 2; ++y)
                    if (di != 0 || dj != 0) w().set_block_ijy(base.face, i + di, j + dj, y, Vox::STONE);
    }
    // Level stone ground along +i from di = lo to hi, 9 columns wide.
    void ground(int lo, int hi) {
        for (int di = lo; di <= hi; ++di)
            for (int dj = -4; dj <= 4; ++dj) {
                for (int y = top - 3; y <= top; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
                for (int y = top + 1; y <= top + 8; ++y) w().set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::AIR);
            }
        ASSERT_TRUE(scene.run_until_idle());
    }
    void start() {
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    }
    Vitals& vitals() { return scene.player->life().survival.vitals; }
    void night() { ASSERT_TRUE(set_scene_midnight(scene)); }
    Zombie* zombie_at(double di) {
        CreaturesPart* part = w().part<CreaturesPart>();
        if (!part) return nullptr;
        return part->zombies().make_zombie(Geom::direction(base.face, base.i + di + 0.5, base.j + 0.5) *
                                           (Geom::layer_radius(top + 1) + 0.4));
    }
    Pod* pod_at(const glm::dvec3& at) {
        auto p = std::make_unique<Pod>();
        p->fresh = false;
        p->position = glm::vec3(at);
        p->bio = {{Items::RATION, 4}};
        return static_cast<Pod*>(w().add_child(std::move(p)));
    }
    std::vector<Corpse*> graves() {
        std::vector<Corpse*> out;
        for (engine::Node* n : w().children())
            if (auto* c = dynamic_cast<Corpse*>(n); c && !c->is_queued_for_deletion()) out.push_back(c);
        return out;
    }
    // The game's own death with this bag, the one pod 14 m off printing the
    // body anew: the bot is alive again with one grave waiting for it.
    void die_by_the_pod(std::initializer_list<std::pair<ItemId, int>> bag) {
        pod_at(on_ground(14.0, 2.0));
        scene.player->inv.inventory.clear();
        for (const auto& [item, n] : bag) scene.player->inv.give(item, n);
        scene.player->life().take_damage(100.0);
        ASSERT_TRUE(run(60 * 3, [&] { return BotTestSeam::corpse_pending(*bot) && !BotTestSeam::dead(*bot); }));
        ASSERT_EQ(graves().size(), 1u);
    }
    // Three by three cells of this block laid over a grave and round it, at
    // the height of the grave itself: the grave is buried.
    void bury(const Corpse& grave, int block) {
        const GridCell over = Geom::block_at(grave.position_d() + scene.up() * 0.35);
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) w().set_block_ijy(over.face, over.i + di, over.j + dj, over.y, block);
    }
    int count_said(std::string_view text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    void table_at(double di, double dj) {
        const glm::dvec3 where = Geom::block_center(base.face, base.i + int(di), base.j + int(dj), top + 1);
        auto* p = w().make_child<PlacedProp>();
        p->position = where;
        p->setup(Vox::TABLE);
        p->set_cell(Geom::block_at(where + glm::normalize(where) * 0.5));
        p->align_to_surface();
    }
    Ruins* ruin_at(const glm::dvec3& centre) {
        auto* r = static_cast<Ruins*>(w().add_child(std::make_unique<Ruins>()));
        r->centre = centre;
        return r;
    }
};

}  // namespace

TEST_F(Survive, an_armed_bot_fights_a_zombie_within_ten_metres_to_the_end_and_counts_the_kill) {
    ground(-12, 12);
    start();
    night();
    scene.player->inv.inventory.clear();
    scene.player->inv.give(ItemIds::AXE_IRON, 1);
    Zombie* z = zombie_at(7.0);
    ASSERT_NE(z, nullptr);
    bool fought = false;
    const bool won = run(60 * 40, [&] {
        fought = fought || bot->mode() == "fight";
        // The zombie's blows must not end the test before the bot's do.
        if (vitals().health < 12.0) vitals().health = 20.0;
        return bot->stats["kills"] >= 1;
    });
    EXPECT_TRUE(fought);
    EXPECT_TRUE(won) << "mode " << bot->mode() << ", state " << bot->state;
    EXPECT_TRUE(said("зомби рядом - дерусь"));
    EXPECT_TRUE(said("зомби побеждён"));
    // The fight is over and the ladder has chosen anew.
    run(30, [] { return false; });
    EXPECT_NE(bot->mode(), "fight");
}

TEST_F(Survive, an_unarmed_bot_runs_from_a_zombie_and_the_flight_ends_out_of_reach) {
    ground(-30, 12);
    start();
    night();
    scene.player->inv.inventory.clear();
    Zombie* z = zombie_at(6.0);
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(run(60 * 3, [&] { return bot->mode() == "flee"; }));
    EXPECT_TRUE(said("зомби рядом, а бить нечем - убегаю"));
    // It runs away from the zombie, not toward it.
    const double before = glm::distance(scene.player->position_d(), z->position());
    run(60 * 2, [] { return false; });
    EXPECT_GT(glm::distance(scene.player->position_d(), z->position()), before);
    EXPECT_EQ(bot->stats["kills"], 0);
    // A flight lasts 15 s at most.
    EXPECT_TRUE(run(60 * 16, [&] { return bot->mode() != "flee"; }));
}


// A rooster answers for its flock with a peck of 2 every 1.1 s for ten
// seconds: a bot that went on with its errand lost 12 in one heartbeat and
// died. Its 4 hit points fall to the bot's blows, a tool's or the fist's:
// a flight from it ended in the next hunt for a hen of its flock.
struct RoosterRow {
    const char* name;
    ItemId weapon;
    const char* says;
    const char* ends;  // the fight's last line
};

struct RoosterPeck : Survive, ::testing::WithParamInterface<RoosterRow> {};

TEST_P(RoosterPeck, a_rooster_pecking_the_bot_is_fought_or_outrun_before_it_takes_much_health) {
    const RoosterRow& row = GetParam();
    ground(-30, 30);
    start();
    scene.player->inv.inventory.clear();
    if (row.weapon >= 0) scene.player->inv.give(row.weapon, 1);
    vitals().health = 14.0;
    vitals().hunger = 18.0;
    AnimalLife& life = w().part<CreaturesPart>()->animals();
    Chicken* rooster = life.spawn_hatched(on_ground(2.0, 1.0), false, true, 1, 0.0);
    ASSERT_NE(rooster, nullptr);
    scene.frames(2);
    ASSERT_TRUE(rooster->defend(scene.player->position_d()));
    ASSERT_TRUE(rooster->pecks_hero());
    // The rooster is freed a while after its death; with one hit point left
    // it gives up its flock's fight and runs.
    const std::weak_ptr<const bool> alive = rooster->creature_alive();
    bool beaten = false;
    double lowest = vitals().health;
    run(60 * 20, [&] {
        lowest = std::min(lowest, vitals().health);
        beaten = beaten || alive.expired() || rooster->creature_dead() || rooster->health <= 1;
        return false;
    });
    EXPECT_TRUE(said(row.says)) << "mode " << bot->mode() << ", state " << bot->state;
    EXPECT_TRUE(said(row.ends));
    EXPECT_FALSE(said("зомби побеждён"));
    EXPECT_GE(lowest, 8.0) << "mode " << bot->mode() << ", state " << bot->state;
    EXPECT_TRUE(beaten);
}

INSTANTIATE_TEST_SUITE_P(Survive, RoosterPeck,
                         ::testing::Values(RoosterRow{"armed", ItemIds::AXE_IRON, "петух клюёт - дерусь", "петух побеждён"},
                                           RoosterRow{"bare_hands", -1, "петух клюёт - дерусь", "петух побеждён"}),
                         [](const auto& info) { return std::string(info.param.name); });
TEST_F(Survive, radiation_drives_the_bot_out_toward_87_m_and_a_raiding_bot_bears_it_down_to_15) {
    ground(-4, 30);
    start();
    // A ruin 68 m behind: the bot stands inside its radiation.
    const glm::dvec3 centre = on_ground(-60.0);
    ruin_at(centre);
    ASSERT_GT(glm::distance(scene.player->position_d(), centre), 60.0);
    // Out on a raid it stays while its health is 15 or more (the raid's own
    // handler comes with the raiders; one frame is all this needs).
    for (double hp : {20.0, 15.0}) {
        bot->state = "raid";
        vitals().health = hp;
        run(1, [] { return false; });
        EXPECT_EQ(bot->mode(), "") << hp;
    }
    bot->state = "raid";
    vitals().health = 14.0;
    run(1, [] { return false; });
    EXPECT_EQ(bot->mode(), "flee_rad");
    EXPECT_TRUE(said("радиация, здоровье 14 - ухожу"));
    const bool out = run(60 * 30, [&] { return bot->mode().empty(); });
    EXPECT_TRUE(out) << "still at " << glm::distance(scene.player->position_d(), centre) << " m";
    EXPECT_GE(glm::distance(scene.player->position_d(), centre), Ruins::RAD_RADIUS);
    EXPECT_GE(glm::distance(BotTestSeam::raid_out(*bot), centre), Ruins::RAD_RADIUS);
}

// A ruin site of the terrain holds no radiation until a ruin stands on it:
// taken for a zone it barred house sites, trees and ways about the town for
// nothing. The zones are the standing ruins within 700 m, every one of them.
TEST_F(Survive, only_standing_ruins_within_700_m_are_zones_and_a_bare_ruin_site_is_none) {
    start();
    // The starter ruins stand elsewhere: this fixture holds only its own.
    for (engine::Node* n : w().children())
        if (dynamic_cast<Ruins*>(n)) n->queue_free();
    const glm::dvec3 me = scene.player->position_d();
    const RuinSense* sense = w().part<RuinSense>();
    ASSERT_NE(sense, nullptr);
    const auto site = sense->nearest_ruins(me, BotRadiation::ZONE_SEARCH);
    ASSERT_TRUE(site) << "the fixture's ground has a ruin site within 700 m";
    ASSERT_EQ(sense->radiation_at(site->pos), 0.0);
    const auto zones_now = [&] {
        BotTestSeam::hot_t(*bot) = -1.0e18;
        return bot->hot_zones();
    };
    EXPECT_TRUE(zones_now().empty());
    EXPECT_FALSE(BotRadiation::in_hot(site->pos, bot->hot_zones()));
    struct Case {
        double columns;  // the ruin's centre along +i from the bot
        bool zone;
    };
    const Case cases[] = {{120.0, true}, {-300.0, true}, {760.0, false}};
    for (const Case& c : cases) ruin_at(on_ground(c.columns));
    EXPECT_EQ(zones_now().size(), 2u);
    ASSERT_GT(glm::distance(on_ground(760.0), me), BotRadiation::ZONE_SEARCH);
    for (const Case& c : cases) EXPECT_EQ(BotRadiation::in_hot(on_ground(c.columns), bot->hot_zones()), c.zone) << c.columns;
}

TEST_F(Survive, a_bot_not_raiding_leaves_radiation_on_the_first_frame_at_full_health) {
    ground(-4, 30);
    start();
    ruin_at(on_ground(-62.0));
    ASSERT_LT(glm::distance(scene.player->position_d(), on_ground(-62.0)), 75.0);
    vitals().health = 20.0;
    run(2, [] { return false; });
    EXPECT_EQ(bot->mode(), "flee_rad");
    EXPECT_TRUE(said("радиация, здоровье 20 - ухожу"));
}

TEST_F(Survive, a_hungry_bot_eats_one_bite_after_another_up_to_18_and_then_stops) {
    ground(-6, 6);
    start();
    scene.player->inv.inventory.clear();
    scene.player->inv.give(ItemIds::APPLE, 12);
    vitals().hunger = 12.0;
    // Not yet hungry enough at 15: nothing is eaten.
    vitals().hunger = 15.5;
    run(60 * 3, [] { return false; });
    EXPECT_EQ(bot->stats["eaten"], 0);
    vitals().hunger = 12.0;
    ASSERT_TRUE(run(60 * 60, [&] { return vitals().hunger >= 18.0 && bot->mode().empty(); }))
        << "fullness " << vitals().hunger << ", eaten " << bot->stats["eaten"];
    const int eaten = bot->stats["eaten"];
    EXPECT_GE(eaten, 2);
    const int apples = bot->crafter().count(ItemIds::APPLE);
    EXPECT_EQ(apples, 12 - eaten);
    // Past 18 the run of bites ends.
    run(60 * 8, [] { return false; });
    EXPECT_EQ(bot->crafter().count(ItemIds::APPLE), apples);
}

// Near starving with apples and raw chicken in the bag, the bot eats the
// apples: a chicken thrown up at fullness 5 would empty the stomach and
// poison the hero for half a minute.
TEST_F(Survive, a_starving_bot_eats_the_food_that_stays_down_before_raw_meat) {
    ground(-6, 6);
    start();
    scene.player->inv.inventory.clear();
    scene.player->inv.give(Items::RAW_CHICKEN, 3);
    scene.player->inv.give(ItemIds::APPLE, 2);
    scene.player->inv.refresh_hotbar();
    vitals().hunger = 5.0;
    ASSERT_TRUE(run(60 * 20, [&] { return bot->stats["eaten"] >= 2; })) << "eaten " << bot->stats["eaten"];
    EXPECT_EQ(bot->crafter().count(ItemIds::APPLE), 0);
    EXPECT_EQ(bot->crafter().count(Items::RAW_CHICKEN), 3);
    EXPECT_FALSE(said("Вас вырвало"));
}

// Raw wild mushrooms fill half a point and come back up one time in ten,
// poisoning for half a minute: a hungry bot with nothing else keeps them for
// real hunger and fetches the apples lying near instead; at real hunger it
// eats them.
TEST_F(Survive, a_hungry_bot_keeps_its_raw_mushrooms_for_real_hunger_and_fetches_food_that_stays_down) {
    struct Row {
        double f;
        bool apples_near;
        bool mushroom_eaten;
    };
    const Row rows[] = {{13.0, true, false}, {9.0, true, false}, {5.5, false, true}};
    ground(-4, 14);
    start();
    ItemsPart* items = w().part<ItemsPart>();
    ASSERT_NE(items, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "fullness " << r.f);
        scene.stand(base, top);
        for (engine::Node* n : w().children())
            if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n) || dynamic_cast<DropItem*>(n)) n->queue_free();
        run(2, [] { return false; });
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::MUSH_BOROVIK, 6);
        scene.player->inv.refresh_hotbar();
        if (r.apples_near) {
            ASSERT_NE(items->drop_at(on_ground(9.0) + scene.up() * 0.3, Items::APPLE, 3), nullptr);
        }
        vitals().hunger = r.f;
        const int eaten = bot->stats["eaten"];
        bot->next();
        const bool fed = run(60 * 40, [&] { return bot->stats["eaten"] > eaten; });
        ASSERT_TRUE(fed) << "state " << bot->state << ", apples " << bot->crafter().count(Items::APPLE);
        EXPECT_EQ(bot->crafter().count(ItemIds::MUSH_BOROVIK) < 6, r.mushroom_eaten)
            << "apples " << bot->crafter().count(Items::APPLE) << ", fullness " << vitals().hunger;
    }
}

// Raw wild mushrooms wait for real hunger, so a bagful of them is no stock:
// a bot that counted 24 of them as fourteen points of food started no search
// until its fullness fell below 11, then walked 150 to 200 m for apples with
// the mushrooms still in its bag. Lying about it, they are taken only close
// by until real hunger; the apples 25 m off come first.
TEST_F(Survive, raw_wild_mushrooms_are_no_stock_and_a_hungry_bot_goes_past_them_for_apples) {
    struct Row {
        const char* what;
        int mushrooms_in_bag;
        bool mushrooms_near;  // a ring of them 6 to 8 m about the bot
        double f;
        int points;
        bool mushroom_first;  // else an apple is the food sought first
    };
    const Row rows[] = {
        {"a bagful, fullness 14", 24, false, 14.0, 0, false},
        {"lying near, fullness 12", 0, true, 12.0, 0, false},
        {"lying near at real hunger", 0, true, 5.5, 0, true},
    };
    ground(-8, 34);
    start();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        scene.stand(base, top);
        for (engine::Node* n : w().children())
            if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n) || dynamic_cast<DropItem*>(n)) n->queue_free();
        run(2, [] { return false; });
        for (int k = 0; k < 4; ++k) {
            auto* a = w().make_child<Apple>();
            a->set_place(on_ground(25.0 + k, k % 2 ? 1.0 : -1.0));
            a->align_to_surface();
        }
        if (r.mushrooms_near) {
            const double ring[][2] = {{6.0, 0.0}, {-6.0, 2.0}, {0.5, 3.5}, {7.0, -3.0}, {-5.0, -3.0}};
            for (const auto& at : ring) {
                auto* m = w().make_child<Mushroom>();
                m->kind = ItemIds::MUSH_BOROVIK;
                m->set_place(on_ground(at[0], at[1] * 1.5));
                m->align_to_surface();
            }
        }
        scene.player->inv.inventory.clear();
        if (r.mushrooms_in_bag > 0) scene.player->inv.give(ItemIds::MUSH_BOROVIK, r.mushrooms_in_bag);
        scene.player->inv.refresh_hotbar();
        vitals().hunger = r.f;
        EXPECT_EQ(BotTestSeam::food_points(*bot), r.points);
        const int eaten = bot->stats["eaten"];
        bot->next();
        engine::Node* first = BotTestSeam::food_node(*bot).get();
        if (!first) {
            ADD_FAILURE() << "no food sought: state " << bot->state;
            continue;
        }
        EXPECT_EQ(dynamic_cast<Mushroom*>(first) != nullptr, r.mushroom_first);
        if (r.mushroom_first) continue;
        // The apples are fetched, not only aimed at.
        EXPECT_TRUE(run(60 * 30, [&] { return bot->crafter().count(ItemIds::APPLE) + bot->stats["eaten"] > eaten; }))
            << "state " << bot->state << ", fullness " << vitals().hunger;
    }
}

TEST_F(Survive, a_meal_of_bitter_mushrooms_stops_before_their_toxin_hurts) {
    // From 12 up to 18 takes twelve bites of half a point; twelve bitter
    // mushrooms of 8 toxin each, eaten 1.5 s apart, took the toxin past 70,
    // where it eats the health away, and past 100, where it kills. The meal
    // stops short of 40 already, where nausea drains the stomach again.
    ground(-6, 6);
    start();
    // No wild food about: the bag's mushrooms are the only meal.
    for (engine::Node* n : w().children())
        if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
    scene.player->inv.inventory.clear();
    scene.player->inv.give(ItemIds::MUSH_SYROEZHKA, 16);
    vitals().hunger = 12.0;
    double most = 0.0;
    run(60 * 60, [&] {
        most = std::max(most, vitals().toxin + vitals().toxin_in);
        return false;
    });
    EXPECT_GE(bot->stats["eaten"], 5) << "the bitter mushrooms were not eaten at all";
    EXPECT_LT(most, Vitals::TOXIN_NAUSEA) << "eaten " << bot->stats["eaten"];
    EXPECT_DOUBLE_EQ(vitals().health, 20.0);
}

TEST_F(Survive, a_meal_taken_on_a_walk_leaves_the_walk_going_to_its_goal) {
    // Deciding anew after each bite sent a bot walking out to a tree back
    // to its house, and back out again after the next.
    ground(-4, 60);
    start();
    for (const char* after : {"rest", ""}) {
        SCOPED_TRACE(after);
        scene.stand(base, top);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::APPLE, 6);
        vitals().hunger = 12.0;
        // Far enough that the walk between the bites does not get there.
        const glm::dvec3 goal = on_ground(58.0);
        bot->walker().go_to(goal, after, 1.0);
        ASSERT_TRUE(run(60 * 60, [&] { return vitals().hunger >= 18.0 && bot->mode().empty(); }))
            << "fullness " << vitals().hunger << ", eaten " << bot->stats["eaten"];
        EXPECT_GE(bot->stats["eaten"], 2);
        EXPECT_EQ(bot->state, "goto");
        EXPECT_EQ(bot->walker().after(), after);
        EXPECT_LT(glm::distance(bot->walker().goal(), goal), 1e-6);
        bot->next();
        bot->stats["eaten"] = 0;
    }
}

TEST_F(Survive, a_rebirth_with_a_full_bag_marks_the_grave_and_six_deaths_keep_five_spots) {
    ground(-20, 20);
    start();
    scene.player->inv.give(ItemIds::APPLE, 5);
    auto reborn_at = [&](double di) {
        vitals().health = 4.0;
        run(2, [] { return false; });
        // The game prints the hero anew elsewhere, full, between two frames.
        scene.player->inv.give(Vox::DIRT, 3);
        run(2, [] { return false; });
        const glm::dvec3 died = scene.player->position_d();
        vitals().health = 20.0;
        scene.player->set_position_d(HeroScene::standing_on(BlockCell{base.face, base.i + int(di), base.j, 0}, top));
        run(3, [] { return false; });
        return died;
    };
    const glm::dvec3 died = reborn_at(15.0);
    EXPECT_EQ(bot->stats["deaths"], 1);
    EXPECT_TRUE(said("ОТЧЁТ: погиб"));
    EXPECT_TRUE(said("снова жив, пойду за своими вещами"));
    ASSERT_EQ(BotTestSeam::death_list(*bot).size(), 1u);
    EXPECT_LT(glm::distance(BotTestSeam::death_list(*bot)[0].first, died), 1.0);
    EXPECT_TRUE(BotTestSeam::corpse_pending(*bot));
    EXPECT_EQ(bot->state, "idle");
    for (int k = 0; k < 5; ++k) reborn_at(k % 2 ? 15.0 : -15.0);
    EXPECT_EQ(bot->stats["deaths"], 6);
    EXPECT_EQ(BotTestSeam::death_list(*bot).size(), 5u);
}

// The server's death moves the hero to its bed in one step: the cause is what
// wore the health down before, not what the bed's surroundings say.
TEST_F(Survive, a_death_by_slow_radiation_reborn_in_a_far_bed_is_logged_as_radiation) {
    ground(-20, 20);
    start();
    scene.player->inv.give(ItemIds::APPLE, 5);
    // Low already before the ruin is there, so no blow is blamed on it.
    vitals().health = 1.0;
    run(2, [] { return false; });
    const glm::dvec3 centre = on_ground(-60.0);
    ruin_at(centre);
    ASSERT_LT(glm::distance(scene.player->position_d(), centre), Ruins::RAD_RADIUS);
    // A few hundredths a frame, as radiation takes it: no single blow.
    for (int k = 0; k < 20; ++k) {
        vitals().health -= 0.03;
        run(1, [] { return false; });
    }
    scene.player->inv.give(Vox::DIRT, 3);
    vitals().health = 20.0;
    scene.player->set_position_d(HeroScene::standing_on(BlockCell{base.face, base.i + 20, base.j, 0}, top));
    run(3, [] { return false; });
    ASSERT_GT(glm::distance(scene.player->position_d(), centre), Ruins::RAD_RADIUS);
    EXPECT_EQ(bot->stats["deaths"], 1);
    EXPECT_TRUE(said("ОТЧЁТ: погиб (радиация)"));
    EXPECT_FALSE(said("погиб (?)"));
}

// Fire and the mushroom toxin wear the hero down with no sign the bot
// watches (no creature, no zone, no fall): the game's own record names them.
TEST_F(Survive, a_death_by_fire_or_by_mushroom_toxin_is_reported_by_its_cause) {
    const struct {
        const char* name;
        std::function<void(Survive&)> harm;
        const char* report;
    } rows[] = {
        {"fire", [](Survive& t) { t.scene.player->life().ignite(600.0); }, "ОТЧЁТ: погиб (огонь)"},
        {"toxin", [](Survive& t) { t.vitals().toxin_in = 120.0; }, "ОТЧЁТ: погиб (отравление)"},
    };
    ground(-6, 6);
    start();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        lines.clear();
        const int before = bot->stats["deaths"];
        vitals().health = 3.0;
        vitals().hunger = 20.0;
        // Something to leave in the grave, as a working bot always has: the
        // emptied bag tells the bot a death it did not see happen.
        scene.player->inv.give(Vox::DIRT, 5);
        r.harm(*this);
        ASSERT_TRUE(run(60 * 60, [&] { return bot->stats["deaths"] > before; })) << "health " << vitals().health;
        EXPECT_TRUE(said(r.report));
        EXPECT_FALSE(said("погиб (?)"));
        // No ruin anywhere: the grave is walked to, however low the health.
        EXPECT_FALSE(said("тело в руинах"));
        // A fresh body for the next row, past its grace.
        scene.player->life().survival.burning.extinguish("");
        vitals().revive();
        run(8 * 60, [] { return false; });
    }
}

// A jump down that leaves health to spare, then a harm the bot's signs do
// not show (fire here, thorns in a pit) ending it seconds later: the game's
// record names the death, not the fall the bot remembers.
TEST_F(Survive, a_death_seconds_after_a_hard_landing_with_health_to_spare_is_reported_by_what_ended_it) {
    ground(-6, 6);
    start();
    scene.player->inv.give(Vox::DIRT, 5);
    vitals().hunger = 20.0;
    // Seven metres of air under the feet: a landing that takes a few points.
    scene.player->set_position_d(HeroScene::standing_on(BlockCell{base.face, base.i, base.j, 0}, top) + scene.up() * 7.0);
    ASSERT_TRUE(run(3 * 60, [&] { return said("упал с высоты"); }));
    ASSERT_GT(vitals().health, 10.0);
    run(4 * 60, [] { return false; });
    vitals().health = 4.0;
    scene.player->life().ignite(600.0);
    ASSERT_TRUE(run(10 * 60, [&] { return bot->stats["deaths"] > 0; })) << "health " << vitals().health;
    EXPECT_TRUE(said("ОТЧЁТ: погиб (огонь)"));
    EXPECT_FALSE(said("погиб (падение)"));
}

TEST_F(Survive, the_heartbeat_counts_the_food_in_the_bag) {
    ground(-6, 6);
    start();
    scene.player->inv.inventory.clear();
    scene.player->inv.give(ItemIds::APPLE, 7);
    scene.player->inv.give(Items::POTATO, 3);
    scene.player->inv.give(Vox::DIRT, 4);
    vitals().hunger = 20.0;
    lines.clear();
    ASSERT_TRUE(run(60 * 17, [&] { return said("сытость"); }));
    EXPECT_TRUE(said(", еды 10, ")) << (lines.empty() ? "" : lines.back());
}

TEST_F(Survive, after_a_death_the_reprinted_bot_walks_back_digs_its_grave_free_and_takes_its_things) {
    ground(-4, 20);
    start();
    // The game's own death: the bag goes into a grave where the hero fell,
    // and the one pod 14 m off prints the body anew.
    Player& hero = *scene.player;
    die_by_the_pod({{ItemIds::AXE_IRON, 1}, {Items::APPLE, 4}, {Vox::COBBLE, 6}});
    if (HasFatalFailure()) return;
    Corpse& grave = *graves()[0];
    EXPECT_TRUE(said("ОТЧЁТ: погиб"));
    EXPECT_TRUE(said("снова жив, пойду за своими вещами"));
    EXPECT_GT(glm::distance(hero.position_d(), grave.position_d()), 8.0);
    ASSERT_EQ(BotTestSeam::death_list(*bot).size(), 1u);
    // The new body's kit holds a shovel; dirt settles over the grave and round it while the bot is away.
    bury(grave, Vox::DIRT);
    hero.inv.give(ItemIds::SHOVEL_IRON, 1);
    const bool back = run(60 * 60, [&] { return bot->crafter().count(Items::APPLE) == 4; });
    EXPECT_TRUE(back) << "state " << bot->state << ", " << glm::distance(hero.position_d(), grave.position_d())
                      << " m from the grave";
    EXPECT_EQ(bot->crafter().count(ItemIds::AXE_IRON), 1);
    EXPECT_TRUE(said("тело засыпано - откапываю"));
    EXPECT_TRUE(run(60 * 5, [&] { return !BotTestSeam::corpse_pending(*bot); }));
    EXPECT_TRUE(said("обыскал тело, вещи у меня"));
    EXPECT_TRUE(BotTestSeam::death_list(*bot).empty());
}

// Grass does not come away by hand. A bot whose grave lies under grass and
// whose new body carries no shovel makes one first, from the logs it holds,
// at the work table standing 14 m off, and then comes back and digs the
// grave free.
TEST_F(Survive, a_grave_under_grass_is_dug_free_with_a_shovel_the_bot_makes_first) {
    ground(-4, 20);
    start();
    Player& hero = *scene.player;
    die_by_the_pod({{ItemIds::AXE_IRON, 1}, {Items::APPLE, 4}, {Vox::COBBLE, 6}});
    if (HasFatalFailure()) return;
    Corpse& grave = *graves()[0];
    bury(grave, Vox::GRASS);
    table_at(14.0, 3.0);
    hero.inv.give(Vox::LOG, 2);
    hero.inv.refresh_hotbar();
    const bool back = run(60 * 90, [&] { return bot->crafter().count(Items::APPLE) == 4; });
    EXPECT_TRUE(back) << "state " << bot->state << ", " << glm::distance(hero.position_d(), grave.position_d())
                      << " m from the grave";
    EXPECT_EQ(bot->crafter().count(ItemIds::SHOVEL_WOOD), 1);
    EXPECT_EQ(bot->crafter().count(ItemIds::AXE_IRON), 1);
    EXPECT_TRUE(said("тело засыпано - откапываю"));
    EXPECT_LE(count_said("Трава: нужна лопата"), 1);
    EXPECT_FALSE(said("не смог обыскать тело"));
}

// With nothing to make a shovel from, and nothing in the world to make one
// of, the grave under grass is given up with a report after a bounded number
// of errands, not struck through the grass with a bare hand.
TEST_F(Survive, a_grave_under_grass_with_no_shovel_to_be_had_is_given_up_with_a_report) {
    ground(-4, 20);
    start();
    die_by_the_pod({{ItemIds::AXE_IRON, 1}, {Items::APPLE, 4}, {Vox::COBBLE, 6}});
    if (HasFatalFailure()) return;
    bury(*graves()[0], Vox::GRASS);
    const bool over = run(60 * 60 * 4, [&] { return !BotTestSeam::corpse_pending(*bot); });
    EXPECT_TRUE(over) << "state " << bot->state;
    EXPECT_TRUE(said("копать нечем"));
    EXPECT_LE(count_said("Трава: нужна лопата"), 1);
    EXPECT_TRUE(BotTestSeam::death_list(*bot).empty());
}

// A hungry bot eats the moment its grave gives the food back. The meal is a
// pause in the recovery, not a new one: the grave it struck is gone because
// its things are in the bag, and that is what the bot says.
TEST_F(Survive, a_meal_taken_as_the_grave_gives_its_things_back_leaves_the_recovery_a_success) {
    ground(-4, 20);
    start();
    die_by_the_pod({{Items::APPLE, 6}, {Vox::COBBLE, 6}});
    if (HasFatalFailure()) return;
    vitals().hunger = 10.0;
    ASSERT_TRUE(run(60 * 60, [&] { return bot->crafter().count(Vox::COBBLE) == 6; })) << "state " << bot->state;
    EXPECT_TRUE(run(60 * 30, [&] { return !BotTestSeam::corpse_pending(*bot); })) << "state " << bot->state;
    EXPECT_GT(bot->stats["eaten"], 0);
    EXPECT_TRUE(said("обыскал тело, вещи у меня"));
    EXPECT_FALSE(said("вещи пропали"));
}

TEST_F(Survive, the_bot_charges_its_empty_cells_standing_by_a_powered_socket) {
    ground(-6, 8);
    start();
    Player& hero = *scene.player;
    // A socket set down by the hero's own placing, 3 m off.
    hero.inv.give(ItemIds::SOCKET, 1);
    ASSERT_TRUE(bot->crafter().hold(ItemIds::SOCKET));
    const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
    const auto dir = BotHouse::aim_place(read, hero.camera_position(), GridCell{base.face, base.i + 3, base.j, top + 1}, 6.0);
    ASSERT_TRUE(dir);
    bot->body().snap(*dir);
    hero.update_target();
    hero.place_block();
    scene.frames(3);
    PlacedProp* sock = nullptr;
    for (engine::Node* n : w().children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::SOCKET) sock = p;
    ASSERT_NE(sock, nullptr) << hero.hud->notice();
    hero.inv.give(ItemIds::ENERGY_CELL_EMPTY, 2);

    // Without power the bot does not go.
    EXPECT_FALSE(BotTestSeam::charge_step(*bot));
    EXPECT_TRUE(said("в розетке нет тока - ячейки не зарядить"));
    // The grid's controller keeps it powered (its pass, stood in for here).
    const auto powered = [&] {
        sock->powered = true;
        sock->grid_seen_ms = 1.0e18;
    };
    powered();
    ASSERT_TRUE(BotTestSeam::charge_step(*bot));
    const bool charged = run(60 * 20, [&] {
        powered();
        return bot->crafter().count(ItemIds::ENERGY_CELL) == 2 && bot->state != "charge";
    });
    EXPECT_TRUE(charged) << "state " << bot->state << ", cells " << bot->crafter().count(ItemIds::ENERGY_CELL);
    EXPECT_TRUE(said("заряжаю ячейки у розетки: 2 шт."));
    EXPECT_TRUE(said("ячейки заряжены: 2"));
    EXPECT_EQ(bot->crafter().count(ItemIds::ENERGY_CELL_EMPTY), 0);
    EXPECT_LE(glm::distance(hero.position_d(), sock->position), 3.5);
}

TEST_F(Survive, the_bot_stores_its_surplus_in_a_chest_through_the_window_and_takes_food_back) {
    ground(-6, 8);
    start();
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    hero.inv.give(Items::CHEST, 1);
    ASSERT_TRUE(bot->crafter().hold(Items::CHEST));
    const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
    const auto dir = BotHouse::aim_place(read, hero.camera_position(), GridCell{base.face, base.i + 2, base.j, top + 1}, 6.0);
    ASSERT_TRUE(dir);
    bot->body().snap(*dir);
    hero.update_target();
    hero.place_block();
    scene.frames(3);
    PlacedProp* chest = nullptr;
    for (engine::Node* n : w().children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == Items::CHEST) chest = p;
    ASSERT_NE(chest, nullptr) << hero.hud->notice();
    hero.inv.give(Vox::COBBLE, 30);
    hero.inv.give(Items::IRON_INGOT, 2);
    hero.inv.give(Items::ROPE, 2);
    hero.inv.give(Items::AXE_IRON, 1);
    hero.inv.give(Items::APPLE, 3);
    // The store job: approach, open with the hero's use, one piece a click.
    BotTestSeam::chest_job(*bot) = {true, chest->position, "store"};
    bot->walker().approach(chest->position, "chest");
    ASSERT_TRUE(run(60 * 30, [&] { return said("сложил вещи в сундук"); })) << "state " << bot->state;
    EXPECT_EQ(bot->crafter().count(Vox::COBBLE), 24);
    EXPECT_EQ(bot->crafter().count(Items::ROPE), 0);
    // Rocket material stays in the bag for the explorer.
    EXPECT_EQ(bot->crafter().count(Items::IRON_INGOT), 2);
    EXPECT_EQ(bot->crafter().count(Items::AXE_IRON), 1);
    EXPECT_EQ(bot->crafter().count(Items::APPLE), 3);  // too little food to spare any
    EXPECT_EQ(Contents::count(chest->bio, Vox::COBBLE), 6);
    EXPECT_FALSE(scene.hud->pod_open);

    // Food back out of it: apples put in by hand, taken one by one.
    chest->bio[Items::APPLE] += 4;
    BotTestSeam::chest_job(*bot) = {true, chest->position, "take_food"};
    bot->walker().approach(chest->position, "chest");
    ASSERT_TRUE(run(60 * 30, [&] { return said("взял еду из сундука"); })) << "state " << bot->state;
    EXPECT_EQ(bot->crafter().count(Items::APPLE), 7);
    EXPECT_EQ(Contents::count(chest->bio, Items::APPLE), 0);
}

TEST_F(Survive, a_goal_radiation_drove_the_bot_from_three_times_is_refused_for_ten_minutes) {
    ground(-4, 30);
    start();
    const glm::dvec3 centre = on_ground(-62.0);
    ruin_at(centre);
    const glm::dvec3 goal = on_ground(-30.0);
    // Three walks toward it, each cut short by the radiation.
    for (int k = 0; k < 3; ++k) {
        scene.stand(base, top);
        BotTestSeam::mode(*bot).clear();
        bot->walker().go_to(goal, "", 1.0);
        ASSERT_EQ(bot->state, "goto");
        vitals().health = 20.0;
        ASSERT_TRUE(run(5, [&] { return bot->mode() == "flee_rad"; })) << k;
    }
    EXPECT_TRUE(said("ОТЧЁТ: туда не пройти - радиация, брошу эту дорогу на 10 минут"));
    BotTestSeam::mode(*bot).clear();
    bot->walker().go_to(goal + scene.up() * 0.5, "", 1.0);
    EXPECT_EQ(bot->state, "rest");
    EXPECT_TRUE(said("туда пока не иду - там радиация"));
    // A raid goes all the same.
    bot->walker().go_to(goal, "raid", 1.0);
    EXPECT_EQ(bot->state, "goto");
}

TEST_F(Survive, a_hungry_bot_without_food_walks_over_food_lying_near_and_eats_it) {
    ground(-4, 14);
    start();
    Player& hero = *scene.player;
    hero.inv.inventory.clear();
    vitals().hunger = 12.0;
    ItemsPart* items = w().part<ItemsPart>();
    ASSERT_NE(items, nullptr);
    // Apples someone dropped 9 m off, as the World drops a stack.
    ASSERT_NE(items->drop_at(on_ground(9.0) + scene.up() * 0.3, Items::APPLE, 3), nullptr);
    bot->next();
    const bool fed = run(60 * 40, [&] { return bot->stats["eaten"] >= 1; });
    EXPECT_TRUE(fed) << "state " << bot->state << ", apples " << bot->crafter().count(Items::APPLE);
    EXPECT_GT(vitals().hunger, 12.0);
}

TEST_F(Survive, a_wounded_bot_that_finds_no_food_near_walks_on_for_it_until_it_can_heal) {
    // The game heals only from fullness 16. A search that found nothing at 11
    // or more rested the food rung, and a bot left with two health stayed
    // there for minutes, until a fall or a blow killed it.
    ground(-4, 14);
    start();
    for (engine::Node* n : w().children())
        if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
    run(2, [] { return false; });
    // Each row: health, fullness, apples in the bag (a meal to come: it
    // eats below 15 and heals), and whether the bot walks on.
    const struct {
        double health, hunger;
        int apples;
        bool walks_on;
    } rows[] = {{20.0, 13.0, 0, false}, {11.5, 13.0, 0, false}, {11.0, 13.0, 0, true}, {2.0, 15.5, 0, true},
                {2.0, 15.5, 2, false},  {2.0, 16.5, 0, false},  {20.0, 10.0, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "health " << row.health << ", fullness " << row.hunger << ", apples "
                                        << row.apples);
        // Raw meat in the bag: no chicken hunt; no tool: no apple tree.
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::RAW_CHICKEN, 1);
        if (row.apples > 0) scene.player->inv.give(ItemIds::APPLE, row.apples);
        vitals().health = row.health;
        vitals().hunger = row.hunger;
        bot->enter("idle");
        BotTestSeam::forage_cd(*bot) = 0.0;
        EXPECT_EQ(BotTestSeam::forage_step(*bot), row.walks_on);
        EXPECT_EQ(bot->state == "goto" && bot->walker().after().empty(), row.walks_on) << "state " << bot->state;
        EXPECT_EQ(BotTestSeam::forage_cd(*bot) > 0.0, !row.walks_on);
    }
}

TEST_F(Survive, a_starving_bot_keeps_a_walk_bound_for_food_a_chest_drops_or_its_grave_and_drops_any_other) {
    ground(-4, 14);
    start();
    Player& hero = *scene.player;
    // Each row: the walk's follow-up, and whether the starving watch must leave the walk alone.
    const struct {
        const char* after;
        bool kept;
    } rows[] = {{"forage", true},  {"harvest", true}, {"chest", true}, {"collect", true}, {"recover", true},
                {"kit", true},     {"chop", false},   {"quarry", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.after);
        hero.inv.inventory.clear();
        vitals().hunger = 8.0;
        bot->walker().go_to(on_ground(12.0), row.after, 1.0);
        ASSERT_EQ(bot->state, "goto");
        // The watch runs on the first frame: nothing was started within its pause.
        run(10, [] { return false; });
        if (row.kept) {
            EXPECT_EQ(bot->state, "goto");
            EXPECT_EQ(bot->walker().after(), row.after);
        } else {
            // Dropped for the food search: a walk of its own, or the apple tree search.
            EXPECT_NE(bot->walker().after(), row.after) << "state " << bot->state;
        }
        // The next row's walk starts the watch afresh.
        bot->next();
        BotTestSeam::starve_next(*bot) = 0.0;
    }
}

TEST_F(Survive, food_the_walk_cannot_reach_is_given_up_at_once_and_the_bot_goes_on_to_food_it_can) {
    ground(-4, 14);
    // A pillar five blocks high 6 m off with an apple on top, and an apple on the ground 10 m off.
    for (int y = top + 1; y <= top + 5; ++y) w().set_block_ijy(base.face, base.i + 6, base.j, y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    start();
    // Only these two: the wild food about the spawn is taken away.
    for (engine::Node* n : w().children())
        if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
    auto hang = [&](double di, int layer) {
        auto* a = w().make_child<Apple>();
        a->set_place(Geom::direction(base.face, base.i + di + 0.5, base.j + 0.5) * Geom::layer_radius(layer));
        a->align_to_surface();
        return a;
    };
    Apple* high = hang(6.0, top + 6);
    Apple* low = hang(10.0, top + 1);
    // A picked apple is freed at the end of its frame: read it only while it lives.
    const engine::NodeRef high_alive(high), low_alive(low);
    scene.player->inv.inventory.clear();
    vitals().hunger = 12.0;
    bot->next();
    double on_high = 0.0, walking_high = 0.0;
    const bool fed = run(60 * 40, [&] {
        const bool at_high = BotTestSeam::food_node(*bot).get() == high;
        if (at_high && bot->state == "forage") on_high += 1.0 / 60.0;
        if (at_high && bot->state == "goto") walking_high += 1.0 / 60.0;
        return !low_alive || low->picked() || low->is_queued_for_deletion();
    });
    EXPECT_GT(walking_high, 0.0) << "the apple on the pillar, the nearer, was never chosen";
    EXPECT_LT(on_high, 1.0) << "walked straight at food it had no way to";
    EXPECT_TRUE(fed) << "state " << bot->state;
    EXPECT_TRUE(high_alive && !high->picked());
}

TEST_F(Survive, a_food_search_goes_on_past_the_fullness_that_started_it_and_stocks_the_bag_from_the_food_by_it) {
    ground(-4, 14);
    start();
    for (engine::Node* n : w().children())
        if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
    // Sixteen apples on the ground in a zigzag 6 m a leg: the first ones are
    // eaten on the way (fullness 14 is below the mark for a meal), and the
    // meals lift the fullness past 16 before the bag holds anything. A bot
    // that turned back at eight points carried two to seven food points
    // through the second half hour and was out for food again each time its
    // fullness dropped below 16, most times 60 m and more from its house.
    for (int k = 0; k < 16; ++k) {
        auto* a = w().make_child<Apple>();
        a->set_place(Geom::direction(base.face, base.i + 2.5 + 1.0 * k, base.j + (k % 2 ? 3.5 : -2.5)) *
                     Geom::layer_radius(top + 1));
        a->align_to_surface();
    }
    scene.player->inv.inventory.clear();
    vitals().hunger = 14.0;
    bot->next();
    bool begun = false;
    const bool over = run(60 * 120, [&] {
        begun = begun || BotTestSeam::food_trip(*bot);
        return begun && !BotTestSeam::food_trip(*bot);
    });
    EXPECT_TRUE(over) << "state " << bot->state;
    // Ten apples are the sixteen food points a search gathers from the food by it.
    EXPECT_GE(bot->crafter().count(ItemIds::APPLE), 10)
        << "state " << bot->state << ", fullness " << vitals().hunger << ", eaten " << bot->stats["eaten"];
    EXPECT_GE(vitals().hunger, 16.0);
    // Then the search is over: the apples left are not sought any more (one
    // may still be walked over on the way to other work).
    int left = 0;
    for (engine::Node* n : w().children())
        if (auto* a = dynamic_cast<Apple*>(n); a && !a->picked() && !a->is_queued_for_deletion()) ++left;
    ASSERT_GT(left, 0) << "no apple left to pass by";
    const bool sought = run(60 * 10, [&] {
        const bool to_food = bot->state == "forage" || bot->walker().after() == "forage";
        return to_food && dynamic_cast<Apple*>(BotTestSeam::food_node(*bot).get()) != nullptr;
    });
    EXPECT_FALSE(sought) << "apples in the bag " << bot->crafter().count(ItemIds::APPLE);
}

TEST_F(Survive, a_food_search_past_the_hunger_that_started_it_takes_the_food_near_and_leaves_the_far) {
    ground(-4, 34);
    start();
    for (engine::Node* n : w().children())
        if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
    auto lay = [&](double di) {
        auto* a = w().make_child<Apple>();
        a->set_place(Geom::direction(base.face, base.i + di + 0.5, base.j + 0.5) * Geom::layer_radius(top + 1));
        a->align_to_surface();
        return a;
    };
    Apple* near = lay(8.0);
    Apple* far = lay(30.0);
    const engine::NodeRef near_alive(near);
    // A search under way whose meals have filled the bot past 16, the bag still empty.
    scene.player->inv.inventory.clear();
    vitals().hunger = 17.0;
    BotTestSeam::food_trip(*bot) = true;
    bot->next();
    bool far_sought = false;
    const bool took = run(60 * 20, [&] {
        far_sought = far_sought || BotTestSeam::food_node(*bot).get() == far;
        return !near_alive || near->picked();
    });
    EXPECT_TRUE(took) << "state " << bot->state;
    run(60 * 10, [&] {
        far_sought = far_sought || BotTestSeam::food_node(*bot).get() == far;
        return false;
    });
    EXPECT_FALSE(far_sought) << "walked 30 m for an apple while not hungry";
    EXPECT_FALSE(BotTestSeam::food_trip(*bot));
}

// Food lying at hand is taken on the way through the work while the bag
// holds less than a stock, hungry or not; past the near look, or with the
// stock in the bag, it is left. A bot that left the apples of its site and
// its felled trees lying walked 100 to 250 m for food once it was hungry.
TEST_F(Survive, a_bot_not_hungry_takes_the_food_at_hand_until_the_bag_holds_a_stock) {
    ground(-4, 34);
    start();
    auto only = [&](Pickup* food, double di, double dj = 0.0) {
        for (engine::Node* n : w().children())
            if (n != food && (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n))) n->queue_free();
        food->set_place(on_ground(di, dj));
        food->align_to_surface();
        return engine::NodeRef(food);
    };
    {
        // Through the ladder: a fresh bot with an empty bag, fed, and one apple
        // 7 m off (off the line of the rows below): it goes for the apple
        // before its house work.
        Apple* apple = w().make_child<Apple>();
        const engine::NodeRef alive = only(apple, 7.0, 3.0);
        scene.player->inv.inventory.clear();
        vitals().hunger = 17.0;
        bot->next();
        EXPECT_EQ(BotTestSeam::food_node(*bot).get(), apple) << "left lying: state " << bot->state;
        EXPECT_TRUE(run(60 * 15, [&] { return !alive || apple->picked(); })) << "state " << bot->state;
    }
    // A house site by the spawn; its plan is never built here.
    BotBuilderTestSeam::set_site(bot->builder(), {base.face, base.i, base.j, top + 1});
    ASSERT_TRUE(bot->builder().has_site());
    const glm::dvec3 home = bot->builder().home_center();
    struct Row {
        const char* what;
        double stand;       // where the bot stands along the ground, 0 by its site
        double at;          // where the food lies
        bool mushroom;      // a single wild mushroom instead of an apple
        int apples_in_bag;  // ten apples are the sixteen points of a stock
        bool taken;
    } rows[] = {
        {"an apple at hand, bag short of a stock", 0.0, 7.0, false, 6, true},
        {"an apple past the near look", 0.0, 25.0, false, 0, false},
        {"an apple at hand, the stock in the bag", 0.0, 7.0, false, 10, false},
        {"a single mushroom 7 m off", 0.0, 7.0, true, 0, false},
        {"a single mushroom close by", 0.0, 1.0, true, 0, true},
        // Out by a wood, the food about it is worth more than by the house.
        {"an apple 16 m off by the site", 0.0, 16.0, false, 0, false},
        {"an apple 16 m off, far from the site", 31.0, 15.0, false, 0, true},
        {"far from the site with the food of a search in the bag", 31.0, 15.0, false, 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Pickup* food = nullptr;
        if (row.mushroom) {
            auto* m = w().make_child<Mushroom>();
            m->kind = ItemIds::MUSH_BOROVIK;
            food = m;
        } else {
            food = w().make_child<Apple>();
        }
        const engine::NodeRef alive = only(food, row.at);
        ASSERT_TRUE(scene.run_until_idle());
        BlockCell at = base;
        at.i += int(row.stand);
        scene.stand(at, top);
        ASSERT_EQ(glm::distance(scene.player->position_d(), home) > BotBuilder::FAR_HOME, row.stand > 0.0);
        scene.player->inv.inventory.clear();
        if (row.apples_in_bag > 0) scene.player->inv.give(ItemIds::APPLE, row.apples_in_bag);
        vitals().hunger = 17.0;
        // The food rung's own choice, whatever work the bot is at.
        const bool sought = BotTestSeam::food_at_hand_step(*bot) && BotTestSeam::food_node(*bot).get() == food;
        EXPECT_EQ(sought, row.taken) << "state " << bot->state << ", fullness " << vitals().hunger;
        if (!row.taken) continue;
        EXPECT_TRUE(run(60 * 15, [&] { return !alive || food->picked(); })) << "state " << bot->state;
    }
}

// Wild food laid by hand and kept alone: the wild food of the ground a walk
// loads is taken away as it comes, and a chunk that loads again brings the
// laid food back as new things in the same places.
struct FarFood : Survive {
    std::vector<glm::dvec3> laid;
    template <class T>
    T* lay(double di, double dj) {
        auto* n = w().make_child<T>();
        n->set_place(Geom::direction(base.face, base.i + di, base.j + dj) * Geom::layer_radius(top + 1));
        n->align_to_surface();
        laid.push_back(n->object_position());
        return n;
    }
    void only_the_laid() {
        for (engine::Node* n : w().children()) {
            auto* pick = dynamic_cast<Pickup*>(n);
            if (!dynamic_cast<Apple*>(n) && !dynamic_cast<Mushroom*>(n)) continue;
            bool ours = false;
            for (const glm::dvec3& at : laid) ours = ours || glm::distance(at, pick->object_position()) < 0.3;
            if (!ours) n->queue_free();
        }
    }
    // A hungry bot with an empty bag, the food all beyond the near look:
    // runs until the search it starts is over, calling `each` every frame.
    bool search(const std::function<void()>& each) {
        only_the_laid();
        scene.player->inv.inventory.clear();
        vitals().hunger = 10.0;
        bot->next();
        bool begun = false;
        return run(60 * 150, [&] {
            only_the_laid();
            each();
            begun = begun || BotTestSeam::food_trip(*bot);
            return begun && !BotTestSeam::food_trip(*bot);
        });
    }
};

TEST_F(FarFood, a_search_that_went_far_stocks_the_bag_where_it_found_food_before_it_turns_back) {
    // Nothing by the bot, two dozen apples lying 46 to 58 m off. A bot that
    // took five there and turned back was out again for more ten minutes
    // later, by the same long way.
    ground(-4, 60);
    start();
    for (int k = 0; k < 24; ++k) lay<Apple>(46.5 + 0.5 * k, k % 2 ? 2.5 : -1.5);
    ASSERT_TRUE(search([] {})) << "state " << bot->state << ", apples in the bag "
                               << bot->crafter().count(ItemIds::APPLE);
    // Ten apples are the sixteen food points a far search gathers.
    EXPECT_GE(bot->crafter().count(ItemIds::APPLE), 10) << "eaten " << bot->stats["eaten"] << ", fullness "
                                                        << vitals().hunger;
    EXPECT_GE(vitals().hunger, 15.0);
}

TEST_F(FarFood, stocking_far_out_a_bot_takes_the_apples_about_it_and_no_single_mushroom_from_afar) {
    // Twelve apples 46 to 52 m off and, 26 to 30 m past them, single wild
    // mushrooms of half a point each.
    ground(-4, 84);
    start();
    for (int k = 0; k < 12; ++k) lay<Apple>(46.5 + 0.5 * k, k % 2 ? 2.5 : -1.5);
    for (int k = 0; k < 4; ++k) lay<Mushroom>(78.5 + 1.0 * k, k % 2 ? 1.5 : -0.5)->kind = ItemIds::MUSH_BOROVIK;
    bool mushroom_sought = false;
    ASSERT_TRUE(search([&] {
        mushroom_sought = mushroom_sought || dynamic_cast<Mushroom*>(BotTestSeam::food_node(*bot).get());
    })) << "state " << bot->state;
    EXPECT_FALSE(mushroom_sought) << "walked some 30 m for half a point of food, fullness " << vitals().hunger;
    // The apples by it are taken all the same.
    EXPECT_GE(bot->crafter().count(ItemIds::APPLE) + bot->stats["eaten"], 11);
}

// Apples passed 60 m from home while the bag held its stock are walked back
// to once the bag runs short, before the bot is hungry; apples gone when the
// bot passed the place again are not. A bot that left them lying and had
// nothing nearer walked 150 to 200 m to a wood for food, at fullness 8.
TEST_F(FarFood, food_seen_on_an_earlier_walk_is_fetched_once_the_bag_runs_short) {
    ground(-4, 70);
    start();
    struct Row {
        const char* what;
        bool gone_when_passed_again;
        bool fetched;
    };
    const Row rows[] = {{"the apples still lie there", false, true}, {"the apples were gone when passed again", true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        laid.clear();
        for (int k = 0; k < 6; ++k) lay<Apple>(60.5 + 0.5 * k, k % 2 ? 2.5 : -1.5);
        const auto pass_by = [&] {
            BlockCell at = base;
            at.i += 56;
            scene.stand(at, top);
            scene.player->inv.inventory.clear();
            scene.player->inv.give(ItemIds::APPLE, 10);  // a stock: the apples are left lying
            vitals().hunger = 18.0;
            bot->enter("rest");
            run(60 * 3, [&] {
                only_the_laid();
                return false;
            });
        };
        pass_by();
        if (r.gone_when_passed_again) {
            laid.clear();
            pass_by();
        }
        scene.stand(base, top);
        scene.player->inv.inventory.clear();
        vitals().hunger = 14.0;
        const int eaten = bot->stats["eaten"];
        bot->next();
        const glm::dvec3 place = on_ground(61.5);
        bool walked_there = false;
        const bool fed = run(60 * 60, [&] {
            only_the_laid();
            walked_there = walked_there || (bot->state == "goto" && glm::distance(bot->walker().goal(), place) < 15.0);
            return bot->crafter().count(ItemIds::APPLE) + bot->stats["eaten"] > eaten;
        });
        EXPECT_EQ(fed, r.fetched) << "state " << bot->state;
        EXPECT_EQ(walked_there, r.fetched);
    }
}

TEST_F(Survive, food_given_up_stays_given_up_when_its_chunk_brings_it_back_as_a_new_thing) {
    ground(-4, 14);
    // An apple on top of a pillar five blocks high 6 m off: no walk gets there.
    for (int y = top + 1; y <= top + 5; ++y) w().set_block_ijy(base.face, base.i + 6, base.j, y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    start();
    for (engine::Node* n : w().children())
        if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
    const glm::dvec3 spot = Geom::direction(base.face, base.i + 6.5, base.j + 0.5) * Geom::layer_radius(top + 6);
    auto hang = [&] {
        auto* a = w().make_child<Apple>();
        a->set_place(spot);
        a->align_to_surface();
        return a;
    };
    Apple* first = hang();
    scene.player->inv.inventory.clear();
    vitals().hunger = 12.0;
    bot->next();
    const bool sought = run(60 * 20, [&] { return BotTestSeam::food_node(*bot).get() == first; });
    ASSERT_TRUE(sought) << "state " << bot->state;
    const bool given_up = run(60 * 30, [&] { return BotTestSeam::food_node(*bot).get() != first; });
    ASSERT_TRUE(given_up) << "state " << bot->state;
    // The chunk unloads and comes back: the same apple, a new thing in the same place.
    first->queue_free();
    run(2, [] { return false; });
    Apple* again = hang();
    BotTestSeam::forage_cd(*bot) = 0.0;
    bot->next();
    const bool sought_again = run(60 * 10, [&] { return BotTestSeam::food_node(*bot).get() == again; });
    EXPECT_FALSE(sought_again) << "the apple out of reach was walked to again";
}

TEST_F(Survive, food_the_bot_cannot_walk_into_from_where_it_stands_is_given_up_within_seconds) {
    // Each row: what keeps the bot from an apple 6 m off, whose walk ends
    // beside it or over it; a second apple lies free on the ground 11 m off.
    const struct {
        const char* what;
        int dj;
        bool buried;  // inside a block of leaves the bot steps onto, else ringed by a wall
    } rows[] = {{"in leaves under its feet", -2, true}, {"ringed by a wall", 2, false}};
    ground(-4, 14);
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (engine::Node* n : w().children())
            if (dynamic_cast<Apple*>(n) || dynamic_cast<Mushroom*>(n)) n->queue_free();
        const int i = base.i + 6, j = base.j + row.dj;
        if (row.buried) {
            w().set_block_ijy(base.face, i, j, top + 1, Vox::LEAVES);
        } else {
            ring_of_stone(i, j);
        }
        ASSERT_TRUE(scene.run_until_idle());
        // Hung as a crown's apple hangs: at the bottom of its block, or on the floor in the ring.
        const glm::dvec3 c = Geom::block_center(base.face, i, j, top + 1);
        auto* bad = w().make_child<Apple>();
        bad->set_place(row.buried ? c - glm::normalize(c) * 0.45 : c - glm::normalize(c) * 0.3);
        bad->align_to_surface();
        auto* good = w().make_child<Apple>();
        good->set_place(Geom::direction(base.face, base.i + 11.5, base.j + row.dj + 0.5) * Geom::layer_radius(top + 1));
        good->align_to_surface();
        const engine::NodeRef good_alive(good);
        scene.player->inv.inventory.clear();
        vitals().hunger = 12.0;
        BotTestSeam::forage_cd(*bot) = 0.0;
        bot->next();
        double on_bad = 0.0;
        bool chosen = false;
        const bool fed = run(60 * 40, [&] {
            const bool at_bad = BotTestSeam::food_node(*bot).get() == bad;
            chosen = chosen || at_bad;
            if (at_bad && bot->state == "forage") on_bad += 1.0 / 60.0;
            return !good_alive || good->picked();
        });
        EXPECT_TRUE(chosen) << "the nearer apple was never sought";
        EXPECT_LT(on_bad, 4.0) << "pushed at an apple it could not reach";
        EXPECT_TRUE(fed) << "state " << bot->state;
        // Back to the open ground for the next row.
        ground(-4, 14);
        scene.stand(base, top);
        run(30, [] { return false; });
    }
}

// The forage's clock runs on over a meal's break while the food is the same,
// and starts afresh for a new food, also one the allocator puts where a gone
// one lay: keyed by that address, a fresh apple inherited the gone one's
// seconds and was given up before the bot had been at it for its limit.
TEST_F(Survive, the_forage_clock_goes_on_for_the_same_food_and_starts_afresh_for_one_made_in_a_gone_ones_place) {
    start();
    // Hung out of reach in a crown, so that the bot itself leaves it alone.
    const auto hung_apple = [&] {
        auto* apple = w().make_child<Apple>();
        apple->set_place(on_ground(3.0) + scene.up() * 6.0);
        apple->align_to_surface();
        return apple;
    };
    Apple* first = hung_apple();
    bot->reset_state_time();
    EXPECT_LT(BotTestSeam::forage_clock(*bot, first), 0.1);
    run(60 * 6, [] { return false; });
    // A meal's break: the state begins anew, the clock does not.
    bot->reset_state_time();
    EXPECT_GT(BotTestSeam::forage_clock(*bot, first), 5.5) << "the same food kept its clock over a short break";
    const void* gone = first;
    first->queue_free();
    scene.frame();
    Apple* again = nullptr;
    std::vector<Apple*> others;
    for (int k = 0; k < 32 && !again; ++k) {
        Apple* a = hung_apple();
        if (static_cast<const void*>(a) == gone) again = a;
        else others.push_back(a);
    }
    if (!again) {
        // A checking allocator (the sanitizer build's) keeps freed memory
        // out of use: no address comes back, and nothing is there to show.
        for (Apple* a : others) a->queue_free();
        scene.frames(2);
        GTEST_SKIP() << "no new apple took the gone one's memory";
    }
    bot->reset_state_time();
    EXPECT_LT(BotTestSeam::forage_clock(*bot, again), 0.1) << "the new apple inherited the gone one's clock";
    again->queue_free();
    for (Apple* a : others) a->queue_free();
    scene.frames(2);
}

// A bite goes through the hero's own use action, and with a cat in the aim
// the action offers the food to the cat: one busy eating takes none, and the
// bite eats nothing. A cooked chicken bitten so again and again is set aside
// for an apple; with nothing else to eat, the forage of an apple the bot
// cannot get keeps its limit through those bites instead of standing there.
TEST_F(Survive, bites_that_eat_nothing_leave_the_food_for_another_and_keep_the_forage_to_its_limit) {
    const struct {
        const char* what;
        int apples;         // in the bag beside the chicken
        bool ringed_apple;  // an apple 6 m off behind a ring of stone
    } rows[] = {{"only the chicken, and an apple out of reach", 0, true}, {"apples in the bag", 4, false}};
    ground(-4, 14);
    start();
    HousesPart* houses = w().part<HousesPart>();
    ASSERT_NE(houses, nullptr);
    HouseLife* life = houses->house_life();
    ASSERT_NE(life, nullptr);
    const glm::dvec3 spot = on_ground(-2.0) + scene.up() * 0.3;
    (*life->planet_record())["cat"] = engine::Json{{"pos", engine::Json::array({spot.x, spot.y, spot.z})},
                                                   {"home", engine::Json::array({spot.x, spot.y, spot.z})},
                                                   {"tamed", false},
                                                   {"house", ""},
                                                   {"coat", 0}};
    ASSERT_TRUE(run(60 * 10, [&] { return life->cat_node() != nullptr; }));
    HouseCat* cat = life->cat_node();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const int i = base.i + 6, j = base.j + 2;
        engine::NodeRef ringed;
        if (row.ringed_apple) {
            ring_of_stone(i, j);
            ASSERT_TRUE(scene.run_until_idle());
            const glm::dvec3 c = Geom::block_center(base.face, i, j, top + 1);
            auto* apple = w().make_child<Apple>();
            apple->set_place(c - glm::normalize(c) * 0.3);
            apple->align_to_surface();
            ringed = engine::NodeRef(apple);
        }
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(ItemIds::COOKED_CHICKEN, 1);
        if (row.apples > 0) hero.inv.give(ItemIds::APPLE, row.apples);
        vitals().hunger = 10.5;
        BotTestSeam::forage_cd(*bot) = 0.0;
        cat->enter(HouseCat::EAT, 1.0e6);
        bot->next();
        double at_ringed = 0.0, longest = 0.0;
        bool chosen = false;
        run(60 * 40, [&] {
            // The cat keeps to the bot's aim, 1.2 m out.
            const glm::dvec3 up = hero.up_vector();
            cat->place_at(hero.camera_position() + hero.aim_forward() * 1.2 - up * (0.21 * HouseCat::SIZE));
            if (ringed.get() && BotTestSeam::food_node(*bot).get() == ringed.get()) {
                chosen = true;
                at_ringed += 1.0 / 60.0;
                longest = std::max(longest, at_ringed);
            } else {
                at_ringed = 0.0;
            }
            return false;
        });
        EXPECT_TRUE(said("не съедается")) << "failed bites " << bot->stats["bite_failed"];
        EXPECT_EQ(bot->crafter().count(ItemIds::COOKED_CHICKEN), 1) << "the cat took none of it";
        if (row.apples > 0) {
            EXPECT_GT(vitals().hunger, 10.5) << "no apple eaten instead";
        } else {
            EXPECT_TRUE(chosen) << "the ringed apple was never sought";
            EXPECT_LT(longest, 16.0) << "the forage stood at the ringed apple past its limit";
        }
        // The ring goes for the next row.
        ground(-4, 14);
        scene.stand(base, top);
        run(30, [] { return false; });
    }
}
