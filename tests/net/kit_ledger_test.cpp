// The server's copy of each player's bag: what puts, drops, graves and
// placings take out of it, what takes give back, and that a reconnect or a
// second login gets the same count the server kept. The hostile peers send
// well-formed requests whose only lie is that they hold the items.
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "engine/net/net_json.h"
#include "items/item_catalogue.h"
#include "items/items.h"
#include "items/recipe_table.h"
#include "net/block_view.h"
#include "net/kit_ledger.h"
#include "net/kit_rules.h"
#include "kit_rig.h"

using engine::Json;
using engine::NetArgs;
using engine::NetArray;
using engine::NetDict;
using engine::NetValue;

namespace {

using namespace kit_rig;
constexpr double NOW = 1.7e9;

TEST(KitLedger, a_debit_takes_the_bag_first_and_the_pool_pays_only_for_the_rest) {
    const int64_t item = ItemIds::PLASMA_CUTTER;
    const double each = Items::value_of(ItemId(item));
    ASSERT_GT(each, KitRules::FREE + 1.0);  // one cutter is more than the free allowance
    struct Case {
        const char* what;
        int64_t held;
        double pool;
        int64_t n;
        bool whole;
        int64_t count, left;
        double pool_after;
    } cases[] = {
        {"all from the bag", 5, 0.0, 3, false, 3, 2, 0.0},
        {"from an empty bag and pool", 0, 0.0, 113, false, 0, 0, 0.0},
        {"the bag, then one paid by the pool", 2, each + 1.0, 4, false, 3, 0, 1.0},
        {"whole: one short refuses all", 2, 0.0, 3, true, 0, 2, 0.0},
        {"whole: the pool covers the rest", 2, 2 * each, 3, true, 3, 0, each},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Json rec = {{"gain", k.pool}, {"gain_t", NOW}};
        if (k.held > 0) rec["kit"] = {{"inv", {{std::to_string(item), k.held}}}};
        const KitLedger::Debit d = KitLedger::debit(rec, item, k.n, NOW, k.whole);
        EXPECT_EQ(d.count, k.count);
        EXPECT_EQ(KitLedger::held(rec, item), k.left);
        EXPECT_NEAR(rec.value("gain", 0.0), k.pool_after, 1e-9);
    }
    // The time since the last kit pays as the kit judge would, and no more.
    Json rec = {{"gain", 0.0}, {"gain_t", NOW - 1000.0}};
    const double allowance = KitRules::TIME_MAX + KitRules::FREE;
    EXPECT_DOUBLE_EQ(KitLedger::credit(rec, NOW), allowance);
    EXPECT_EQ(KitLedger::debit(rec, item, 100, NOW, false).count, int64_t(allowance / each));
    EXPECT_LT(KitLedger::credit(rec, NOW), each);
}

// Made since the last kit: the copy gives up the recipe's inputs instead of
// the pool, and keeps what the craft made beyond the debit.
TEST(KitLedger, what_the_bag_could_craft_is_taken_as_crafted_from_its_inputs) {
    const Recipe* pick = nullptr;
    for (const Recipe& r : RecipeTable::recipes()) {
        bool plain = r.count >= 2;
        for (const ItemCount& in : r.inputs()) plain = plain && !ItemCatalogue::is_group(in.item) && in.item != r.out;
        if (plain) {
            pick = &r;
            break;
        }
    }
    ASSERT_NE(pick, nullptr);
    const Recipe& r = *pick;
    Json rec = {{"gain", -KitRules::FREE}, {"gain_t", NOW}};  // no allowance left: only a craft can pay
    for (const ItemCount& in : r.inputs()) KitLedger::grant(rec, in.item, 2 * in.count);
    // Two crafts' worth of inputs: one debit of a single item takes one craft.
    const KitLedger::Debit d = KitLedger::debit(rec, r.out, 1, NOW, true);
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(d.crafted, 1);
    EXPECT_DOUBLE_EQ(d.paid, 0.0);
    EXPECT_EQ(KitLedger::held(rec, r.out), r.count - 1);
    for (const ItemCount& in : r.inputs()) EXPECT_EQ(KitLedger::held(rec, in.item), in.count);
    // More than two crafts make: refused whole, nothing is taken.
    const Json before = rec;
    EXPECT_EQ(KitLedger::debit(rec, r.out, 2 * r.count, NOW, true).count, 0);
    EXPECT_EQ(rec, before);
}

TEST(KitLedger, a_grant_fills_the_bag_and_makes_a_kit_when_there_is_none) {
    Json rec = Json::object();
    KitLedger::grant(rec, ItemIds::APPLE, 7);
    KitLedger::grant(rec, ItemIds::APPLE, 5);
    EXPECT_EQ(KitLedger::held(rec, ItemIds::APPLE), 12);
    KitLedger::grant(rec, ItemIds::APPLE, 20000);
    EXPECT_EQ(KitLedger::held(rec, ItemIds::APPLE), KitRules::MAX_STACK);  // as a cleaned kit holds it
    // A debit of all of it leaves no empty entry behind.
    EXPECT_EQ(KitLedger::debit(rec, ItemIds::APPLE, KitRules::MAX_STACK, NOW, true).count, KitRules::MAX_STACK);
    EXPECT_TRUE(rec["kit"]["inv"].empty());
}

TEST_F(KitRig, puts_drops_graves_and_props_out_of_an_empty_bag_are_refused_and_given_back) {
    const int64_t cutter = ItemIds::PLASMA_CUTTER;
    holds(a, {{ItemIds::CHEST, 1}});
    const int64_t chest = place(a, ItemIds::CHEST, centre());
    ASSERT_EQ(srv->world.props[0].count(chest), 1u);
    EXPECT_EQ(kept(a, ItemIds::CHEST), 0);

    // A safe, 113 cutters into the chest, a drop, a grave and a lamp: none held.
    ASSERT_GT(Items::value_of(ItemIds::SAFE), KitRules::FREE);
    const int64_t no_safe = place(a, ItemIds::SAFE, centre() + east_at(centre()) * 2.0);
    EXPECT_EQ(srv->world.props[0].count(no_safe), 0u);
    EXPECT_EQ(answer_count(a.inbox, "take_prop", 1), no_safe);  // the client's placing is undone, its item back
    ask(a, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(cutter), NetValue(113)});
    EXPECT_TRUE(srv->world.bio[0][chest].empty());
    EXPECT_EQ(returned(a.inbox, "chest_taken"), 113);
    EXPECT_EQ(a.inbox.denial(), "Этого нет в сумке");
    const int64_t drop_id = next_id(a);
    drop(a, drop_id, cutter, 5);
    EXPECT_TRUE(srv->world_drops[0].empty());
    EXPECT_EQ(answer_count(a.inbox, "drop_taken", 1), drop_id);
    EXPECT_EQ(b.inbox.count("put_drop"), 0);
    const int64_t grave_id = next_id(a);
    grave(a, grave_id, cutter, 50);
    EXPECT_TRUE(srv->world.corpses[0][grave_id].loot.empty());
    // A lamp is cheap enough for the free allowance; once that is spent it is refused too.
    record(a)["gain"] = -KitRules::FREE;
    ask(a, "ask_lamp_put", {NetValue(0), NetValue(next_id(a)), NetValue(glm::vec3(centre() + up_at(centre())))});
    EXPECT_TRUE(srv->world.lamps[0].empty());
    EXPECT_EQ(a.inbox.count("lamp_taken"), 1);

