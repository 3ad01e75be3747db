// Gathering in a headless game scene: a tree felled and its logs picked up,
// a quarry stair cut down to the lowest layer a quarry may reach, ore seen
// from the stair tunnelled to, a scaffold raised and taken down again, the
// walks for a sharp stone when there is nothing to make a tool from, and
// dirt dug away from water.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_house.h"
#include "bot/ore_rules.h"
#include "bot/bot_radiation.h"
#include "creatures/animal_life.h"
#include "creatures/chicken.h"
#include "creatures/creatures_part.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "items/craft_rules.h"
#include "items/drop_item.h"
#include "items/food_rules.h"
#include "items/items.h"
#include "items/natural_pickups.h"
#include "items/recipe_table.h"
#include "items/pickup.h"
#include "world/block_net.h"
#include "world/world_blocks.h"
#include "world/fake_tree_world.h"
#include "world/trees_part.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"
#include "spawn_guard_net.h"
#include "bot_test_seam.h"

namespace {

namespace fs = std::filesystem;

struct Gather : SandboxFixture {
    Gather() : SandboxFixture("gather") {}
    void start(const std::string& role) {
        bot = add_offline_bot(scene, "Лесоруб", role, dir, 7);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        scene.player->inv.inventory.clear();
    }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    // Stone from layer 2 up to `floor` and air above it, over the columns
    // within `half` of the hero's: deep rock for a quarry.
    void stone_under(int floor, int half, int air) {
        for (int di = -half; di <= half; ++di)
            for (int dj = -half; dj <= half; ++dj) {
                for (int y = 2; y <= floor; ++y) block(di, dj, y, Vox::STONE);
                for (int y = floor + 1; y <= floor + air; ++y) block(di, dj, y, Vox::AIR);
            }
    }
    // A bot of `role` standing on deep rock with a sharp stone and an iron
    // shovel, its site beside the quarry-to-be and no house work to pull it away.
    BotBuilder& quarry_ready(const char* role, int floor) {
        stone_under(floor, 14, 10);
        EXPECT_TRUE(scene.run_until_idle());
        scene.stand(base, floor);
        start(role);
        scene.player->inv.give(ItemIds::SHARP_STONE, 1);
        scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 5, base.j - 4, floor + 1});
        bot->job = "role";
        return b;
    }
    // Stone up to `floor` under ten layers of air, 28 columns about the base;
    // a miner standing on it at its role's work, its site beside the
    // quarry-to-be, holding a sharp stone when `sharp`.
    BotBuilder& miner_on_stone(int floor, bool sharp) {
        for (int di = -28; di <= 28; ++di)
            for (int dj = -28; dj <= 28; ++dj) {
                for (int y = 2; y <= floor; ++y) block(di, dj, y, Vox::STONE);
                for (int y = floor + 1; y <= floor + 10; ++y) block(di, dj, y, Vox::AIR);
            }
        EXPECT_TRUE(scene.run_until_idle());
        scene.stand(base, floor);
        start("miner");
        if (sharp) scene.player->inv.give(ItemIds::SHARP_STONE, 1);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 5, base.j - 4, floor + 1});
        bot->job = "role";
        return b;
    }
    // The quarry's first `steps` columns dug out, three cells high each.
    void dig_stair(BotBuilder& b, int steps) {
        for (int k = 0; k < steps; ++k) {
            const GridCell nxt = BotBuilderTestSeam::quarry_col(b, k + 1);
            for (int dy = 0; dy <= 2; ++dy) w().set_block_ijy(nxt.face, nxt.i, nxt.j, nxt.y + dy, Vox::AIR);
        }
    }
    // A hungry builder with no food lying near: raw meat in the bag (so no
    // chicken hunt) and no tool (so no apple tree).
    Player& hungry_builder_with_no_food_near() {
        start("builder");
        for (engine::Node* n : w().children())
            if (dynamic_cast<Pickup*>(n)) n->queue_free();
        scene.frames(2);
        Player& hero = *scene.player;
        hero.inv.give(ItemIds::RAW_CHICKEN, 1);
        hero.life().survival.vitals.hunger = 10.0;
        return hero;
    }
    // A builder on flat ground with its site's floor on the ground itself (so
    // a furnace's cell has footing), at the given job.
    BotBuilder& builder_on_flat(const char* job) {
        scene.flatten(base, top, 14);
        scene.stand(base, top);
        start("builder");
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 5, base.j - 4, top});
        bot->job = job;
        return b;
    }
    // A furnace standing on the floor two columns off the hero, within reach.
    PlacedProp* furnace_beside() {
        const glm::dvec3 where = Geom::block_center(base.face, base.i + 2, base.j, top + 1);
        auto* f = scene.world->make_child<PlacedProp>();
        f->position = where;
        f->setup(Vox::FURNACE);
        f->set_cell(Geom::block_at(where + glm::normalize(where) * 0.5));
        f->align_to_surface();
        return f;
    }
    // A warrior with its house table placed at the site, then taken 25 m off
    // (as down in its quarry): the table is out of the hero's reach.
    PlacedProp* table_at_house_bot_far() {
        scene.flatten(base, top, 32);
        scene.stand(base, top);
        start("warrior");
        Player& hero = *scene.player;
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 5, base.j - 4, top + 1});
        bot->job = "role";
        hero.inv.give(Vox::TABLE, 1);
        EXPECT_TRUE(bot->crafter().hold(Vox::TABLE));
        const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
        const auto dir = BotHouse::aim_place(read, hero.camera_position(), cell(2, 0, top + 1), 6.0);
        EXPECT_TRUE(dir);
        if (!dir) return nullptr;
        bot->body().snap(*dir);
        hero.update_target();
        hero.place_block();
        scene.frames(3);
        auto* table = static_cast<PlacedProp*>(bot->crafter().station_node("table"));
        if (!table) return nullptr;
        EXPECT_LT(glm::distance(table->position, b.home_center()), 18.0);
        scene.stand(BlockCell{base.face, base.i + 25, base.j, 0}, top);
        scene.frames(10);
        EXPECT_GT(glm::distance(hero.position_d(), table->position), 20.0);
        return table;
    }
    // A farmer with a sharp stone whose every tree within the widest look of
    // where it stands is given up, and one trunk `cols` columns off seen from
    // a look made there. `walled`: stone three high round that trunk leaves no
    // cell to strike it from. The trunk's base.
    GridCell far_tree_only(int cols, bool walled) {
        scene.stand(base, scene.spawn_cell().y - 1);
        start("farmer");
        BotBuilder& b = bot->builder();
        scene.player->inv.give(ItemIds::SHARP_STONE, 1);
        TreeSearch& look = BotBuilderTestSeam::look(b);
        for (int k = 0; k < 3; ++k) look.miss();
        const auto read = BotBuilderTestSeam::reader(b);
        const GridCell me = bot->ground().stand_now();
        EXPECT_NE(me, BotPlans::NO_CELL);
        look.begin(me, false);
        while (!look.scanned()) look.scan(read, [](const GridCell&) { return true; });
        for (const GridCell& t : look.found()) BotBuilderTestSeam::bad_trees(b).insert(t);
        const GridCell far{me.face, me.i + cols, me.j, me.y};
        int ground = far.y + 10;
        while (ground > far.y - 10 && !Vox::is_solid(BlockId(read(far.face, far.i, far.j, ground)))) --ground;
        for (int y = ground + 1; y <= ground + 5; ++y) w().set_block_ijy(far.face, far.i, far.j, y, Vox::LOG);
        w().set_block_ijy(far.face, far.i, far.j, ground + 6, Vox::LEAVES);
        for (int di = -3; di <= 3 && walled; ++di)
            for (int dj = -3; dj <= 3; ++dj)
                if (di != 0 || dj != 0)
                    for (int y = ground - 2; y <= ground + 3; ++y)
                        w().set_block_ijy(far.face, far.i + di, far.j + dj, y, Vox::STONE);
        const GridCell trunk{far.face, far.i, far.j, ground + 1};
        look.begin(far, false);
        while (!look.scanned())
            look.scan(read, [&](const GridCell& t) { return !BotBuilderTestSeam::bad_trees(b).contains(t); });
        EXPECT_NE(std::find(look.seen().begin(), look.seen().end(), trunk), look.seen().end());
        return trunk;
    }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    bool logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(Gather, a_fixture_tree_is_felled_and_its_logs_are_collected_within_nine_metres) {
    scene.flatten(base, top, 10);
    // A trunk of five logs under a crown of leaves, seven columns away.
    for (int y = top + 1; y <= top + 5; ++y) block(7, 2, y, Vox::LOG);
    for (int di = 6; di <= 8; ++di)
        for (int dj = 1; dj <= 3; ++dj) block(di, dj, top + 6, Vox::LEAVES);
    scene.stand(base, top);
    start("builder");
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    BotBuilder& b = bot->builder();
    ASSERT_TRUE(b.get_wood());
    EXPECT_EQ(bot->state, "seek_tree");
    // The felled trunk's base goes on the stump list; the ladder may take it
    // off again afterwards (a stump on stone is no place for a sapling).
    std::vector<GridCell> stumps;
    ASSERT_TRUE(run(60 * 60, [&] {
        if (stumps.empty()) stumps = b.stumps();
        return bot->crafter().count(Vox::LOG) >= 5 && bot->state != "collect" && bot->state != "goto";
    }))
        << "logs " << bot->crafter().count(Vox::LOG) << ", state " << bot->state;
    EXPECT_EQ(bot->ground().block_at(cell(7, 2, top + 1)), Vox::AIR);
    EXPECT_EQ(bot->stats["trees"], 1);
    ASSERT_EQ(stumps.size(), 1u);
    EXPECT_EQ(stumps[0], cell(7, 2, top + 1));
    // Nothing of the tree was left lying within the collection's reach.
    EXPECT_EQ(b.drops().nearest(BotGround::cell_centre(cell(7, 2, top + 1)), 9.0, false), nullptr);
}

// Logs that fell where no path leads (an island in a deep moat) are left
// lying once the walks to them end short; the reachable drop is still taken,
// and the collect ends well before its half minute.
TEST_F(Gather, a_drop_no_walk_reaches_is_given_up_after_the_walks_and_the_collect_ends_soon) {
    scene.flatten(base, top, 12);
    // The island: columns 7..9 by -1..1; the moat two columns wide round it.
    for (int di = 5; di <= 11; ++di)
        for (int dj = -3; dj <= 3; ++dj)
            if (di < 7 || di > 9 || dj < -1 || dj > 1)
                for (int y = top - 6; y <= top; ++y) block(di, dj, y, Vox::AIR);
    scene.stand(base, top);
    start("builder");
    const auto lay = [&](int item, const GridCell& c) {
        auto* d = w().make_child<DropItem>();
        d->setup(item, 4);
        d->set_place(BotGround::cell_centre(c));
        d->align_to_surface();
        return d;
    };
    DropItem* island = lay(Vox::LOG, cell(8, 0, top + 1));
    lay(Vox::LOG, cell(-3, 1, top + 1));
    BotBuilder& b = bot->builder();
    b.start_collect(BotGround::cell_centre(cell(3, 0, top + 1)), 9.0, false);
    int frames = 0;
    ASSERT_TRUE(run(60 * 60, [&] {
        ++frames;
        return bot->state != "collect" && bot->state != "goto";
    }));
    EXPECT_EQ(bot->crafter().count(Vox::LOG), 4) << "the reachable drop is picked up";
    EXPECT_FALSE(island->picked());
    // Not walked to over and over until the half minute is out.
    EXPECT_LT(frames, 60 * 15) << "state " << bot->state;
    EXPECT_EQ(b.drops().nearest(island->place, 1.0, false), nullptr) << "the drop on the island is ignored";
}

TEST_F(Gather, a_cut_cell_of_the_plan_holding_its_block_of_another_wood_is_not_dug_again) {
    scene.flatten(base, top, 14);
    scene.stand(base, top);
    start("builder");
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i - 5, base.j - 4, top};
    const GridCell post{site.face, site.i + 2, site.j - 2, site.y + 1};   // a porch post: LOG
    const GridCell floor{site.face, site.i + 1, site.j + 1, site.y};      // the floor: PLANKS
    struct Case {
        GridCell cell;
        int standing;
        bool dug;
    };
    const Case cases[] = {{post, Vox::BIRCH_LOG, false}, {floor, Vox::BIRCH_PLANKS, false}, {post, Vox::STONE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.standing));
        BotBuilderTestSeam::earth(b) = {.dig = {post, floor}, .fill = {}};
        BotBuilderTestSeam::set_site(b, site);
        bot->job = "home";
        for (const GridCell& x : {post, floor}) block(x.i - base.i, x.j - base.j, x.y, x == c.cell ? c.standing : Vox::AIR);
        w().set_block_ijy(floor.face, floor.i, floor.j, floor.y, c.cell == floor ? c.standing : Vox::PLANKS);
        scene.frames(2);
        bot->enter("idle");
        b.build_step();
        const std::vector<GridCell>& q = BotBuilderTestSeam::dig_q(b);
        EXPECT_EQ(std::find(q.begin(), q.end(), c.cell) != q.end(), c.dug) << "state " << bot->state;
        BotBuilderTestSeam::dig_q(b).clear();
    }
}

TEST_F(Gather, a_hungry_bot_hemmed_in_by_radiation_walks_out_by_the_one_clear_heading_instead_of_resting) {
    scene.flatten(base, top, 10);
    scene.stand(base, top);
    Player& hero = hungry_builder_with_no_food_near();
    // A ruin ahead whose zone takes every goal 40 to 60 m off but a narrow
    // arc straight behind.
    const glm::dvec3 me = hero.position_d();
    const glm::dvec3 up = glm::normalize(me);
    glm::dvec3 ahead = hero.look().forward() - up * glm::dot(hero.look().forward(), up);
    ahead = glm::normalize(ahead);
    BotTestSeam::hot_cache(*bot) = {{me + ahead * 60.0, 108.0}};
    BotTestSeam::hot_t(*bot) = 1e18;
    bot->enter("idle");
    ASSERT_TRUE(BotTestSeam::forage_step(*bot));
    ASSERT_EQ(bot->state, "goto");
    const glm::dvec3 goal = bot->walker().goal();
    EXPECT_FALSE(BotRadiation::in_hot(goal, BotTestSeam::hot_cache(*bot)));
    EXPECT_LT(glm::dot(goal - me, ahead), 0.0) << "the way out is behind";
}

TEST_F(Gather, a_hungry_bot_down_under_the_ground_walks_on_over_the_ground_not_into_the_rock) {
    // A hall of air ten layers high far under the generated ground, as a
    // deep mine is: the walk on drawn level with the bot lay in solid rock.
    const int floor = 16;
    stone_under(floor, 14, 10);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, floor);
    hungry_builder_with_no_food_near();
    bot->enter("idle");
    ASSERT_TRUE(BotTestSeam::forage_step(*bot));
    ASSERT_EQ(bot->state, "goto");
    const glm::dvec3 goal = bot->walker().goal();
    const int ground = w().surface_layer(glm::normalize(goal));
    ASSERT_GT(ground, floor + 12) << "the hall lies under the ground";
    EXPECT_GE(Geom::block_at(goal).y, ground) << "the walk on goes into the rock at layer " << Geom::block_at(goal).y;
    EXPECT_LE(Geom::block_at(goal).y, ground + 2);
}

