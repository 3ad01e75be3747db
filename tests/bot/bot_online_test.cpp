// A bot on a real server (the server's own Net node on the loopback rig):
// it wakes in a town bed, takes the starting kit from that bed's chest one
// item at a time through the hero's chest window, and counts a block the
// server never confirms as a failure for that cell, even when other work
// took it away from the wait.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "../net/net_rig.h"
#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_house.h"
#include "bot/bot_plans.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_shared.h"
#include "engine/core/log.h"
#include "player/hero_scene.h"
#include "items/contents.h"
#include "world/item_ids.h"
#include "props/placed_prop.h"
#include "structures/falling_pod.h"
#include "structures/spawn_town.h"
#include "structures/structures_part.h"
#include "world/world_blocks.h"
#include "bot_test_seam.h"
#include "online_sandbox.h"
#include "user_dir.h"

namespace {

struct OnlineBot : ::testing::Test, OnlineSandbox {
    // 6 m in 0.6 s: well within a sprint.
    static constexpr double HOP = 6.0;
    static constexpr int HOP_FRAMES = 36;
    std::string role = "builder";

    OnlineBot() : OnlineSandbox("bot_online") {}
    void SetUp() override { add_bot(role); }
    // The bot wakes in a town bed and takes the starter kit from the chest
    // beside it, one piece at a time; with more sets in the chest (another
    // sleeper's), its own set only.
    void take_kit(int sets_in_chest = 1) {
        ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
        Player& hero = *hs.player;
        World& w = *hs.world;
        int bed = -1;
        for (int k = 0; k < w.town_beds(); ++k)
            if (glm::distance(hero.position_d(), w.town_bed_spot(k)) < 1.5) bed = k;
        ASSERT_GE(bed, 0) << "the hero did not wake in a town bed";
        BotBuilder& b = bot->builder();
        ASSERT_EQ(BotBuilderTestSeam::kit(b).bed(), bed);
        if (sets_in_chest > 1) {
            auto& box = rig.server->net->world.bio[0][SpawnTown::chest_ids()[size_t(bed)]];
            for (const auto& [item, n] : SpawnTown::STARTER) box[item] = int64_t(n) * sets_in_chest;
        }
        // The ladder's first rung is the kit.
        ASSERT_TRUE(run(60 * 8, [&] { return bot->state == "kit"; })) << bot->state;
        // Item by item: the bag grows by one piece at a time.
        std::vector<int> sizes;
        auto pieces = [&] {
            int n = 0;
            for (const auto& [item, k] : hero.inv.inventory) n += k;
            return n;
        };
        ASSERT_TRUE(run(60 * 60, [&] {
            if (sizes.empty() || sizes.back() != pieces()) sizes.push_back(pieces());
            return BotBuilderTestSeam::kit(b).done();
        }));
        EXPECT_EQ(count("забрал стартовый набор: "), 1) << "kit time " << BotBuilderTestSeam::kit(b).seconds();
        for (size_t k = 1; k < sizes.size(); ++k) EXPECT_EQ(sizes[k] - sizes[k - 1], 1) << k;
        for (const auto& [item, n] : SpawnTown::STARTER) EXPECT_EQ(Contents::count(hero.inv.inventory, item), n) << item;
        // Emptied, or the other sleeper's set still there.
        EXPECT_EQ(static_cast<const PlayerOnline&>(*net).town_chest_state(bed), sets_in_chest > 1 ? 1 : 0);
        EXPECT_FALSE(hs.hud->pod_open) << "the chest window was left open";
        // One piece a 0.4 to 0.8 s.
        EXPECT_GE(BotBuilderTestSeam::kit(b).seconds(), 0.4 * (sizes.size() - 2));
    }
    // Flat ground `extra` columns beyond the spawn guard's edge, with the
    // hero standing on it. The hero goes there first: an edit to a chunk
    // that is not loaded yet is dropped, and the ground 60 m from the town
    // may still be streaming in when the hero leaves the bed. It goes in
    // hops a runner could make, since the server puts a player back that
    // jumps farther than that.
    // Another player's safe standing on the cell: its square is that player's land.
    void foreign_safe(const GridCell& at) {
        auto* safe = hs.world->make_child<PlacedProp>();
        const glm::dvec3 pos = BotHouse::floor_point(at);
        const glm::dvec3 up = glm::normalize(pos);
        const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
        safe->set_object_transform(pos, glm::dmat3(east, up, glm::cross(east, up)));
        safe->built_by = 987654;
        safe->setup(ItemIds::SAFE);
    }
    BlockCell ground_out_of_town(int extra, int half, int& top) {
        Player& hero = *hs.player;
        const BlockCell here = Geom::block_at(hero.position_d());
        BlockCell out = here;
        for (int d = 40; d <= 400 && SpawnGuard::contains(BotGround::cell_centre(out)); d += 10)
            out = {here.face, here.i + d, here.j, here.y};
        EXPECT_FALSE(SpawnGuard::contains(BotGround::cell_centre(out)));
        out.i += extra;
        top = here.y - 1;
        auto loaded = [&] {
            for (int di : {-half, 0, half})
                for (int dj : {-half, 0, half})
                    if (!hs.world->chunk_ready_at(BotGround::cell_centre({out.face, out.i + di, out.j + dj, top}))) return false;
            return true;
        };
        const glm::dvec3 from = hero.position_d(), to = HeroScene::standing_on(out, top + 4);
        auto hold = [&](const glm::dvec3& at, int frames) {
            for (int k = 0; k < frames; ++k) {
                hero.set_position_d(at);
                hero.velocity = glm::dvec3(0.0);
                rig.frame();
                hs.frame();
            }
        };
        const int hops = int(glm::distance(from, to) / HOP) + 1;
        for (int k = 1; k <= hops; ++k)
            hold(glm::normalize(glm::mix(from, to, double(k) / hops)) * glm::length(to), HOP_FRAMES);
        for (int k = 0; k < 60 * 30 && !loaded(); ++k) hold(to, 1);
        EXPECT_TRUE(loaded()) << "the ground out of town never loaded";
        hs.flatten(out, top, half);
        hs.stand(out, top);
        return out;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(OnlineBot, takes_the_starter_kit_item_by_item) { take_kit(); }

TEST_F(OnlineBot, takes_its_own_starter_set_and_leaves_the_other_sleepers_set_in_the_chest) { take_kit(2); }

// The whole run with the server falling silent over a block. The third
// press is cut short by a meal, and the ladder goes on to look for food:
// the block still fails its cell when the wait for the server is over.
TEST_F(OnlineBot, takes_the_starter_kit_item_by_item_and_an_unconfirmed_block_fails_its_cell) {
    take_kit();
    if (HasFatalFailure()) return;
    Player& hero = *hs.player;
    World& w = *hs.world;
    BotBuilder& b = bot->builder();
    // Out of the spawn guard, where a player may build; then a one-block
    // plan beside the hero, and the server falls silent.
    int top = 0;
    const BlockCell out = ground_out_of_town(6, 4, top);
    if (HasFailure()) return;
    run(30, [] { return false; });
    const GridCell target{out.face, out.i + 2, out.j, top + 1};
    ASSERT_TRUE(w.may_touch(BotGround::cell_centre(target)));
    hero.inv.give(Vox::COBBLE, 8);
    HousePlan one;
    one.role = "builder";
    one.site = target;
    one.blocks = {{target, Vox::COBBLE, 1}};
    b.use_plan(one);
    server_on = false;
    bot->enter("build");
    // Each press waits 3 s for the server; the third failure is reported.
    size_t asked = 0;
    ASSERT_TRUE(run(60 * 8, [&] {
        asked = std::max(asked, w.blocks().awaiting());
        return BotBuilderTestSeam::skip(b)[target] > 0;
    })) << bot->state;
    EXPECT_GE(asked, 1u) << "no request went to the server";
    EXPECT_EQ(BotBuilderTestSeam::skip(b)[target], 1);
    ASSERT_TRUE(run(60 * 20, [&] { return BotBuilderTestSeam::skip(b)[target] == 2 && bot->state == "wait_block"; })) << bot->state;
    // Starving now: a meal takes the bot out of its wait, and the ladder
    // sends it to look for more food.
    hero.life().survival.vitals.hunger = 5.0;
    std::string away;
    ASSERT_TRUE(run(60 * 8, [&] {
        away = bot->mode().empty() ? bot->state : bot->mode();
        return BotBuilderTestSeam::skip(b)[target] >= 3;
    })) << bot->state;
    EXPECT_NE(away, "wait_block") << "nothing took the bot away from the block";
    EXPECT_GE(bot->stats["eaten"], 1);
    EXPECT_EQ(count("не ставится (сервер не подтвердил блок)"), 1);
    EXPECT_FALSE(bot->ground().solid_at(target)) << "the client wrote the block without the server";
}

TEST_F(OnlineBot, another_players_land_keeps_the_quarry_and_ore_digging_off_it) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    World& w = *hs.world;
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::kit(b).skip();
    // Out of the guard and well away from it, so that only the claim refuses.
    int top = 0;
    const BlockCell out = ground_out_of_town(80, 12, top);
    if (HasFailure()) return;
    // A safe of another player 20 m along +j: its 50 m square covers every
    // quarry start on that side of the house.
    const GridCell safe_at{out.face, out.i, out.j + 22, top + 1};
    foreign_safe(safe_at);
    run(5, [] { return false; });
    ASSERT_FALSE(w.may_touch(BotGround::cell_centre(safe_at)));
    ASSERT_TRUE(w.may_touch(BotGround::cell_centre({out.face, out.i, out.j - 10, top})));
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, {out.face, out.i - 5, out.j - 4, top + 1});
    ASSERT_TRUE(b.quarry_new(false));
    const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    for (int k = 0; k <= 16; ++k) {
        const GridCell c{q.start.face, q.start.i + q.di * k, q.start.j + q.dj * k, q.start.y};
        EXPECT_TRUE(w.may_touch(BotGround::cell_centre(c))) << "quarry column " << k << " on the claim";
    }
    // Ore in sight, but on the claim: given up, never tunnelled to.
    const GridCell cur{out.face, out.i, out.j + 12, top + 1};
    const GridCell ore{out.face, out.i, out.j + 13, top};
    ASSERT_FALSE(w.may_touch(BotGround::cell_centre(ore)));
    w.set_block_ijy(ore.face, ore.i, ore.j, ore.y, Vox::IRON_ORE);
    EXPECT_TRUE(BotBuilderTestSeam::ore_tunnel(b, cur).empty());
    EXPECT_TRUE(BotBuilderTestSeam::dig_bad(b).contains(ore));
}

// In a pit inside the landing square, where the server refuses every dig, the
// escape cuts no step: it walks the pit's floor to where it rises and then
// takes the walk up again.
TEST_F(OnlineBot, a_pit_in_the_landing_square_is_left_by_its_floor_not_by_cutting_steps) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::kit(b).skip();
    World& w = *hs.world;
    const BlockCell here = Geom::block_at(hs.player->position_d());
    const int top = here.y - 1;
    ASSERT_TRUE(SpawnGuard::contains(BotGround::cell_centre({here.face, here.i, here.j, top})));
    hs.flatten(here, top, 12);
    // A trench three deep along +i, closed all round, whose floor rises by one
    // layer at its far end: still two below the rim.
    for (int di = -1; di <= 9; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int y = top - 2; y <= top; ++y) w.set_block_ijy(here.face, here.i + di, here.j + dj, y, Vox::AIR);
    for (int di = 7; di <= 9; ++di)
        for (int dj = -1; dj <= 1; ++dj) w.set_block_ijy(here.face, here.i + di, here.j + dj, top - 2, Vox::STONE);
    hs.stand(here, top - 3);
    run(10, [] { return false; });
    const GridCell st = bot->ground().stand_now();
    ASSERT_EQ(st.y, top - 2);
    // Blocks to climb on are no way out either: the server sets none here.
    hs.player->inv.give(Vox::COBBLE, 4);
    // A goal far off along -i, beyond the trench's closed end.
    bot->walker().set_walk_target(BotGround::cell_centre({here.face, here.i - 200, here.j, top + 1}), "idle", 2.0);
    BotBuilderTestSeam::escape_pit(b);
    EXPECT_EQ(count("прорубаю ступеньку"), 0) << "a step cut where the server refuses every dig";
    EXPECT_EQ(count("ставлю блоки под себя"), 0) << "a pillar raised where the server sets no block";
    EXPECT_EQ(count("копать здесь нельзя (точка высадки) - иду по дну"), 1);
    // Walking to the floor's highest point, at the trench's far end, and on
    // to the goal from there.
    const GridCell high = BotBuilderTestSeam::pit_high_point(b, st);
    EXPECT_EQ(high.y, top - 1);
    EXPECT_GE(high.i, here.i + 7);
    EXPECT_EQ(bot->state, "goto");
    EXPECT_EQ(bot->walker().after(), "resume");
    EXPECT_LT(glm::distance(bot->walker().goal(), BotGround::cell_centre(high)), 0.01);
    ASSERT_TRUE(BotBuilderTestSeam::resume(b).has_value());
    EXPECT_LT(glm::distance(BotBuilderTestSeam::resume(b)->goal, BotGround::cell_centre({here.face, here.i - 200, here.j, top + 1})), 0.01);
    // On flat open ground the same failed walk is no pit: nothing to climb to.
    EXPECT_EQ(BotBuilderTestSeam::pit_high_point(b, {here.face, here.i + 11, here.j, top + 1}), BotPath::NO_CELL);
}

