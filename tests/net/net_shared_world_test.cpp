// The shared world on the server, with fake peers on the loopback transport:
// every request of a client checked, recorded and answered as the clients
// see it.
#include <gtest/gtest.h>

#include <utility>

#include <glm/geometric.hpp>

#include "dig_kit.h"
#include "items/items.h"
#include "items/recipe_table.h"
#include "machines/job_code.h"
#include "machines/cookware_machine.h"
#include "net/block_view.h"
#include "net/account_quotas.h"
#include "net/kit_ledger.h"
#include "net/kit_rules.h"
#include "net/world_file.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "sky/sky_clock.h"
#include "structures/spawn_town.h"
#include "net_test_seam.h"

using engine::Json;
using engine::NetArgs;
using engine::NetArray;
using engine::NetDict;
using engine::NetInt32s;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;

constexpr const char* ANSWERS[] = {"claim_denied", "put_block", "world_chunk_edits", "put_prop", "take_prop",
                                   "put_prop_state", "cracked_add", "chest_state", "chest_taken", "chest_spill",
                                   "put_plant", "take_plant", "put_sapling", "sapling_gone", "sapling_grow",
                                   "put_drop", "drop_gone", "drop_taken", "put_lamp", "lamp_gone", "lamp_taken",
                                   "put_corpse", "corpse_gone", "corpse_loot", "z2_corpse_info", "z2_corpse_items",
                                   "z2_corpse_got", "pot_cook", "town_kit_ready", "z2_crash", "z2_crash_done"};

// A cell on the ground far from the landing point, and its frame.
const GridCell HOME{Geom::FACE_PX, 1000, 1000, 64};
glm::dvec3 centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }
glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }
glm::dvec3 east_at(const glm::dvec3& p) {
    const glm::dvec3 u = up_at(p);
    return glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), u));
}

struct Player {
    NetPeer* peer = nullptr;
    Inbox inbox;
    int id() const { return peer->net->local_id(); }
    int64_t acc(NetRig& rig) const { return rig.server->net->peers.at(id()).acc; }
};

struct SharedWorld : ::testing::Test {
    NetRig rig;
    Player a, b;
    Net* srv = nullptr;

    void SetUp() override {
        // Digs and clears are judged on the seed's real terrain around HOME.
        rig.make_blocks = nullptr;
        srv = rig.start_server().net;
        a.peer = &rig.join("a", "Аня");
        b.peer = &rig.join("b", "Боря");
        for (Player* p : {&a, &b})
            for (const char* m : ANSWERS)
                p->peer->net->rpc().set_handler("Net", m, [p, m](const NetArgs& args) { p->inbox.got.emplace_back(m, args); });
        stand(a, centre(HOME) + up_at(centre(HOME)) * 1.0);
        stand(b, centre(HOME) + up_at(centre(HOME)) * 1.0);
    }

    void stand(Player& p, const glm::dvec3& at, int planet = 0) { go_to(rig, *p.peer, at, planet); }
    void ask(Player& p, std::string_view name, NetArgs args, double wait = 0.05) {
        p.peer->net->send(SERVER, name, std::move(args));
        rig.run(wait);
    }
    void ask_block(Player& p, const GridCell& c, int blk) {
        ask(p, "ask_block", {NetValue(0), NetValue(c.face), NetValue(c.i), NetValue(c.j), NetValue(c.y), NetValue(blk)});
    }
    // A prop row of an item at a point, its x axis east.
    static NetArray row_at(int item, const glm::dvec3& at, size_t fields = 21) {
        const glm::dvec3 e = east_at(at), u = up_at(at);
        NetArray r = {NetValue(item), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(e.x), NetValue(e.y),
                      NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z), NetValue(0.0), NetValue(0.0),
                      NetValue(0.0), NetValue(-1), NetValue(0), NetValue(0), NetValue(0), NetValue(-1), NetValue(0),
                      NetValue(0), NetValue(0)};
        while (r.size() > fields) r.pop_back();
        while (r.size() < fields) r.emplace_back(0);
        return r;
    }
    // The server's copy of the player's bag holds these too.
    void hold(Player& p, int64_t item, int64_t n) { KitLedger::grant(*srv->world.accounts.find(p.acc(rig)), item, n); }
    int64_t kept(Player& p, int64_t item) { return KitLedger::held(*srv->world.accounts.find(p.acc(rig)), item); }
    // The player places a prop out of its bag.
    int64_t place(Player& p, int item, const glm::dvec3& at, int counter) {
        hold(p, item, 1);
        const int64_t id = int64_t(p.id()) * 1000000 + counter;
        ask(p, "ask_prop", {NetValue(0), NetValue(id), NetValue(row_at(item, at))});
        return id;
    }
    double gain(Player& p) {
        const Json* rec = srv->world.accounts.find(p.acc(rig));
        return rec && rec->contains("gain") ? (*rec)["gain"].get<double>() : 0.0;
    }
};

}  // namespace

TEST_F(SharedWorld, a_block_edit_is_checked_journaled_credited_and_relayed) {
    const glm::dvec3 c = centre(HOME);
    hand_dig_tools(*srv, a.id());
    struct Case {
        const char* what;
        double reach;
        bool stored;
        const char* denial;
    } cases[] = {
        {"within reach", 13.999, true, ""},
        {"one metre too far", 15.0, false, "Слишком далеко"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        srv->world.edits.clear();
        a.inbox.clear();
        b.inbox.clear();
        stand(a, c + east_at(c) * k.reach);
        ask_block(a, HOME, Vox::AIR);
        EXPECT_EQ(srv->world.edits[0].count(HOME), k.stored ? 1u : 0u);
        EXPECT_EQ(a.inbox.denial(), k.denial);
        EXPECT_EQ(b.inbox.count("put_block"), k.stored ? 1 : 0);
        EXPECT_EQ(a.inbox.count("put_block"), k.stored ? 1 : 0);  // the asker too
    }
    EXPECT_DOUBLE_EQ(gain(a), Net::GAIN_PER_BREAK);
    // Placing credits nothing; a block that cannot be placed is not stored.
    stand(a, c);
    const GridCell above{HOME.face, HOME.i, HOME.j, 70};
    hold(a, Vox::STONE, 1);
    ask_block(a, above, Vox::STONE);
    EXPECT_EQ(srv->world.edits[0].at(above), Vox::STONE);
    ask_block(a, GridCell{HOME.face, HOME.i, HOME.j, 71}, Vox::BEDROCK);
    ask_block(a, GridCell{HOME.face, HOME.i, HOME.j, 72}, 43);
    EXPECT_EQ(srv->world.edits[0].size(), 1u);
    EXPECT_DOUBLE_EQ(gain(a), Net::GAIN_PER_BREAK);
}

TEST_F(SharedWorld, only_ground_never_dug_pays_into_the_gain_pool) {
    // Digging one cell over and over, or setting a block and digging it
    // again, must not fill the pool that later pays for a kit.
    hand_dig_tools(*srv, a.id());
    BlockView& view = srv->server_blocks();
    // An open cell beside HOME, and two logs and two leaves of a tree the seed grew by it.
    GridCell next{HOME.face, HOME.i + 1, HOME.j, HOME.y};
    while (!block_passable(view.block(0, next))) ++next.y;
    std::vector<GridCell> logs, leaves;
    for (int di = -5; di <= 5; ++di)
        for (int dj = -5; dj <= 5; ++dj)
            for (int y = HOME.y; y < HOME.y + 16; ++y) {
                const GridCell g{HOME.face, HOME.i + di, HOME.j + dj, y};
                const uint8_t b = view.block(0, g);
                if (Vox::is_log(BlockId(b)) && logs.size() < 2) logs.push_back(g);
                if (Vox::is_leaves(BlockId(b)) && leaves.size() < 2) leaves.push_back(g);
            }
    ASSERT_EQ(logs.size() + leaves.size(), 4u) << "no tree of the seed beside HOME";
    NetInt32s four;
    for (const GridCell& g : {logs[0], logs[1], leaves[0], leaves[1]}) four.insert(four.end(), {g.face, g.i, g.j, g.y});
    struct Step {
        bool clear;    // an ask_clear of the four cells with two logs, else an ask_block
        GridCell cell;
        int blk;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        double gain;
    } cases[] = {
        {"one break", {{false, HOME, Vox::AIR}}, Net::GAIN_PER_BREAK},
        {"the same cell dug ten times",
         std::vector<Step>(10, Step{false, HOME, Vox::AIR}), Net::GAIN_PER_BREAK},
        {"a block set and dug again", {{false, next, Vox::STONE}, {false, next, Vox::AIR}}, 0.0},
        {"a cleared patch cleared again", {{true, HOME, 0}, {true, HOME, 0}}, 2 * 3.0 + 4 * 0.5},
        // The log dug first is no longer a log for the clear.
        {"a patch cleared after one of its logs was dug",
         {{false, logs[0], Vox::AIR}, {true, HOME, 0}},
         Net::GAIN_PER_BREAK + 1 * 3.0 + 3 * 0.5},
    };
    stand(a, centre(HOME));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        rig.run(1.0);  // a fresh flood window
        srv->world.edits.clear();
        srv->world.accounts.find(a.acc(rig))->erase("gain");
        hold(a, Vox::STONE, 1);
        for (const Step& st : k.steps) {
            if (st.clear)
                ask(a, "ask_clear", {NetValue(0), NetValue(four), NetValue(2)});
            else
                ask_block(a, st.cell, st.blk);
        }
        EXPECT_DOUBLE_EQ(gain(a), k.gain);
    }
}

