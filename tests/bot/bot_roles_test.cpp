// The role steps on the real hero of a headless game scene: a warrior walks
// its patrol, an explorer goes out on a scouting trip and comes back, a
// raider picks the crate it can reach and leaves the ruin with the loot, a
// camp bed finds flat ground clear of the rocket, and a pilot walks up its
// ship's ramp and ladder into the seat.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_home_file.h"
#include "engine/core/log.h"
#include "net/net.h"
#include "items/items.h"
#include "items/potato_plant.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "sky/solar_system.h"
#include "sky/ships_part.h"
#include "structures/ruins.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

struct Roles : ::testing::Test, SceneSandbox {
    Roles() : SceneSandbox("bot_roles", Clock::STILL) {}

    // The roster a greeting reads; offline nobody else fills it.
    Net roster;
    void make(const std::string& role) {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 18);
        bot = add_offline_bot(scene, "Ролевик", role, user, 7, &roster);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        // The role's own work: no house to build first.
        BotBuilderTestSeam::kit(bot->builder()).skip();
        bot->job = "role";
        bot->enter("rest");
    }
    glm::dvec3 centre(int di, int dj) const {
        return Geom::block_center(base.face, base.i + di, base.j + dj, top + 1);
    }
    double to(const glm::dvec3& p) const { return glm::distance(scene.player->position_d(), p); }
    // A house site on the flat ground (the floor layer just over it), its
    // corner at (di, dj) from the bot.
    void site_at(int di, int dj) {
        BotBuilderTestSeam::set_site(bot->builder(), GridCell{base.face, base.i + di, base.j + dj, top + 1});
    }
    PlacedProp* prop_at(int item, const glm::dvec3& where) {
        auto* p = w().make_child<PlacedProp>();
        p->position = where;
        p->setup(item);
        p->set_cell(Geom::block_at(where + glm::normalize(where) * 0.5));
        p->align_to_surface();
        return p;
    }
    PotatoPlant* potato_on(const GridCell& soil, bool ripe) {
        auto* plant = w().make_child<PotatoPlant>();
        plant->world = &w();
        const glm::dvec3 spot = BotGround::cell_centre({soil.face, soil.i, soil.j, soil.y + 1});
        plant->set_place(spot - glm::normalize(spot) * 0.5);
        plant->align_to_surface();
        plant->support = BlockCell{soil.face, soil.i, soil.j, soil.y};
        if (ripe) plant->set_grow_left(0.0);
        return plant;
    }
    bool walking() const { return bot->state == "goto" || bot->state == "walk"; }
};

}  // namespace

TEST_F(Roles, a_warrior_walks_to_its_patrol_point_and_rests_there_and_wanders_without_one) {
    make("warrior");
    // Offline without a house site there is no patrol point.
    BotTestSeam::role_step(*bot);
    EXPECT_TRUE(bot->state == "walk" || bot->state == "rest" || bot->state == "idle") << bot->state;
    const glm::dvec3 home = centre(9, 4);
    bot->home_centre = home;
    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    EXPECT_EQ(bot->state, "goto");
    EXPECT_EQ(bot->walker().after(), "rest");
    ASSERT_TRUE(run(60 * 20, [&] { return bot->state == "rest"; })) << bot->state;
    EXPECT_LT(to(home), 4.0 + 1.5);
    EXPECT_EQ(BotTestSeam::patrol_k(*bot), 2);
}

// A bot at its role strolls about its house, whatever it was doing far off:
// a walk of its own choice 8 to 28 m on from there only leads farther away.
TEST_F(Roles, a_stroll_at_the_role_goes_about_the_house_and_without_a_site_about_the_bot) {
    make("builder");
    const glm::dvec3 me = scene.player->position_d();
    // Without a site the stroll starts from the body.
    for (int n = 0; n < 40; ++n) {
        const double d = glm::distance(BotTestSeam::pick_goal(*bot), me);
        EXPECT_GE(d, 8.0 - 0.01);
        EXPECT_LE(d, 28.0 + 0.01);
    }
    // A site 30 columns off: every goal lies 4 to 12 m from its centre, round it.
    site_at(30, -4);
    const glm::dvec3 hc = bot->builder().home_center();
    ASSERT_GT(glm::distance(hc, me), 25.0);
    const glm::dvec3 east = glm::normalize(centre(1, 0) - centre(0, 0));
    int east_side = 0;
    for (int n = 0; n < 40; ++n) {
        const glm::dvec3 g = BotTestSeam::pick_goal(*bot);
        const double d = glm::distance(g, hc);
        EXPECT_GE(d, 4.0 - 0.01);
        EXPECT_LE(d, 12.0 + 0.01);
        EXPECT_NEAR(glm::length(g), glm::length(hc), 0.5) << "on the tangent plane at the centre";
        east_side += glm::dot(g - hc, east) > 0.0;
    }
    EXPECT_GT(east_side, 5);
    EXPECT_LT(east_side, 35);
}