// Another player's land refuses digs and blocks alike: a pit there is
// neither cut out of nor climbed on a pillar, whatever the bag holds.
TEST_F(OnlineBot, a_pit_on_another_players_land_is_neither_cut_nor_climbed_on_blocks) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    World& w = *hs.world;
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::kit(b).skip();
    int top = 0;
    const BlockCell out = ground_out_of_town(80, 12, top);
    if (HasFailure()) return;
    // Another player's safe 4 m along +j: its square covers the pit.
    const GridCell safe_at{out.face, out.i, out.j + 4, top + 1};
    foreign_safe(safe_at);
    for (int y = top - 2; y <= top; ++y) w.set_block_ijy(out.face, out.i, out.j, y, Vox::AIR);
    hs.stand(out, top - 3);
    run(10, [] { return false; });
    const GridCell st = bot->ground().stand_now();
    ASSERT_EQ(st.y, top - 2);
    ASSERT_FALSE(w.may_touch(BotGround::cell_centre(st)));
    hs.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    hs.player->inv.give(ItemIds::SHARP_STONE, 1);
    hs.player->inv.give(Vox::COBBLE, 4);
    bot->walker().set_walk_target(BotGround::cell_centre({out.face, out.i - 40, out.j, top + 1}), "idle", 2.0);
    bot->enter("idle");
    BotBuilderTestSeam::escape_pit(b);
    EXPECT_EQ(count("прорубаю ступеньку"), 0) << "a step cut on land the server keeps for another";
    EXPECT_EQ(count("ставлю блоки под себя"), 0) << "a pillar raised on land the server keeps for another";
    EXPECT_EQ(bot->state, "idle");
}