TEST_F(Gather, the_logs_of_its_own_house_and_a_trunk_on_leaves_are_no_trees) {
    // Wide enough that no tree of the terrain stands within the first search.
    scene.flatten(base, top, 20);
    scene.stand(base, top);
    start("farmer");
    BotBuilder& b = bot->builder();
    const GridCell site{base.face, base.i + 2, base.j - 4, top + 1};
    BotBuilderTestSeam::set_site(b, site);
    // A log corner of its own (farmer walls are logs), standing as built.
    for (int h = 0; h <= 4; ++h) block(2, -4, top + 1 + h, h == 0 ? Vox::COBBLE : Vox::LOG);
    // A log resting on leaves.
    block(-4, 3, top + 1, Vox::LEAVES);
    for (int y = top + 2; y <= top + 5; ++y) block(-4, 3, y, Vox::LOG);
    ASSERT_TRUE(scene.run_until_idle());
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    bot->enter("seek_tree");
    ASSERT_EQ(BotBuilderTestSeam::trees(b).radius(), 18);
    const GridCell stood = BotBuilderTestSeam::trees(b).base();
    ASSERT_TRUE(run(60, [&] { return BotBuilderTestSeam::trees(b).radius() != 18 || bot->state != "seek_tree"; }))
        << "rows " << BotBuilderTestSeam::trees(b).rows() << " r " << BotBuilderTestSeam::trees(b).radius() << " base " << BotBuilderTestSeam::trees(b).base().y << " found "
        << BotBuilderTestSeam::trees(b).found().size();
    // Neither counted as a tree: the look widens at once from where the bot
    // stands, with no walk before it.
    EXPECT_EQ(bot->state, "seek_tree");
    EXPECT_EQ(BotBuilderTestSeam::trees(b).radius(), 30);
    EXPECT_EQ(BotBuilderTestSeam::trees(b).base(), stood);
    EXPECT_FALSE(logged("иду искать дальше"));
}

// A look that finds no tree round the bot heads for the trees it saw from
// elsewhere (here, from 58 columns off), not off on a drawn heading; with no
// cell to strike the nearest from, it hops toward it and looks again there.
TEST_F(Gather, a_look_that_finds_no_tree_walks_toward_the_trees_seen_from_elsewhere) {
    far_tree_only(58, true);
    BotBuilder& b = bot->builder();
    TreeSearch& look = BotBuilderTestSeam::look(b);
    const auto read = BotBuilderTestSeam::reader(b);
    const GridCell me = bot->ground().stand_now();
    bot->enter("seek_tree");
    ASSERT_TRUE(run(120, [&] { return bot->state != "seek_tree"; }));
    ASSERT_TRUE(logged("деревьев рядом нет (смотрел на 54 м)"));
    ASSERT_EQ(bot->state, "goto");
    EXPECT_EQ(bot->walker().after(), "seek_tree");
    const glm::dvec3 at = scene.player->position_d();
    const glm::dvec3 up = glm::normalize(at);
    const auto flat = [&up](glm::dvec3 v) { return glm::normalize(v - up * glm::dot(v, up)); };
    const std::optional<GridCell> nearest =
        look.nearest_seen(at, [&](const GridCell& t) { return !BotBuilderTestSeam::bad_trees(b).contains(t); });
    ASSERT_TRUE(nearest.has_value());
    const glm::dvec3 to_tree = flat(BotGround::cell_centre(*nearest) - at);
    const glm::dvec3 to_goal = flat(bot->walker().goal() - at);
    EXPECT_GT(glm::dot(to_tree, to_goal), std::cos(0.05)) << "the walk heads for the nearest tree seen";
    const double hop = glm::length(bot->walker().goal() - at);
    EXPECT_GE(hop, 29.0);
    EXPECT_LE(hop, 46.0);

    // A tree found where it stands ends that way of looking; once it is gone
    // too, the next look that finds none heads for the far tree again.
    const GridCell near_by{me.face, me.i + 3, me.j + 2, me.y};
    int g = near_by.y + 10;
    while (g > near_by.y - 10 && !Vox::is_solid(BlockId(read(near_by.face, near_by.i, near_by.j, g)))) --g;
    const auto trunk_at = [&](bool standing) {
        for (int y = g + 1; y <= g + 6; ++y)
            w().set_block_ijy(near_by.face, near_by.i, near_by.j, y,
                              !standing ? Vox::AIR : y <= g + 5 ? Vox::LOG : Vox::LEAVES);
    };
    trunk_at(true);
    bot->enter("seek_tree");
    ASSERT_TRUE(run(120, [&] { return bot->state != "seek_tree"; }));
    ASSERT_EQ(bot->walker().after(), "chop") << "the tree beside it is found";
    trunk_at(false);
    const auto miss_walk = [&] {
        lines.clear();
        bot->enter("seek_tree");
        EXPECT_TRUE(run(120, [&] { return bot->state != "seek_tree"; }));
        EXPECT_TRUE(logged("деревьев рядом нет (смотрел на 54 м)"));
        EXPECT_EQ(bot->walker().after(), "seek_tree");
        return glm::dot(to_tree, flat(bot->walker().goal() - at));
    };
    EXPECT_GT(miss_walk(), std::cos(0.05)) << "toward the far tree again";
    // That hop got nowhere (the look starts again where it stood): the next
    // one is drawn, not sent the same blocked way again.
    EXPECT_LT(miss_walk(), std::cos(0.05));
}

// With a cell to strike it from in loaded ground, the tree seen from
// elsewhere is walked to itself and felled: a hop would end 40 m short of it,
// and the look there would take whichever tree stood nearest the hop's end.
TEST_F(Gather, a_loaded_tree_seen_from_elsewhere_is_walked_to_and_felled_without_a_hop) {
    const GridCell trunk = far_tree_only(58, false);
    bot->enter("seek_tree");
    ASSERT_TRUE(run(120, [&] { return bot->state != "seek_tree"; }));
    ASSERT_EQ(bot->state, "goto");
    EXPECT_EQ(bot->walker().after(), "chop");
    EXPECT_LT(glm::distance(bot->walker().goal(), BotGround::cell_centre(trunk)), 3.5);
    ASSERT_TRUE(run(60 * 40, [&] { return bot->stats["trees"] >= 1; })) << "state " << bot->state;
    EXPECT_EQ(bot->ground().block_at(trunk), Vox::AIR);
}

// A hungry farmer on a bare site: no food anywhere near, the only tree it
// knows seen 58 columns off, and apples on the ground on past that tree, out
// of every look from the site. Walks of 40 to 60 m in fresh headings about
// the site saw none of them; the walk to the wood brings them in sight, and
// the bot eats. Each row: the columns from the site to the apples.
TEST_F(Gather, a_hungry_farmer_whose_nearest_food_lies_past_a_wood_it_saw_walks_there_and_eats) {
    // A level stone road 13 columns wide from the site to 100 columns off,
    // and one trunk standing on it 58 columns off.
    for (int di = -6; di <= 100; ++di)
        for (int dj = -6; dj <= 6; ++dj) {
            for (int y = top - 3; y <= top; ++y) block(di, dj, y, Vox::STONE);
            for (int y = top + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
        }
    const GridCell trunk = cell(58, 0, top + 1);
    for (int y = top + 1; y <= top + 5; ++y) block(58, 0, y, Vox::LOG);
    block(58, 0, top + 6, Vox::LEAVES);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top);
    start("farmer");
    // Seen from a look made out there, as on the walk for its logs.
    BotBuilder& b = bot->builder();
    TreeSearch& look = BotBuilderTestSeam::look(b);
    const auto read = BotBuilderTestSeam::reader(b);
    look.begin(trunk, false);
    while (!look.scanned()) look.scan(read, [](const GridCell&) { return true; });
    ASSERT_NE(std::find(look.seen().begin(), look.seen().end(), trunk), look.seen().end());
    const int rows[] = {70, 90};
    for (const int cols : rows) {
        SCOPED_TRACE(testing::Message() << "apples " << cols << " columns off");
        // A bare planet but for these apples: the wild food that the ground
        // brings as it loads is taken away as it comes.
        std::vector<engine::NodeRef> mine;
        const auto bare = [&] {
            for (engine::Node* n : w().children()) {
                bool kept = false;
                for (const engine::NodeRef& m : mine) kept = kept || m.get() == n;
                if (dynamic_cast<Pickup*>(n) && !kept) n->queue_free();
            }
        };
        bare();
        scene.frames(2);
        // Back on its bare site, its bag empty but for raw meat (no chicken
        // hunt; no tool, so no apple tree is felled), and hungry.
        scene.stand(base, top);
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(ItemIds::RAW_CHICKEN, 1);
        hero.life().survival.vitals.hunger = 10.0;
        hero.life().survival.vitals.health = 20.0;
        for (int k = 0; k < 4; ++k) {
            auto* a = w().make_child<Apple>();
            a->set_place(Geom::direction(base.face, base.i + cols + k % 2 + 0.5, base.j + k / 2 + 0.5) *
                         Geom::layer_radius(top + 1));
            a->align_to_surface();
            mine.emplace_back(a);
        }
        BotTestSeam::forage_cd(*bot) = 0.0;
        bot->enter("idle");
        // Fed: the fullness back above where the search began, within the
        // three minutes in which the hunger would otherwise sink to 7.
        bool died = false;
        const bool fed = run(60 * 180, [&] {
            bare();
            died = died || hero.health() <= 0.0;
            return hero.hunger() >= 12.0;
        });
        EXPECT_TRUE(fed) << "state " << bot->state << ", fullness " << hero.hunger() << ", "
                         << glm::distance(hero.position_d(), BotGround::cell_centre(trunk)) << " m from the tree";
        EXPECT_FALSE(died);
    }
    // A wood the last search walked to and found nothing at is passed by:
    // the next search from the site draws a heading instead. The apples it
    // left lying out there are taken away behind its back, so it is made to
    // forget it saw them.
    for (engine::Node* n : w().children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    BotTestSeam::food_seen(*bot) = FoodSeen();
    scene.frames(2);
    scene.stand(base, top);
    scene.player->inv.inventory.clear();
    scene.player->inv.give(ItemIds::RAW_CHICKEN, 1);
    scene.player->life().survival.vitals.hunger = 10.0;
    const auto goal_off_trunk = [&] {
        bot->enter("idle");
        BotTestSeam::forage_cd(*bot) = 0.0;
        EXPECT_TRUE(BotTestSeam::forage_step(*bot));
        EXPECT_EQ(bot->state, "goto");
        return glm::distance(bot->walker().goal(), BotGround::cell_centre(trunk));
    };
    EXPECT_LT(goal_off_trunk(), 1.0);
    EXPECT_GT(goal_off_trunk(), 5.0);
}

// A tree given up far from home (no way to strike it) is followed by a look
// from where the bot stands; the ladder would walk it home without a log
// first and send it back out. An apple search ends as before.
TEST_F(Gather, a_tree_given_up_out_in_the_wood_is_followed_by_a_look_from_there_not_a_walk_home) {
    scene.flatten(base, top, 12);
    scene.stand(base, top);
    start("farmer");
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, {base.face, base.i + 40, base.j, top + 1});
    bot->job = "home";
    // A trunk walled in by stone: no aim reaches its lowest log.
    for (int y = top + 1; y <= top + 5; ++y) block(4, 0, y, Vox::LOG);
    block(4, 0, top + 6, Vox::LEAVES);
    for (int dj = -1; dj <= 1; ++dj)
        for (int y = top + 1; y <= top + 3; ++y) block(3, dj, y, Vox::STONE);
    ASSERT_TRUE(scene.run_until_idle());
    struct Case {
        const char* what;
        bool apple;
        bool looks_here;
    };
    const Case cases[] = {{"wood", false, true}, {"apples", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotBuilderTestSeam::bad_trees(b).clear();
        BotBuilderTestSeam::tree_apple(b) = c.apple;
        BotBuilderTestSeam::tree(b) = cell(4, 0, top + 1);
        bot->enter("chop");
        ASSERT_TRUE(run(60 * 5, [&] { return bot->state != "chop"; }));
        EXPECT_TRUE(BotBuilderTestSeam::bad_trees(b).contains(cell(4, 0, top + 1)));
        EXPECT_EQ(bot->state == "seek_tree", c.looks_here) << "state " << bot->state << " after " << bot->walker().after();
        if (c.looks_here) {
            EXPECT_EQ(BotBuilderTestSeam::trees(b).base(), bot->ground().stand_now());
        }
        bot->enter("idle");
    }
}

// A log house lacks hundreds of logs. Out in a wood beyond its ground, the
// tree a few metres from the one just felled is felled too before the logs
// go home; a bag that holds a trip's load with the first tree's logs takes
// them home at once (a wood far out fills the bag further), and so does a
// bot whose next tree stands well farther from home. A wood far from the
// house is worth a longer step to the next tree than one at its edge: the
// walk home and back out costs twice the way; and a tree that step away is
// looked for from where the first fell when the look that found the first
// (18 m round its own place) did not see it.
// Each row: the logs in the bag beforehand, the second trunk's columns (the
// first stands 4 columns out), the house's column, whether the first look
// is the widest (so the second trunk is among those seen), and the trees
// felled before the walk home.
TEST_F(Gather, out_in_the_wood_the_tree_beside_the_felled_one_is_felled_before_the_walk_home_until_a_load) {
    scene.flatten(base, top, 36, Vox::GRASS);
    scene.stand(base, top);
    start("farmer");
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::kit(b).skip();
    bot->job = "home";
    const auto trunk_at = [&](int di, int dj, bool standing) {
        for (int y = top + 1; y <= top + 5; ++y) block(di, dj, y, standing ? Vox::LOG : Vox::AIR);
        block(di, dj, top + 6, standing ? Vox::LEAVES : Vox::AIR);
    };
    struct Case {
        const char* what;
        int logs;
        int di, dj;
        int site_di;
        bool wide;
        int trees;
    };
    const Case cases[] = {
        {"an empty bag", 0, 9, 4, -32, false, 2},
        {"a load but for the first tree", SiteWood::TRIP_LOAD - 4, 9, 4, -32, false, 1},
        {"a near load but for the first tree, the house 130 m off", SiteWood::TRIP_LOAD - 4, 9, 4, -128, false, 2},
        {"the next tree 13 m farther out", 0, 17, 0, -32, false, 1},
        {"the next tree 24 m aside, the house 67 m off", 0, 4, 24, -64, true, 2},
        {"the next tree 24 m aside and unseen, the house 67 m off", 0, 4, 24, -64, false, 2},
        {"the next tree 24 m aside, the house 35 m off", 0, 4, 24, -32, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotBuilderTestSeam::set_site(b, {base.face, base.i + c.site_di, base.j, top + 1});
        if (c.wide)
            for (int k = 0; k < 3; ++k) BotBuilderTestSeam::look(b).miss();
        for (const Case& o : cases) trunk_at(o.di, o.dj, false);
        trunk_at(4, 0, true);
        trunk_at(c.di, c.dj, true);
        // The logs of a row that ended as its second tree fell would lead
        // the next row's collect a few metres farther out.
        for (engine::Node* n : w().children())
            if (dynamic_cast<Pickup*>(n)) n->queue_free();
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::SHARP_STONE, 1);
        scene.player->inv.give(Items::APPLE, 20);
        if (c.logs > 0) scene.player->inv.give(Vox::LOG, c.logs);
        BotBuilderTestSeam::bad_trees(b).clear();
        BotBuilderTestSeam::tree_apple(b) = false;
        ASSERT_GT(glm::distance(scene.player->position_d(), b.home_center()), BotBuilder::FAR_HOME + 4.0);
        const int before = bot->stats["trees"];
        bot->enter("seek_tree");
        const auto home = [&] { return glm::distance(scene.player->position_d(), b.home_center()) < BotBuilder::FAR_HOME; };
        ASSERT_TRUE(run(60 * 120, [&] { return home() || bot->stats["trees"] - before >= 2; }))
            << "state " << bot->state << ", trees " << bot->stats["trees"] - before;
        EXPECT_EQ(bot->stats["trees"] - before, c.trees);
        bot->enter("idle");
    }
}

// Thirteen trees in the spawn town, nearer than the one outside it: the look
// passes the town's trunks by and the bot walks to the tree it may fell. Were
// they found and given up only when picked, the dozen nearest would end the
// widest look with none, and the bot would walk off to look elsewhere.
TEST_F(Gather, trees_the_hero_may_not_touch_are_passed_by_and_the_one_behind_them_is_felled) {
    scene.flatten(base, top, 16);
    scene.stand(base, top);
    start("farmer");
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    const auto trunk_at = [&](int di, int dj) {
        for (int y = top + 1; y <= top + 5; ++y) block(di, dj, y, Vox::LOG);
        block(di, dj, top + 6, Vox::LEAVES);
    };
    for (int k = 0; k < 13; ++k) trunk_at(3 + k % 5 * 2, -6 + k / 5 * 6);
    trunk_at(-13, 0);
    ASSERT_TRUE(scene.run_until_idle());
    SpawnGuardNet guard;
    guard.centre = BotGround::cell_centre(cell(7, 0, top + 1));
    guard.r = 9.5;
    w().blocks().set_net(&guard);
    BotBuilder& b = bot->builder();
    for (int k = 0; k < 3; ++k) BotBuilderTestSeam::look(b).miss();  // the widest look at once
    bot->enter("seek_tree");
    const bool left = run(120, [&] { return bot->state != "seek_tree"; });
    w().blocks().set_net(nullptr);
    ASSERT_TRUE(left);
    EXPECT_FALSE(logged("деревьев рядом нет"));
    EXPECT_EQ(bot->walker().after(), "chop");
    EXPECT_LT(glm::distance(bot->walker().goal(), BotGround::cell_centre(cell(-13, 0, top + 1))), 3.5);
}

TEST_F(Gather, a_quarry_stair_goes_down_to_layer_six_and_stops_there) {
    // A deep column of stone: the stair starts ten layers above layer 6.
    const int floor = 16;
    BotBuilder& b = quarry_ready("miner", floor);
    ASSERT_TRUE(b.quarry_new(false));
    const GridCell start = BotBuilderTestSeam::quarry(b)->start;
    EXPECT_EQ(start.y, floor + 1);
    bot->enter("quarry");
    ASSERT_TRUE(run(60 * 400, [&] { return BotBuilderTestSeam::quarry(b)->done; })) << "step " << BotBuilderTestSeam::quarry(b)->step << ", state "
                                                                 << bot->state;
    // Columns 1..11 were cut: the last one's feet stand in layer 6.
    const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    EXPECT_EQ(q.step, start.y - 6);
    const GridCell last = BotBuilderTestSeam::quarry_col(b, q.step);
    EXPECT_EQ(last.y, 6);
    EXPECT_FALSE(bot->ground().solid_at(last));
    EXPECT_TRUE(bot->ground().solid_at({last.face, last.i, last.j, last.y - 1}));
    EXPECT_GE(bot->stats["dug"], 3 * q.step);
    EXPECT_GE(bot->crafter().count(Vox::COBBLE), 2 * q.step);
    // The record was kept in the home file as it went.
    // It is written off the frame: wait for the writer.
    bot->files().flush();
    std::string why;
    const auto rec = BotHomeFile::read(BotHomeFile::path(dir, "Лесоруб"), why);
    ASSERT_TRUE(rec && rec->quarry) << why;
    EXPECT_EQ(rec->quarry->start, start);
}

// The first stair's column has a pit dug under it, six deep, its floor the
// nearest stand to the ground's layer: a stair begun down there would lead
// on down from a floor no walk leads out of. The stair is begun on open
// ground instead.
TEST_F(Gather, a_quarry_stair_is_not_begun_on_the_floor_of_a_pit) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    ASSERT_TRUE(b.quarry_new(false));
    const GridCell first = BotBuilderTestSeam::quarry(b)->start;
    ASSERT_EQ(first.y, floor + 1);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int y = floor - 5; y <= floor; ++y) w().set_block_ijy(first.face, first.i + di, first.j + dj, y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    BotBuilderTestSeam::quarry(b).reset();
    BotBuilderTestSeam::quarry_used(b).clear();
    ASSERT_TRUE(b.quarry_new(false));
    const GridCell start = BotBuilderTestSeam::quarry(b)->start;
    EXPECT_EQ(start.y, floor + 1) << "begun " << floor + 1 - start.y << " layers down";
    EXPECT_FALSE(std::abs(start.i - first.i) <= 1 && std::abs(start.j - first.j) <= 1);
}

