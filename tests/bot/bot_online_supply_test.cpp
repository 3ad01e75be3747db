// Supply and scavenging on a real server (the server's own Net node on the
// loopback rig): a raider reads a neighbour's wants from its record and
// hands over just what was asked into that neighbour's chest, the server
// taking only what its own copy of the raider's bag holds; records with
// hostile values or for another planet are passed over. The same chest,
// left open by its builder far from every bot's home, is then emptied; a
// safe of its builder close by keeps it shut until the bot has touched it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "../net/net_rig.h"
#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_house.h"
#include "bot/fit_rules.h"
#include "engine/core/log.h"
#include "items/contents.h"
#include "net/kit_ledger.h"
#include "player/hero_scene.h"
#include "net/net.h"
#include "props/net_prop_row.h"
#include "props/placed_prop.h"
#include "structures/crashed_pod.h"
#include "structures/falling_pod.h"
#include "bot_test_seam.h"
#include "online_sandbox.h"
#include "user_dir.h"

namespace {

constexpr int64_t NEIGHBOUR = 4242;

struct SupplyBot : ::testing::Test, OnlineSandbox {
    SupplyBot() : OnlineSandbox("bot_supply") {}
    void SetUp() override { add_bot("raider"); }
    int64_t my_account() { return srv().peers.at(net->rpc().local_id()).acc; }
    // Both copies of the bag: the hero's, and the server's kit record.
    void give(ItemId item, int n) {
        hs.player->inv.give(item, n);
        KitLedger::grant(*srv().world.accounts.find(my_account()), item, n);
    }
    // A prop of another account stored on the server and sent to the bot's
    // client, as a neighbour's placing reaches it.
    PlacedProp* neighbours_prop(ItemId item, int64_t id, const glm::dvec3& at) {
        PropRowFields f;
        f.item = item;
        f.position = at;
        const glm::dvec3 up = glm::normalize(at);
        const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
        f.basis = glm::dmat3(east, up, glm::cross(east, up));
        f.built_by = NEIGHBOUR;
        const NetPropRow r = PropRows::make(f);
        engine::Json row = engine::Json::array();
        engine::NetArray out;
        for (double d : r) {
            row.push_back(d);
            if (d == std::floor(d)) out.emplace_back(int64_t(d));
            else out.emplace_back(d);
        }
        srv().world.props[0][id] = row;
        srv().claims.prop_put(0, id, row);
        srv().send(net->rpc().local_id(), "put_prop", {engine::NetValue(int64_t(0)), engine::NetValue(id),
                                                        engine::NetValue(out)});
        PlacedProp* found = nullptr;
        run(60, [&] {
            for (engine::Node* n : hs.world->children())
                if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == item && glm::distance(p->position, at) < 0.5)
                    found = p;
            return found != nullptr;
        });
        return found;
    }
    // A free floor cell next to the hero, and its floor point.
    glm::dvec3 floor_beside() {
        const GridCell here = bot->ground().stand_now();
        for (int di = -2; di <= 2; ++di)
            for (int dj = -2; dj <= 2; ++dj) {
                const GridCell c{here.face, here.i + di, here.j + dj, here.y};
                if ((std::abs(di) == 2 || std::abs(dj) == 2) && bot->walker().free_stand(c)) return BotHouse::floor_point(c);
            }
        return BotHouse::floor_point(here);
    }
    void neighbour_record(const std::string& name, engine::Json fields) {
        fields["name"] = name;
        fields["role"] = "builder";
        if (!fields.contains("server")) fields["server"] = bot->server_key();
        if (!fields.contains("planet")) fields["planet"] = bot->planet_index();
        bot->board().publish(fields);
        bot->board().refresh();
    }
};

}  // namespace