// Sand another bot of this server found is walked to once the bot's own
// search came up empty, and a spot of its own goes into its record.
TEST_F(OnlineBot, after_an_empty_sand_search_the_bot_walks_to_the_sand_another_bot_found) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    hs.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    const glm::dvec3 me = hs.player->position_d();
    const glm::dvec3 up = glm::normalize(me);
    const glm::dvec3 side = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
    BotShared other(bot->board().folder(), [] { return 1.8e9; }, [] { return 0.0; });
    auto found_sand = [&](const char* name, const std::string& server, double d) {
        engine::Json r = engine::Json::object();
        r["name"] = name;
        r["server"] = server;
        r["planet"] = bot->planet_index();
        r["sand"] = BotShared::v3(me + side * d);
        other.publish(r);
        bot->board().refresh();
    };
    struct Case {
        const char* what;
        int misses;
        const char* server;
        double d;
        bool walks;
    };
    const Case cases[] = {
        {"a first search of its own", 0, nullptr, 100.0, false},
        {"after a miss", 1, nullptr, 100.0, true},
        {"another server's sand", 1, "elsewhere", 100.0, false},
        {"sand within 20 m", 1, nullptr, 15.0, false},
        {"sand 450 m away", 1, nullptr, 450.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        found_sand("Песочник", c.server ? c.server : bot->server_key(), c.d);
        lines.clear();
        BotBuilderTestSeam::no_sand(b) = c.misses;
        bot->enter("idle");
        ASSERT_TRUE(BotBuilderTestSeam::get_sand(b, 4));
        EXPECT_EQ(bot->state == "goto" && bot->walker().after() == "sand", c.walks) << bot->state << " " << bot->walker().after();
        EXPECT_EQ(count(engine::strf("иду за песком туда, где его нашли другие (%.0f м)", c.d)), c.walks ? 1 : 0);
        if (!c.walks) {
            EXPECT_EQ(bot->state, "sand");
        }
    }
    BotBuilderTestSeam::sand_spot(b) = me + side * 7.0;
    bot->publish();
    const engine::Json& mine = bot->board().all().at("Кремень");
    ASSERT_TRUE(mine.contains("sand"));
    EXPECT_LT(glm::distance(*BotShared::to_v3(mine["sand"]), b.sand_spot()), 1e-6);
}