// The server breaks no block in the landing square's column: a stair whose
// top is clear of it reaches under it far down, where the column is nearer
// the core. Such a stair is not chosen, and one that meets refused rock (a
// guard the choice did not see) ends at that step instead of swinging at it.
TEST_F(Gather, a_quarry_stair_keeps_out_of_rock_the_server_refuses_and_ends_before_a_swing_at_it) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    ASSERT_TRUE(b.quarry_new(true));
    const QuarryRecord first = *BotBuilderTestSeam::quarry(b);
    // Guarded rock round the ninth column's feet only, nine layers down.
    const GridCell deep = BotBuilderTestSeam::quarry_col(b, 9);
    SpawnGuardNet guard;
    guard.centre = BotGround::cell_centre(deep);
    guard.r = 1.2;
    ASSERT_TRUE(w().may_touch(BotGround::cell_centre(first.start)));
    BotBuilderTestSeam::quarry(b).reset();
    BotBuilderTestSeam::quarry_used(b).clear();
    w().blocks().set_net(&guard);
    const bool chosen = b.quarry_new(true);
    const QuarryRecord q = chosen ? *BotBuilderTestSeam::quarry(b) : QuarryRecord{};
    std::vector<GridCell> refused;
    for (int k = 1; chosen && k <= q.max && q.start.y - k >= 6; ++k) {
        const GridCell c = BotBuilderTestSeam::quarry_col(b, k);
        for (int dy = 0; dy <= 2; ++dy)
            if (!w().may_touch(BotGround::cell_centre({c.face, c.i, c.j, c.y + dy}))) refused.push_back(c);
    }
    w().blocks().set_net(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(q.start != first.start || q.di != first.di || q.dj != first.dj);
    EXPECT_TRUE(refused.empty()) << refused.size() << " cells of the stair the server would refuse";

    // A guard over the next column once the stair is chosen: the step gives
    // the quarry up at once, with no cell queued to swing at.
    const GridCell next = BotBuilderTestSeam::quarry_col(b, 1);
    guard.centre = BotGround::cell_centre({next.face, next.i, next.j, next.y + 1});
    guard.r = 1.0;
    w().blocks().set_net(&guard);
    bot->enter("quarry");
    run(60, [&] { return bot->state != "quarry"; });
    const std::string state = bot->state;
    const bool done = BotBuilderTestSeam::quarry(b)->done;
    w().blocks().set_net(nullptr);
    EXPECT_TRUE(done) << "state " << state;
    EXPECT_NE(state, "dig");
    EXPECT_TRUE(logged("ОТЧЁТ: карьер дальше не копается - начну новый"));
    EXPECT_TRUE(BotBuilderTestSeam::dig_q(b).empty());
}

// A cave under the stair's way, its air where the next step's floor would
// be: dug out, that step was a drop into the hollow, and from down there the
// step above stood out of reach. The stair ends on its last step with a
// floor, nothing of the next column dug.
TEST_F(Gather, a_quarry_stair_ends_before_a_step_with_a_cave_under_it) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    bot->job = "home";
    ASSERT_TRUE(b.quarry_new(false));
    const int steps = 3;
    dig_stair(b, steps);
    BotBuilderTestSeam::quarry(b)->step = steps;
    const GridCell cur = BotBuilderTestSeam::quarry_col(b, steps), nxt = BotBuilderTestSeam::quarry_col(b, steps + 1);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int y = nxt.y - 2; y <= nxt.y - 1; ++y) w().set_block_ijy(nxt.face, nxt.i + di, nxt.j + dj, y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(cur, cur.y - 1);
    ASSERT_EQ(bot->ground().stand_now(), cur);
    lines.clear();
    bot->enter("quarry");
    run(60, [&] { return bot->state != "quarry"; });
    EXPECT_TRUE(BotBuilderTestSeam::quarry(b)->done) << "state " << bot->state;
    EXPECT_EQ(BotBuilderTestSeam::quarry(b)->step, steps);
    EXPECT_TRUE(logged("ОТЧЁТ: карьер дальше не копается - начну новый"));
    EXPECT_TRUE(BotBuilderTestSeam::dig_q(b).empty());
    for (int dy = 0; dy <= 2; ++dy) EXPECT_TRUE(bot->ground().solid_at({nxt.face, nxt.i, nxt.j, nxt.y + dy})) << dy;
}

// A stone house lacks far more stone than a shallow stair's three cells a
// column: its stair goes deep, or every bagful would be a new stair cut
// through the soil again. The last few stones come from a shallow one.
TEST_F(Gather, a_stone_house_is_quarried_with_a_deep_stair_and_its_last_stones_with_a_shallow_one) {
    const int floor = 21;
    BotBuilder& b = quarry_ready("warrior", floor);
    bot->job = "home";
    const auto stone_missing = [&] {
        const auto need = b.need_counts(b.missing());
        int n = 0;
        for (int block : {int(Vox::COBBLE), int(Vox::STONE_BRICK)})
            if (need.contains(block)) n += need.at(block);
        return n;
    };
    ASSERT_GT(stone_missing(), OreRules::stair_stone(QuarryRecord::SHALLOW));
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 8));
    ASSERT_TRUE(BotBuilderTestSeam::quarry(b));
    EXPECT_EQ(BotBuilderTestSeam::quarry(b)->max, QuarryRecord::DEEP);

    // The house built up to ten stone blocks: that stair was dug to its end.
    BotBuilderTestSeam::quarry(b)->done = true;
    int left = 0;
    for (const GridCell& c : b.missing()) {
        const auto need = b.need_counts({c});
        const bool stone = need.contains(Vox::COBBLE) || need.contains(Vox::STONE_BRICK);
        if (stone && left < 10) {
            ++left;
            continue;
        }
        w().set_block_ijy(c.face, c.i, c.j, c.y, Vox::STONE);
    }
    ASSERT_TRUE(scene.run_until_idle());
    ASSERT_EQ(stone_missing(), 10);
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 8));
    EXPECT_FALSE(BotBuilderTestSeam::quarry(b)->done);
    EXPECT_EQ(BotBuilderTestSeam::quarry(b)->max, QuarryRecord::SHALLOW);
}

// A trip for the house's cobble cut short down the stair (a meal, a forage
// walk) goes back to digging until the bag holds what it went for; the
// blocks already in the bag are not walked home alone. At home the bag is
// built with at once.
TEST_F(Gather, a_stone_trip_broken_off_down_the_stair_digs_on_and_one_broken_off_at_home_builds) {
    const int floor = 21;
    BotBuilder& b = quarry_ready("miner", floor);
    bot->job = "home";
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 40));
    ASSERT_EQ(bot->state, "quarry");
    ASSERT_TRUE(run(60 * 120, [&] { return bot->crafter().count(Vox::COBBLE) >= 12; })) << bot->state;
    // The wish is met and cleared as the stair goes on; the plan's stone still lacks.
    BotBuilderTestSeam::stone_want(b) = 0;
    const GridCell down = Geom::block_at(scene.player->position_d());
    const GridCell home = Geom::block_at(b.home_center());
    struct Case {
        const char* where;
        GridCell at;
        bool digs;
    };
    for (const Case& c : {Case{"down the stair", down, true}, Case{"at home", home, false}}) {
        SCOPED_TRACE(c.where);
        scene.stand(BlockCell{c.at.face, c.at.i, c.at.j, 0}, c.at.y - 1);
        bot->enter("idle");
        scene.frames(2);
        bot->next();
        const std::string to = bot->state == "goto" ? bot->walker().after() : bot->state;
        if (c.digs) EXPECT_TRUE(to == "quarry" || to == "dig") << to;
        else EXPECT_TRUE(to == "build" || to == "aim") << to;
    }
}

// The same break farther down the stair than the house's walking-home
// distance: the foot of a long stair lies there, and each break (a look for
// apple trees, a meal) took the bot home with a few blocks and out again.
// It digs on; with what it went for in the bag it leaves for home.
TEST_F(Gather, a_stone_trip_broken_off_at_the_foot_of_a_long_stair_digs_on_until_the_bag_holds_the_stone) {
    const int floor = 21;
    BotBuilder& b = quarry_ready("warrior", floor);
    bot->job = "home";
    scene.player->inv.give(Vox::PLANKS, 64);
    scene.player->inv.give(Vox::LOG, 64);
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, OreRules::STONE_LOAD));
    ASSERT_EQ(bot->state, "quarry");
    const auto from_home = [&] { return glm::distance(scene.player->position_d(), b.home_center()); };
    ASSERT_TRUE(run(60 * 300, [&] { return from_home() > 25.0 && bot->state == "dig"; }))
        << bot->state << ", " << from_home() << " m from home, step " << BotBuilderTestSeam::quarry(b)->step;
    ASSERT_FALSE(BotBuilderTestSeam::quarry(b)->done);
    const int cobble = bot->crafter().count(Vox::COBBLE);
    ASSERT_LT(cobble, OreRules::STONE_LOAD);
    struct Case {
        const char* what;
        int carried;
        bool digs;
    };
    for (const Case& c : {Case{"a part load", cobble, true}, Case{"what it went for", OreRules::STONE_LOAD, false}}) {
        SCOPED_TRACE(c.what);
        scene.player->inv.take_from_bag(Vox::COBBLE, bot->crafter().count(Vox::COBBLE));
        scene.player->inv.give(Vox::COBBLE, c.carried);
        bot->enter("idle");
        scene.frames(2);
        bot->next();
        const std::string to = bot->state == "goto" ? bot->walker().after() : bot->state;
        if (c.digs) EXPECT_TRUE(to == "quarry" || to == "dig") << "state " << bot->state << ">" << to;
        else EXPECT_EQ(bot->state == "goto" ? to : bot->state, "") << "state " << bot->state;
    }
}

TEST_F(Gather, with_cobble_enough_an_explorer_digs_on_while_its_rocket_is_under_way_and_leaves_once_it_stands) {
    const int floor = 16;
    BotBuilder& b = quarry_ready("explorer", floor);
    // A full load of cobble: all a trip for the house brings.
    scene.player->inv.give(Vox::COBBLE, OreRules::STONE_LOAD);
    ASSERT_TRUE(bot->rocket_busy());
    ASSERT_TRUE(b.quarry_new(true));
    bot->enter("quarry");
    ASSERT_TRUE(run(60 * 120, [&] { return BotBuilderTestSeam::quarry(b)->step >= 3; })) << "state " << bot->state;
    EXPECT_FALSE(BotBuilderTestSeam::quarry(b)->done);
    // The ship stands: the same cobble now ends the trip, and the stair is kept for later.
    BotTestSeam::rocket_ready(*bot) = true;
    ASSERT_TRUE(run(60 * 30, [&] { return bot->state != "dig" && bot->state != "quarry"; }));
    const int step = BotBuilderTestSeam::quarry(b)->step;
    EXPECT_FALSE(BotBuilderTestSeam::quarry(b)->done);
    EXPECT_EQ(bot->state == "goto" ? bot->walker().after() : bot->state, "") << bot->state;
    EXPECT_LT(step, BotBuilderTestSeam::quarry(b)->max);
}