TEST_F(SupplyBot, a_raider_hands_a_neighbour_what_it_asked_for_and_later_empties_an_open_chest) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    BotBuilderTestSeam::kit(bot->builder()).skip();
    bot->job = "role";
    bot->enter("rest");
    // The ladder's own scavenging waits for its turn below; the ruin the
    // town has nearby keeps out of this test.
    BotTestSeam::scav_next(*bot) = 1e9;
    BotTestSeam::hot_cache(*bot).clear();
    BotTestSeam::hot_t(*bot) = 1e18;
    const glm::dvec3 at = floor_beside();
    const int64_t id = 9000001;
    PlacedProp* chest = neighbours_prop(ItemIds::CHEST, id, at);
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->built_by, NEIGHBOUR);
    give(ItemIds::CHIP, 4);
    give(ItemIds::IRON_INGOT, 3);
    give(ItemIds::METAL_FRAGMENT, 5);
    const engine::Json box = BotShared::v3(chest->position);
    neighbour_record("Соседка", {{"wants", {{"151", 1}, {"101", 2}, {"152", 2}, {"abc", 5}}}, {"chest", box},
                                 {"home", BotShared::v3(chest->position + glm::dvec3(400.0, 0.0, 0.0))}});
    // Hostile or foreign rows: a broken chest, a chest on another planet nearer by.
    neighbour_record("Вредина", {{"wants", {{"151", 1e9}}}, {"chest", {1.0, 2.0}}});
    neighbour_record("Дальний", {{"wants", {{"101", 1}}}, {"chest", box}, {"planet", 3}});

    // The ladder's supply rung takes it up.
    bot->next();
    EXPECT_TRUE(said("несу Соседка на обустройство дома: 3 вид(а)"));
    EXPECT_EQ(bot->state, "goto");
    ASSERT_TRUE(run(60 * 30, [&] { return said("отнёс соседу металл и находки на обустройство дома"); }))
        << bot->state;
    // The server's own record of the chest: what was asked, no more.
    auto& inside = srv().world.bio[0][id];
    EXPECT_EQ(inside[ItemIds::CHIP], 1);
    EXPECT_EQ(inside[ItemIds::IRON_INGOT], 2);
    EXPECT_EQ(inside[ItemIds::METAL_FRAGMENT], 2);
    EXPECT_EQ(bot->crafter().count(ItemIds::CHIP), 3);
    EXPECT_EQ(bot->crafter().count(ItemIds::IRON_INGOT), 1);
    EXPECT_EQ(bot->crafter().count(ItemIds::METAL_FRAGMENT), 3);
    EXPECT_EQ(KitLedger::held(*srv().world.accounts.find(my_account()), ItemIds::CHIP), 3);
    EXPECT_FALSE(hs.hud->pod_open);

    // The chest stands far from every bot's home and is open: a safe of its
    // builder beside it shuts it until the bot has touched that safe.
    run(30, [&] { return !chest->bio.empty(); });
    ASSERT_FALSE(chest->bio.empty()) << "the contents never reached the client";
    // (The safe stands on this client only: the server's judgement of the
    // take is not what this part is about.)
    auto* safe = hs.world->make_child<PlacedProp>();
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    safe->set_object_transform(at + east * 3.0, glm::dmat3(east, up, glm::cross(east, up)));
    safe->built_by = NEIGHBOUR;
    safe->setup(ItemIds::SAFE);
    run(5, [] { return false; });
    ASSERT_NE(safe, nullptr);
    EXPECT_FALSE(BotTestSeam::chest_open(*bot, *chest));
    EXPECT_EQ(BotTestSeam::foreign_chest(*bot, 150.0), nullptr);
    net->cracked.insert(NEIGHBOUR);
    EXPECT_TRUE(BotTestSeam::chest_open(*bot, *chest));
    EXPECT_EQ(BotTestSeam::foreign_chest(*bot, 150.0), chest);
    // Near a bot's home no chest is anybody's.
    neighbour_record("Соседка", {{"home", BotShared::v3(chest->position)}});
    EXPECT_EQ(BotTestSeam::foreign_chest(*bot, 150.0), nullptr);
    neighbour_record("Соседка", {{"home", BotShared::v3(chest->position + glm::dvec3(400.0, 0.0, 0.0))}});

    ASSERT_FALSE(BotTestSeam::night(*bot)) << "the server's clock starts by day";
    BotTestSeam::scav_next(*bot) = 0.0;
    bot->next();
    EXPECT_TRUE(said("вижу открытый чужой сундук в"));
    ASSERT_TRUE(run(60 * 30, [&] { return said("обчистил чужой сундук"); })) << bot->state;
    EXPECT_TRUE(srv().world.bio[0][id].empty());
    EXPECT_EQ(bot->crafter().count(ItemIds::CHIP), 4);
    EXPECT_EQ(bot->crafter().count(ItemIds::IRON_INGOT), 3);
    // Visited once, the chest is let be for half an hour.
    EXPECT_EQ(BotTestSeam::foreign_chest(*bot, 150.0), nullptr);
}