TEST_F(Roles, an_explorer_goes_out_on_a_trip_turns_back_at_its_limit_and_ends_it_at_home) {
    make("explorer");
    const glm::dvec3 home = centre(0, 0);
    bot->home_centre = home;
    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    ASSERT_TRUE(BotTestSeam::trip(*bot));
    EXPECT_GE(BotTestSeam::trip(*bot)->max, 140.0);
    EXPECT_LE(BotTestSeam::trip(*bot)->max, 300.0);
    EXPECT_TRUE(said("ухожу в разведку на"));
    EXPECT_EQ(BotTestSeam::trip(*bot)->tries, 1);
    // One leg of 25 m along the trip's bearing.
    EXPECT_NEAR(glm::distance(bot->walker().goal(), scene.player->position_d()), 25.0, 0.5);
    // The test's ground is flat only 18 m around: a short trip, and a leg
    // cut short; the ladder carries on from there.
    BotTestSeam::trip(*bot)->max = 6.0;
    bot->walker().go_to(centre(8, 0), "", 4.0);
    ASSERT_TRUE(run(60 * 20, [&] { return BotTestSeam::trip(*bot) && BotTestSeam::trip(*bot)->back; })) << bot->state;
    EXPECT_TRUE(said("возвращаюсь"));
    ASSERT_TRUE(run(60 * 30, [&] { return !BotTestSeam::trip(*bot); })) << bot->state;
    EXPECT_LT(to(home), 10.0 + 1.0);
    EXPECT_EQ(bot->state, "rest");
}

TEST_F(Roles, a_raider_takes_the_crate_it_can_pay_for_and_leaves_the_ruin_with_the_loot) {
    make("raider");
    // A ruin 40 m out: a crate 10 m from its centre (dose 17.5) lies nearer
    // the raider than one 30 m from it (dose 8.4).
    const glm::dvec3 me = scene.player->position_d();
    const glm::dvec3 u = glm::normalize(me);
    const glm::dvec3 east = glm::normalize(glm::cross(u, glm::dvec3(0, 1, 0)));
    auto* ruin = static_cast<Ruins*>(w().add_child(std::make_unique<Ruins>()));
    ruin->centre = me + east * 40.0;
    auto crate_at = [&](double from_centre) {
        auto* c = static_cast<RuinCrate*>(ruin->add_child(std::make_unique<RuinCrate>()));
        c->index = int(ruin->crates.size());
        c->place = ruin->centre - east * from_centre;
        ruin->crates.push_back(c);
        return c;
    };
    RuinCrate* hot = crate_at(10.0);
    RuinCrate* far = crate_at(-30.0);
    RuinCrate* mild = crate_at(30.0);
    EXPECT_GT(BotTestSeam::rad_dose(*bot, hot->place), 17.0);
    EXPECT_EQ(BotTestSeam::nearest_crate(*bot, 500.0), mild);
    EXPECT_EQ(BotTestSeam::nearest_crate(*bot, 5.0), nullptr);
    BotTestSeam::role_step(*bot);
    EXPECT_EQ(BotTestSeam::crate(*bot).get(), mild);
    EXPECT_EQ(bot->walker().after(), "raid");
    // Once the crate is open it goes out of the radiation: 83 m from the centre at least.
    BotTestSeam::crate(*bot) = far;
    far->open = true;
    bot->enter("raid");
    scene.frame();
    EXPECT_TRUE(said("забрал добычу из ящика в руинах"));
    EXPECT_EQ(bot->walker().after(), "rest");
    EXPECT_GE(glm::distance(bot->walker().goal(), ruin->centre), 75.0 + 8.0 - 0.5);
}