TEST_F(SharedWorld, layer_zero_is_ignored_uncounted_and_the_31st_request_of_a_second_is_refused) {
    stand(a, centre(HOME));
    rig.run(1.0);  // a fresh flood window
    for (int k = 0; k < 40; ++k) a.peer->net->send(SERVER, "ask_block", {NetValue(0), NetValue(HOME.face), NetValue(HOME.i), NetValue(HOME.j), NetValue(0), NetValue(0)});
    // Blocks set out of the bag into cells the journal holds open: only the count stops them.
    hold(a, Vox::STONE, 31);
    auto cell = [](int k) { return GridCell{HOME.face, HOME.i + k % 6, HOME.j + k / 6, HOME.y}; };
    for (int k = 0; k < 31; ++k) {
        srv->world.edits[0][cell(k)] = uint8_t(Vox::AIR);
        a.peer->net->send(SERVER, "ask_block", {NetValue(0), NetValue(HOME.face), NetValue(cell(k).i),
                                                NetValue(cell(k).j), NetValue(HOME.y), NetValue(Vox::STONE)});
    }
    rig.run(0.02);
    int set = 0;
    for (int k = 0; k < 31; ++k) set += srv->world.edits[0].at(cell(k)) == Vox::STONE;
    EXPECT_EQ(set, 30);
    EXPECT_EQ(a.inbox.count("put_block"), 30);
    EXPECT_EQ(a.inbox.count("claim_denied"), 1);  // answered, so the client stops waiting
}

TEST_F(SharedWorld, a_claim_is_the_fifty_metre_square_of_a_safe_and_closes_it_to_others) {
    const glm::dvec3 c = centre(HOME);
    stand(b, c);
    place(b, ItemIds::SAFE, c, 1);
    ASSERT_EQ(srv->claims.size(), 1u);
    const int64_t owner = b.acc(rig);
    const glm::dvec3 u = up_at(c), e = east_at(c);
    struct Case {
        glm::dvec3 at;
        int64_t want;
    } cases[] = {
        {c + e * 25.0, owner},
        {c + e * 25.1, 0},
        {c + e * 10.0 + u * 60.0, owner},  // height does not matter
    };
    for (const Case& k : cases) EXPECT_EQ(srv->claim_owner(0, k.at), k.want);
    // A safe whose x axis is its up claims nothing.
    Json tilted = srv->world.props[0].begin()->second;
    for (int k = 0; k < 3; ++k) tilted[size_t(4 + k)] = u[k];
    ServerClaims only_tilted;
    only_tilted.prop_put(0, 1, tilted);
    EXPECT_EQ(only_tilted.owner(0, c + e * 5.0, 0, srv->world.ships), 0);

    // A's edit inside B's claim is refused with B's name; B's own is not.
    stand(a, c + e * 3.0);
    ask_block(a, HOME, Vox::AIR);
    EXPECT_EQ(a.inbox.denial(), "Здесь участок игрока Боря");
    EXPECT_TRUE(srv->world.edits[0].empty());
    hand_dig_tools(*srv, b.id());
    ask_block(b, HOME, Vox::AIR);
    EXPECT_EQ(srv->world.edits[0].size(), 1u);
    // Where A's own claim overlaps B's, B's still closes the point to A.
    stand(a, c + e * 20.0);
    place(a, ItemIds::SAFE, c + e * 20.0, 1);
    ASSERT_EQ(srv->claims.size(), 1u);  // refused: inside B's claim
    EXPECT_EQ(a.inbox.count("take_prop"), 1);
}

TEST_F(SharedWorld, a_cracked_thief_takes_props_apart_but_edits_no_blocks) {
    const glm::dvec3 c = centre(HOME);
    stand(b, c);
    const int64_t safe = place(b, ItemIds::SAFE, c, 1);
    const int64_t chest = place(b, ItemIds::CHEST, c + east_at(c) * 2.0, 2);
    srv->world.bio[0][chest] = {{ItemIds::APPLE, 10}};
    stand(a, c + east_at(c) * 3.0);
    a.inbox.clear();
    ask(a, "ask_prop_gone", {NetValue(0), NetValue(chest)});
    EXPECT_EQ(srv->world.props[0].count(chest), 1u);
    EXPECT_EQ(a.inbox.count("put_prop"), 1);  // the removed chest comes back on A
    ask(a, "ask_chest_open", {NetValue(0), NetValue(safe)});
    EXPECT_EQ(a.inbox.denial(), "Чужой сейф заперт");

    ask(a, "ask_safe_touch", {NetValue(0), NetValue(safe)});
    ask(a, "ask_safe_touch", {NetValue(0), NetValue(safe)});
    EXPECT_EQ(a.inbox.count("cracked_add"), 1);  // a second touch gives nothing
    EXPECT_EQ(srv->world.cracked[b.acc(rig)], std::vector<int64_t>{a.acc(rig)});
    EXPECT_EQ(b.inbox.denial(), "Аня добрался до вашего сейфа - ваше добро теперь открыто ему");

    // Removing the chest with 10 apples hands the apples over and puts them
    // and the chest into the server's copy of the thief's bag, not the pool.
    const double before = gain(a);
    ask(a, "ask_prop_gone", {NetValue(0), NetValue(chest)});
    EXPECT_EQ(srv->world.props[0].count(chest), 0u);
    EXPECT_EQ(srv->world.bio[0].count(chest), 0u);
    ASSERT_EQ(a.inbox.count("chest_spill"), 1);
    EXPECT_EQ(a.inbox.last("chest_spill")->at(2).dict()->find(int64_t(ItemIds::APPLE))->as_int(), 10);
    EXPECT_EQ(kept(a, ItemIds::APPLE), 10);
    EXPECT_EQ(kept(a, ItemIds::CHEST), 1);
    EXPECT_DOUBLE_EQ(gain(a), before);
    EXPECT_EQ(b.inbox.count("take_prop"), 1);
    ask_block(a, HOME, Vox::AIR);
    EXPECT_EQ(a.inbox.denial(), "Здесь участок игрока Боря");
}

TEST_F(SharedWorld, bad_prop_requests_change_nothing) {
    const glm::dvec3 c = centre(HOME);
    stand(a, c);
    const int64_t mine = int64_t(a.id()) * 1000000 + 5;
    const int64_t other = int64_t(b.id()) * 1000000 + 5;
    NetArray nan_row = row_at(ItemIds::CHEST, c);
    nan_row[2] = NetValue(std::nan(""));
    struct Case {
        const char* what;
        int64_t id;
        NetArray row;
        bool answered;
    } cases[] = {
        {"a row of 20 fields", mine, row_at(ItemIds::CHEST, c, 20), false},
        {"a row of 23 fields", mine, row_at(ItemIds::CHEST, c, 23), false},
        {"a number that is none", mine, nan_row, false},
        {"an item that is no prop", mine, row_at(ItemIds::APPLE, c), false},
        {"another peer's id", other, row_at(ItemIds::CHEST, c), true},
    };
    const auto stored = srv->world.props[0];  // the town's props, laid at start
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        a.inbox.clear();
        ask(a, "ask_prop", {NetValue(0), NetValue(k.id), NetValue(k.row)});
        EXPECT_EQ(srv->world.props[0], stored);
        EXPECT_EQ(a.inbox.count("take_prop"), k.answered ? 1 : 0);
        EXPECT_EQ(b.inbox.count("put_prop"), 0);
    }
    // A stored id is not replaced: the asker is told what stands there.
    const int64_t id = place(a, ItemIds::CHEST, c, 1);
    a.inbox.clear();
    ask(a, "ask_prop", {NetValue(0), NetValue(id), NetValue(row_at(ItemIds::BED, c))});
    EXPECT_EQ(srv->world.props[0].at(id)[0].get<double>(), ItemIds::CHEST);
    EXPECT_EQ(a.inbox.count("put_prop"), 1);
    // State only for stored props and known keys with sane values.
    // A job key must be the sender's own: "sj<account>_<jid>", jid 1..999999.
    const std::string own = "sj" + std::to_string(a.acc(rig)) + "_5";
    const std::string foreign = "sj" + std::to_string(a.acc(rig) + 1) + "_5";
    for (const auto& [key, value, kept] : std::vector<std::tuple<std::string, int64_t, bool>>{
             {"door", 1, true}, {"door", 7, false}, {"evil", 1, false}, {"burn", -5, false}, {own, 3, true},
             {own, int64_t(1) << 36, false}, {own, -3, false}, {foreign, 3, false}, {"sjabc", 3, false},
             {"sj12_", 3, false}, {"sj12_9999999", 3, false}}) {
        srv->world.pstate.clear();
        ask(a, "ask_prop_state", {NetValue(0), NetValue(id), NetValue(key), NetValue(value)});
        EXPECT_EQ(srv->world.pstate[0].count(id), kept ? 1u : 0u) << key << " " << value;
    }
    ask(a, "ask_prop_state", {NetValue(0), NetValue(id + 1), NetValue("door"), NetValue(1)});
    EXPECT_EQ(srv->world.pstate[0].count(id + 1), 0u);
}