    // Nothing reached the kit: a bag of 113 cutters is still not believed.
    NetDict inv;
    inv.set(NetValue(std::to_string(cutter)), NetValue(int64_t(113)));
    NetDict kit;
    kit.set(NetValue("inv"), NetValue(inv));
    ask(a, "ask_kit", {NetValue(kit)});
    EXPECT_EQ(kept(a, cutter), 0);
}

TEST_F(KitRig, air_is_never_an_item_in_a_kit_a_drop_or_a_chest) {
    EXPECT_TRUE(KitRules::clean(Json{{"inv", {{"0", 5}, {std::to_string(ItemIds::APPLE), 2}}}})["inv"] ==
                Json::parse(R"({")" + std::to_string(ItemIds::APPLE) + R"(": 2})"));
    holds(a, {{ItemIds::CHEST, 1}});
    const int64_t chest = place(a, ItemIds::CHEST, centre());
    ASSERT_EQ(srv->world.props[0].count(chest), 1u);
    // Even a stored kit that holds air from before gives none of it out.
    record(a)["kit"]["inv"]["0"] = 5;
    drop(a, next_id(a), 0, 3);
    EXPECT_TRUE(srv->world_drops[0].empty());
    EXPECT_EQ(b.inbox.count("put_drop"), 0);
    ask(a, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(0), NetValue(3)});
    EXPECT_TRUE(srv->world.bio[0][chest].empty());
    NetDict inv;
    inv.set(NetValue("0"), NetValue(int64_t(7)));
    NetDict kit;
    kit.set(NetValue("inv"), NetValue(inv));
    ask(b, "ask_kit", {NetValue(kit)});
    EXPECT_EQ(kept(b, 0), 0);
}