TEST_F(SupplyBot, a_finished_big_house_asks_its_neighbours_for_what_its_late_props_lack_and_reports_once) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::kit(b).skip();
    bot->job = "role";
    BotTestSeam::scav_next(*bot) = 1e9;
    // Every block of the house stands (written on this client), away from the hero.
    const GridCell here = bot->ground().stand_now();
    BotBuilderTestSeam::set_site(b, {here.face, here.i + 20, here.j, here.y});
    ASSERT_TRUE(b.home().big);
    EXPECT_FALSE(bot->fitout().fitout_needs(ItemIds::CHIP)) << "nothing is asked while blocks are missing";
    for (const PlanBlock& e : b.home().blocks) hs.world->set_block_ijy(e.cell.face, e.cell.i, e.cell.j, e.cell.y, e.block);
    ASSERT_TRUE(bot->fitout().home_complete());
    ASSERT_EQ(bot->fitout().fitout_left().size(), 13u);
    EXPECT_TRUE(bot->fitout().fitout_needs(ItemIds::CHIP));
    EXPECT_FALSE(bot->fitout().fitout_needs(ItemIds::ENGINE));
    // The recipes are open; the bag holds nothing they need, and there is no furnace to smelt at.
    for (ItemId made : {ItemIds::IRON_INGOT, ItemIds::COPPER_INGOT, ItemId(Vox::BRICK), ItemId(Vox::METAL_BLOCK), ItemId(Vox::STONE_BRICK),
                        ItemIds::COPPER_WIRE, ItemIds::METAL_FRAGMENT, ItemIds::CONTROLLER})
        hs.player->inv.craft_state().mark_crafted(made);
    // The ladder's fit-out rung asks (and the ladder goes on below it).
    bot->next();
    // Each row asks for the first input it lacks, when that is an ask item: two
    // iron for the stove and each of three turbines, two copper for each wire
    // row (its copper ingot), two fragments for the cutter.
    const std::map<ItemId, int> asked = {
        {ItemIds::IRON_INGOT, 8}, {ItemIds::COPPER_INGOT, 4}, {ItemIds::METAL_FRAGMENT, 2}};
    EXPECT_EQ(bot->wants(), asked);
    EXPECT_TRUE(said("ОТЧЁТ: на обустройство дома не хватает: "));
    EXPECT_TRUE(said("прошу у соседей"));
    bot->board().refresh();
    const engine::Json& mine = bot->board().all().at("Кремень");
    EXPECT_EQ(FitRules::wants_of(mine), asked);
    // Asked once, the next step waits three minutes.
    EXPECT_GE(bot->fitout().next_check(), bot->now() + 179.0);
    EXPECT_FALSE(bot->fitout().fitout_step());

    // Every late prop given up: the house counts as fitted out, with the names of what is missing, once.
    for (const PlanProp& row : b.home().props)
        if (row.late) BotBuilderTestSeam::props_bad(b).insert(row.tag);
    bot->fitout().set_next_check(0.0);
    EXPECT_FALSE(bot->fitout().fitout_step());
    EXPECT_TRUE(bot->wants().empty());
    EXPECT_TRUE(said("ОТЧЁТ: дом обустроен, кроме: Плита, "));
    EXPECT_TRUE(said(", Сейф"));
    const auto reports = std::count_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.find("дом обустроен") != std::string::npos; });
    bot->fitout().fitout_step();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("дом обустроен") != std::string::npos; }),
              reports);
}