// An account holds on one station no more job keys than a station queues:
// a client filing key after key is refused past that, whatever the codes,
// while another player's jobs there and a key given up and filed anew go in.
TEST_F(SharedWorld, a_station_holds_no_more_of_an_accounts_jobs_than_it_queues) {
    const glm::dvec3 c = centre(HOME);
    stand(a, c);
    stand(b, c);
    const int64_t furnace = place(a, Vox::FURNACE, c, 70);
    const double secs = RecipeTable::job_seconds(Vox::GLASS);
    const int64_t glass = JobCode::encode(Vox::GLASS, 1, secs);
    const auto file = [&](auto& p, int jid, int64_t code) {
        ask(p, "ask_prop_state", {NetValue(0), NetValue(furnace), NetValue(JobCode::key(p.acc(rig), jid)), NetValue(code)});
        const auto& held = srv->world.pstate[0][furnace];
        return held.contains(JobCode::key(p.acc(rig), jid));
    };
    for (int jid = 1; jid <= PlacedProp::SMELT_QUEUE_MAX; ++jid) EXPECT_TRUE(file(a, jid, glass)) << jid;
    EXPECT_FALSE(file(a, PlacedProp::SMELT_QUEUE_MAX + 1, glass));
    // A job held changes its time left all the same.
    EXPECT_TRUE(file(a, 1, JobCode::encode(Vox::GLASS, 1, secs - 1.0)));
    EXPECT_TRUE(file(b, 1, glass));
    EXPECT_FALSE(file(a, 1, 0));
    EXPECT_TRUE(file(a, PlacedProp::SMELT_QUEUE_MAX + 1, glass));
}

TEST_F(SharedWorld, containers_keep_their_room_and_return_what_does_not_fit) {
    const glm::dvec3 c = centre(HOME);
    stand(a, c);
    const int64_t chest = place(a, ItemIds::CHEST, c, 1);
    const int64_t table = place(a, ItemIds::DINING_TABLE, c + east_at(c), 2);
    // 96 full cells of stone and one of 70 apples: one cell is free.
    srv->world.bio[0][chest] = {{Vox::STONE, 96 * Items::CHEST_STACK}, {ItemIds::APPLE, 70}};
    hold(a, ItemIds::APPLE, 150);
    ask(a, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(150)});
    EXPECT_EQ(srv->world.bio[0][chest][ItemIds::APPLE], 200);
    ASSERT_NE(a.inbox.last("chest_taken"), nullptr);
    EXPECT_EQ((*a.inbox.last("chest_taken"))[3].as_int(), 20);
    EXPECT_EQ(b.inbox.count("chest_state"), 1);

    srv->world.bio[0][table] = {{ItemIds::APPLE, 4}};
    a.inbox.clear();
    ask(a, "ask_chest_put", {NetValue(0), NetValue(table), NetValue(ItemIds::APPLE), NetValue(1)});
    EXPECT_EQ(a.inbox.denial(), "Стол полон");
    EXPECT_EQ((*a.inbox.last("chest_taken"))[3].as_int(), 1);
    EXPECT_EQ(a.inbox.count("chest_state"), 1);
    EXPECT_EQ(srv->world.bio[0][table][ItemIds::APPLE], 4);

    // A put into a prop the server no longer has gives everything back.
    a.inbox.clear();
    ask(a, "ask_chest_put", {NetValue(0), NetValue(chest + 50), NetValue(ItemIds::APPLE), NetValue(9)});
    EXPECT_EQ((*a.inbox.last("chest_taken"))[3].as_int(), 9);

    // Two takers: the first gets what is there, the second the contents.
    srv->world.bio[0][table] = {{ItemIds::APPLE, 1}};
    a.inbox.clear();
    b.inbox.clear();
    a.peer->net->send(SERVER, "ask_chest_take", {NetValue(0), NetValue(table), NetValue(ItemIds::APPLE), NetValue(1)});
    b.peer->net->send(SERVER, "ask_chest_take", {NetValue(0), NetValue(table), NetValue(ItemIds::APPLE), NetValue(1)});
    rig.run(0.05);
    EXPECT_EQ(a.inbox.count("chest_taken") + b.inbox.count("chest_taken"), 1);
    // Counts out of range move nothing.
    for (int64_t n : {int64_t(0), int64_t(-3), int64_t(10000)})
        ask(a, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(n)});
    EXPECT_EQ(srv->world.bio[0][chest][ItemIds::APPLE], 200);
}

// A furnace's finished job is put into its box by the client that ran it,
// wherever its player has walked since; the server takes that from afar
// only for a job the sender filed on the station, once the station could
// have ended it, once per job, and as far as a running machine is reported.
// Everything else is a hand's put, within reach.
TEST_F(SharedWorld, a_stations_output_comes_from_afar_only_for_a_job_filed_there) {
    const glm::dvec3 c = centre(HOME);
    const double done = RecipeTable::job_seconds(Vox::GLASS);
    const int64_t glass_job = JobCode::encode(Vox::GLASS, 1, done);
    struct Case {
        const char* what;
        decltype(&a) filer;  // who filed a glass job on the furnace, none: nobody
        bool on_other;       // the job is filed on another furnace
        double wait;         // seconds from the filing to the put
        bool again;          // a put of the same before, taken
        double away;         // metres from the furnace at the put
        int64_t item;
        int64_t n;
        bool taken;
    };
    const Case cases[] = {
        {"the job's glass from 60 m", &a, false, done, false, 60.0, Vox::GLASS, 1, true},
        {"the job's glass from 115 m", &a, false, done, false, 115.0, Vox::GLASS, 1, true},
        {"the job's glass from beyond a machine's range", &a, false, done, false, 125.0, Vox::GLASS, 1, false},
        {"the job's glass before the job could have ended", &a, false, 5.0, false, 60.0, Vox::GLASS, 1, false},
        {"the job's glass a second time", &a, false, done, true, 60.0, Vox::GLASS, 1, false},
        {"more than the job makes", &a, false, done, false, 60.0, Vox::GLASS, 2, false},
        {"an item the job does not make", &a, false, done, false, 60.0, ItemIds::IRON_INGOT, 1, false},
        {"another player's job", &b, false, done, false, 60.0, Vox::GLASS, 1, false},
        {"a job filed on another furnace", &a, true, done, false, 60.0, Vox::GLASS, 1, false},
        {"no job filed, from 60 m", nullptr, false, done, false, 60.0, Vox::GLASS, 1, false},
        {"no job filed, from the hands' reach", nullptr, false, 0.0, false, 10.0, Vox::GLASS, 1, true},
    };
    int counter = 40;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stand(a, c);
        stand(b, c);
        const int64_t furnace = place(a, Vox::FURNACE, c, ++counter);
        const int64_t filed_on = k.on_other ? place(a, Vox::FURNACE, c + east_at(c) * 3.0, ++counter) : furnace;
        if (k.filer)
            ask(*k.filer, "ask_prop_state",
                {NetValue(0), NetValue(filed_on), NetValue(JobCode::key(k.filer->acc(rig), 5)), NetValue(glass_job)});
        rig.run(k.wait, 0.1);
        stand(a, c + east_at(c) * k.away);
        if (k.again) {
            hold(a, k.item, k.n);
            ask(a, "ask_chest_put", {NetValue(0), NetValue(furnace), NetValue(k.item), NetValue(k.n)});
        }
        hold(a, k.item, k.n);
        a.inbox.clear();
        ask(a, "ask_chest_put", {NetValue(0), NetValue(furnace), NetValue(k.item), NetValue(k.n)});
        auto& box = srv->world.bio[0][furnace];
        EXPECT_EQ(box.count(k.item) ? box.at(k.item) : 0, (k.again ? k.n : 0) + (k.taken ? k.n : 0));
        EXPECT_EQ(a.inbox.count("chest_taken"), k.taken ? 0 : 1);
        if (!k.taken) {
            EXPECT_EQ(a.inbox.denial(), "Слишком далеко");
            // The sender's copy of the box is set right: the station added
            // the output to it before it asked.
            ASSERT_NE(a.inbox.last("chest_state"), nullptr);
            EXPECT_EQ((*a.inbox.last("chest_state"))[2].dict()->size(), k.again ? 1u : 0u);
        }
    }
}