TEST_F(KitRig, what_goes_in_comes_out_of_the_bag_and_a_take_gives_only_what_was_there) {
    const int64_t cutter = ItemIds::PLASMA_CUTTER;  // each worth more than the free allowance
    holds(a, {{ItemIds::CHEST, 1}, {cutter, 5}});
    holds(b, {});
    const int64_t chest = place(a, ItemIds::CHEST, centre());
    // 8 asked, 5 held: 5 go in, 3 come back.
    ask(a, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(cutter), NetValue(8)});
    EXPECT_EQ(srv->world.bio[0][chest][cutter], 5);
    EXPECT_EQ(answer_count(a.inbox, "chest_taken", 3), 3);
    EXPECT_EQ(kept(a, cutter), 0);
    // B takes 7 of the 5: 5 reach B's bag, the chest is empty.
    stand(b, centre());
    ask(b, "ask_chest_take", {NetValue(0), NetValue(chest), NetValue(cutter), NetValue(7)});
    EXPECT_EQ(answer_count(b.inbox, "chest_taken", 3), 5);
    EXPECT_EQ(kept(b, cutter), 5);
    EXPECT_EQ(srv->world.bio[0][chest].count(cutter), 0u);
    // Taking the chest apart gives A the chest and its contents back into the copy.
    ask(b, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(cutter), NetValue(2)});
    ask(a, "ask_prop_gone", {NetValue(0), NetValue(chest)});
    EXPECT_EQ(kept(a, ItemIds::CHEST), 1);
    EXPECT_EQ(kept(a, cutter), 2);
    EXPECT_EQ(kept(b, cutter), 3);
    // A round trip through a container leaves the pool where it was.
    EXPECT_DOUBLE_EQ(record(a).value("gain", 0.0), 0.0);
    EXPECT_DOUBLE_EQ(record(b).value("gain", 0.0), 0.0);
}