// A house whose walls are not all up yet, whose own sand search came up
// empty: sand another bot found is fetched for the panes now, while the
// last walls go up, instead of at the house's end, when only the windows
// are left and the furnace's quarter of an hour of panes is all waiting.
// A log house, whose furnace smelts panes alone (a brick house's furnace is
// busy with its bricks).
namespace {
struct OnlineFriend : OnlineBot {
    OnlineFriend() { role = "friend"; }
};
}  // namespace

TEST_F(OnlineFriend, after_an_empty_sand_search_the_early_panes_walk_to_the_sand_another_bot_found) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::kit(b).skip();
    hs.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    int top = 0;
    const BlockCell out = ground_out_of_town(40, 14, top);
    if (HasFailure()) return;
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, {out.face, out.i - 5, out.j - 4, top + 1});
    // The house stands but for its panes and forty other blocks, and its
    // furnace is down and cold.
    World& w = *hs.world;
    int left = 0;
    for (const auto& [c, block] : BotBuilderTestSeam::plan_blocks(b))
        if (block != Vox::GLASS && left++ >= 40) w.set_block_ijy(c.face, c.i, c.j, c.y, block);
    const auto place = std::find_if(b.home().props.begin(), b.home().props.end(),
                                    [](const PlanProp& pr) { return pr.tag == "furnace"; });
    ASSERT_NE(place, b.home().props.end());
    auto* furnace = w.make_child<PlacedProp>();
    const glm::dvec3 pos = BotHouse::floor_point(place->cell);
    const glm::dvec3 up = glm::normalize(pos);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    furnace->set_object_transform(pos, glm::dmat3(east, up, glm::cross(east, up)));
    furnace->setup(Vox::FURNACE);
    run(5, [] { return false; });
    ASSERT_EQ(int(b.missing().size()), 40 + 18);
    const glm::dvec3 me = hs.player->position_d();
    const glm::dvec3 side = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
    BotShared other(bot->board().folder(), [] { return 1.8e9; }, [] { return 0.0; });
    struct Case {
        const char* what;
        int misses;
        const char* server;
        bool walks;
    };
    const Case cases[] = {
        {"no sand found by others", 1, "elsewhere", false},
        {"sand another bot found 100 m off", 1, nullptr, true},
        {"a search at that spot found none either", 2, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Json r = engine::Json::object();
        r["name"] = "Песочник";
        r["server"] = c.server ? c.server : bot->server_key();
        r["planet"] = bot->planet_index();
        r["sand"] = BotShared::v3(me + side * 100.0);
        other.publish(r);
        bot->board().refresh();
        BotBuilderTestSeam::no_sand(b) = c.misses;
        bot->enter("idle");
        EXPECT_EQ(BotBuilderTestSeam::panes_ahead(b), c.walks);
        EXPECT_EQ(bot->state == "goto" && bot->walker().after() == "sand", c.walks)
            << bot->state << " " << bot->walker().after();
    }
}