// A far put of a job's output that the bag cannot pay for is refused and
// puts nothing in: the job's output has still not come in, and the put that
// the bag pays for later is taken. Counted off the job before the bag was
// looked at, the job stood used up and the real put was refused as too far.
TEST_F(SharedWorld, a_far_put_the_bag_cannot_pay_for_leaves_the_stations_job_for_the_real_one) {
    const glm::dvec3 c = centre(HOME);
    const double done = RecipeTable::job_seconds(Vox::GLASS);
    stand(a, c);
    const int64_t furnace = place(a, Vox::FURNACE, c, 90);
    ask(a, "ask_prop_state", {NetValue(0), NetValue(furnace), NetValue(JobCode::key(a.acc(rig), 5)),
                              NetValue(JobCode::encode(Vox::GLASS, 1, done))});
    rig.run(done, 0.1);
    stand(a, c + east_at(c) * 60.0);
    // Nothing in the bag, and the pool that pays for what it lacks spent
    // beyond what the time since the last kit allows.
    (*srv->world.accounts.find(a.acc(rig)))["gain"] = -1.0e9;
    a.inbox.clear();
    ask(a, "ask_chest_put", {NetValue(0), NetValue(furnace), NetValue(Vox::GLASS), NetValue(1)});
    EXPECT_EQ(a.inbox.denial(), "Этого нет в сумке");
    EXPECT_EQ(srv->world.bio[0][furnace].count(Vox::GLASS), 0u);
    hold(a, Vox::GLASS, 1);
    a.inbox.clear();
    ask(a, "ask_chest_put", {NetValue(0), NetValue(furnace), NetValue(Vox::GLASS), NetValue(1)});
    EXPECT_EQ(a.inbox.denial(), "");
    EXPECT_EQ(srv->world.bio[0][furnace][Vox::GLASS], 1);
}

TEST_F(SharedWorld, drops_go_to_the_first_taker_and_are_swept_after_their_life) {
    const glm::dvec3 c = centre(HOME) + up_at(centre(HOME));
    const int64_t id = int64_t(a.id()) * 1000000 + 1;
    ask(a, "ask_drop", {NetValue(0), NetValue(id), NetValue(ItemIds::APPLE), NetValue(3), NetValue(glm::vec3(c))});
    EXPECT_EQ(b.inbox.count("put_drop"), 1);
    EXPECT_EQ(a.inbox.count("put_drop"), 0);
    a.peer->net->send(SERVER, "ask_drop_take", {NetValue(0), NetValue(id)});
    b.peer->net->send(SERVER, "ask_drop_take", {NetValue(0), NetValue(id)});
    rig.run(0.05);
    // A asked first: A gets the apples, B only hears that the drop is gone.
    EXPECT_EQ(a.inbox.count("drop_taken"), 1);
    EXPECT_EQ(b.inbox.count("drop_taken"), 0);
    EXPECT_GE(b.inbox.count("drop_gone"), 1);

    // Lifetimes: 899 s and exactly 900 s survive a sweep, anything older does
    // not; an egg lies longer.
    srv->world_drops.clear();
    const double t = srv->now();
    const struct {
        int64_t id;
        ItemId item;
        double age;
        bool kept;
    } ages[] = {{1, ItemIds::APPLE, 899.0, true}, {2, ItemIds::APPLE, 900.0, true}, {3, ItemIds::APPLE, 900.5, false},
                {4, ItemIds::EGG, 3000.0, true}};
    for (const auto& d : ages) srv->world_drops[0][d.id] = {d.item, 1, c, t - d.age};
    NetTestSeam::sweep_drops(*srv);
    for (const auto& d : ages) EXPECT_EQ(srv->world_drops[0].count(d.id), d.kept ? 1u : 0u) << d.age;
    // Reports far from the sender, or of nothing, are not kept.
    for (const auto& [item, n, at] : std::vector<std::tuple<int, int, glm::dvec3>>{
             {ItemIds::APPLE, 0, c}, {ItemIds::APPLE, 2, c + east_at(c) * 200.0}, {9999, 1, c}})
        ask(a, "ask_drop", {NetValue(0), NetValue(id + 5), NetValue(item), NetValue(n), NetValue(glm::vec3(at))});
    EXPECT_EQ(srv->world_drops[0].count(id + 5), 0u);
}

TEST_F(SharedWorld, graves_are_locked_to_their_owner_for_thirty_minutes) {
    const glm::dvec3 c = centre(HOME) + up_at(centre(HOME));
    const int64_t id = int64_t(b.id()) * 1000000 + 1;
    NetDict loot;
    loot.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(2));
    loot.set(NetValue(int64_t(777777)), NetValue(5));  // no such item
    ask(b, "ask_corpse", {NetValue(0), NetValue(id), NetValue(glm::vec3(c)), NetValue(glm::vec3(east_at(c))),
                          NetValue(glm::vec3(up_at(c))), NetValue(loot)});
    ASSERT_EQ(srv->world.corpses[0].count(id), 1u);
    EXPECT_EQ(srv->world.corpses[0][id].loot, (std::map<int64_t, int64_t>{{ItemIds::APPLE, 2}}));
    EXPECT_EQ(a.inbox.count("put_corpse"), 1);
    const double t = 1.7e9 + rig.t;
    struct Case {
        double age;
        const char* denial;
    } cases[] = {
        {10.0, "Могилка игрока Боря. Открыть её смогут все через 30 мин"},
        {29 * 60 + 30.0, "Могилка игрока Боря. Открыть её смогут все через 1 мин"},
        {30 * 60.0, ""},
    };
    for (const Case& k : cases) {
        a.inbox.clear();
        srv->world.corpses[0][id].t = t - k.age;
        ask(a, "z2_ask_corpse_open", {NetValue(0), NetValue(id)});
        EXPECT_EQ(a.inbox.denial(), k.denial);
    }
    EXPECT_EQ(a.inbox.count("z2_corpse_items"), 1);
    ask(a, "z2_ask_corpse_take_item", {NetValue(0), NetValue(id), NetValue(ItemIds::APPLE), NetValue(5)});
    EXPECT_EQ((*a.inbox.last("z2_corpse_got"))[3].as_int(), 2);
    EXPECT_EQ(srv->world.corpses[0].count(id), 0u);  // the last item takes the grave with it
    EXPECT_EQ(a.inbox.count("corpse_gone"), 1);
}

TEST_F(SharedWorld, plants_and_saplings_follow_the_server_clock) {
    const glm::dvec3 c = centre(HOME);
    const glm::dvec3 spot = c + up_at(c) * 0.5;
    const int64_t plant = int64_t(a.id()) * 1000000 + 1;
    ask(a, "ask_plant", {NetValue(0), NetValue(plant), NetValue(glm::vec3(spot)), NetValue(glm::vec3(east_at(c))),
                         NetValue(glm::vec3(up_at(c)))});
    ASSERT_EQ(srv->world.plants[0].count(plant), 1u);
    ASSERT_NE(b.inbox.last("put_plant"), nullptr);
    EXPECT_DOUBLE_EQ((*b.inbox.last("put_plant"))[5].as_real(), Net::PLANT_GROW);
    ask(b, "ask_plant_gone", {NetValue(0), NetValue(plant)});
    EXPECT_EQ(srv->world.plants[0].count(plant), 0u);
    EXPECT_DOUBLE_EQ(gain(b), Net::GAIN_HARVEST);

    // A sapling due now is grown by the nearest player within 48 m, and only
    // that player's tree is taken, within the sapling's reach.
    const GridCell sap{HOME.face, HOME.i, HOME.j, HOME.y + 1};
    const int64_t sid = int64_t(a.id()) * 1000000 + 2;
    ask(a, "ask_sapling", {NetValue(0), NetValue(sid), NetValue(sap.face), NetValue(sap.i), NetValue(sap.j), NetValue(sap.y)});
    ASSERT_EQ(srv->world.saplings[0].count(sid), 1u);
    srv->world.saplings[0][sid].planted -= 200.0;
    stand(b, c + east_at(c) * 60.0);
    rig.run(1.1);
    EXPECT_EQ(a.inbox.count("sapling_grow"), 1);
    EXPECT_EQ(b.inbox.count("sapling_grow"), 0);
    const NetInt32s cells = {sap.face, sap.i, sap.j, sap.y + 1, sap.face, sap.i + 4, sap.j, sap.y + 1,
                             sap.face, sap.i, sap.j, sap.y + 11, sap.face, sap.i + 1, sap.j, sap.y + 2};
    const NetInt32s blocks = {Vox::LOG, Vox::LOG, Vox::LEAVES, Vox::STONE};
    ask(b, "ask_tree", {NetValue(0), NetValue(sid), NetValue(cells), NetValue(blocks)});
    EXPECT_EQ(srv->world.saplings[0].count(sid), 1u);  // not the grower
    ask(a, "ask_tree", {NetValue(0), NetValue(sid), NetValue(cells), NetValue(blocks)});
    EXPECT_EQ(srv->world.saplings[0].count(sid), 0u);
    EXPECT_EQ(srv->world.edits[0].size(), 1u);  // 4 columns away, 11 layers up and stone are dropped
    ASSERT_NE(b.inbox.last("world_chunk_edits"), nullptr);

    // ask_clear with 161 cells is ignored whole; the cells are leaves by the journal.
    NetInt32s many;
    for (int k = 0; k < 161; ++k) many.insert(many.end(), {HOME.face, HOME.i, HOME.j + k % 3, HOME.y - 1 - k % 5});
    srv->world.edits.clear();
    for (size_t k = 0; k < many.size(); k += 4)
        srv->world.edits[0][GridCell{many[k], many[k + 1], many[k + 2], many[k + 3]}] = uint8_t(Vox::LEAVES);
    auto cleared = [&] {
        size_t n = 0;
        for (const auto& [key, blk] : srv->world.edits[0]) n += blk == Vox::AIR;
        return n;
    };
    stand(a, c);
    ask(a, "ask_clear", {NetValue(0), NetValue(many), NetValue(2)});
    EXPECT_EQ(cleared(), 0u);
    many.resize(160 * 4);
    ask(a, "ask_clear", {NetValue(0), NetValue(many), NetValue(2)});
    EXPECT_EQ(cleared(), 15u);
}