TEST_F(SupplyBot, a_wreck_the_server_knows_is_broken_open_by_the_bot_and_its_cargo_reaches_the_server_s_kit) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    BotBuilderTestSeam::kit(bot->builder()).skip();
    bot->job = "role";
    BotTestSeam::scav_next(*bot) = 1e9;
    BotTestSeam::hot_cache(*bot).clear();
    BotTestSeam::hot_t(*bot) = 1e18;
    // Level open ground about the hero on this client (the town's huts and
    // roofs out of the way; the server keeps no ground of its own for drops),
    // and a crash the server holds six columns off, long landed and its first
    // fire out: the client mirrors it as a wreck on that ground.
    const GridCell here = bot->ground().stand_now();
    hs.flatten({here.face, here.i, here.j, here.y}, here.y - 1, 12);
    const GridCell near{here.face, here.i + 6, here.j, here.y};
    Net::CrashRecord c;
    c.spot = BotHouse::floor_point(near);
    c.seed = 4711;
    c.t = srv().now();
    const int64_t id = 77;
    srv().world_crashes[id] = c;
    const double age = FallingPod::fall_time() + CrashedPod::FIRE_TIME + 60.0;
    srv().send(net->rpc().local_id(), "z2_crash",
               {engine::NetValue(int64_t(0)), engine::NetValue(id), engine::NetValue(glm::vec3(c.spot)),
                engine::NetValue(c.seed), engine::NetValue(std::string()), engine::NetValue(age)});
    // Its guard long gone (a wreck whose guard lies by it is left alone).
    const auto mirrored = [&]() -> CrashedPod* {
        const auto it = hs.world->net_crashes.find(id);
        return it == hs.world->net_crashes.end() ? nullptr : dynamic_cast<CrashedPod*>(it->second.get());
    };
    ASSERT_TRUE(run(60, [&] { return mirrored() != nullptr; }));
    mirrored()->take_guard_away();
    ASSERT_NE(BotTestSeam::wreck_near(*bot, 260.0), nullptr);
    bot->enter("rest");
    ASSERT_TRUE(run(60 * 30, [&] { return bot->state == "wreck"; })) << bot->state;
    // The server decides the break and drops the cargo for everyone.
    ASSERT_TRUE(run(60 * 60, [&] { return srv().world_crashes[id].done; })) << bot->state;
    ASSERT_TRUE(run(60 * 60, [&] { return said("разобрал обломки челнока - подбираю, что выпало"); })) << bot->state;
    // What the bot picks up is credited by the server: its own kit record
    // holds every ingot of the cargo, as the bag does.
    auto held = [&](ItemId item) { return KitLedger::held(*srv().world.accounts.find(my_account()), item); };
    ASSERT_TRUE(run(60 * 60, [&] {
        for (const CrashedPod::CargoRow& row : CrashedPod::CARGO)
            if (held(ItemId(row.item)) < row.count) return false;
        return true;
    })) << bot->state << " iron " << held(ItemIds::IRON_INGOT);
    for (const CrashedPod::CargoRow& row : CrashedPod::CARGO)
        EXPECT_EQ(held(ItemId(row.item)), bot->crafter().count(ItemId(row.item))) << row.item;
}

TEST_F(SupplyBot, a_neighbour_s_chest_shut_by_its_safe_opens_once_the_bot_has_touched_that_safe) {
    ASSERT_TRUE(run(60 * 6, [&] { return bot->started(); }));
    BotBuilderTestSeam::kit(bot->builder()).skip();
    bot->job = "role";
    BotTestSeam::scav_next(*bot) = 1e9;
    BotTestSeam::hot_cache(*bot).clear();
    BotTestSeam::hot_t(*bot) = 1e18;
    const GridCell here = bot->ground().stand_now();
    hs.flatten({here.face, here.i, here.j, here.y}, here.y - 1, 8);
    const glm::dvec3 at = BotHouse::floor_point({here.face, here.i + 3, here.j, here.y});
    PlacedProp* chest = neighbours_prop(ItemIds::CHEST, 9000011, at);
    PlacedProp* safe = neighbours_prop(ItemIds::SAFE, 9000012, BotHouse::floor_point({here.face, here.i + 3, here.j + 3, here.y}));
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(safe, nullptr);
    ASSERT_FALSE(BotTestSeam::chest_open(*bot, *chest));
    give(ItemIds::CHIP, 2);
    neighbour_record("Соседка", {{"wants", {{"151", 1}}}, {"chest", BotShared::v3(chest->position)}});
    bot->next();
    ASSERT_TRUE(said("несу Соседка на обустройство дома: 1 вид(а)"));
    ASSERT_TRUE(run(60 * 30, [&] { return said("дотронулся до сейфа соседа - его сундук теперь открыт"); }))
        << bot->state;
    EXPECT_TRUE(said("сундук соседа заперт его сейфом - дотронусь до сейфа, чтобы открыть"));
    // The server's own record: the bot's account may now use the neighbour's things.
    const auto& thieves = srv().world.cracked[NEIGHBOUR];
    EXPECT_NE(std::find(thieves.begin(), thieves.end(), my_account()), thieves.end());
    ASSERT_TRUE(run(60 * 30, [&] { return said("отнёс соседу металл и находки на обустройство дома"); }))
        << bot->state;
    EXPECT_EQ(srv().world.bio[0][9000011][ItemIds::CHIP], 1);
    EXPECT_EQ(bot->crafter().count(ItemIds::CHIP), 1);
}