// The day's first landing is the bot's: it draws the spot 70 to 160 m away
// just before the world's timer runs out, and the server brings the shuttle
// down for everyone on the planet.
TEST_F(OnlineBot, draws_the_days_landing_just_before_the_world_and_the_server_brings_it_down) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    LandingPods& landing = hs.world->part<StructuresPart>()->landing();
    ASSERT_EQ(landing.budget(), 1);
    landing.set_timer(2.6);
    BotTestSeam::pod_daily(*bot);
    EXPECT_EQ(landing.budget(), 1) << "drawn too early";
    landing.set_timer(2.4);
    BotTestSeam::pod_daily(*bot);
    EXPECT_EQ(landing.budget(), 0);
    EXPECT_GE(landing.timer(), 180.0);
    EXPECT_LE(landing.timer(), 420.0);
    const glm::dvec3 me = hs.player->position_d();
    FallingPod* pod = nullptr;
    ASSERT_TRUE(run(60 * 5, [&] {
        for (engine::Node* n : hs.world->children())
            if (auto* p = dynamic_cast<FallingPod*>(n)) pod = p;
        return pod != nullptr;
    })) << "the server brought no shuttle down";
    // 70 to 160 m along the ground, as far as the chord of the draw allows.
    const double arc =
        std::acos(std::clamp(glm::dot(glm::normalize(pod->target), glm::normalize(me)), -1.0, 1.0)) * glm::length(me);
    EXPECT_GT(arc, 65.0);
    EXPECT_LT(arc, 165.0);
    // The bot's own look at the sky finds it; unarmed, it lets it fall.
    ASSERT_TRUE(run(60 * 5, [&] { return count("вижу падающий челнок") > 0; }));
    EXPECT_EQ(count("без бластера за него не бьюсь"), 1);
}