TEST(KitRules, every_field_is_cleaned_to_its_limits) {
    const Json raw = Json::parse(R"({
        "inv": {"145": 12000, "150": 0, "bad": 3, "777777": 4, "132": -2},
        "pins": [1, 2, 3, 4, 5, 6, 7, 8],
        "hp": 25, "food": -3, "fed": 5000,
        "tech": [145, 145, 99999, 150, "x"],
        "disc": [3, 3, 9, 1],
        "equip": [226, 220, true],
        "home": [1e9, 0, 0],
        "last": [2, 0, 0, 3010, 7]
    })");
    const Json k = KitRules::clean(raw);
    EXPECT_EQ(k["inv"], Json::parse(R"({"145": 9999})"));
    EXPECT_EQ(k["pins"], Json::array());
    EXPECT_EQ(k["hp"], 20.0);
    EXPECT_EQ(k["food"], 0.0);
    EXPECT_EQ(k["fed"], 1800.0);
    EXPECT_EQ(k["tech"], Json::parse("[145, 150]"));
    EXPECT_EQ(k["disc"], Json::parse("[0, 1, 3]"));
    EXPECT_EQ(k["equip"], Json::parse("[-1, -1, false]"));  // neither coat nor light is in the bag
    EXPECT_EQ(k["home"], Json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(k["last"], Json::parse("[2, 0.0, 0.0, 3010.0, 1]"));
    EXPECT_EQ(KitRules::clean(Json::array({1, 2}))["hp"], 20.0);  // no object at all: the defaults
}

TEST(KitRules, a_long_journal_keeps_its_newest_lines_within_its_bytes) {
    Json lines = Json::array();
    for (int k = 0; k < 200; ++k) lines.push_back(std::to_string(k) + std::string(1250, 'x'));
    const Json k = KitRules::clean(Json{{"journal", lines}});
    size_t bytes = 0;
    for (const Json& line : k["journal"]) bytes += line.get<std::string>().size();
    EXPECT_LE(bytes, KitRules::JOURNAL_BYTES);
    EXPECT_GT(bytes + 1260, KitRules::JOURNAL_BYTES);  // no more is cut than needed
    EXPECT_EQ(k["journal"].back(), lines.back());
    // A short journal stays whole.
    EXPECT_EQ(KitRules::clean(Json{{"journal", {"a", "b"}}})["journal"], Json::parse(R"(["a", "b"])"));
}

TEST(KitRules, the_gain_pool_pays_for_what_the_allowance_does_not) {
    struct Case {
        double before, after, pool, since;
        bool accepted;
        double pool_after;
    } cases[] = {
        {0, 35, 0, 0, false, 0},     // worth 35 with an empty pool: refused
        {0, 35, 6, 0, false, 6},     // sent right after the last: no free part yet
        {0, 45, 6, 30, true, 0},     // a kit period and two broken blocks later: the pool pays the rest
        {0, 60, 0, 100, true, 0},    // 100 s give an allowance of 60
        {100, 50, 10, 0, true, 60},  // 50 less goes back into the pool
        {0, 500, 0, 99999, false, 0},
    };
    for (const Case& k : cases) {
        const KitRules::Verdict v = KitRules::judge(k.before, k.after, k.pool, k.since);
        EXPECT_EQ(v.accepted, k.accepted) << k.after;
        EXPECT_NEAR(v.pool, k.pool_after, 1e-9) << k.after;
    }
}

TEST_F(SharedWorld, a_refused_kit_leaves_the_stored_one_and_the_pool) {
    NetDict inv;
    inv.set(NetValue("145"), NetValue(int64_t(1000)));
    NetDict kit;
    kit.set(NetValue("inv"), NetValue(inv));
    ask(a, "ask_kit", {NetValue(kit)});
    const Json* rec = srv->world.accounts.find(a.acc(rig));
    EXPECT_FALSE(rec->contains("kit"));
    NetDict small;
    small.set(NetValue("145"), NetValue(int64_t(1)));
    NetDict kit2;
    kit2.set(NetValue("inv"), NetValue(small));
    ask(a, "ask_kit", {NetValue(kit2)});
    ASSERT_TRUE(srv->world.accounts.find(a.acc(rig))->contains("kit"));
    EXPECT_EQ((*srv->world.accounts.find(a.acc(rig)))["kit"]["inv"], Json::parse(R"({"145": 1})"));
}

TEST_F(SharedWorld, everything_kept_comes_back_after_a_restart_and_drops_do_not) {
    const glm::dvec3 c = centre(HOME);
    hand_dig_tools(*srv, a.id());
    stand(a, c);
    ask_block(a, HOME, Vox::AIR);
    const int64_t chest = place(a, ItemIds::CHEST, c, 1);
    ask(a, "ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(7)});
    ask(a, "ask_lamp_put", {NetValue(0), NetValue(int64_t(a.id()) * 1000000 + 2), NetValue(glm::vec3(c))});
    ask(a, "ask_drop", {NetValue(0), NetValue(int64_t(a.id()) * 1000000 + 3), NetValue(ItemIds::APPLE), NetValue(1),
                        NetValue(glm::vec3(c))});
    ASSERT_TRUE(srv->save().save_world());
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(rig.world_path(), back), WorldFile::Read::Loaded);
    EXPECT_EQ(back.edits[0].at(HOME), Vox::AIR);
    EXPECT_EQ(back.props[0].count(chest), 1u);
    EXPECT_EQ(back.bio[0][chest][ItemIds::APPLE], 7);
    EXPECT_EQ(back.lamps[0].size(), 1u);
    // A new server on the same file: the claims index is rebuilt too.
    NetRig again;
    std::filesystem::create_directories(again.world_path().parent_path());
    std::filesystem::copy_file(rig.world_path(), again.world_path());
    Net& srv2 = *again.start_server().net;
    EXPECT_EQ(srv2.world.bio[0][chest][ItemIds::APPLE], 7);
    EXPECT_TRUE(srv2.world_drops.empty());
    // Ids the new process makes step past the kept lamp's.
    EXPECT_EQ(srv2.new_prop_id() % 1000000, 4);
}