TEST_F(Gather, ore_seen_from_the_stair_is_tunnelled_to_dug_and_smelted_in_a_furnace) {
    const int floor = 16;
    BotBuilder& b = quarry_ready("miner", floor);
    Player& hero = *scene.player;
    ASSERT_TRUE(b.quarry_new(true));
    const QuarryRecord q = *BotBuilderTestSeam::quarry(b);
    // Iron ore two columns beside the third step, at its feet.
    const GridCell ore{q.start.face, q.start.i + q.di * 2 + q.dj * 2, q.start.j + q.dj * 2 + q.di * 2, q.start.y - 2};
    w().set_block_ijy(ore.face, ore.i, ore.j, ore.y, Vox::IRON_ORE);
    ASSERT_TRUE(scene.run_until_idle());
    bot->enter("quarry");
    ASSERT_TRUE(run(60 * 120, [&] { return bot->crafter().count(Vox::IRON_ORE) > 0; }))
        << "step " << BotBuilderTestSeam::quarry(b)->step << ", state " << bot->state << ", ore block " << bot->ground().block_at(ore);
    EXPECT_EQ(bot->ground().block_at(ore), Vox::AIR);
    EXPECT_GE(BotBuilderTestSeam::quarry(b)->step, 2);

    // A furnace set down by the hero's own hands beside it; logs to burn.
    bot->enter("rest");
    scene.stand(base, floor);
    hero.inv.give(Vox::FURNACE, 1);
    hero.inv.give(Vox::LOG, 3);
    ASSERT_TRUE(bot->crafter().hold(Vox::FURNACE));
    const GridCell st = bot->ground().stand_now();
    const auto read = BotBuilderTestSeam::reader(b);
    GridCell put = BotPath::NO_CELL;
    std::optional<glm::dvec3> dir;
    for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
        const GridCell c{st.face, st.i + di, st.j + dj, st.y};
        if (bot->ground().solid_at(c) || !bot->ground().solid_at({c.face, c.i, c.j, c.y - 1})) continue;
        dir = BotHouse::aim_face(read, hero.camera_position(), c, {c.face, c.i, c.j, c.y - 1}, 6.0);
        if (dir) {
            put = c;
            break;
        }
    }
    ASSERT_TRUE(dir) << "no floor beside the bot for the furnace";
    bot->body().snap(*dir);
    hero.update_target();
    hero.place_block();
    scene.frames(3);
    ASSERT_TRUE(hero.inv.stations_near().furnace) << (hero.hud ? hero.hud->notice() : "");
    bot->enter("smelt");
    scene.frames(2);
    EXPECT_TRUE(logged("заложил в печь: 1")) << "recipe " << bot->crafter().recipe(ItemIds::IRON_INGOT, Vox::IRON_ORE)
                                             << " unlocked "
                                             << Items::recipe_unlocked(bot->crafter().recipe(ItemIds::IRON_INGOT, Vox::IRON_ORE),
                                                                       hero.inv.craft_state())
                                             << " fuel " << CraftRules::fuel_available(hero.inv.inventory)
                                             << " ore " << bot->crafter().count(Vox::IRON_ORE);
    EXPECT_EQ(bot->crafter().count(Vox::IRON_ORE), 0);
    auto* f = static_cast<PlacedProp*>(bot->crafter().station_node("furnace"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->smelt_jobs.size(), 1u);
    EXPECT_EQ(f->smelt_jobs[0].out, ItemIds::IRON_INGOT);
}

TEST_F(Gather, a_scanner_shows_ore_three_columns_into_the_rock_that_the_bare_eye_misses) {
    const int floor = 16;
    stone_under(floor, 6, 6);
    // Gold in the floor layer three columns off, with stone between.
    block(3, 0, floor, Vox::GOLD_ORE);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, floor);
    start("miner");
    BotBuilder& b = bot->builder();
    const GridCell stand = cell(0, 0, floor + 1), ore = cell(3, 0, floor);
    EXPECT_TRUE(BotBuilderTestSeam::ore_tunnel(b, stand).empty());
    scene.player->inv.give(ItemIds::SCANNER, 1);
    const std::vector<GridCell> tunnel = BotBuilderTestSeam::ore_tunnel(b, stand);
    ASSERT_FALSE(tunnel.empty());
    EXPECT_EQ(tunnel.back(), ore);
    for (const GridCell& c : tunnel) EXPECT_TRUE(bot->ground().solid_at(c));
    EXPECT_LE(tunnel.size(), 7u);
}

TEST_F(Gather, the_glass_errand_sets_the_house_furnace_down_first_and_then_loads_it_with_sand) {
    BotBuilder& b = builder_on_flat("role");
    Player& hero = *scene.player;
    hero.inv.give(Vox::SAND, 3);
    hero.inv.give(Vox::LOG, 3);
    hero.inv.give(Vox::FURNACE, 1);
    ASSERT_TRUE(b.get_glass(2));
    ASSERT_TRUE(run(60 * 30, [&] { return b.prop_node("furnace") != nullptr; })) << bot->state;
    run(60, [] { return false; });
    EXPECT_TRUE(logged("поставил: Печь"));
    ASSERT_TRUE(b.get_glass(2));
    ASSERT_TRUE(run(60 * 30, [&] { return logged("заложил в печь"); })) << bot->state;
    // The house wants eighteen panes: all the sand goes in, not only the two asked for.
    EXPECT_TRUE(logged("заложил в печь: 3"));
    auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
    ASSERT_NE(f, nullptr);
    int glass = 0;
    for (const PlacedProp::SmeltJob& j : f->smelt_jobs) glass += j.out == Vox::GLASS ? j.count : 0;
    EXPECT_EQ(glass, 3);
    EXPECT_EQ(bot->crafter().count(Vox::SAND), 0);
    // With more than two on their way, a third ask waits by the furnace instead of loading more.
    ASSERT_TRUE(b.get_glass(2));
    EXPECT_TRUE(logged("жду, пока в печи доплавится"));
}

// Eight glass jobs fill the furnace's queue while the house still wants ten
// more panes and the bag holds sand: the errand waits by the furnace. Before,
// it walked up to load, the furnace refused the ninth job, and the next
// decision chose the same load again, frame after frame.
TEST_F(Gather, a_furnace_with_a_full_queue_is_waited_for_not_loaded_again) {
    BotBuilder& b = builder_on_flat("role");
    Player& hero = *scene.player;
    hero.inv.give(Vox::SAND, 12);
    hero.inv.give(Vox::LOG, 12);
    hero.inv.give(Vox::FURNACE, 1);
    ASSERT_TRUE(b.get_glass(18));
    ASSERT_TRUE(run(60 * 30, [&] { return b.prop_node("furnace") != nullptr; })) << bot->state;
    run(60, [] { return false; });
    ASSERT_TRUE(b.get_glass(18));
    ASSERT_TRUE(run(60 * 30, [&] { return logged("заложил в печь"); })) << bot->state;
    auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(int(f->smelt_jobs.size()), PlacedProp::SMELT_QUEUE_MAX) << "sand " << bot->crafter().count(Vox::SAND);
    ASSERT_GT(bot->crafter().count(Vox::SAND), 0);
    ASSERT_TRUE(b.get_glass(18));
    EXPECT_TRUE(logged("жду, пока в печи доплавится"));
    EXPECT_NE(bot->state, "smelt");
    EXPECT_NE(bot->walker().after(), "smelt");
}

// A pane burns one fuel point and a job burns whole items: a log burned
// for it wastes four points, while the same log cut into planks smelts four
// panes. The house wants eighteen, the bag holds eight sand.
TEST_F(Gather, logs_are_cut_into_planks_before_they_burn_for_panes) {
    struct Case {
        const char* what;
        int logs, jobs;
    };
    const Case cases[] = {{"one log", 1, 4}, {"two logs", 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        BotBuilder& b = builder_on_flat("role");
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(Vox::SAND, 8);
        hero.inv.give(Vox::LOG, c.logs);
        hero.inv.give(Vox::FURNACE, 1);
        ASSERT_TRUE(b.get_glass(18));
        ASSERT_TRUE(run(60 * 30, [&] { return b.prop_node("furnace") != nullptr; })) << bot->state;
        run(60, [] { return false; });
        ASSERT_TRUE(b.get_glass(18));
        ASSERT_TRUE(run(60 * 30, [&] { return logged("заложил в печь"); })) << bot->state;
        auto* f = static_cast<PlacedProp*>(b.prop_node("furnace"));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(int(f->smelt_jobs.size()), c.jobs);
        bot->queue_free();
        f->queue_free();
        scene.frames(2);
    }
}

TEST_F(Gather, ore_fetched_for_a_lacking_metal_goes_into_the_furnace_whatever_the_role_and_job) {
    BotBuilder& b = builder_on_flat("house");
    Player& hero = *scene.player;
    hero.inv.give(Vox::IRON_ORE, 1);
    hero.inv.give(Vox::LOG, 3);
    hero.inv.craft_state().mark_crafted(Vox::FURNACE);
    PlacedProp* f = furnace_beside();
    // A house prop lacks metal fragments: the ore in the bag is what they come from.
    bot->crafter().set_lack(ItemIds::METAL_FRAGMENT);
    ASSERT_TRUE(b.lack_material());
    ASSERT_TRUE(run(60 * 30, [&] { return logged("заложил в печь"); })) << bot->state;
    EXPECT_EQ(bot->crafter().count(Vox::IRON_ORE), 0);
    ASSERT_EQ(f->smelt_jobs.size(), 1u);
    EXPECT_EQ(f->smelt_jobs[0].out, ItemIds::IRON_INGOT);
}

TEST_F(Gather, the_furnace_gets_as_many_brick_jobs_as_the_house_still_wants) {
    BotBuilder& b = builder_on_flat("house");
    Player& hero = *scene.player;
    const std::map<int, int> need = b.need_counts(b.missing());
    ASSERT_TRUE(need.contains(Vox::BRICK));
    ASSERT_GT(need.at(Vox::BRICK), 8);
    // All but eight of the walls' bricks carried: two jobs of four, though twelve dirt would make three.
    hero.inv.give(Vox::BRICK, need.at(Vox::BRICK) - 8);
    hero.inv.give(Vox::DIRT, 12);
    hero.inv.give(Vox::LOG, 4);
    hero.inv.craft_state().mark_crafted(Vox::FURNACE);
    furnace_beside();
    ASSERT_EQ(bot->fitout().brick_wanted(), 8);
    bot->enter("smelt");
    scene.frames(2);
    EXPECT_TRUE(logged("заложил в печь: 2")) << bot->state;
    EXPECT_EQ(bot->crafter().count(Vox::DIRT), 4);
    EXPECT_EQ(bot->fitout().brick_wanted(), 0);
}

// The same for bricks: eight brick jobs fill the queue, the house wants far
// more and the bag holds the dirt for them; the errand waits instead of
// walking up to a furnace that refuses every further job.
TEST_F(Gather, the_brick_errand_waits_by_a_furnace_whose_queue_is_full) {
    builder_on_flat("house");
    Player& hero = *scene.player;
    hero.inv.give(Vox::DIRT, 40);
    hero.inv.give(Vox::LOG, 12);
    hero.inv.craft_state().mark_crafted(Vox::FURNACE);
    PlacedProp* f = furnace_beside();
    bot->enter("smelt");
    scene.frames(2);
    ASSERT_EQ(int(f->smelt_jobs.size()), PlacedProp::SMELT_QUEUE_MAX);
    ASSERT_GT(bot->fitout().brick_wanted(), 0);
    ASSERT_GE(bot->crafter().count(Vox::DIRT), 4);
    ASSERT_TRUE(bot->fitout().get_brick(bot->fitout().brick_wanted()));
    EXPECT_TRUE(logged("жду, пока в печи доплавится"));
    EXPECT_NE(bot->state, "smelt");
    EXPECT_NE(bot->walker().after(), "smelt");
}

// A full furnace whose first job is what the house waits for is rested by;
// one with ingots queued ahead of it is not: the miner of one run rested
// by its furnace three minutes in every seven for panes behind eight
// minutes of ingots. The bot comes back when the output is due.
TEST_F(Gather, the_furnace_is_waited_by_only_for_an_output_due_soon) {
    struct Row {
        const char* what;
        int out;                       // what the errand waits for
        std::vector<int> jobs;         // the furnace's queue, front first
        bool inputs;                   // the bag holds the sand and dirt of a next load
        bool waits;
    };
    const std::vector<int> panes(8, Vox::GLASS);
    const Row rows[] = {
        {"panes first", Vox::GLASS, panes, true, true},
        {"panes behind an ingot", Vox::GLASS, {ItemIds::IRON_INGOT, Vox::GLASS, Vox::GLASS, Vox::GLASS, Vox::GLASS,
                                              Vox::GLASS, Vox::GLASS, Vox::GLASS}, true, false},
        {"bricks first", Vox::BRICK, std::vector<int>(8, Vox::BRICK), true, true},
        {"bricks behind two ingots", Vox::BRICK, {ItemIds::COPPER_INGOT, ItemIds::IRON_INGOT, Vox::BRICK, Vox::BRICK,
                                                 Vox::BRICK, Vox::BRICK, Vox::BRICK, Vox::BRICK}, true, false},
        // The raider of one run rested by a furnace full of panes for half of
        // five minutes with no dirt in its bag for the bricks it waited to load.
        {"bricks wanted, the furnace full of panes, no dirt", Vox::BRICK, panes, false, false},
        {"more panes wanted, the furnace full, no sand", Vox::GLASS, panes, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        lines.clear();
        BotBuilder& b = builder_on_flat(r.out == Vox::GLASS ? "role" : "house");
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        if (r.inputs) {
            hero.inv.give(Vox::SAND, 12);
            hero.inv.give(Vox::DIRT, 40);
        }
        hero.inv.give(Vox::LOG, 12);
        PlacedProp* f = furnace_beside();
        double due = 0.0;
        bool found = false;
        for (int out : r.jobs) {
            const double secs = RecipeTable::job_seconds(out);
            ASSERT_TRUE(f->start_smelt(out, 1, secs));
            if (!found) due += secs;
            found = found || out == r.out;
        }
        const bool started = r.out == Vox::GLASS ? b.get_glass(18) : bot->fitout().get_brick(bot->fitout().brick_wanted());
        // Without the inputs the errand fetches them.
        EXPECT_EQ(started, r.waits || !r.inputs);
        EXPECT_EQ(logged("жду, пока в печи доплавится"), r.waits);
        EXPECT_NE(bot->state, "smelt");
        EXPECT_NE(bot->walker().after(), "smelt");
        if (!r.waits && r.inputs) {
            EXPECT_NEAR(BotBuilderTestSeam::furn_due_at(b) - bot->now(), due, 0.5);
        }
        bot->queue_free();
        f->queue_free();
        scene.frames(2);
    }
}

TEST_F(Gather, with_nothing_to_make_a_tool_from_the_bot_walks_to_the_shore_then_fetches_a_beach_stone_and_fells_trees) {
    scene.flatten(base, top, 44);
    scene.stand(base, top);
    start("builder");
    // Only the stones this test lays down.
    for (engine::Node* n : w().children())
        if (dynamic_cast<BeachStone*>(n)) n->queue_free();
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, {base.face, base.i + 3, base.j + 3, top + 1});
    // A pool 40 m out on one of the shore search's bearings.
    const BlockCell pool = Geom::block_at(bot->shore_goal());
    for (int di = -5; di <= 5; ++di)
        for (int dj = -5; dj <= 5; ++dj)
            for (int y = top - 2; y <= top; ++y) w().set_block_ijy(pool.face, pool.i + di, pool.j + dj, y, Vox::WATER);
    ASSERT_TRUE(scene.run_until_idle());
    // The house lacks wood; the bag holds no tool, no cobble, no metal.
    bot->next();
    EXPECT_TRUE(logged("нет ни инструмента, ни камня - иду к воде искать острые камни"));
    ASSERT_EQ(bot->state, "walk");
    const BlockCell goal = Geom::block_at(bot->walker().goal());
    EXPECT_LE(std::abs(goal.i - pool.i) + std::abs(goal.j - pool.j), 2) << goal.i - base.i << " " << goal.j - base.j;

    // A stone on the ground 9 m away: the bot goes over it and is off to the trees.
    auto* stone = w().make_child<BeachStone>();
    stone->set_place(Geom::direction(base.face, base.i - 9 + 0.5, base.j + 0.5) * (Geom::layer_radius(top) + 1.0));
    stone->align_to_surface();
    scene.frame();
    bot->next();
    EXPECT_TRUE(logged("иду за острым камнем на пляж"));
    EXPECT_EQ(bot->walker().after(), "forage");
    EXPECT_EQ(BotTestSeam::food_node(*bot).get(), stone);
    ASSERT_TRUE(run(60 * 30, [&] { return bot->state == "seek_tree"; }))
        << "state " << bot->state << ", stones " << bot->crafter().count(ItemIds::SHARP_STONE);
    EXPECT_EQ(bot->crafter().count(ItemIds::SHARP_STONE), 1);
}

TEST_F(Gather, down_in_its_quarry_without_a_path_the_bot_walks_back_up_the_stair_and_takes_the_walk_up_again) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    ASSERT_TRUE(b.quarry_new(false));
    // Fourteen steps of the stair, cut as the quarry cuts them; the bot at the bottom.
    QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    const int steps = 14;
    for (int k = 0; k < steps; ++k) {
        const GridCell cur = BotBuilderTestSeam::quarry_col(b, k), nxt = BotBuilderTestSeam::quarry_col(b, k + 1);
        for (int y = cur.y - 1; y <= cur.y + 1; ++y) w().set_block_ijy(nxt.face, nxt.i, nxt.j, y, Vox::AIR);
    }
    ASSERT_TRUE(scene.run_until_idle());
    q.step = steps;
    const GridCell bottom = BotBuilderTestSeam::quarry_col(b, steps);
    scene.stand(bottom, bottom.y - 1);
    ASSERT_EQ(bot->ground().stand_now(), bottom);
    ASSERT_TRUE(BotBuilderTestSeam::in_quarry(b));
    // A goal in the rock ahead of the stair, deeper under the ground than a
    // standing cell is looked for: no cell in reach comes nearer it than the
    // bottom, so no path leads there from here.
    const GridCell rock{bottom.face, bottom.i + q.di * 4, bottom.j + q.dj * 4, bottom.y};
    const int dug = bot->stats["dug"];
    bot->walker().go_to(BotGround::cell_centre(rock), "rest", 2.0);
    ASSERT_EQ(bot->state, "goto");
    EXPECT_EQ(bot->walker().after(), "resume");
    ASSERT_TRUE(BotBuilderTestSeam::resume(b).has_value());
    EXPECT_EQ(BotBuilderTestSeam::resume(b)->after, "rest");
    EXPECT_EQ(Geom::block_at(bot->walker().goal()), q.start);
    // Up the stair to its top, where the walk is taken up again.
    double nearest_top = 1e9;
    bool resumed = false;
    ASSERT_TRUE(run(60 * 60, [&] {
        nearest_top = std::min(nearest_top, glm::distance(scene.player->position_d(), BotGround::cell_centre(q.start)));
        resumed = resumed || bot->state == "resume";
        return resumed && bot->state == "goto" && bot->walker().after() == "rest";
    })) << "state " << bot->state << ", nearest the top " << nearest_top;
    EXPECT_LT(nearest_top, 1.6);
    EXPECT_FALSE(BotBuilderTestSeam::resume(b).has_value());
    EXPECT_EQ(bot->stats["dug"], dug) << "the way out was dug, not walked";
}