// Each way items leave a player, followed by a lost connection and a new
// login: the kit the server sends back and the world hold the 50 once.
TEST_F(KitRig, after_a_lost_connection_the_kit_sent_back_and_the_world_hold_one_count) {
    const int64_t apple = ItemIds::APPLE;
    struct Case {
        const char* what;
        std::function<int64_t(KitRig&)> give_away;  // returns what the world then holds
    } cases[] = {
        {"a put into a chest",
         [](KitRig& r) {
             r.holds(r.a, {{ItemIds::CHEST, 1}, {ItemIds::APPLE, 50}});
             const int64_t chest = r.place(r.a, ItemIds::CHEST, centre());
             r.ask(r.a, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(50)});
             return r.srv->world.bio[0][chest][ItemIds::APPLE];
         }},
        {"a drop a friend picked up",
         [](KitRig& r) {
             r.holds(r.a, {{ItemIds::APPLE, 50}});
             r.holds(r.b, {});
             const int64_t id = r.next_id(r.a);
             r.drop(r.a, id, ItemIds::APPLE, 50);
             r.ask(r.b, "ask_drop_take", {NetValue(0), NetValue(id)});
             return r.kept(r.b, ItemIds::APPLE);
         }},
        {"a grave at death",
         [](KitRig& r) {
             r.holds(r.a, {{ItemIds::APPLE, 50}});
             const int64_t id = r.next_id(r.a);
             r.grave(r.a, id, ItemIds::APPLE, 50);
             return r.srv->world.corpses[0][id].loot[ItemIds::APPLE];
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int64_t in_world = k.give_away(*this);
        EXPECT_EQ(in_world, 50);
        a.peer->net->leave();
        rig.run(0.3);
        join(a, "a", "Аня");
        const NetArgs* back = a.inbox.last("put_kit");
        ASSERT_NE(back, nullptr);
        const Json kit = engine::net_to_json((*back)[0]);
        EXPECT_EQ(kit["inv"].value(std::to_string(apple), 0), 0) << "the 50 came back as well";
    }
}

TEST_F(KitRig, a_second_login_of_an_account_replaces_the_first) {
    holds(a, {{ItemIds::CHEST, 1}, {ItemIds::APPLE, 50}});
    const int64_t chest = place(a, ItemIds::CHEST, centre());
    const int64_t account = acc(a);
    // The first device does not go when told: it keeps its connection.
    a.peer->net->rpc().set_handler("Net", "rejected", [this](const NetArgs& args) {
        a.inbox.got.emplace_back("rejected", args);
    });
    const int old_id = a.id();
    // A third player is told once that the first device left, not again
    // when its connection is finally closed.
    Peer watcher;
    join(watcher, "w", "Вика");
    watcher.peer->net->rpc().set_handler("Net", "peer_gone", [&watcher](const NetArgs& args) {
        watcher.inbox.got.emplace_back("peer_gone", args);
    });
    std::filesystem::create_directories(rig.dir.path / "a2");
    std::filesystem::copy_file(rig.dir.path / "a" / Net::ACCOUNT_FILE, rig.dir.path / "a2" / Net::ACCOUNT_FILE);
    Peer second;
    join(second, "a2", "Аня");
    EXPECT_EQ(acc(second), account);
    ASSERT_NE(a.inbox.last("rejected"), nullptr);
    EXPECT_EQ((*a.inbox.last("rejected"))[0].as_text(), Net::SECOND_LOGIN_TEXT);
    int logins = 0;
    for (const auto& [id, e] : srv->peers) logins += e.acc == account;
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(srv->peers.count(old_id), 0u);
    // Both devices put the same 50: only the login that counts moves them.
    a.peer->net->send(SERVER, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(50)});
    ask(second, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(50)});
    EXPECT_EQ(srv->world.bio[0][chest][ItemIds::APPLE], 50);
    EXPECT_EQ(kept(second, ItemIds::APPLE), 0);
    // The first connection is closed a moment later.
    rig.run(Net::REJECT_LINGER + 0.5);
    EXPECT_EQ(srv->connected_peers(), 3);
    int gone = 0;
    for (const NetArgs* m : watcher.inbox.all("peer_gone")) gone += (*m)[0].as_int() == old_id;
    EXPECT_EQ(gone, 1);
}

}  // namespace

// Water poured online comes out of a full bucket in the server's copy of the
// bag, which holds an empty one after; with no full bucket (and nothing in
// the pool) the water is refused and the cell stays as it was.
TEST_F(KitRig, poured_water_needs_a_full_bucket_and_leaves_an_empty_one) {
    const glm::dvec3 at = centre() + up_at(centre()) * 2.0;
    // Water is poured only into an open cell of the server's view.
    BlockCell cell = Geom::block_at(at);
    while (!block_passable(srv->server_blocks().block(0, cell))) ++cell.y;
    const auto pour = [&] {
        ask(a, "ask_block", {NetValue(0), NetValue(cell.face), NetValue(cell.i), NetValue(cell.j), NetValue(cell.y),
                             NetValue(int64_t(Vox::WATER))});
    };
    const GridCell g{cell.face, cell.i, cell.j, cell.y};
    holds(a, {{ItemIds::BUCKET_WATER, 1}});
    record(a)["gain"] = -KitRules::FREE;  // no allowance: only the bag pays
    pour();
    ASSERT_EQ(srv->world.edits[0].count(g), 1u);
    EXPECT_EQ(srv->world.edits[0].at(g), Vox::WATER);
    EXPECT_EQ(kept(a, ItemIds::BUCKET_WATER), 0);
    EXPECT_EQ(kept(a, ItemIds::BUCKET), 1);

    srv->world.edits[0].erase(g);
    a.inbox.clear();
    pour();  // the bucket is empty now
    EXPECT_EQ(srv->world.edits[0].count(g), 0u);
    EXPECT_EQ(a.inbox.denial(), "Этого нет в сумке");
    EXPECT_EQ(kept(a, ItemIds::BUCKET), 1);
}