// The server's own autosaves and its stop, with the world changed by players'
// requests: props placed, taken away and put anew under their id, chest
// contents, door states and dug blocks. A large stored world keeps each write
// going while the next changes arrive. Each autosave's file holds the world
// exactly as it stood at its tick, and a stop during a write holds the last.
TEST_F(SharedWorld, each_autosave_holds_its_ticks_world_and_a_stop_during_a_write_the_last) {
    for (int k = 0; k < 20000; ++k) {
        const glm::dvec3 at = Geom::block_center(Geom::FACE_NY, 500 + k % 200, 500 + k / 200, 64);
        const glm::dvec3 e = east_at(at), u = up_at(at);
        srv->world.props[0][900000000 + k] = Json::array({ItemIds::CHEST, at.x, at.y, at.z, e.x, e.y, e.z, u.x, u.y,
                                                          u.z, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0});
    }
    for (int k = 0; k < 200000; ++k) srv->world.edits[0][GridCell{Geom::FACE_NY, 100 + k % 400, 100 + k / 400, 64}] = 1;
    srv->claims.rebuild(srv->world.props);

    const glm::dvec3 c = centre(HOME), e = east_at(c);
    stand(a, c);
    hand_dig_tools(*srv, a.id());
    auto dig = [&](int di) { ask_block(a, GridCell{HOME.face, HOME.i + di, HOME.j, HOME.y}, Vox::AIR); };
    auto take = [&](int64_t id) { ask(a, "ask_prop_gone", {NetValue(0), NetValue(id)}); };
    // Row by row, so that the copy shares nothing with the server's tables.
    auto kept = [&] {
        ServerWorld w;
        for (const auto& [planet, rows] : std::as_const(srv->world.props))
            for (const auto& [id, row] : rows) w.props[planet][id] = row.json();
        for (const auto& [planet, cells] : std::as_const(srv->world.edits))
            for (const auto& [key, blk] : cells) w.edits[planet][key] = blk;
        w.bio = srv->world.bio;
        w.pstate = srv->world.pstate;
        return w;
    };
    auto expect_file_holds = [&](ServerWorld want) {
        ServerWorld back;
        ASSERT_EQ(WorldFile::read(rig.world_path(), back), WorldFile::Read::Loaded);
        EXPECT_TRUE(back.props[0] == want.props[0]);
        EXPECT_TRUE(back.edits[0] == want.edits[0]);
        EXPECT_EQ(back.bio[0], want.bio[0]);
        EXPECT_EQ(back.pstate[0], want.pstate[0]);
    };
    // Waits for the tick's next autosave; true when the write is still going.
    auto next_autosave = [&] {
        const int64_t runs = NetTestSeam::job_runs(*srv, ServerJob::SAVE);
        while (NetTestSeam::job_runs(*srv, ServerJob::SAVE) == runs) rig.frame();
        return srv->save().save_running();
    };

    dig(0);
    const int64_t p1 = place(a, ItemIds::CHEST, c, 1);
    const int64_t p2 = place(a, ItemIds::CHEST, c + e * 2.0, 2);
    const int64_t p3 = place(a, ItemIds::CHEST, c + e * 4.0, 3);
    hold(a, ItemIds::APPLE, 9);
    ask(a, "ask_chest_put", {NetValue(0), NetValue(p1), NetValue(ItemIds::APPLE), NetValue(7)});
    ASSERT_EQ(srv->world.props[0].count(p3), 1u);
    ASSERT_EQ(srv->world.bio[0][p1][ItemIds::APPLE], 7);

    ASSERT_TRUE(next_autosave());
    const ServerWorld first = kept();
    dig(1);
    const bool changed_during_write = srv->save().save_running();
    take(p2);
    take(p3);
    place(a, ItemIds::BED, c + e * 5.0, 3);  // p3's id holds another row now
    const int64_t p4 = place(a, ItemIds::CHEST, c + e * 6.0, 4);
    ask(a, "ask_prop_state", {NetValue(0), NetValue(p1), NetValue("door"), NetValue(1)});
    EXPECT_TRUE(changed_during_write);
    ASSERT_EQ(srv->world.props[0].count(p2), 0u);
    ASSERT_EQ(srv->world.props[0].at(p3)[0].get<double>(), ItemIds::BED);
    ASSERT_EQ(srv->world.pstate[0][p1]["door"], 1);
    ASSERT_TRUE(srv->save().collect_save(true));
    expect_file_holds(first);

    ASSERT_TRUE(next_autosave());
    const ServerWorld second = kept();
    ASSERT_TRUE(srv->save().collect_save(true));
    expect_file_holds(second);
    EXPECT_EQ(second.props.at(0).count(p4), 1u);

    // A third write, and the stop while it runs: the chest with the apples
    // goes, a prop comes, another door state and block.
    dig(2);
    ASSERT_TRUE(next_autosave());
    dig(3);
    const bool stopped_during_write = srv->save().save_running();
    take(p1);
    const int64_t p5 = place(a, ItemIds::CHEST, c + e * 8.0, 5);
    ask(a, "ask_prop_state", {NetValue(0), NetValue(p4), NetValue("door"), NetValue(1)});
    ASSERT_EQ(srv->world.props[0].count(p5), 1u);
    ASSERT_EQ(srv->world.bio[0].count(p1), 0u);
    const ServerWorld last = kept();
    rig.server.reset();
    expect_file_holds(last);
    EXPECT_TRUE(stopped_during_write);
}

TEST_F(SharedWorld, a_newcomer_finds_the_starter_set_in_the_chest_by_the_bed) {
    const std::vector<int64_t> chests = SpawnTown::chest_ids();
    ASSERT_EQ(chests.size(), 12u);
    const int64_t bed3 = chests[3];
    srv->world.bio[0][bed3][ItemIds::APPLE] = 25;  // more than the set: stays
    auto at_bed = [](int k) {
        const glm::dvec3 p = SpawnTown::bed_point(k);
        return p + glm::normalize(p) * 0.9;
    };
    stand(b, at_bed(0));  // the walk takes its time: before any wait starts
    // Asked from afar, by the server's record of the asker: nothing.
    ask(a, "ask_town_kit", {NetValue(3)});
    EXPECT_EQ(a.inbox.count("town_kit_ready"), 0);
    EXPECT_EQ(srv->world.bio[0][bed3].size(), 1u);
    stand(a, at_bed(3));
    ask(a, "ask_town_kit", {NetValue(3)});
    const auto& box = srv->world.bio[0][bed3];
    const std::map<int64_t, int64_t> want = {{ItemIds::APPLE, 25}, {ItemIds::METAL_FRAGMENT, 2}, {Vox::TABLE, 1},
                                             {ItemIds::SCANNER, 1},  {ItemIds::FLASHLIGHT, 1},     {ItemIds::SHARP_STONE, 1}};
    EXPECT_EQ(box, want);
    EXPECT_EQ(a.inbox.count("town_kit_ready"), 1);
    EXPECT_EQ(b.inbox.count("town_kit_ready"), 0);
    EXPECT_EQ(a.inbox.count("chest_state"), 1);
    EXPECT_EQ(b.inbox.count("chest_state"), 1);  // everyone sees the chest filled

    // Each of these is ignored: no answer, the chest as it was.
    srv->world.bio[0][chests[0]].clear();
    stand(a, at_bed(0));
    struct Case {
        const char* what;
        decltype(&a) who;
        NetArgs args;
        double wait;
    } cases[] = {
        {"again within a minute", &a, {NetValue(0)}, 30.0},
        {"a bed the town does not have", &b, {NetValue(12)}, 0.05},
        {"a negative bed", &b, {NetValue(-1)}, 0.05},
        {"a bed that is not a number", &b, {NetValue("0")}, 0.05},
        {"a bed across the house from the asker", &b, {NetValue(9)}, 0.05},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        a.inbox.clear();
        b.inbox.clear();
        ask(*k.who, "ask_town_kit", k.args, k.wait);
        EXPECT_EQ(k.who->inbox.count("town_kit_ready"), 0);
        EXPECT_TRUE(srv->world.bio[0][chests[0]].empty());
        EXPECT_EQ(srv->world.bio[0][chests[9]].size(), 0u);
    }
    // A newcomer's while later the same account may ask again (a minute is
    // not enough: an emptied kit does not make a newcomer); an account whose
    // kept kit holds anything may not.
    rig.run(31.0);
    ask(a, "ask_town_kit", {NetValue(0)});
    EXPECT_EQ(a.inbox.count("town_kit_ready"), 0);
    rig.run(Net::TOWN_KIT_RENEW, 0.5);
    ask(a, "ask_town_kit", {NetValue(0)});
    EXPECT_EQ(a.inbox.count("town_kit_ready"), 1);
    (*srv->world.accounts.find(b.acc(rig)))["kit"] = Json{{"inv", {{"145", 1}}}};
    stand(b, at_bed(1));
    ask(b, "ask_town_kit", {NetValue(1)});
    EXPECT_EQ(b.inbox.count("town_kit_ready"), 0);
}

TEST_F(SharedWorld, two_newcomers_who_woke_in_one_bed_get_a_chest_each) {
    const std::vector<int64_t> chests = SpawnTown::chest_ids();
    const glm::dvec3 bed3 = SpawnTown::bed_point(3) + glm::normalize(SpawnTown::bed_point(3)) * 0.9;
    stand(a, bed3);
    stand(b, bed3);
    // Both clients guessed bed 3; the first to ask keeps it.
    ask(a, "ask_town_kit", {NetValue(3)});
    ask(b, "ask_town_kit", {NetValue(3)});
    ASSERT_EQ(a.inbox.count("town_kit_ready"), 1);
    ASSERT_EQ(b.inbox.count("town_kit_ready"), 1);
    const auto given = [](const auto& p) {
        for (const auto& [name, args] : p.inbox.got)
            if (name == "town_kit_ready") return int(args[0].as_int());
        return -1;
    };
    EXPECT_EQ(given(a), 3);
    const int other = given(b);
    ASSERT_GE(other, 0);
    ASSERT_LT(other, SpawnTown::BEDS);
    EXPECT_NE(other, 3);
    for (int bed : {3, other}) EXPECT_EQ(srv->world.bio[0][chests[size_t(bed)]].size(), SpawnTown::STARTER.size()) << bed;
    // When the chest may be renewed for it, b asks from bed 3 again: its own
    // bed is still the one it got.
    rig.run(Net::TOWN_KIT_RENEW + 1.0);
    b.inbox.clear();
    stand(b, bed3);
    ask(b, "ask_town_kit", {NetValue(3)});
    EXPECT_EQ(given(b), other);
}

// A client holds back what arrives before its World and replays it in order.
TEST(NetDefer, four_hundred_messages_wait_for_the_world_and_the_rest_are_lost) {
    NetRig rig;
    rig.start_server();
    NetPeer& c = rig.join("c", "Вика");
    for (int k = 0; k < 401; ++k)
        EXPECT_TRUE(NetTestSeam::defer_until_world(*c.net, "put_drop", {NetValue(0), NetValue(k)}));
    ASSERT_EQ(NetTestSeam::pending_world(*c.net).size(), 400u);
    EXPECT_EQ(NetTestSeam::pending_world(*c.net).front().second[1].as_int(), 0);
    EXPECT_EQ(NetTestSeam::pending_world(*c.net).back().second[1].as_int(), 399);
}