// Where crashes are not shared, a bot reports the shuttle it sees in its
// record; another bot shows a report within 350 m and younger than two
// minutes as a shuttle of its own world, and never reports that copy.
TEST_F(OnlineBot, without_shared_crashes_falling_shuttles_go_from_bot_to_bot_through_their_records) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    bot->test_unshared_pods = true;
    World& w = *hs.world;
    LandingPods& landing = w.part<StructuresPart>()->landing();
    const glm::dvec3 me = hs.player->position_d();
    const glm::dvec3 up = glm::normalize(me);
    const glm::dvec3 side = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
    auto falling = [&] {
        int n = 0;
        for (engine::Node* c : w.children()) n += dynamic_cast<FallingPod*>(c) && !c->is_queued_for_deletion();
        return n;
    };
    auto look = [&] {
        bot->board().refresh();
        BotTestSeam::pod_check(*bot) = 0.0;
        BotTestSeam::pod_tick(*bot, 0.0);
    };
    const glm::dvec3 seen = me + side * 100.0;
    landing.spawn_falling_pod(w, seen, "", 0, -1);
    look();
    ASSERT_TRUE(BotTestSeam::pod_out(*bot));
    const engine::Json mine = bot->board().all().at("Кремень");
    ASSERT_TRUE(mine.contains("pod"));
    EXPECT_LT(glm::distance(*BotShared::to_v3(mine["pod"]["p"]), seen), 1e-3);
    EXPECT_EQ(mine["pod"]["k"], "кремень-1800000000");

    BotShared other(bot->board().folder(), [] { return 1.8e9; }, [] { return 0.0; });
    auto report = [&](const char* key, double d, double age) {
        engine::Json r = engine::Json::object();
        r["name"] = "Соседка";
        r["server"] = bot->server_key();
        r["planet"] = bot->planet_index();
        engine::Json pod = engine::Json::object();
        pod["p"] = BotShared::v3(me - side * d);
        pod["t"] = 1.8e9 - age;
        pod["k"] = key;
        r["pod"] = pod;
        other.publish(r);
    };
    struct Case {
        const char* key;
        double d, age;
        bool shown;
    };
    const Case cases[] = {
        {"соседка-1", 300.0, 10.0, true},    // near and fresh: a copy of its own
        {"соседка-2", 400.0, 10.0, false},   // too far to see
        {"соседка-3", 200.0, 130.0, false},  // too old
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int before = falling();
        lines.clear();
        report(c.key, c.d, c.age);
        look();
        EXPECT_EQ(falling() - before, c.shown ? 1 : 0);
        EXPECT_EQ(count("Соседка видит падающий челнок - вижу и я"), c.shown ? 1 : 0);
        // Each report is handled once.
        look();
        EXPECT_EQ(falling() - before, c.shown ? 1 : 0);
    }
    // The copy is no sighting of its own.
    EXPECT_EQ(BotTestSeam::pod_out(*bot)->k, "кремень-1800000000");
}