// A cave beside the quarry stair, its floor a pool four layers deep, as the
// ground at one house site holds it: eight layers from the pool's bottom up
// to the top of the ground, each eight rows (i) of ten columns (j); '#' rock,
// 'd' dirt, '.' air, '~' water. The pool's corner nearest the stair lies
// under a roof two layers above the water's surface cell.
namespace {
constexpr const char* CAVE[8][8] = {
    {"##########", "##########", "#####~~###", "#####~~###", "######~###", "##########", "##########", "##########"},
    {"##########", "####~~~###", "####~~~~##", "####~~~~##", "####~~~~##", "#####~~###", "##########", "##########"},
    {"##########", "###~~~~###", "###~~~~~##", "###~~~~~##", "###~~~~~##", "####~~~~##", "##########", "##########"},
    {"##########", "###~~~~###", "###~~~~~##", "##~~~~~~##", "###~~~~~##", "###~~~~~##", "#####~~###", "##########"},
    {"##########", "###...####", "##......##", "##......##", "##......##", "###....###", "####..dddd", "####dddddd"},
    {"########dd", "#######ddd", "###....ddd", "##.....ddd", "##.....ddd", "ddd....ddd", "dddddddddd", "dddddddddd"},
    {"###ddddddd", "#ddddddddd", "dddd.ddddd", "ddd..ddddd", "ddd..ddddd", "dddddddddd", "dddddddddd", "dddddddddd"},
    {"dddddddddd", "dddddddddd", "dddddddddd", "dddddddddd", "dddddddddd", "dddddddddd", "dddddddddd", "dddddddddd"},
};
}  // namespace

// Swimming in that pool, down in its quarry: every search led to the roofed
// corner, which the path finder took for a cell to stand in, and the body,
// floating up against the roof's edge, never got in. Each walk timed out
// there and the next was sent the same way: an explorer spent a quarter of
// an hour of its house's time swimming about the pool. The corner is no
// cell to stand in; the searches end where the body can be, and the way
// out is cut from there.
TEST_F(Gather, a_bot_swimming_in_a_cave_pool_beside_its_stair_gets_out) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    const int bottom = floor - 7;
    for (int y = 0; y < 8; ++y)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 10; ++c) {
                const char k = CAVE[y][r][c];
                const int id = k == '~' ? Vox::WATER : k == '.' ? Vox::AIR : k == 'd' ? Vox::DIRT : Vox::STONE;
                block(r - 4, c - 6, bottom + y, id);
            }
    // The stair: eight steps down along +j, two rows of rock off the cave.
    QuarryRecord q;
    q.start = {base.face, base.i + 5, base.j - 7, floor + 1};
    q.di = 0;
    q.dj = 1;
    q.step = 8;
    BotBuilderTestSeam::quarry(b) = q;
    for (int k = 0; k < q.step; ++k) {
        const GridCell cur = BotBuilderTestSeam::quarry_col(b, k), nxt = BotBuilderTestSeam::quarry_col(b, k + 1);
        for (int y = cur.y - 1; y <= cur.y + 1; ++y) w().set_block_ijy(nxt.face, nxt.i, nxt.j, y, Vox::AIR);
    }
    // Tools for every wall, and dirt to climb on.
    scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    scene.player->inv.give(ItemIds::PICK_IRON, 1);
    scene.player->inv.give(Vox::DIRT, 90);
    BotBuilderTestSeam::set_site(b, {base.face, base.i + 14, base.j + 14, floor + 1});
    const GridCell pool{base.face, base.i - 1, base.j - 1, bottom + 3};
    scene.stand(pool, pool.y - 1);
    ASSERT_EQ(bot->ground().block_at(pool), Vox::WATER);
    ASSERT_TRUE(BotBuilderTestSeam::in_quarry(b));
    const GridCell deep = BotBuilderTestSeam::quarry_col(b, q.step);
    bot->walker().go_to(BotGround::cell_centre({deep.face, deep.i, deep.j + 4, deep.y}), "dig", 2.0);
    // Out of the cave within two minutes: onto the stair, or up on the ground.
    const auto out = [&] {
        const GridCell st = bot->ground().stand_now();
        const int r = st.i - base.i + 4, c = st.j - base.j + 6;
        return st != BotPath::NO_CELL && (st.y > floor || r < 0 || r >= 8 || c < 0 || c >= 10);
    };
    ASSERT_FALSE(out());
    ASSERT_TRUE(run(60 * 120, out))
        << "state " << bot->state << ", after " << bot->walker().after() << ", at layer "
        << bot->ground().stand_now().y;
}

// A stair that broke into a cave with a pool on its floor, as the ground at
// another house site holds it: four layers from the pool's bottom up, each
// six rows (i) of five columns (j); '#' rock, '.' air, '~' water. The
// stair runs down row 4 along +j, its last step in column 4; the step
// before it stands over the cave, its floor the cave's air.
namespace {
constexpr const char* BROKEN_STAIR_CAVE[4][6] = {
    {"#####", "#####", "#~~##", "#~~##", "#####", "#####"},
    {"#~###", "~~~##", "~~~~#", "~~~~#", "#~~~#", "#####"},
    {"#~~##", "~~~~#", "~~~~~", "~~~~~", "~~~~#", "#~~##"},
    {"#####", "#..##", "#...#", "#...#", "#...#", "#####"},
};
}  // namespace

// From the last step the one above stands on nothing, a jump of two layers
// up; from the pool every wall is one beside the water, no step is cut
// there and the cave's roof leaves no room for a pillar. The miner rested
// there, walk after failed walk, for the rest of the hour. The gap in the
// stair is swum to and built up from the pool, and the walk goes up the
// stair.
TEST_F(Gather, a_bot_under_a_step_of_its_stair_left_over_a_cave_pool_builds_the_step_up_and_walks_out) {
    const int floor = 21;
    const int bottom = floor - 9;
    struct Case {
        const char* what;
        int row, col, layer;  // where the bot starts, standing on the cell below
    };
    const Case cases[] = {
        {"on the last step of the stair", 4, 4, 3},
        {"on the pool's floor under the cave's roof", 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotBuilder& b = miner_on_stone(floor, true);
        // At its house, as in the soak: the role's work would start a new quarry.
        bot->job = "home";
        const int r0 = 2, c0 = 4;
        for (int y = 0; y < 4; ++y)
            for (int r = 0; r < 6; ++r)
                for (int k = 0; k < 5; ++k) {
                    const char ch = BROKEN_STAIR_CAVE[y][r][k];
                    block(r0 + r, c0 + k, bottom + y, ch == '~' ? Vox::WATER : ch == '.' ? Vox::AIR : Vox::STONE);
                }
        QuarryRecord q;
        q.start = {base.face, base.i + r0 + 4, base.j + c0 - 3, floor + 1};
        q.di = 0;
        q.dj = 1;
        q.step = 7;
        q.done = true;
        BotBuilderTestSeam::quarry(b) = q;
        for (int k = 0; k < q.step; ++k) {
            const GridCell cur = BotBuilderTestSeam::quarry_col(b, k), nxt = BotBuilderTestSeam::quarry_col(b, k + 1);
            for (int y = cur.y - 1; y <= cur.y + 1; ++y) w().set_block_ijy(nxt.face, nxt.i, nxt.j, y, Vox::AIR);
        }
        const GridCell broken = BotBuilderTestSeam::quarry_col(b, 6);
        ASSERT_FALSE(bot->ground().solid_at({broken.face, broken.i, broken.j, broken.y - 1}));
        // The bag the miner held down there.
        scene.player->inv.give(Vox::COBBLE, 12);
        scene.player->inv.give(Vox::DIRT, 80);
        scene.player->inv.give(ItemIds::APPLE, 10);
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 14, base.j - 14, floor + 1});
        const GridCell from{base.face, base.i + r0 + c.row, base.j + c0 + c.col, bottom + c.layer};
        scene.stand(from, from.y - 1);
        ASSERT_TRUE(BotBuilderTestSeam::in_quarry(b));
        lines.clear();
        bot->walker().go_to(b.home_center(), "", 2.0);
        const bool out = run(60 * 120, [&] {
            scene.player->life().survival.vitals.hunger = 20.0;
            const GridCell st = bot->ground().stand_now();
            return st != BotPath::NO_CELL && st.y > floor;
        });
        EXPECT_TRUE(out) << "state " << bot->state << ", at layer " << bot->ground().stand_now().y;
        EXPECT_TRUE(bot->ground().solid_at({broken.face, broken.i, broken.j, broken.y - 1})) << "the step built up";
        EXPECT_FALSE(logged("ОТЧЁТ: застрял"));
        EXPECT_FALSE(logged("ОТЧЁТ: отсюда никуда не пройти"));
        bot->body().release_all();
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
    }
}

// The walk taken up again from the top of the stair ends down in the quarry
// short of its goal once more (the goal lies in the rock beyond every cell a
// walk reaches): it ends there, and its follow-up judges the goal. Sent up
// the stair again, it came back down to the same spot, up and down its
// stair for minutes.
TEST_F(Gather, a_walk_that_fails_down_the_stair_again_after_its_detour_ends_there_without_a_second_one) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    ASSERT_TRUE(b.quarry_new(false));
    QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    const int steps = 14;
    dig_stair(b, steps);
    ASSERT_TRUE(scene.run_until_idle());
    q.step = steps;
    const GridCell bottom = BotBuilderTestSeam::quarry_col(b, steps);
    scene.stand(bottom, bottom.y - 1);
    ASSERT_TRUE(BotBuilderTestSeam::in_quarry(b));
    // Six columns of rock ahead of the bottom: every way ends farther from it
    // than a walk counts as there.
    const GridCell rock{bottom.face, bottom.i + q.di * 6, bottom.j + q.dj * 6, bottom.y};
    bot->walker().go_to(BotGround::cell_centre(rock), "rest", 2.0);
    ASSERT_EQ(bot->walker().after(), "resume");
    int detours = 1;
    bool detouring = true, resumed = false;
    const bool ended = run(60 * 180, [&] {
        const bool now = bot->state == "goto" && bot->walker().after() == "resume";
        detours += now && !detouring;
        detouring = now;
        resumed = resumed || bot->state == "resume";
        return bot->state == "rest";
    });
    EXPECT_TRUE(resumed) << "the first detour ran up the stair";
    EXPECT_TRUE(ended) << "state " << bot->state << ">" << bot->walker().after() << ", detours " << detours;
    EXPECT_EQ(detours, 1);
}

// A step's column dug out again and again and still rock (each dig cut
// short): the stair cannot go on from it, and the quarry ends. The walk
// down to it had no cell to end on; from the top of a long stair it gave out
// a few steps short, and went up and down the stair for as long as the
// quarry was worked.
TEST_F(Gather, a_quarry_column_still_rock_after_its_last_dig_out_ends_the_quarry_without_a_walk_to_it) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    ASSERT_TRUE(b.quarry_new(false));
    QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    const int steps = 10;
    dig_stair(b, steps);
    // The next column queued and only its top cell broken, its dig-outs used up.
    const GridCell cur = BotBuilderTestSeam::quarry_col(b, steps + 1);
    w().set_block_ijy(cur.face, cur.i, cur.j, cur.y + 2, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    q.step = steps + 1;
    q.redug = q.step;
    q.redigs = QuarryRecord::REDIGS;
    scene.stand(q.start, floor);
    bot->enter("quarry");
    run(60, [&] { return bot->state != "quarry"; });
    EXPECT_TRUE(q.done);
    EXPECT_TRUE(logged("ОТЧЁТ: карьер дальше не копается - начну новый"));
    EXPECT_NE(bot->walker().after(), "quarry") << "a walk to the column of rock";
    EXPECT_NE(Geom::block_at(bot->walker().goal()), cur);
}