// A hostile client sends every shared-world request with values no honest
// client sends: nothing is stored, nothing reaches the others, nothing breaks.
TEST_F(SharedWorld, a_hostile_client_changes_nothing) {
    const glm::dvec3 c = centre(HOME);
    stand(a, c);
    stand(b, c);
    const int64_t chest = place(b, ItemIds::CHEST, c, 1);
    srv->world.bio[0][chest] = {{ItemIds::APPLE, 3}};
    rig.run(0.1);
    const double nan = std::nan("");
    const glm::vec3 bad_v(nan, 0.0f, 0.0f);
    const glm::vec3 far_v = glm::vec3(c * 3.0);
    // Planet 1 is a real planet, but not the one the hostile player stands on.
    const std::vector<NetValue> planets = {NetValue(-1), NetValue(1), NetValue(6), NetValue(int64_t(1) << 40)};
    const std::vector<NetValue> ids = {NetValue(-1), NetValue(int64_t(b.id()) * 1000000 + 9), NetValue(int64_t(1) << 62)};
    const std::vector<NetValue> counts = {NetValue(0), NetValue(-5), NetValue(int64_t(1) << 40), NetValue(10000)};
    const std::vector<NetValue> items = {NetValue(-1), NetValue(99999), NetValue(int64_t(1) << 40)};
    NetInt32s junk_cells(4 * 200, 7);
    NetInt32s odd_cells = {1, 2, 3};
    NetDict junk_loot;
    junk_loot.set(NetValue("x"), NetValue(5));
    junk_loot.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(-4));
    NetDict junk_kit;
    junk_kit.set(NetValue("inv"), NetValue(junk_loot));
    std::vector<std::pair<std::string, NetArgs>> script;
    for (const NetValue& p : planets) {
        script.push_back({"ask_block", {p, NetValue(HOME.face), NetValue(HOME.i), NetValue(HOME.j), NetValue(HOME.y), NetValue(0)}});
        script.push_back({"ask_prop", {p, NetValue(int64_t(a.id()) * 1000000 + 1), NetValue(row_at(ItemIds::CHEST, c))}});
        script.push_back({"ask_clear", {p, NetValue(NetInt32s{0, 1, 1, 64}), NetValue(3)}});
        script.push_back({"ask_prop_gone", {p, NetValue(chest)}});
        script.push_back({"ask_chest_take", {p, NetValue(chest), NetValue(ItemIds::APPLE), NetValue(1)}});
        script.push_back({"z2_ask_crash", {p, NetValue(glm::vec3(c)), NetValue(1), NetValue("")}});
    }
    for (const auto& cell : std::vector<std::array<int64_t, 4>>{
             {-1, 5, 5, 64}, {6, 5, 5, 64}, {0, -1, 5, 64}, {0, 4352, 5, 64}, {0, 5, 5, 0}, {0, 5, 5, 128}, {0, 5, 5, 4096}})
        script.push_back({"ask_block", {NetValue(0), NetValue(cell[0]), NetValue(cell[1]), NetValue(cell[2]),
                                        NetValue(cell[3]), NetValue(0)}});
    for (int64_t blk : {int64_t(-1), int64_t(Vox::BEDROCK), int64_t(43), int64_t(1) << 33})
        script.push_back({"ask_block", {NetValue(0), NetValue(HOME.face), NetValue(HOME.i), NetValue(HOME.j),
                                        NetValue(HOME.y), NetValue(blk)}});
    for (const NetValue& id : ids) {
        script.push_back({"ask_prop", {NetValue(0), id, NetValue(row_at(ItemIds::CHEST, c))}});
        script.push_back({"ask_drop", {NetValue(0), id, NetValue(ItemIds::APPLE), NetValue(1), NetValue(glm::vec3(c))}});
        script.push_back({"ask_lamp_put", {NetValue(0), id, NetValue(glm::vec3(c))}});
        script.push_back({"ask_plant", {NetValue(0), id, NetValue(glm::vec3(c)), NetValue(glm::vec3(1, 0, 0)), NetValue(glm::vec3(0, 1, 0))}});
        script.push_back({"ask_sapling", {NetValue(0), id, NetValue(0), NetValue(1), NetValue(1), NetValue(64)}});
        script.push_back({"ask_corpse", {NetValue(0), id, NetValue(glm::vec3(c)), NetValue(glm::vec3(1, 0, 0)),
                                         NetValue(glm::vec3(0, 1, 0)), NetValue(junk_loot)}});
        script.push_back({"ask_safe_touch", {NetValue(0), id}});
        script.push_back({"ask_tree", {NetValue(0), id, NetValue(junk_cells), NetValue(NetInt32s(200, Vox::LOG))}});
    }
    for (const NetValue& n : counts)
        for (const NetValue& it : items) {
            script.push_back({"ask_chest_put", {NetValue(0), NetValue(chest), it, n}});
            script.push_back({"ask_chest_take", {NetValue(0), NetValue(chest), it, n}});
            script.push_back({"ask_drop", {NetValue(0), NetValue(int64_t(a.id()) * 1000000 + 2), it, n, NetValue(glm::vec3(c))}});
            script.push_back({"z2_ask_corpse_take_item", {NetValue(0), NetValue(1), it, n}});
        }
    for (const glm::vec3& v : {bad_v, far_v}) {
        const NetValue id(int64_t(a.id()) * 1000000 + 3);
        script.push_back({"ask_drop", {NetValue(0), id, NetValue(ItemIds::APPLE), NetValue(1), NetValue(v)}});
        script.push_back({"ask_lamp_put", {NetValue(0), id, NetValue(v)}});
        script.push_back({"ask_plant", {NetValue(0), id, NetValue(v), NetValue(v), NetValue(v)}});
        script.push_back({"z1_ask_wild_potato", {NetValue(0), id, NetValue(v), NetValue(v), NetValue(v)}});
        script.push_back({"ask_corpse", {NetValue(0), id, NetValue(v), NetValue(v), NetValue(v), NetValue(NetDict{})}});
        script.push_back({"z2_ask_crash", {NetValue(0), NetValue(v), NetValue(1), NetValue("arida")}});
        NetArray row = row_at(ItemIds::CHEST, c);
        row[1] = NetValue(double(v.x));
        script.push_back({"ask_prop", {NetValue(0), id, NetValue(row)}});
    }
    NetArray long_row(5000, NetValue(1.0));
    script.push_back({"ask_prop", {NetValue(0), NetValue(int64_t(a.id()) * 1000000 + 4), NetValue(long_row)}});
    script.push_back({"ask_prop", {NetValue(0), NetValue(int64_t(a.id()) * 1000000 + 4), NetValue(NetArray{})}});
    script.push_back({"ask_clear", {NetValue(0), NetValue(odd_cells), NetValue(99)}});
    script.push_back({"ask_clear", {NetValue(0), NetValue(junk_cells), NetValue(99)}});
    script.push_back({"ask_prop_state", {NetValue(0), NetValue(chest), NetValue(std::string(5000, 'x')), NetValue(1)}});
    script.push_back({"ask_prop_state", {NetValue(0), NetValue(chest), NetValue("burn"), NetValue(int64_t(1) << 50)}});
    script.push_back({"ask_kit", {NetValue(junk_kit)}});
    script.push_back({"ask_pot_cook", {NetValue(0), NetValue(chest + 77)}});
    script.push_back({"ask_pot_power", {NetValue(9), NetValue(chest), NetValue(true)}});
    script.push_back({"ask_drop_take", {NetValue(-1), NetValue(1)}});
    script.push_back({"ask_lamp_take", {NetValue(7), NetValue(1)}});
    script.push_back({"ask_corpse_take", {NetValue(0), NetValue(1)}});
    script.push_back({"z2_ask_crash_done", {NetValue(0), NetValue(1)}});
    script.push_back({"z2_ask_crash_done", {NetValue(-3), NetValue(int64_t(1) << 62)}});
    script.push_back({"ask_plant_gone", {NetValue(0), NetValue(1)}});
    script.push_back({"ask_sapling_gone", {NetValue(0), NetValue(1)}});
    script.push_back({"ask_town_kit", {NetValue(int64_t(1) << 40)}});
    script.push_back({"ask_town_kit", {NetValue(glm::vec3(1))}});
    // Wrong kinds are dropped by the call layer before any handler.
    script.push_back({"ask_block", {NetValue("0"), NetValue(0.5), NetValue(glm::vec3(1)), NetValue(1), NetValue(1), NetValue(1)}});

    srv->world.accounts.find(a.acc(rig))->erase("gain");
    const std::string before = WorldFile::to_json(srv->world).dump();
    b.inbox.clear();
    for (auto& [name, args] : script) {
        a.peer->net->send(SERVER, name, args);
        rig.run(1.0 / 60.0);
    }
    rig.run(1.2);
    Json after_doc = WorldFile::to_json(srv->world);
    // The kit of junk is stored cleaned to nothing; everything else is as before.
    after_doc["accounts"][std::to_string(a.acc(rig))].erase("kit");
    after_doc["accounts"][std::to_string(a.acc(rig))].erase("gain");
    after_doc["accounts"][std::to_string(a.acc(rig))].erase("gain_t");
    EXPECT_EQ(after_doc.dump(), before);
    EXPECT_TRUE(srv->world_drops[0].empty());
    EXPECT_TRUE(srv->world_crashes.empty());
    for (const auto& [m, args] : b.inbox.got) ADD_FAILURE() << "relayed to another player: " << m;
}