// A crate it fails to reach (sunk under the ground here) is left for 1800 s.
// The ruin is out of reach of its radiation here: the survival check would
// send the raider out below 15 health before the try ends.
TEST_F(Roles, a_crate_the_raider_cannot_reach_is_left_for_half_an_hour) {
    make("raider");
    const glm::dvec3 me = scene.player->position_d();
    const glm::dvec3 u = glm::normalize(me);
    const glm::dvec3 east = glm::normalize(glm::cross(u, glm::dvec3(0, 1, 0)));
    auto* ruin = static_cast<Ruins*>(w().add_child(std::make_unique<Ruins>()));
    ruin->centre = me + east * 400.0;
    auto* c = static_cast<RuinCrate*>(ruin->add_child(std::make_unique<RuinCrate>()));
    c->place = me + east * 12.0 - u * 4.0;
    ruin->crates.push_back(c);
    BotTestSeam::crate(*bot) = c;
    BotTestSeam::raid_tries(*bot) = 2;
    bot->enter("raid");
    run(60 * 21, [&] { return bot->state != "raid"; });
    EXPECT_TRUE(said("ОТЧЁТ: до ящика в руинах не добрался"));
    ASSERT_EQ(BotTestSeam::crate_skip(*bot).size(), 1u);
    EXPECT_NEAR(BotTestSeam::crate_skip(*bot).begin()->second, bot->now() + 1800.0, 1.0);
}