// A dig down the stair whose stand lies in a pocket of the rock no path
// leads into: the walk there found no way, the detour up the stair and the
// walk taken up again came back down to the same spot, and the dig sent the
// bot up and down its stair once a move before it gave the cell up. The
// stand is left out instead, and the dig chooses on from where it stands.
// A placed prop is no block: the dig's aim, read from the blocks alone, ran
// straight through a door standing between the bot and a scaffold block, and
// the held tool's blows took the door apart (a finished house lost its door to
// the scaffold teardown). A prop in the line is looked past from another stand.
TEST_F(Gather, a_prop_between_the_bot_and_a_block_it_digs_is_never_taken_apart) {
    struct Case {
        int item;
        const char* what;
    };
    const Case cases[] = {{ItemIds::DOOR, "door"}, {ItemIds::CHEST, "chest"}, {ItemIds::BED, "bed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        scene.flatten(base, top, 14);
        for (int di = -14; di <= 14; ++di)
            for (int dj = -14; dj <= 14; ++dj)
                for (int y = top + 1; y <= top + 4; ++y) block(di, dj, y, Vox::AIR);
        ASSERT_TRUE(scene.run_until_idle());
        for (engine::Node* n : w().children())
            if (dynamic_cast<PlacedProp*>(n)) n->queue_free();
        scene.stand(base, top);
        scene.frames(2);
        if (!bot) start("builder");
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(ItemIds::SHARP_STONE, 1);
        hero.inv.give(ItemIds::SHOVEL_IRON, 1);
        BotBuilder& b = bot->builder();
        BotBuilderTestSeam::earth(b) = {};
        BotBuilderTestSeam::set_site(b, {base.face, base.i - 6, base.j - 6, top + 1});
        bot->job = "role";
        bot->enter("idle");
        // The prop two columns off the hero, set down by the hero's own placing.
        hero.inv.give(c.item, 1);
        ASSERT_TRUE(bot->crafter().hold(ItemId(c.item)));
        const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
        const GridCell prop_cell{base.face, base.i + 2, base.j, top + 1};
        const auto dir = BotHouse::aim_place(read, hero.camera_position(), prop_cell, 6.0);
        ASSERT_TRUE(dir);
        bot->body().snap(*dir);
        hero.update_target();
        hero.place_block();
        scene.frames(3);
        PlacedProp* prop = nullptr;
        for (engine::Node* n : w().children())
            if (auto* pp = dynamic_cast<PlacedProp*>(n); pp && pp->item == c.item && !pp->is_queued_for_deletion())
                prop = pp;
        ASSERT_NE(prop, nullptr) << hero.hud->notice();
        // A cobble block just behind it, in the hero's line past the prop.
        const GridCell rock{base.face, base.i + 3, base.j, top + 1};
        w().set_block_ijy(rock.face, rock.i, rock.j, rock.y, Vox::COBBLE);
        ASSERT_TRUE(scene.run_until_idle());
        BotBuilderTestSeam::dig_q(b) = {rock};
        bot->enter("dig");
        const bool ended = run(60 * 60, [&] { return BotBuilderTestSeam::dig_q(b).empty() && bot->state != "dig"; });
        EXPECT_TRUE(ended) << "state " << bot->state;
        EXPECT_FALSE(logged("разобран")) << "the prop was taken apart";
        bool stands = false;
        for (engine::Node* n : w().children())
            stands = stands || (n == prop && !n->is_queued_for_deletion());
        EXPECT_TRUE(stands);
        EXPECT_FALSE(bot->ground().solid_at(rock)) << "the block is dug from a stand clear of the prop";
    }
}

// A cell queued to dig where the world refuses the hero every dig (the
// landing square here, a neighbour's claim alike): each blow came back
// refused with a notice, several a second, until the head's time ran out.
// The cell is given up without a blow, and the dig goes on with the next.
TEST_F(Gather, a_queued_cell_the_world_refuses_is_given_up_without_a_blow) {
    struct ClientGuardNet final : BlockNet {
        glm::dvec3 centre{0.0};
        int asked = 0;
        bool net_online() const override { return true; }
        bool net_client() const override { return true; }
        bool net_spawn_guarded(const glm::dvec3& pos) const override { return glm::distance(pos, centre) < 1.0; }
        int64_t net_account() const override { return 1; }
        void ask_block(int, int, int, int, int, int) override { ++asked; }
    };
    BotBuilder& b = quarry_ready("miner", top);
    const GridCell refused = cell(2, 0, top + 1), free = cell(-2, 0, top + 1);
    block(refused.i - base.i, 0, refused.y, Vox::DIRT);
    block(free.i - base.i, 0, free.y, Vox::DIRT);
    ASSERT_TRUE(scene.run_until_idle());
    ClientGuardNet guard;
    guard.centre = BotGround::cell_centre(refused);
    w().blocks().set_net(&guard);
    const int notices = scene.hud->notice_count();
    BotBuilderTestSeam::dig_q(b) = {refused, free};
    bot->enter("dig");
    // The next cell's dig is sent to the server (which never answers here).
    const bool next = run(60 * 20, [&] { return guard.asked > 0; });
    w().blocks().set_net(nullptr);
    EXPECT_TRUE(next) << "state " << bot->state;
    EXPECT_EQ(scene.hud->notice_count(), notices) << scene.hud->notice();
    EXPECT_TRUE(BotBuilderTestSeam::dig_bad(b).contains(refused));
    EXPECT_TRUE(bot->ground().solid_at(refused));
}

TEST_F(Gather, a_dig_stand_no_path_leads_to_down_the_stair_is_left_out_without_a_walk_up_the_stair) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    ASSERT_TRUE(b.quarry_new(false));
    QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    const int steps = 10;
    dig_stair(b, steps);
    q.step = steps;
    const GridCell bottom = BotBuilderTestSeam::quarry_col(b, steps);
    // Rock three columns to the side of the bottom, and beyond it a sealed
    // pocket two high: the one place it is struck from.
    const int si = q.dj, sj = q.di;
    const GridCell rock{bottom.face, bottom.i + si * 3, bottom.j + sj * 3, bottom.y};
    const GridCell pocket{bottom.face, bottom.i + si * 4, bottom.j + sj * 4, bottom.y};
    for (int dy = 0; dy <= 1; ++dy) w().set_block_ijy(pocket.face, pocket.i, pocket.j, pocket.y + dy, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(bottom, bottom.y - 1);
    ASSERT_EQ(bot->ground().stand_now(), bottom);
    ASSERT_TRUE(BotBuilderTestSeam::in_quarry(b));
    ASSERT_EQ(BotBuilderTestSeam::dig_stand(b, rock), pocket);
    BotBuilderTestSeam::dig_q(b) = {rock};
    bot->enter("dig");
    bool up_the_stair = false;
    double nearest_top = 1e9;
    run(60 * 90, [&] {
        up_the_stair = up_the_stair || bot->state == "resume" || bot->walker().after() == "resume";
        nearest_top = std::min(nearest_top, glm::distance(scene.player->position_d(), BotGround::cell_centre(q.start)));
        return BotBuilderTestSeam::dig_q(b).empty() && bot->state != "dig";
    });
    EXPECT_FALSE(up_the_stair);
    EXPECT_GT(nearest_top, 8.0);
    EXPECT_TRUE(BotBuilderTestSeam::dig_q(b).empty()) << "state " << bot->state;
}

// Ore in the rock the stair stands on: every floor of a step is ore, where
// the search from the step, from the one below or from two below finds it.
// A tunnel to it would take the step's floor away, and the bot below could
// climb no more (two layers up where the stair had one).
TEST_F(Gather, ore_in_the_floor_of_the_stair_is_left_there_and_the_miner_walks_back_up_the_stair_it_cut) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, true);
    ASSERT_TRUE(b.quarry_new(true));
    const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    const auto footing = [&](int k) {
        const GridCell c = BotBuilderTestSeam::quarry_col(b, k);
        return GridCell{c.face, c.i, c.j, c.y - 1};
    };
    const int steps = 12;
    for (int k = 1; k <= steps; ++k) {
        const GridCell f = footing(k);
        w().set_block_ijy(f.face, f.i, f.j, f.y, Vox::IRON_ORE);
    }
    ASSERT_TRUE(scene.run_until_idle());
    bot->enter("quarry");
    ASSERT_TRUE(run(60 * 300, [&] { return q.step >= steps + 1 && bot->state == "quarry"; }))
        << "step " << q.step << ", state " << bot->state;
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bot->ground().block_at(footing(k)), Vox::IRON_ORE);
    }
    // Home from the bottom: up the stair as it was cut, nothing dug on the way.
    const int dug = bot->stats["dug"];
    lines.clear();
    bot->walker().go_to(b.home_center(), "rest", 3.0);
    ASSERT_TRUE(run(60 * 60, [&] { return bot->ground().stand_now().y >= q.start.y; }))
        << "state " << bot->state << ", stands " << q.start.y - bot->ground().stand_now().y << " below the top";
    EXPECT_EQ(bot->stats["dug"], dug) << "the way out was dug, not walked";
    EXPECT_FALSE(logged("в яме - прорубаю ступеньку"));
}

// A miner at its role in the generated ground, twelve minutes of play: it
// cuts one deep stair after another, tunnels to the ore it sees, eats and
// walks home, and never has to cut its way out of its own mine.
TEST_F(Gather, a_miner_quarrying_the_generated_ground_for_twelve_minutes_never_cuts_its_way_out_of_its_own_stairs) {
    scene.stand(base, scene.spawn_cell().y - 1);
    start("miner");
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    const GridCell me = bot->ground().stand_now();
    BotBuilderTestSeam::set_site(b, {me.face, me.i - 5, me.j - 4, me.y});
    bot->job = "role";
    // Tools and food for the whole run: neither a broken pick nor hunger sends it off.
    scene.player->inv.give(ItemIds::PICK_IRON, 6);
    scene.player->inv.give(ItemIds::SHOVEL_IRON, 6);
    scene.player->inv.give(Items::APPLE, 30);
    int stairs = 0, deepest = 0;
    GridCell top_of_stair = BotBuilder::NO_CELL;
    run(60 * 60 * 12, [&] {
        const auto& q = BotBuilderTestSeam::quarry(b);
        if (q && q->start != top_of_stair) {
            top_of_stair = q->start;
            ++stairs;
        }
        if (q) deepest = std::max(deepest, q->step);
        return false;
    });
    // Several stairs, each far down: the ore in their rock was there to tunnel to.
    EXPECT_GE(stairs, 5);
    EXPECT_GE(deepest, 40);
    EXPECT_GE(bot->crafter().count(Vox::IRON_ORE) + bot->crafter().count(Vox::COPPER_ORE), 5);
    EXPECT_FALSE(logged("в яме - прорубаю ступеньку"));
    EXPECT_FALSE(logged("ОТЧЁТ: застрял"));
    const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    for (int k = 1; k <= q.step; ++k) {
        SCOPED_TRACE(k);
        const GridCell c = BotBuilderTestSeam::quarry_col(b, k);
        EXPECT_TRUE(bot->ground().solid_at({c.face, c.i, c.j, c.y - 1}));
    }
}

// A step of the stair with its floor gone (dug from under it by an older
// tunnel), the bot standing in the gap: a cut toward the top takes the next
// step's floor and the gap goes up the stair with the bot, one step an
// escape. The blocks put back under its feet make the step again, also
// where the walk back up the stair from below ends in the gap.
TEST_F(Gather, a_step_of_its_stair_with_its_floor_gone_is_built_up_again_and_the_bot_walks_out_of_its_mine) {
    const int floor = 21;
    BotBuilder& b = miner_on_stone(floor, false);
    ASSERT_TRUE(b.quarry_new(false));
    const int steps = 14, broken = 8;
    BotBuilderTestSeam::quarry(b)->step = steps;
    // Set again for each case: the miner's next errand may start a new one.
    const QuarryRecord q = *BotBuilderTestSeam::quarry(b);
    const auto col = [&](int k) { return BotBuilderTestSeam::quarry_col(b, k); };
    const GridCell bottom = col(steps);
    // Ahead of the stair in the rock: from the bottom no cell comes nearer,
    // and the walk goes up the stair first.
    const glm::dvec3 rock = BotGround::cell_centre({bottom.face, bottom.i + q.di * 4, bottom.j + q.dj * 4, bottom.y});
    struct Case {
        const char* what;
        int deep;          // layers of rock gone under the broken step
        bool from_bottom;  // else from the gap itself
    };
    const Case cases[] = {
        {"its floor, the walk home from the gap", 1, false},
        {"its floor and the ore under it, the walk home from the gap", 2, false},
        {"three layers under the step, the walk home from the gap", 3, false},
        // The way up the stair ends in the gap: the step is built up before
        // the walk goes on, where it led down to the bottom again.
        {"its floor, a walk from the bottom whose way up ends in the gap", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotBuilderTestSeam::quarry(b) = q;
        for (int k = 0; k < steps; ++k) {
            const GridCell cur = col(k), nxt = col(k + 1);
            for (int y = cur.y - 1; y <= cur.y + 1; ++y) w().set_block_ijy(nxt.face, nxt.i, nxt.j, y, Vox::AIR);
            w().set_block_ijy(nxt.face, nxt.i, nxt.j, nxt.y - 1, Vox::STONE);
        }
        const GridCell gap = col(broken);
        for (int d = 1; d <= c.deep; ++d) w().set_block_ijy(gap.face, gap.i, gap.j, gap.y - d, Vox::AIR);
        ASSERT_TRUE(scene.run_until_idle());
        const GridCell in_gap{gap.face, gap.i, gap.j, gap.y - c.deep};
        const GridCell from = c.from_bottom ? bottom : in_gap;
        scene.stand(from, from.y - 1);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::SHARP_STONE, 1);
        scene.player->inv.give(Vox::COBBLE, 20);
        lines.clear();
        bot->enter("idle");
        run(5, [] { return false; });
        ASSERT_EQ(bot->ground().stand_now(), from);
        ASSERT_TRUE(BotBuilderTestSeam::in_quarry(b));
        const int dug = bot->stats["dug"];
        bot->walker().go_to(c.from_bottom ? rock : b.home_center(), "rest", 3.0);
        ASSERT_TRUE(run(60 * 60, [&] { return bot->state == "rest"; })) << "state " << bot->state;
        if (!c.from_bottom) {
            EXPECT_GE(bot->ground().stand_now().y, q.start.y) << "home, out of the mine";
        }
        EXPECT_TRUE(logged(engine::strf("в шахте нет ступеньки - ставлю блоки под себя (%d бл.)", c.deep)));
        EXPECT_FALSE(logged("в яме - прорубаю ступеньку"));
        EXPECT_EQ(bot->stats["dug"], dug) << "the way out was dug, not built";
        for (int d = 1; d <= c.deep; ++d) EXPECT_EQ(bot->ground().block_at({gap.face, gap.i, gap.j, gap.y - d}), Vox::COBBLE);
        for (int k = 1; k < broken; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(bot->ground().solid_at({col(k).face, col(k).i, col(k).j, col(k).y - 1}));
        }
        EXPECT_EQ(bot->crafter().count(Vox::COBBLE), 20 - c.deep);
        scene.stand(base, floor);
    }
}

TEST_F(Gather, a_bot_in_a_pit_cuts_steps_toward_its_house_and_walks_home) {
    scene.flatten(base, top, 40);
    // A shaft three layers deep; the bot on its floor.
    for (int y = top - 2; y <= top; ++y) block(0, 0, y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top - 3);
    start("builder");
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    // The house 30 m along +j: the house rung walks there.
    BotBuilderTestSeam::set_site(b, {base.face, base.i - 2, base.j + 30, top + 1});
    ASSERT_EQ(bot->ground().stand_now(), cell(0, 0, top - 2));
    bot->next();
    EXPECT_TRUE(logged("в яме - прорубаю ступеньку"));
    EXPECT_EQ(bot->state, "dig");
    // The first step is cut on the side of the house.
    ASSERT_FALSE(BotBuilderTestSeam::dig_q(b).empty());
    EXPECT_EQ(BotBuilderTestSeam::dig_q(b).front().j, base.j + 1);
    ASSERT_TRUE(run(60 * 90, [&] {
        const GridCell st = bot->ground().stand_now();
        return st.y > top && glm::distance(scene.player->position_d(), b.home_center()) < BotBuilder::FAR_HOME;
    })) << "state " << bot->state << ", stands at " << bot->ground().stand_now().y - top;
    EXPECT_GE(bot->stats["dug"], 3);
    EXPECT_FALSE(logged("ОТЧЁТ: застрял"));
}