TEST_F(SharedWorld, the_server_times_a_pot_and_only_near_players_on_its_planet_pause_it) {
    const glm::dvec3 c = centre(HOME);
    stand(a, c);
    stand(b, c);
    const int64_t pot = place(a, ItemIds::POT, c, 5);
    ask(a, "ask_chest_put", {NetValue(0), NetValue(pot), NetValue(ItemIds::BUCKET_WATER), NetValue(1)});
    ask(a, "ask_chest_put", {NetValue(0), NetValue(pot), NetValue(ItemIds::APPLE), NetValue(2)});
    // A made-up id cooks nothing and leaves no empty contents behind.
    ask(a, "ask_pot_cook", {NetValue(0), NetValue(pot + 40)});
    EXPECT_EQ(a.inbox.denial(), "Не хватает продуктов");
    EXPECT_EQ(srv->world.bio[0].count(pot + 40), 0u);
    b.inbox.clear();
    ask(a, "ask_pot_cook", {NetValue(0), NetValue(pot)});
    ASSERT_NE(b.inbox.last("pot_cook"), nullptr);
    EXPECT_DOUBLE_EQ((*b.inbox.last("pot_cook"))[2].as_real(), 12.5);
    EXPECT_EQ((*b.inbox.last("pot_cook"))[3].as_int(), ItemIds::SOUP);
    const std::pair<int, int64_t> key{0, pot};
    ASSERT_EQ(srv->pot_cooks.count(key), 1u);

    // Reports that change nothing: the flag it already has, a sender on
    // another planet, a pot that is not cooking, and a player beyond the
    // report range.
    struct Case {
        const char* what;
        int stands_on;
        int64_t id;
        bool on;
        glm::dvec3 at;
    };
    const glm::dvec3 far = c + east_at(c) * (CookwareMachine::POWER_REPORT_RANGE + 15.0);
    const Case ignored[] = {{"same flag", 0, pot, true, c},
                            {"other planet", 1, pot, false, c},
                            {"not cooking", 0, pot + 1, false, c},
                            {"too far", 0, pot, false, far}};
    for (const Case& k : ignored) {
        stand(b, k.at, k.stands_on);
        a.inbox.clear();
        ask(b, "ask_pot_power", {NetValue(0), NetValue(k.id), NetValue(k.on)});
        EXPECT_EQ(a.inbox.count("pot_cook"), 0) << k.what;
        EXPECT_TRUE(srv->pot_cooks.at(key).on) << k.what;
    }

    // A near player sees the stove go dark: everyone learns the time left,
    // and the server's clock stands still until power comes back.
    stand(b, c);
    a.inbox.clear();
    ask(b, "ask_pot_power", {NetValue(0), NetValue(pot), NetValue(false)});
    ASSERT_EQ(a.inbox.count("pot_cook"), 1);
    const double left = srv->pot_cooks.at(key).left;
    EXPECT_DOUBLE_EQ((*a.inbox.last("pot_cook"))[2].as_real(), left);
    rig.run(4.0);
    EXPECT_DOUBLE_EQ(srv->pot_cooks.at(key).left, left);
    ask(a, "ask_pot_power", {NetValue(0), NetValue(pot), NetValue(false)});
    EXPECT_EQ(a.inbox.count("pot_cook"), 1);
    ask(a, "ask_pot_power", {NetValue(0), NetValue(pot), NetValue(true)});
    EXPECT_EQ(a.inbox.count("pot_cook"), 2);

    // Power back: the meal is made once, on the server, with the bucket back.
    b.inbox.clear();
    rig.run(left + 1.5);
    EXPECT_EQ(srv->pot_cooks.count(key), 0u);
    ASSERT_NE(b.inbox.last("pot_cook"), nullptr);
    EXPECT_EQ((*b.inbox.last("pot_cook"))[2].as_real(), 0.0);
    const auto& box = srv->world.bio[0][pot];
    EXPECT_EQ(box.count(ItemIds::APPLE), 0u);
    EXPECT_EQ(box.at(ItemIds::SOUP), 1);
    EXPECT_EQ(box.at(ItemIds::BUCKET), 1);
    EXPECT_EQ(b.inbox.count("chest_state"), 1);
}

// A meal is started at the pot: from beyond reach of where the server has
// the sender, nobody starts another's meal.
TEST_F(SharedWorld, a_pot_cooks_only_for_a_player_within_reach) {
    const glm::dvec3 c = centre(HOME);
    stand(a, c);
    const int64_t pot = place(a, ItemIds::POT, c, 7);
    ask(a, "ask_chest_put", {NetValue(0), NetValue(pot), NetValue(ItemIds::BUCKET_WATER), NetValue(1)});
    ask(a, "ask_chest_put", {NetValue(0), NetValue(pot), NetValue(ItemIds::APPLE), NetValue(2)});
    stand(b, c + east_at(c) * 40.0);
    ask(b, "ask_pot_cook", {NetValue(0), NetValue(pot)});
    EXPECT_EQ(b.inbox.denial(), "Слишком далеко");
    EXPECT_TRUE(srv->pot_cooks.empty());
    stand(b, c + east_at(c) * 3.0);
    ask(b, "ask_pot_cook", {NetValue(0), NetValue(pot)});
    EXPECT_EQ(srv->pot_cooks.size(), 1u);
}

// Saplings and blocks set where the journal held nothing stay in the world
// file for good: an account has only so many of each.
TEST_F(SharedWorld, saplings_and_blocks_in_empty_cells_are_counted_per_account) {
    using Kind = AccountQuotas::Kind;
    const glm::dvec3 c = centre(HOME);
    stand(a, c + up_at(c) * 1.0);
    auto sapling = [&](int counter, int di) {
        const int64_t id = int64_t(a.id()) * 1000000 + counter;
        ask(a, "ask_sapling", {NetValue(0), NetValue(id), NetValue(HOME.face), NetValue(HOME.i + di), NetValue(HOME.j),
                               NetValue(HOME.y + 1)});
        return srv->world.saplings[0].count(id) != 0;
    };
    EXPECT_TRUE(sapling(1, 0));
    EXPECT_EQ(srv->quotas.count(Kind::SAPLING, a.acc(rig)), 1);
    for (int k = 0; k < AccountQuotas::row(Kind::SAPLING).limit; ++k) srv->quotas.add(Kind::SAPLING, 3, k, a.acc(rig));
    EXPECT_FALSE(sapling(2, 1));
    EXPECT_EQ(a.inbox.denial(), AccountQuotas::refusal(Kind::SAPLING));
    ask(a, "ask_sapling_gone", {NetValue(0), NetValue(int64_t(a.id()) * 1000000 + 1)});
    EXPECT_EQ(srv->quotas.count(Kind::SAPLING, a.acc(rig)), AccountQuotas::row(Kind::SAPLING).limit);

    // Open cells just over the seed's ground beside HOME, stones in the bag
    // to set there and the tools to dig one out again.
    BlockView& view = srv->server_blocks();
    auto open_over = [&view](int i) {
        GridCell g{HOME.face, i, HOME.j, HOME.y};
        while (!block_passable(view.block(0, g))) ++g.y;
        return g;
    };
    hold(a, Vox::STONE, 3);
    hand_dig_tools(*srv, a.id());
    const GridCell sky = open_over(HOME.i + 1);
    ask_block(a, sky, Vox::STONE);
    EXPECT_EQ(srv->world.edits[0].count(sky), 1u);
    EXPECT_EQ(srv->quotas.count(Kind::BLOCK, a.acc(rig)), 1);
    for (int k = 0; k < AccountQuotas::row(Kind::BLOCK).limit; ++k) srv->quotas.add(Kind::BLOCK, 3, k, a.acc(rig));
    const GridCell next = open_over(HOME.i + 2);
    ask_block(a, next, Vox::STONE);
    EXPECT_EQ(srv->world.edits[0].count(next), 0u);
    EXPECT_EQ(a.inbox.denial(), AccountQuotas::refusal(Kind::BLOCK));
    EXPECT_EQ(kept(a, Vox::STONE), 2);  // the refused block stays in the bag
    // A cell the journal holds already adds nothing: it may be built again.
    ask_block(a, sky, Vox::AIR);
    ask_block(a, sky, Vox::STONE);
    EXPECT_EQ(srv->world.edits[0].at(sky), Vox::STONE);
}

TEST_F(SharedWorld, a_pot_taken_apart_while_it_cooks_stops_cooking) {
    const glm::dvec3 c = centre(HOME);
    stand(a, c);
    const int64_t pot = place(a, ItemIds::POT, c, 6);
    srv->world.bio[0][pot] = {{ItemIds::BUCKET_WATER, 1}, {ItemIds::APPLE, 2}};
    ask(a, "ask_pot_cook", {NetValue(0), NetValue(pot)});
    ASSERT_EQ(srv->pot_cooks.size(), 1u);
    ask(a, "ask_prop_gone", {NetValue(0), NetValue(pot)});
    EXPECT_TRUE(srv->pot_cooks.empty());
    b.inbox.clear();
    rig.run(14.0);
    EXPECT_EQ(b.inbox.count("pot_cook"), 0);
    EXPECT_EQ(b.inbox.count("chest_state"), 0);
}