TEST_F(Roles, a_camp_bed_cell_is_flat_ground_clear_of_any_ship) {
    make("builder");
    const GridCell first = BotTestSeam::camp_cell(*bot);
    ASSERT_NE(first, BotPath::NO_CELL);
    const GridCell st = bot->ground().stand_now();
    const double len = std::hypot(double(first.i - st.i), double(first.j - st.j));
    EXPECT_GE(len, 2.0);
    EXPECT_LE(len, 2.0 + 1e-9);
    // A block beside it makes that cell a slope's edge: another is chosen.
    w().set_block_ijy(first.face, first.i + 1, first.j, first.y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    const GridCell second = BotTestSeam::camp_cell(*bot);
    ASSERT_NE(second, BotPath::NO_CELL);
    EXPECT_NE(second, first);
    // A ship standing by pushes the camp 6 m away from it.
    ShipsPart* ships = w().part<ShipsPart>();
    ASSERT_NE(ships, nullptr);
    Ship* s = ships->make_ship(BotGround::cell_centre(second) + glm::normalize(BotGround::cell_centre(second)) * 0.1);
    ASSERT_NE(s, nullptr);
    const GridCell third = BotTestSeam::camp_cell(*bot);
    if (third != BotPath::NO_CELL) {
        EXPECT_GE(glm::distance(BotGround::cell_centre(third), s->pos()), 6.0);
    }
    // A cell marked bad is never offered again.
    BotTestSeam::camp_bad(*bot).insert(third);
    EXPECT_NE(BotTestSeam::camp_cell(*bot), third);
}

TEST_F(Roles, the_first_planet_is_no_change_and_a_later_one_starts_the_bot_over) {
    make("builder");
    EXPECT_FALSE(said("начинаю здесь с нуля"));
    bot->home_centre = centre(3, 3);
    BotTestSeam::shelters(*bot).push_back(bot->ground().stand_now());
    bot->job = "role";
    // Food seen here lies at a place of this planet, not of the next.
    BotTestSeam::food_seen(*bot).look(centre(3, 3), 40.0, {centre(20, 3)});
    ASSERT_EQ(BotTestSeam::food_seen(*bot).size(), 1u);
    auto* sys = dynamic_cast<SolarSystem*>(scene.tree.current_scene()->find_child("SolarSystem"));
    ASSERT_NE(sys, nullptr);
    const int colony = BotTestSeam::colony_index(*sys);
    ASSERT_GT(colony, 0);
    sys->change_planet(colony);
    ASSERT_EQ(scene.world->planet_name(), "Сильва");
    scene.frames(5);
    EXPECT_TRUE(said("я на планете Сильва - начинаю здесь с нуля"));
    EXPECT_FALSE(bot->home_centre);
    EXPECT_TRUE(BotTestSeam::shelters(*bot).empty());
    EXPECT_EQ(BotTestSeam::food_seen(*bot).size(), 0u);
    EXPECT_EQ(bot->job, "home");
    // Back home is a change again.
    lines.clear();
    sys->change_planet(0);
    scene.frames(5);
    EXPECT_TRUE(said("начинаю здесь с нуля"));
}

TEST_F(Roles, a_friend_walks_up_to_a_player_and_leaves_two_of_its_spare_food) {
    make("friend");
    scene.player->inv.give(ItemIds::APPLE, 7);
    Net::PeerEntry anya;
    anya.nick = "Аня";
    anya.pos = glm::vec3(centre(10, -4));
    roster.peers[5] = anya;
    BotTestSeam::greet_peer(*bot) = 5;
    bot->enter("greet");
    ASSERT_TRUE(run(60 * 30, [&] { return bot->state != "greet"; })) << bot->state;
    EXPECT_TRUE(said("встретил игрока Аня, оставил ему еды: 2"));
    EXPECT_EQ(bot->crafter().count(ItemIds::APPLE), 5);
    EXPECT_LT(to(centre(10, -4)), 3.0 + 1.0);
    EXPECT_EQ(bot->state, "rest");
    // A player out of reach is given up after 40 s: far off, or gone from the roster.
    const glm::dvec3 east = glm::normalize(glm::cross(scene.up(), glm::dvec3(0, 1, 0)));
    roster.peers[5].pos = glm::vec3(centre(10, -4) + east * 400.0);
    BotTestSeam::greet_peer(*bot) = 5;
    bot->enter("greet");
    ASSERT_TRUE(run(60 * 45, [&] { return bot->state != "greet"; }));
    EXPECT_GE(bot->now(), 40.0);
    EXPECT_TRUE(said("ОТЧЁТ: не смог подойти к игроку Аня"));
    roster.peers.clear();
    BotTestSeam::greet_peer(*bot) = 5;
    bot->enter("greet");
    scene.frame();
    EXPECT_NE(bot->state, "greet");
    EXPECT_TRUE(said("ОТЧЁТ: не смог подойти к игроку ?"));
}

TEST_F(Roles, ground_goals_lead_to_dry_high_ground_and_to_the_water_s_edge) {
    make("builder");
    scene.flatten(base, top, 44);
    scene.stand(base, top);
    // Which of the twelve bearings a goal lies on, by its column offset.
    auto offset = [&](const glm::dvec3& g) {
        const BlockCell c = Geom::block_at(g);
        return std::pair{c.i - base.i, c.j - base.j};
    };
    const glm::dvec3 none = BotTestSeam::dry_goal(*bot);
    ASSERT_NE(none, glm::dvec3(0.0));
    // A pool 40 m out along one bearing draws the shore goal there, every time.
    const glm::dvec3 pool = bot->shore_goal();
    const auto [pi, pj] = offset(pool);
    for (int di = -5; di <= 5; ++di)
        for (int dj = -5; dj <= 5; ++dj)
            for (int y = top - 2; y <= top; ++y) w().set_block_ijy(base.face, base.i + pi + di, base.j + pj + dj, y, Vox::WATER);
    ASSERT_TRUE(scene.run_until_idle());
    for (int k = 0; k < 5; ++k) {
        const auto [i, j] = offset(bot->shore_goal());
        EXPECT_LE(std::abs(i - pi) + std::abs(j - pj), 2) << i << " " << j;
    }
    // A hill two layers up 30 m out wins the dry goal; that pool's bearing never does.
    const glm::dvec3 hill_at = BotTestSeam::dry_goal(*bot);
    const auto [hi, hj] = offset(hill_at);
    for (int di = -5; di <= 5; ++di)
        for (int dj = -5; dj <= 5; ++dj)
            for (int y = top + 1; y <= top + 2; ++y) w().set_block_ijy(base.face, base.i + hi + di, base.j + hj + dj, y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    for (int k = 0; k < 5; ++k) {
        const auto [i, j] = offset(BotTestSeam::dry_goal(*bot));
        EXPECT_LE(std::abs(i - hi) + std::abs(j - hj), 2) << i << " " << j;
    }
}

// The miner's step: ore and a furnace by the house send it smelting; without
// a tool for stone and nothing to make one of, it goes to the shore for a
// sharp stone instead of quarrying; with a pick it opens a deep quarry by
// its house and digs the stair.
TEST_F(Roles, a_miner_smelts_its_ore_seeks_a_stone_without_a_pick_and_digs_a_deep_quarry_by_its_house) {
    make("miner");
    site_at(-5, -4);
    scene.player->inv.inventory.clear();
    BotTestSeam::role_step(*bot);
    EXPECT_TRUE(said("нет ни инструмента, ни камня - иду к воде искать острые камни"));
    EXPECT_EQ(bot->state, "walk");

    // A furnace 4 m from the house centre, and three ores in the bag.
    const glm::dvec3 home = bot->builder().home_center();
    PlacedProp* furnace = prop_at(Vox::FURNACE, BotGround::cell_centre(bot->builder().site()) + (centre(0, 4) - centre(0, 0)));
    ASSERT_LT(glm::distance(furnace->position, home), 18.0);
    scene.player->inv.give(Vox::IRON_ORE, 3);
    BotTestSeam::role_step(*bot);
    EXPECT_EQ(bot->state == "goto" ? bot->walker().after() : bot->state, "smelt");
    // Output waiting in the furnace draws it there too, without ore.
    scene.player->inv.inventory.clear();
    bot->enter("rest");
    furnace->bio[Items::IRON_INGOT] = 2;
    BotTestSeam::role_step(*bot);
    EXPECT_EQ(bot->state == "goto" ? bot->walker().after() : bot->state, "smelt");
    furnace->queue_free();
    scene.frame();

    scene.player->inv.give(Items::PICK_STONE, 1);
    bot->enter("rest");
    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    EXPECT_TRUE(said("начинаю новую шахту"));
    ASSERT_TRUE(BotBuilderTestSeam::quarry(bot->builder()));
    EXPECT_EQ(BotBuilderTestSeam::quarry(bot->builder())->max, QuarryRecord::DEEP);
    // The stair goes down: the first column's cells come out of the ground.
    ASSERT_TRUE(run(60 * 60, [&] { return bot->stats["dug"] >= 3; })) << bot->state;
    // A finished quarry is no open quarry: the next step starts a new one.
    BotBuilderTestSeam::quarry(bot->builder())->done = true;
    lines.clear();
    bot->enter("rest");
    BotTestSeam::role_step(*bot);
    EXPECT_TRUE(said("начинаю новую шахту"));
    EXPECT_GE(BotBuilderTestSeam::quarry(bot->builder())->n, 2);
}

// The garden of the farmer's plan: a ripe plant comes off before any bed is
// worked; then the empty farmland gets a potato and the grass is tilled.
TEST_F(Roles, a_farmer_harvests_its_ripe_bed_first_then_plants_the_farmland_and_tills_the_grass) {
    make("farmer");
    site_at(-8, -4);
    const std::vector<GridCell> beds = BotTestSeam::garden_beds(*bot);
    ASSERT_EQ(beds.size(), 12u);
    for (const GridCell& b : beds) w().set_block_ijy(b.face, b.i, b.j, b.y, Vox::STONE);
    w().set_block_ijy(beds[0].face, beds[0].i, beds[0].j, beds[0].y, Vox::FARMLAND);
    w().set_block_ijy(beds[1].face, beds[1].i, beds[1].j, beds[1].y, Vox::FARMLAND);
    w().set_block_ijy(beds[2].face, beds[2].i, beds[2].j, beds[2].y, Vox::GRASS);
    ASSERT_TRUE(scene.run_until_idle());
    PotatoPlant* ripe = potato_on(beds[0], true);
    potato_on(beds[3], false);  // on stone: neither ripe nor a bed to work
    scene.player->inv.inventory.clear();
    scene.player->inv.give(Items::POTATO, 2);

    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    EXPECT_EQ(BotTestSeam::food_node(*bot).get(), ripe);
    EXPECT_EQ(bot->state == "goto" ? bot->walker().after() : bot->state, "harvest");
    ASSERT_TRUE(run(60 * 30, [&] { return bot->crafter().count(Items::POTATO) >= 4 && bot->state != "collect"; }))
        << bot->state << " " << bot->crafter().count(Items::POTATO);

    // The emptied farmland first (beds[0] comes before beds[1]), one potato.
    const int before = bot->crafter().count(Items::POTATO);
    bot->enter("rest");
    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    ASSERT_TRUE(run(60 * 20, [&] { return said("посадил картошку на грядку"); })) << bot->state;
    EXPECT_NE(bot->plant_at({beds[0].face, beds[0].i, beds[0].j, beds[0].y + 1}), nullptr);
    EXPECT_EQ(bot->crafter().count(Items::POTATO), before - 1);

    // Farmland all planted: the grass bed is tilled with a hoe.
    bot->enter("rest");
    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    ASSERT_TRUE(run(60 * 20, [&] { return bot->plant_at({beds[1].face, beds[1].i, beds[1].j, beds[1].y + 1}); }));
    scene.player->inv.give(Items::HOE, 1);
    bot->enter("rest");
    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    ASSERT_TRUE(run(60 * 20, [&] { return said("вскопал грядку тяпкой"); })) << bot->state;
    EXPECT_EQ(w().get_block_ijy(beds[2].face, beds[2].i, beds[2].j, beds[2].y), Vox::FARMLAND);
}

// A farmer with beds of its own keeps six potatoes to plant: they are no
// meal and no food points until it is nearly starving; without beds every
// potato is food. It ate the wild potatoes it dug for seed, and its beds
// stayed bare.
TEST_F(Roles, a_farmer_with_beds_keeps_six_seed_potatoes_out_of_its_meals_and_its_food_points) {
    make("farmer");
    struct Case {
        const char* what;
        bool beds;
        int potatoes;
        double hunger;
        bool eats;
        int points;
    };
    const Case cases[] = {
        {"no beds: every potato is food", false, 6, 12.0, true, 7},
        {"six seed potatoes kept", true, 6, 12.0, false, 0},
        {"the seventh is food", true, 7, 12.0, true, 1},
        {"kept down to fullness 8", true, 6, 8.0, false, 0},
        {"eaten below fullness 8", true, 6, 7.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.beds && BotTestSeam::garden_beds(*bot).empty()) site_at(-8, -4);
        ASSERT_EQ(BotTestSeam::garden_beds(*bot).empty(), !c.beds);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(Items::POTATO, c.potatoes);
        scene.player->life().survival.vitals.hunger = c.hunger;
        EXPECT_EQ(BotTestSeam::best_food(*bot), c.eats ? ItemId(Items::POTATO) : ItemId(-1));
        EXPECT_EQ(BotTestSeam::food_points(*bot), c.points);
    }
}

// Which plants a bot may dig: wild ones and those of its own beds; another's
// only when it is starving.
TEST_F(Roles, a_bot_digs_wild_and_own_potatoes_and_another_s_only_when_starving) {
    make("builder");
    site_at(-2, -4);  // the beds lie at a = -5..-4 of the site
    const std::vector<GridCell> beds = BotTestSeam::garden_beds(*bot);
    ASSERT_FALSE(beds.empty());
    const glm::dvec3 me = scene.player->position_d();
    PotatoPlant* own = potato_on(beds[0], true);
    PotatoPlant* foreign = potato_on(GridCell{base.face, base.i + 6, base.j + 6, top}, true);
    EXPECT_TRUE(BotTestSeam::my_plant(*bot, *own));
    EXPECT_FALSE(BotTestSeam::my_plant(*bot, *foreign));
    EXPECT_EQ(BotTestSeam::ripe_potato(*bot, me, 60.0), own);
    own->queue_free();
    scene.frame();
    scene.player->inv.inventory.clear();
    EXPECT_EQ(BotTestSeam::ripe_potato(*bot, me, 60.0), nullptr);
    scene.player->life().survival.vitals.hunger = 9.0;
    EXPECT_EQ(BotTestSeam::ripe_potato(*bot, me, 60.0), foreign);
    foreign->wild = true;
    scene.player->life().survival.vitals.hunger = 20.0;
    EXPECT_EQ(BotTestSeam::ripe_potato(*bot, me, 60.0), foreign);
    EXPECT_EQ(BotTestSeam::ripe_potato(*bot, me, 3.0), nullptr);
}

// A builder's shelter: the survey finds its ground, the role step builds it
// to the end and goes back to the house plan.
TEST_F(Roles, a_builder_surveys_a_shelter_builds_it_through_its_role_step_and_counts_it) {
    make("builder");
    // Its house site lies away in a corner of the flat ground.
    site_at(-17, -17);
    // Wood for the shelter over what the waiting house keeps back.
    const std::map<int, int> house = BotBuilderTestSeam::house_needs(bot->builder());
    scene.player->inv.give(Vox::LOG, 10 + (house.contains(Vox::LOG) ? house.at(Vox::LOG) : 0));
    scene.player->inv.give(Vox::PLANKS, 12 + (house.contains(Vox::PLANKS) ? house.at(Vox::PLANKS) : 0));
    BotTestSeam::work(*bot) = "shelter";
    ASSERT_TRUE(BotTestSeam::start_shelter_survey(*bot));
    ASSERT_TRUE(run(60 * 10, [&] { return BotTestSeam::shelters(*bot).size() == 1; })) << bot->state;
    EXPECT_TRUE(said("ставлю навес у посёлка (1-й)"));
    EXPECT_EQ(bot->builder().plan().role, "shelter");
    ASSERT_TRUE(run(60 * 120, [&] { return said("навес готов (1-й)"); }))
        << bot->state << " built " << bot->builder().built() << "/" << bot->builder().cells().size();
    EXPECT_TRUE(BotTestSeam::work(*bot).empty());
    // Back on the house plan, and the home file keeps the shelter.
    EXPECT_EQ(bot->builder().plan().role, "builder");
    std::string why;
    const auto rec = BotHomeFile::read(BotHomeFile::path(user, bot->options().bot_name), why);
    ASSERT_TRUE(rec) << why;
    ASSERT_EQ(rec->shelters.size(), 1u);
    EXPECT_EQ(rec->shelters[0], BotTestSeam::shelters(*bot)[0]);
}

namespace {

// A builder whose house at a corner of the flat ground wants all of its
// blocks, with the house's logs and planks in the bag, eight logs for a
// shelter's posts and three planks over the house's: the shelter's roof
// wants nine.
struct ShelterShare : Roles {
    std::map<int, int> house;
    int planks = 0, logs = 0;
    std::vector<GridCell> shelter;
    void start(bool axe) {
        make("builder");
        site_at(-17, -17);
        house = BotBuilderTestSeam::house_needs(bot->builder());
        planks = house.contains(Vox::PLANKS) ? house.at(Vox::PLANKS) : 0;
        logs = house.contains(Vox::LOG) ? house.at(Vox::LOG) : 0;
        ASSERT_GT(planks, 0);
        scene.player->inv.give(Vox::LOG, logs + 8);
        scene.player->inv.give(Vox::PLANKS, planks + 3);
        if (axe) scene.player->inv.give(ItemIds::AXE_IRON, 1);
        BotTestSeam::work(*bot) = "shelter";
        ASSERT_TRUE(BotTestSeam::start_shelter_survey(*bot));
        ASSERT_TRUE(run(60 * 10, [&] { return BotTestSeam::shelters(*bot).size() == 1; })) << bot->state;
        shelter = bot->builder().cells();
    }
    // Whatever became of the shelter, the house's share is still in the bag.
    void expect_house_share() {
        EXPECT_EQ(bot->builder().plan().role, "builder");
        EXPECT_EQ(bot->builder().built(), 0);
        EXPECT_GE(bot->crafter().count(Vox::PLANKS), planks);
        EXPECT_GE(bot->crafter().count(Vox::LOG), logs);
        EXPECT_EQ(BotBuilderTestSeam::house_needs(bot->builder()), house);
    }
    std::string bag() const {
        return engine::strf("state %s, planks %d, logs %d", bot->state.c_str(), bot->crafter().count(Vox::PLANKS),
                            bot->crafter().count(Vox::LOG));
    }
};

}  // namespace

// With an axe and a tree near, the rest of the shelter's wood is felled.
TEST_F(ShelterShare, a_shelter_takes_the_wood_the_waiting_house_spares_and_fells_a_tree_for_the_rest) {
    ASSERT_NO_FATAL_FAILURE(start(true));
    for (int y = top + 1; y <= top + 5; ++y) w().set_block_ijy(base.face, base.i + 9, base.j - 9, y, Vox::LOG);
    ASSERT_TRUE(run(60 * 120, [&] { return said("навес готов (1-й)"); })) << bag();
    for (const GridCell& c : shelter) EXPECT_TRUE(bot->ground().solid_at(c)) << c.i << "," << c.j << "," << c.y;
    expect_house_share();
}

// With nothing to fell a tree with, the shelter is left as it stands and
// not reported done.
TEST_F(ShelterShare, a_shelter_with_no_wood_to_spare_or_fell_is_left_unbuilt_and_the_house_keeps_its_share) {
    ASSERT_NO_FATAL_FAILURE(start(false));
    ASSERT_TRUE(run(60 * 120, [&] { return said("навес (1-й) оставлен недостроенным"); })) << bag();
    EXPECT_FALSE(said("навес готов"));
    EXPECT_TRUE(BotTestSeam::work(*bot).empty());
    expect_house_share();
}

// The house's chest is made from planks beyond what the house's own plank
// cells still take: with fewer over than its recipe's eight, the bot goes
// for wood first and the walls' planks stay in the bag; with eight over, the
// chest is made from those.
TEST_F(Roles, a_chest_for_the_house_leaves_the_planks_its_walls_still_lack) {
    make("builder");
    site_at(-17, -17);
    const std::map<int, int> house = BotBuilderTestSeam::house_needs(bot->builder());
    const int planks = house.contains(Vox::PLANKS) ? house.at(Vox::PLANKS) : 0;
    const int logs = house.contains(Vox::LOG) ? house.at(Vox::LOG) : 0;
    ASSERT_GT(planks, 0);
    prop_at(Vox::TABLE, centre(2, 0));
    scene.player->inv.give(ItemIds::AXE_IRON, 1);
    const PlanProp* chest = bot->builder().prop_by_tag("chest");
    ASSERT_NE(chest, nullptr);
    struct Case {
        int planks_over;
        bool made;
    };
    for (const Case& c : {Case{4, false}, Case{8, true}}) {
        SCOPED_TRACE(c.planks_over);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::AXE_IRON, 1);
        scene.player->inv.give(Vox::LOG, logs);
        scene.player->inv.give(Vox::PLANKS, planks + c.planks_over);
        bot->enter("rest");
        bot->builder().start_prop(chest, true);
        EXPECT_EQ(bot->crafter().count(ItemIds::CHEST), c.made ? 1 : 0);
        EXPECT_GE(bot->crafter().count(Vox::PLANKS), planks);
        EXPECT_GE(bot->crafter().count(Vox::LOG), logs);
        if (!c.made) {
            EXPECT_EQ(bot->state, "seek_tree");
        }
    }
}

// An iron axe made while a shelter's plan is in use takes its sticks from
// wood beyond the unfinished house's share: a log over the house's sawn into
// planks, or, with none over, no axe yet.
TEST_F(Roles, an_axe_made_during_a_shelter_leaves_the_planks_its_unfinished_house_lacks) {
    make("builder");
    site_at(-17, -17);
    const std::map<int, int> house = BotBuilderTestSeam::house_needs(bot->builder());
    const int planks = house.contains(Vox::PLANKS) ? house.at(Vox::PLANKS) : 0;
    const int logs = house.contains(Vox::LOG) ? house.at(Vox::LOG) : 0;
    ASSERT_GT(planks, 0);
    prop_at(Vox::TABLE, centre(2, 0));
    scene.player->inv.craft_state().mark_crafted(ItemIds::METAL_FRAGMENT);
    scene.player->inv.give(ItemIds::METAL_FRAGMENT, 1);
    scene.player->inv.give(Vox::PLANKS, planks);
    HousePlan shelter;
    shelter.site = GridCell{base.face, base.i + 6, base.j + 6, top + 1};
    bot->builder().use_plan(shelter);
    scene.frames(2);
    struct Case {
        int logs_over;
        int result;  // of craft_item: 0 made, 2 a material lacks
    };
    for (const Case& c : {Case{0, 2}, Case{1, 0}}) {
        SCOPED_TRACE(c.logs_over);
        const int have_logs = bot->crafter().count(Vox::LOG);
        scene.player->inv.give(Vox::LOG, logs + c.logs_over - have_logs);
        EXPECT_EQ(bot->crafter().craft_item(ItemIds::AXE_IRON), c.result);
        EXPECT_EQ(bot->crafter().count(ItemIds::AXE_IRON), c.result == 0 ? 1 : 0);
        EXPECT_GE(bot->crafter().count(Vox::PLANKS), planks);
        EXPECT_GE(bot->crafter().count(Vox::LOG), logs);
    }
}