TEST_F(Gather, a_pit_escape_keeps_off_protected_ground_and_cells_it_cannot_dig_and_gives_up_at_the_seventh) {
    scene.flatten(base, top, 12);
    for (int y = top - 2; y <= top; ++y) block(0, 0, y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top - 3);
    start("builder");
    // A tool for the rock of the walls.
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    BotBuilder& b = bot->builder();
    bot->walker().set_goal(BotGround::cell_centre(cell(0, -20, top + 1)));
    struct Case {
        const char* what;
        std::function<void()> before;  // what changes about the pit first; it stays for the rows after
        std::vector<GridCell> shelters;
        int escapes_before;
        bool digs;
        const char* says;
        std::vector<GridCell> want;  // the step's cells when it digs
    };
    // A shelter's zone reaches a column beyond its footprint.
    const GridCell shelter{base.face, base.i, base.j, top + 1};
    // Water beside the step toward the goal: the dig would refuse it (and
    // give the quarry up), so the step is cut on the next best side. Then
    // that side's cell was given up before: the step goes the third way.
    const auto wet = [&] { block(0, -2, top - 1, Vox::WATER); };
    const auto given_up = [&] { BotBuilderTestSeam::dig_bad(b).insert(cell(1, 0, top - 1)); };
    const Case cases[] = {
        // The two cells above the front toward the goal (-j); the head room is air already.
        {"toward the goal", {}, {}, 0, true, "в яме - прорубаю ступеньку", {cell(0, -1, top - 1), cell(0, -1, top)}},
        {"water beside that side", wet, {}, 0, true, "в яме - прорубаю ступеньку", {cell(1, 0, top - 1), cell(1, 0, top)}},
        {"and a cell given up on the next", given_up, {}, 0, true, "в яме - прорубаю ступеньку",
         {cell(-1, 0, top - 1), cell(-1, 0, top)}},
        {"every side protected", {}, {shelter}, 0, false, "ОТЧЁТ: застрял в яме - не вижу, где прорубить ступеньку", {}},
        {"the seventh escape", {}, {}, 6, false, "ОТЧЁТ: застрял - не могу выбраться к цели", {}},
        {"past the seventh", {}, {}, 7, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        BotBuilderTestSeam::shelters(b) = c.shelters;
        BotBuilderTestSeam::zones(b).expire();
        BotBuilderTestSeam::escapes(b) = c.escapes_before;
        BotBuilderTestSeam::dig_q(b).clear();
        lines.clear();
        bot->enter("idle");
        BotBuilderTestSeam::escape_pit(b);
        EXPECT_EQ(BotBuilderTestSeam::escapes(b), c.escapes_before + 1);
        EXPECT_EQ(bot->state == "dig", c.digs);
        if (c.says) EXPECT_TRUE(logged(c.says));
        else EXPECT_TRUE(lines.empty()) << lines.front();
        if (c.digs) {
            EXPECT_EQ(BotBuilderTestSeam::dig_q(b), c.want);
        }
    }
}

// Where no step can be cut the way out digs nothing: a pillar of carried
// blocks under the feet, as high as the wall beside is deep. Without a
// shovel or blocks the step is cut only where the shovel is made on the
// spot (a work table on the rim); a table out of reach is a walk the pit
// gives no way for, and nothing is cut.
TEST_F(Gather, a_pit_escape_raises_a_pillar_where_no_step_can_be_cut_and_cuts_while_it_can) {
    scene.flatten(base, top, 12, Vox::SAND);
    for (int y = top - 2; y <= top; ++y) block(0, 0, y, Vox::AIR);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top - 3);
    start("builder");
    BotBuilder& b = bot->builder();
    const GridCell st = cell(0, 0, top - 2);
    ASSERT_EQ(bot->ground().stand_now(), st);
    bot->walker().set_goal(BotGround::cell_centre(cell(0, -20, top + 1)));
    struct Case {
        const char* what;
        int shovels, cobble, sand;
        int cuts_here;  // steps cut before from this stand with no height gained
        bool table;     // a work table on the rim, in reach from the floor
        const char* state;
        int pillar;  // the pillar's blocks when one is raised
    };
    const Case cases[] = {
        {"a shovel in the bag: the step is cut", 1, 3, 0, 0, false, "dig", 0},
        {"no shovel, three cobble: two blocks up to the rim", 0, 3, 0, 0, false, "pillar", 2},
        {"no shovel, one cobble, a table on the rim: the dig makes the shovel there", 0, 1, 0, 0, true, "dig", 0},
        {"no shovel, one cobble, no table in reach: nothing is cut", 0, 1, 0, 0, false, "idle", 0},
        {"no shovel, sand only: a pillar of sand", 0, 0, 40, 0, false, "pillar", 2},
        {"three steps cut here with no height gained", 1, 3, 0, 3, false, "pillar", 2},
    };
    PlacedProp* table = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.table && !table) {
            const glm::dvec3 at = Geom::block_center(base.face, base.i + 1, base.j + 1, top + 1);
            table = scene.world->make_child<PlacedProp>();
            table->position = at;
            table->setup(Vox::TABLE);
            table->set_cell(Geom::block_at(at + glm::normalize(at) * 0.5));
            table->align_to_surface();
        } else if (!c.table && table) {
            table->queue_free();
            table = nullptr;
            scene.frame();
        }
        lines.clear();
        scene.player->inv.inventory.clear();
        if (c.shovels) scene.player->inv.give(ItemIds::SHOVEL_IRON, c.shovels);
        if (c.cobble) scene.player->inv.give(Vox::COBBLE, c.cobble);
        if (c.sand) scene.player->inv.give(Vox::SAND, c.sand);
        BotBuilderTestSeam::pit_cut_from(b) = c.cuts_here ? st : BotBuilder::NO_CELL;
        BotBuilderTestSeam::pit_cuts(b) = c.cuts_here;
        BotBuilderTestSeam::escapes(b) = 0;
        BotBuilderTestSeam::dig_q(b).clear();
        bot->enter("idle");
        BotBuilderTestSeam::escape_pit(b);
        EXPECT_EQ(bot->state, c.state);
        if (std::string(c.state) == "pillar") {
            EXPECT_EQ(BotBuilderTestSeam::pillar_blocks(b), c.pillar);
        }
        if (std::string(c.state) == "dig") {
            // Toward the goal (-j), the two sand cells above the front.
            EXPECT_EQ(BotBuilderTestSeam::dig_q(b), (std::vector<GridCell>{cell(0, -1, top - 1), cell(0, -1, top)}));
        }
        if (std::string(c.state) == "idle") {
            EXPECT_TRUE(BotBuilderTestSeam::dig_q(b).empty());
            EXPECT_TRUE(logged("ОТЧЁТ: в яме, а прорубить нечем - нужна лопата"));
        }
        bot->enter("idle");
    }
}

// A shaft three deep with no shovel and three cobble in the bag. Where a
// trench one layer up leads from it out of the pit's box, the step into the
// trench is a base for the pillar, a block lower than the shaft's floor:
// before, the step up beside the floor ruled every pillar out, and the bot
// cut step after step it could not climb out by.
TEST_F(Gather, a_pit_pillar_rises_from_a_step_one_layer_up_as_well_as_from_the_floor) {
    struct Row {
        const char* what;
        bool trench;
        int blocks;         // the pillar's
        int base_up;        // its base's layers above the shaft's floor
    };
    const Row rows[] = {
        {"walls all round", false, 2, 0},
        {"a trench one layer up leads out", true, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        scene.flatten(base, top, 36, Vox::SAND);
        for (int y = top - 2; y <= top; ++y) block(0, 0, y, Vox::AIR);
        if (r.trench)
            for (int di = 1; di <= 30; ++di)  // past the 24 columns the pit is judged within
                for (int y = top - 1; y <= top; ++y) block(di, 0, y, Vox::AIR);
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top - 3);
        start("builder");
        BotBuilder& b = bot->builder();
        const GridCell st = cell(0, 0, top - 2);
        ASSERT_EQ(bot->ground().stand_now(), st);
        bot->walker().set_goal(BotGround::cell_centre(cell(0, -20, top + 1)));
        scene.player->inv.inventory.clear();
        scene.player->inv.give(Vox::COBBLE, 3);
        lines.clear();
        bot->enter("idle");
        BotBuilderTestSeam::escape_pit(b);
        EXPECT_EQ(BotBuilderTestSeam::pillar_blocks(b), r.blocks) << "state " << bot->state;
        EXPECT_FALSE(logged("в яме - прорубаю ступеньку"));
        const bool raising = bot->state == "pillar" || (bot->state == "goto" && bot->walker().after() == "pillar");
        EXPECT_TRUE(raising) << "state " << bot->state;
        if (r.base_up > 0) {
            ASSERT_TRUE(run(60 * 20, [&] { return BotBuilderTestSeam::pillar_blocks(b) == 0; })) << bot->state;
            EXPECT_EQ(bot->ground().block_at(cell(1, 0, top - 1)), Vox::COBBLE);
            // On its top, a step below the rim: the walk takes up again and climbs out.
            EXPECT_TRUE(run(60 * 20, [&] { return bot->ground().stand_now().y > top; })) << "state " << bot->state;
        }
        bot->queue_free();
        scene.frames(2);
    }
}

// A sand pit three deep, its shovel gone: the step cutting could only ask
// for a shovel it cannot make down here. Two cobble make the pillar, the
// last one too; or else the sand the bag carries.
TEST_F(Gather, a_bot_in_a_sand_pit_without_a_shovel_climbs_out_on_what_it_carries_and_walks_home) {
    scene.flatten(base, top, 40, Vox::SAND);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, top);
    start("builder");
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::earth(b) = {};
    BotBuilderTestSeam::set_site(b, {base.face, base.i - 2, base.j + 30, top + 1});
    struct Case {
        const char* what;
        int block, n, left;
    };
    const Case cases[] = {{"two cobble", Vox::COBBLE, 2, 0}, {"sand", Vox::SAND, 30, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int y = top - 2; y <= top; ++y) block(0, 0, y, Vox::AIR);
        scene.stand(base, top - 3);
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemId(c.block), c.n);
        lines.clear();
        bot->enter("idle");
        run(5, [] { return false; });
        ASSERT_EQ(bot->ground().stand_now(), cell(0, 0, top - 2));
        bot->next();
        ASSERT_TRUE(run(60 * 60, [&] {
            const GridCell st = bot->ground().stand_now();
            return st.y > top && glm::distance(scene.player->position_d(), b.home_center()) < BotBuilder::FAR_HOME;
        })) << "state " << bot->state << ", stands at " << bot->ground().stand_now().y - top;
        EXPECT_TRUE(logged("ставлю блоки под себя (2 бл.)"));
        EXPECT_FALSE(logged("в яме - прорубаю ступеньку"));
        EXPECT_FALSE(logged("ОТЧЁТ: застрял"));
        // The pillar stays in the pit: no scaffold to come back and take down.
        EXPECT_EQ(bot->ground().block_at(cell(0, 0, top - 2)), c.block);
        EXPECT_EQ(bot->ground().block_at(cell(0, 0, top - 1)), c.block);
        EXPECT_TRUE(BotBuilderTestSeam::scaffold(b).empty());
        EXPECT_EQ(bot->crafter().count(ItemId(c.block)), c.left);
    }
}

TEST_F(Gather, dirt_cells_beside_water_are_given_up_once_and_the_dirt_comes_from_dry_ground) {
    scene.flatten(base, top, 16, Vox::DIRT);
    scene.stand(base, top);
    start("builder");
    scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    BotBuilder& b = bot->builder();
    // Water under the cells the bot would dig first.
    const auto wet = BotBuilderTestSeam::surface_cells(b, [](int id) { return id == Vox::DIRT; }, 12, 3);
    ASSERT_EQ(wet.size(), 3u);
    for (const GridCell& c : wet) w().set_block_ijy(c.face, c.i, c.j, c.y - 1, Vox::WATER);
    // The dirt errand is asked again each time a dig ends short, as the
    // building step asks it while the house lacks dirt.
    auto digging = [&] { return bot->state == "dig" || (bot->state == "goto" && bot->walker().after() == "dig"); };
    for (int ask = 0; ask < 6 && bot->crafter().count(Vox::DIRT) < 3; ++ask) {
        ASSERT_TRUE(b.get_dirt(3 - bot->crafter().count(Vox::DIRT))) << ask;
        run(60 * 20, [&] { return bot->crafter().count(Vox::DIRT) >= 3 || !digging(); });
    }
    EXPECT_EQ(bot->crafter().count(Vox::DIRT), 3) << "state " << bot->state;
    int wet_said = 0;
    for (const std::string& l : lines) wet_said += l.find("рядом вода - здесь не копаю") != std::string::npos;
    EXPECT_GE(wet_said, 1);
    EXPECT_LE(wet_said, int(wet.size()));
    for (const GridCell& c : wet) EXPECT_TRUE(bot->ground().solid_at(c)) << c.i - base.i << "," << c.j - base.j;
}

TEST_F(Gather, dirt_is_found_a_layer_below_the_ground_once_the_near_ground_is_dug_out) {
    // Stone at the bot's level all round; the only dirt left is the floor of
    // an old dig pit one layer down.
    scene.flatten(base, top, 18);
    for (int di = 4; di <= 6; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            block(di, dj, top, Vox::AIR);
            block(di, dj, top - 1, Vox::DIRT);
        }
    scene.stand(base, top);
    start("builder");
    scene.player->inv.give(ItemIds::SHOVEL_IRON, 1);
    BotBuilder& b = bot->builder();
    auto digging = [&] { return bot->state == "dig" || (bot->state == "goto" && bot->walker().after() == "dig"); };
    for (int ask = 0; ask < 6 && bot->crafter().count(Vox::DIRT) < 6; ++ask) {
        ASSERT_TRUE(b.get_dirt(6 - bot->crafter().count(Vox::DIRT))) << ask;
        run(60 * 30, [&] { return bot->crafter().count(Vox::DIRT) >= 6 || !digging(); });
    }
    EXPECT_EQ(bot->crafter().count(Vox::DIRT), 6) << "state " << bot->state;
}

TEST_F(Gather, a_hungry_search_fells_only_an_apple_tree_and_without_one_pauses_two_minutes) {
    scene.flatten(base, top, 12);
    // A plain trunk near by and an apple tree farther off.
    for (const auto& [di, dj] : {std::pair{4, 0}, std::pair{7, 2}}) {
        for (int y = top + 1; y <= top + 5; ++y) block(di, dj, y, Vox::LOG);
        block(di, dj, top + 6, Vox::LEAVES);
    }
    TreesPart* trees = w().part<TreesPart>();
    ASSERT_NE(trees, nullptr);
    const int ai = base.i + 7, aj = base.j + 2;
    auto apples = std::make_unique<FakeTreeWorld>();
    FakeTreeWorld& links = *apples;
    links.apple_columns = {{base.face, ai, aj}};
    std::unique_ptr<TreeWorld> scene_links = trees->set_tree_world(std::move(apples));
    links.through = scene_links.get();
    scene.stand(base, top);
    start("builder");
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    BotBuilder& b = bot->builder();
    // Nothing to eat about: the food search turns to apple trees.
    for (engine::Node* n : w().children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    scene.frames(2);
    ASSERT_TRUE(BotTestSeam::forage_step(*bot));
    EXPECT_TRUE(BotBuilderTestSeam::tree_apple(b));
    EXPECT_EQ(bot->state, "seek_tree");
    EXPECT_EQ(BotBuilderTestSeam::trees(b).radius(), TreeSearch::APPLE_R);
    ASSERT_TRUE(run(60 * 60, [&] { return bot->stats["trees"] == 1; })) << "state " << bot->state;
    EXPECT_EQ(bot->ground().block_at(cell(7, 2, top + 1)), Vox::AIR);
    EXPECT_EQ(bot->ground().block_at(cell(4, 0, top + 1)), Vox::LOG);
    EXPECT_TRUE(logged("срубил яблоню - собираю яблоки"));
    EXPECT_FALSE(BotBuilderTestSeam::tree_apple(b));
    EXPECT_DOUBLE_EQ(BotBuilderTestSeam::collect_min(b), BotBuilder::APPLE_COLLECT);

    // No apple tree within reach: the search ends, and none starts for two minutes.
    links.apple_columns->clear();
    BotBuilderTestSeam::tree_apple(b) = true;
    bot->enter("seek_tree");
    ASSERT_TRUE(run(60 * 10, [&] { return bot->state != "seek_tree"; }));
    EXPECT_TRUE(logged("яблонь рядом нет"));
    EXPECT_FALSE(BotBuilderTestSeam::tree_apple(b));
    EXPECT_NEAR(BotBuilderTestSeam::no_apple_until(b) - bot->now(), BotBuilder::APPLE_PAUSE, 10.0);
    EXPECT_EQ(bot->ground().block_at(cell(4, 0, top + 1)), Vox::LOG);
    BotTestSeam::forage_step(*bot);
    EXPECT_FALSE(BotBuilderTestSeam::tree_apple(b));
    EXPECT_NE(bot->state, "seek_tree");
    trees->set_tree_world(std::move(scene_links));
}

TEST_F(Gather, an_apple_tree_a_wider_wood_look_saw_beyond_the_apple_look_is_walked_to_and_felled) {
    // The apple look keeps to 32 m and remembers nothing: it said "no apple
    // trees near" while the bot had seen one 42 m off in a look for wood.
    scene.flatten(base, top, 46);
    const int di = 42;
    for (int y = top + 1; y <= top + 5; ++y) block(di, 0, y, Vox::LOG);
    block(di, 0, top + 6, Vox::LEAVES);
    TreesPart* trees = w().part<TreesPart>();
    ASSERT_NE(trees, nullptr);
    auto apples = std::make_unique<FakeTreeWorld>();
    FakeTreeWorld& links = *apples;
    links.apple_columns = {{base.face, base.i + di, base.j}};
    std::unique_ptr<TreeWorld> scene_links = trees->set_tree_world(std::move(apples));
    links.through = scene_links.get();
    scene.stand(base, top);
    start("builder");
    scene.player->inv.give(ItemIds::SHARP_STONE, 1);
    BotBuilder& b = bot->builder();
    for (engine::Node* n : w().children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    scene.frames(2);
    // The widest look for wood from where the bot stands saw the trunk.
    TreeSearch& look = BotBuilderTestSeam::look(b);
    for (int k = 0; k < 3; ++k) look.miss();
    const GridCell me = bot->ground().stand_now();
    look.begin(me, false);
    while (!look.scanned()) look.scan(BotBuilderTestSeam::reader(b), [](const GridCell&) { return true; });
    const GridCell trunk = cell(di, 0, top + 1);
    ASSERT_NE(std::find(look.seen().begin(), look.seen().end(), trunk), look.seen().end());
    // Nothing to eat about: the food search turns to apple trees.
    ASSERT_TRUE(BotTestSeam::forage_step(*bot));
    EXPECT_EQ(bot->state, "seek_tree");
    ASSERT_TRUE(run(60 * 90, [&] { return bot->stats["trees"] == 1; })) << "state " << bot->state;
    EXPECT_EQ(bot->ground().block_at(trunk), Vox::AIR);
    EXPECT_TRUE(logged("срубил яблоню - собираю яблоки"));
    EXPECT_FALSE(logged("яблонь рядом нет"));
    trees->set_tree_world(std::move(scene_links));
}

TEST_F(Gather, an_apple_is_fetched_only_when_it_hangs_low_enough_and_a_mushroom_only_when_it_is_edible) {
    scene.flatten(base, top, 10);
    scene.stand(base, top);
    start("builder");
    for (engine::Node* n : w().children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    scene.frames(2);
    const glm::dvec3 floor = BotHouse::floor_point(bot->ground().stand_now());
    const glm::dvec3 up = glm::normalize(floor);
    const glm::dvec3 side = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
    struct Case {
        double height;
        bool fetched;
    };
    for (const Case c : {Case{0.2, true}, Case{2.5, true}, Case{3.0, false}}) {
        SCOPED_TRACE(c.height);
        auto* apple = w().make_child<Apple>();
        apple->set_place(floor + side * 5.0 + up * c.height);
        apple->align_to_surface();
        EXPECT_EQ(BotTestSeam::find_food(*bot, 40.0) == apple, c.fetched);
        apple->queue_free();
        scene.frames(1);
    }
    // A toxic mushroom is left standing: a bot with nothing better would eat it.
    // (A raw wild mushroom is only taken this close by before real hunger.)
    for (const ItemId kind : {ItemIds::MUSHROOM, FoodRules::poison_mushrooms().front()}) {
        SCOPED_TRACE(kind);
        auto* m = w().make_child<Mushroom>();
        m->kind = kind;
        m->set_place(floor + side * 3.0);
        m->align_to_surface();
        EXPECT_EQ(BotTestSeam::find_food(*bot, 40.0) == m, FoodRules::is_edible_mushroom(kind));
        m->queue_free();
        scene.frames(1);
    }
}

TEST_F(Gather, a_hungry_bot_strikes_a_wild_mushroom_and_hunts_a_chicken_for_their_food) {
    scene.flatten(base, top, 14);
    scene.stand(base, top);
    start("builder");
    for (engine::Node* n : w().children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    scene.frames(2);
    Player& hero = *scene.player;
    const glm::dvec3 floor = hero.position_d();
    const glm::dvec3 up = glm::normalize(floor);
    const glm::dvec3 side = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
    hero.life().survival.vitals.hunger = 12.0;

    // A mushroom is no touch pickup: the bot walks up and hits it with the
    // bare hand. Before real hunger a raw one is only taken close by.
    auto* m = w().make_child<Mushroom>();
    m->kind = ItemIds::MUSHROOM;
    m->set_place(floor + side * 3.5);
    m->align_to_surface();
    ASSERT_TRUE(BotTestSeam::forage_step(*bot));
    EXPECT_EQ(BotTestSeam::food_node(*bot).get(), m);
    ASSERT_TRUE(run(60 * 30, [&] { return bot->crafter().count(ItemIds::MUSHROOM) > 0; })) << "state " << bot->state;
    // Eaten at once by a hungry bot, so the bag would not tell it.
    hero.inv.inventory.clear();
    scene.frames(2);

    // No food lying about and no axe for an apple tree: the chicken.
    AnimalLife& life = w().part<CreaturesPart>()->animals();
    Chicken* hen = life.spawn_hatched(floor - side * 8.0, false, false, 1, 0.0);
    ASSERT_NE(hen, nullptr);
    bot->enter("idle");
    ASSERT_TRUE(BotTestSeam::forage_step(*bot));
    EXPECT_TRUE(BotTestSeam::food_mob(*bot).valid());
    EXPECT_EQ(BotTestSeam::foe(*bot).valid(), false);
    bool struck = false;
    ASSERT_TRUE(run(60 * 40, [&] {
        struck = struck || (bot->state == "forage" && bot->body().mouse_held());
        return hen->dead() || bot->crafter().count(ItemIds::RAW_CHICKEN) > 0;
    })) << "state " << bot->state;
    EXPECT_TRUE(struck);
    ASSERT_TRUE(run(60 * 20, [&] { return bot->crafter().count(ItemIds::RAW_CHICKEN) > 0; })) << "state " << bot->state;
    // With raw meat in the bag, which it eats only when starving, it hunts no more.
    Chicken* next = life.spawn_hatched(hero.position_d() + side * 6.0, false, false, 1, 0.0);
    ASSERT_NE(next, nullptr);
    bot->enter("idle");
    BotTestSeam::forage_step(*bot);
    EXPECT_FALSE(BotTestSeam::food_mob(*bot).valid());
}

TEST_F(Gather, a_quarry_step_cut_short_is_dug_out_first_and_the_stair_goes_on_from_it) {
    const int floor = 16;
    BotBuilder& b = quarry_ready("warrior", floor);
    ASSERT_TRUE(b.quarry_new(false));
    bot->enter("quarry");
    // The frame the fifth column is queued, before its rock is broken, the
    // bot is called away (as the night or a meal calls it) and comes back
    // from its site's corner.
    ASSERT_TRUE(run(60 * 200, [&] { return BotBuilderTestSeam::quarry(b)->step >= 5; })) << bot->state;
    const GridCell fifth = BotBuilderTestSeam::quarry_col(b, 5);
    ASSERT_TRUE(bot->ground().solid_at(fifth));
    bot->enter("rest");
    scene.stand(base, floor);
    scene.frames(30);
    bot->enter("quarry");
    // Before, the stair went on to the sixth column from a walk that ended
    // short of the fifth, every cell of it failed, and the quarry was given up.
    ASSERT_TRUE(run(60 * 120, [&] { return BotBuilderTestSeam::quarry(b)->step >= 8; }))
        << "step " << BotBuilderTestSeam::quarry(b)->step << ", state " << bot->state;
    EXPECT_FALSE(BotBuilderTestSeam::quarry(b)->done);
    EXPECT_FALSE(logged("карьер дальше не копается"));
    for (int k = 5; k <= 7; ++k)
        for (int dy : {0, 1, 2}) {
            const GridCell c = BotBuilderTestSeam::quarry_col(b, k);
            EXPECT_FALSE(bot->ground().solid_at({c.face, c.i, c.j, c.y + dy})) << "column " << k << " layer +" << dy;
        }
}

// A meal down the stair comes in bites, and the ladder decides anew after
// each: the step's column, broken into by one bite and dug out again, was
// broken into by the next, and the stair went on past its rock. The next
// column was queued where no stand reached it, and the quarry was given up
// for a new one cut through the soil again.
TEST_F(Gather, a_meal_of_several_bites_down_the_stair_leaves_the_step_it_broke_into_dug_out_and_the_stair_goes_on) {
    const int floor = 21;
    BotBuilder& b = quarry_ready("miner", floor);
    bot->job = "home";
    ASSERT_TRUE(BotBuilderTestSeam::get_stone(b, 60));
    ASSERT_EQ(bot->state, "quarry");
    const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    // The frame the fifth column is queued, before its rock is broken.
    ASSERT_TRUE(run(60 * 200, [&] { return q.step >= 5; })) << bot->state;
    const GridCell fifth = BotBuilderTestSeam::quarry_col(b, 5);
    ASSERT_TRUE(bot->ground().solid_at(fifth));
    Player& hero = *scene.player;
    hero.inv.give(Items::APPLE, 6);
    hero.life().survival.vitals.hunger = 12.0;
    const int eaten = bot->stats["eaten"];
    ASSERT_TRUE(run(60 * 120, [&] { return q.step >= 9 || q.done; }))
        << "step " << q.step << ", state " << bot->state;
    EXPECT_GE(bot->stats["eaten"], eaten + 2) << "the meal was not taken in bites";
    EXPECT_FALSE(q.done);
    EXPECT_FALSE(logged("карьер дальше не копается"));
    for (int k = 5; k <= 8; ++k)
        for (int dy : {0, 1, 2}) {
            const GridCell c = BotBuilderTestSeam::quarry_col(b, k);
            EXPECT_FALSE(bot->ground().solid_at({c.face, c.i, c.j, c.y + dy})) << "column " << k << " layer +" << dy;
        }
}

// A stair runs from step to step without the ladder. A miner short of food
// dug on past apples lying by its stair until the starving watch called it,
// deep down and far from them; now the food rung is asked between two steps.
TEST_F(Gather, a_bot_down_its_stair_short_of_food_fetches_the_food_it_passed_and_digs_on) {
    const int floor = 16;
    BotBuilder& b = quarry_ready("miner", floor);
    for (engine::Node* n : w().children())
        if (dynamic_cast<Pickup*>(n)) n->queue_free();
    scene.frames(2);
    Vitals& vitals = scene.player->life().survival.vitals;
    vitals.hunger = 19.0;
    ASSERT_TRUE(b.quarry_new(false));
    const QuarryRecord& q = *BotBuilderTestSeam::quarry(b);
    bot->enter("quarry");
    ASSERT_TRUE(run(60 * 120, [&] { return q.step >= 3; })) << "state " << bot->state;
    // Fullness below 16 with nothing in the bag (still above the mark for a
    // meal), and five apples, the eight points a search is for, on the rock
    // behind the stair's head.
    vitals.hunger = 15.5;
    std::vector<engine::NodeRef> apples;
    for (int k = 0; k < 5; ++k) {
        const double di = -q.di * 5.0 - q.dj * (k - 2), dj = -q.dj * 5.0 - q.di * (k - 2);
        auto* a = w().make_child<Apple>();
        a->set_place(Geom::direction(base.face, base.i + di + 0.5, base.j + dj + 0.5) * Geom::layer_radius(floor + 1));
        a->align_to_surface();
        apples.emplace_back(a);
    }
    const int left_at = q.step;
    const auto taken = [&] {
        int n = 0;
        for (const engine::NodeRef& a : apples) n += !a || static_cast<Apple*>(a.get())->picked();
        return n;
    };
    // Eaten as they come (the fullness falls below the mark for a meal) or carried.
    ASSERT_TRUE(run(60 * 60, [&] { return taken() == 5; }))
        << "state " << bot->state << ", step " << q.step << ", apples taken " << taken();
    EXPECT_LE(q.step, left_at + 1) << "dug on down before fetching the food";
    // With the food in the bag the stair goes on where it was left.
    ASSERT_TRUE(run(60 * 60, [&] { return q.step > left_at + 1; })) << "state " << bot->state;
    EXPECT_FALSE(q.done);
}

// The work table stands at the house; the bot is 25 m off, as down in its
// quarry, with cobble for stone bricks. The craft looks for the house's own
// table and walks there: before, it looked about the bot, found none, and
// gave the bricks up with "нужна станция" (the decision then went round and
// round in the quarry).
TEST_F(Gather, stone_bricks_wanted_far_from_the_house_are_crafted_at_the_house_table) {
    ASSERT_NE(table_at_house_bot_far(), nullptr);
    scene.player->inv.give(Vox::COBBLE, 8);
    bot->enter("rest");
    EXPECT_EQ(bot->crafter().craft_item(Vox::STONE_BRICK), 1);
    EXPECT_FALSE(logged("нужна станция"));
    EXPECT_EQ(bot->walker().after(), "craft");
    ASSERT_TRUE(run(60 * 40, [&] { return bot->crafter().count(Vox::STONE_BRICK) > 0; })) << "state " << bot->state;
}

// One walk to the table turns the whole haul of cobble into the bricks the
// house still lacks, keeping under 4 cobble. Before, the walk made one
// craft's 4 bricks, and every 4 bricks laid sent the bot back to the table.
TEST_F(Gather, a_walk_to_the_table_crafts_all_the_stone_bricks_the_cobble_makes) {
    ASSERT_NE(table_at_house_bot_far(), nullptr);
    ASSERT_GT(bot->builder().need_counts(bot->builder().missing())[Vox::STONE_BRICK], 40);
    scene.player->inv.give(Vox::COBBLE, 22);
    bot->enter("rest");
    EXPECT_EQ(bot->crafter().craft_item(Vox::STONE_BRICK), 1);
    ASSERT_TRUE(run(60 * 40, [&] { return bot->crafter().count(Vox::STONE_BRICK) > 0; })) << "state " << bot->state;
    EXPECT_EQ(bot->crafter().count(Vox::STONE_BRICK), 20);
    EXPECT_EQ(bot->crafter().count(Vox::COBBLE), 2);
}

