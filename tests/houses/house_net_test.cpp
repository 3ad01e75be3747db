// The server's houses and cats on the loopback rig: a real server and two
// clients whose requests are legal in form and false in their claims (where
// they stand, which planet, whose cat). The server judges every request
// against its own record of the sender.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "houses/house_cat.h"
#include "houses/house_grid.h"
#include "houses/house_life.h"
#include "houses/houses_part.h"
#include "houses/house_net.h"
#include "world/item_ids.h"
#include "net/net_catalog.h"
#include "net/net_inbox.h"
#include "net/net_rig.h"
#include "net/world_file.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/net_prop_row.h"
#include "props/props_part.h"
#include "sky/sky_clock.h"
#include "world/block_fakes.h"
#include "world/world_fixture.h"

using engine::Json;
using engine::NetArgs;
using engine::NetArray;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;
constexpr int64_t CID = 2000001;
constexpr const char* ANSWERS[] = {"house_state", "house_theft", "house_cleared", "cat_info",
                                   "cat_seen",    "cat_fed",     "cat_petted"};
const GridCell HOME{Geom::FACE_PX, 1000, 1000, 65};
glm::dvec3 east_of(const glm::dvec3& p, double metres) {
    const glm::dvec3 e = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), glm::normalize(p)));
    return glm::normalize(p + e * metres) * glm::length(p);
}
const glm::dvec3 CHEST_AT = house_grid::floor_point(HOME);

NetValue row(std::initializer_list<int64_t> v) { return NetValue(NetArray(v.begin(), v.end())); }

struct Client {
    NetPeer* peer = nullptr;
    Inbox inbox;
    int id() const { return peer->net->local_id(); }
};

struct HouseServer : ::testing::Test {
    NetRig rig;
    Net* srv = nullptr;
    HouseNet* houses = nullptr;
    Client a, b;  // a builds the house and keeps the cat; b tries everything against it

    void SetUp() override {
        srv = rig.start_server().net;
        houses = srv->house_net;
        a.peer = &rig.join("a", "Аня");
        b.peer = &rig.join("b", "Боря");
        for (Client* c : {&a, &b})
            for (const char* m : ANSWERS)
                c->peer->net->rpc().set_handler(NetCatalog::HOUSE_NET, m,
                                                [c, m](const NetArgs& args) { c->inbox.got.emplace_back(m, args); });
        put_chest(CID, CHEST_AT, acc(a));
        go_to(rig, *a.peer, CHEST_AT + glm::normalize(CHEST_AT) * 1.0);
        go_to(rig, *b.peer, east_of(CHEST_AT, 3.0));
        for (Client* c : {&a, &b}) ask(*c, "ask_hello", {NetValue(0)});
    }
    int64_t acc(const Client& c) const { return srv->peers.at(c.id()).acc; }
    void put_chest(int64_t id, const glm::dvec3& at, int64_t built_by) {
        Json r = Json::array({ItemIds::CHEST, at.x, at.y, at.z});
        while (r.size() < 21) r.push_back(0);
        r.push_back(built_by);
        srv->world.props[0][id] = r;
    }
    void ask(Client& c, std::string_view name, NetArgs args, double wait = 0.1) {
        c.peer->net->rpc().call(SERVER, NetCatalog::HOUSE_NET, name, std::move(args));
        rig.run(wait);
    }
    NetArgs four_rows() const {
        NetArray rows;
        for (int d = 0; d < 4; ++d) rows.push_back(row({HOME.face, HOME.i, HOME.j + d, HOME.y, d}));
        return {NetValue(0), NetValue(CID), NetValue(std::move(rows))};
    }
    // A reported house whose mice move in at the next pass.
    void infest() {
        ask(a, "ask_house", four_rows());
        srv->sky_clock()->day += 1;
        houses->house_pass();
        rig.run(0.1);
    }
    // A wild cat by the infested house, fed by a.
    int64_t a_cat() {
        infest();
        ask(a, "ask_cat_spawn", {NetValue(0), NetValue(CID), NetValue(glm::vec3(east_of(CHEST_AT, 2.0))), NetValue(7)});
        const int64_t id = houses->next_cat - 1;
        ask(a, "ask_cat_feed", {NetValue(0), NetValue(id), NetValue(CID), NetValue(glm::vec3(CHEST_AT)),
                                NetValue(glm::vec3(CHEST_AT))});
        return id;
    }
};

}  // namespace

TEST_F(HouseServer, a_house_is_recorded_only_from_a_sender_standing_by_it_on_that_planet) {
    // b walks 200 m off and reports the house; a claims planet 1 while on planet 0.
    go_to(rig, *b.peer, east_of(CHEST_AT, 200.0));
    ask(b, "ask_house", four_rows());
    NetArgs other = four_rows();
    other[0] = NetValue(1);
    ask(a, "ask_house", std::move(other));
    EXPECT_TRUE(houses->houses[0].empty());
    EXPECT_TRUE(houses->houses[1].empty());
    EXPECT_EQ(b.inbox.count("house_state") + a.inbox.count("house_state"), 0);

    // From a by the chest: recorded; malformed rows are dropped, the side clamped.
    NetArray rows = {row({HOME.face, HOME.i, HOME.j, HOME.y, 9}), row({1, 2, 3}), NetValue("x")};
    ask(a, "ask_house", {NetValue(0), NetValue(CID), NetValue(std::move(rows))});
    ASSERT_EQ(houses->houses[0].count(CID), 1u);
    const HouseNet::House& h = houses->houses[0][CID];
    ASSERT_EQ(h.cands.size(), 1u);
    EXPECT_EQ(h.cands[0][4], 3);
    EXPECT_LT(h.start, 0.0);
    EXPECT_EQ(a.inbox.count("house_state"), 1);
    EXPECT_EQ(b.inbox.count("house_state"), 0) << "the answer goes to the sender only";

    // A chest that is not a chest row, or a town prop, makes no house.
    srv->world.props[0][CID + 1] = Json::array({ItemIds::DOOR, CHEST_AT.x, CHEST_AT.y, CHEST_AT.z});
    NetArgs door = four_rows();
    door[1] = NetValue(CID + 1);
    ask(a, "ask_house", std::move(door));
    EXPECT_EQ(houses->houses[0].count(CID + 1), 0u);
}

// The hello opens a planet's houses and cats only for the planet the server
// has the sender on: one naming another planet, or nonsense, gets nothing.
TEST_F(HouseServer, a_hello_greets_only_for_the_senders_own_planet) {
    infest();  // a house on planet 0 for the answers to show
    houses->houses[1][CID + 1] = houses->houses[0][CID];
    for (const NetValue& named : {NetValue(1), NetValue(int64_t(1) << 40), NetValue("0")}) {
        SCOPED_TRACE(named.as_text());
        b.inbox.clear();
        const size_t planets = houses->houses.size();
        ask(b, "ask_hello", {named});
        EXPECT_EQ(b.inbox.count("house_state"), 0);
        EXPECT_EQ(houses->houses.size(), planets);  // no planet made up for it
    }
    ask(b, "ask_hello", {NetValue(0)});
    ASSERT_GE(b.inbox.count("house_state"), 1);
    EXPECT_EQ(b.inbox.last("house_state") ? (*b.inbox.last("house_state"))[0].as_int() : -1, 0);
}

TEST_F(HouseServer, mice_move_in_steal_food_first_and_a_guarding_cat_clears_them) {
    srv->bio_of(0, CID) = {{ItemIds::APPLE, 1}, {Vox::STONE, 1}, {ItemIds::PICK_STONE, 1}};
    ask(a, "ask_house", four_rows());
    houses->house_pass();
    EXPECT_LT(houses->houses[0][CID].start, 0.0) << "nothing for 0.4 game days";
    infest();
    HouseNet::House& h = houses->houses[0][CID];
    ASSERT_GE(h.start, 0.0);
    EXPECT_EQ(h.burrows.size(), 2u) << "four candidates give two burrows";
    srv->sky_clock()->day += 2;
    houses->house_pass();
    rig.run(0.1);
    EXPECT_EQ(srv->bio_of(0, CID).count(ItemIds::APPLE), 0u) << "the apple goes first";
    EXPECT_EQ(srv->bio_of(0, CID).at(Vox::STONE), 1) << "never the last of a kind";
    EXPECT_EQ(srv->bio_of(0, CID).at(ItemIds::PICK_STONE), 1) << "never a tool";
    EXPECT_EQ(h.stash.at(ItemIds::APPLE), 1);
    ASSERT_NE(a.inbox.last("house_theft"), nullptr);
    EXPECT_EQ((*a.inbox.last("house_theft"))[2].as_int(), ItemIds::APPLE);
    EXPECT_GT(h.next, houses->houses[0][CID].start);

    // a tames a cat that guards the house; a day later the stash is back.
    ask(a, "ask_cat_spawn", {NetValue(0), NetValue(CID), NetValue(glm::vec3(east_of(CHEST_AT, 2.0))), NetValue(-1)});
    const int64_t id = houses->next_cat - 1;
    ASSERT_EQ(houses->cats[0].count(id), 1u);
    EXPECT_EQ(houses->cats[0][id].coat, 2) << "a coat of -1 is coat 2";
    ask(a, "ask_cat_feed", {NetValue(0), NetValue(id), NetValue(CID), NetValue(glm::vec3(CHEST_AT)), NetValue(glm::vec3(CHEST_AT))});
    EXPECT_EQ(houses->cats[0][id].house, CID);
    houses->house_pass();
    srv->sky_clock()->day += 1;
    houses->house_pass();
    rig.run(0.1);
    EXPECT_LT(h.start, 0.0);
    EXPECT_TRUE(h.stash.empty());
    EXPECT_EQ(srv->bio_of(0, CID).at(ItemIds::APPLE), 1);
    ASSERT_NE(a.inbox.last("house_cleared"), nullptr);
    EXPECT_EQ((*a.inbox.last("house_cleared"))[2].as_int(), 1);
}

TEST_F(HouseServer, another_players_cat_cannot_be_fed_moved_rehomed_or_taken) {
    const int64_t id = a_cat();
    HouseNet::Cat& cat = houses->cats[0][id];
    ASSERT_TRUE(cat.tamed);
    EXPECT_EQ(cat.acc, acc(a));
    EXPECT_EQ(cat.driver, a.id());
    EXPECT_EQ(cat.coat, 1) << "a coat of 7 is coat 1";

    // b feeds a's cat: refused with a's nickname, and nothing changes.
    ask(b, "ask_cat_feed", {NetValue(0), NetValue(id), NetValue(0), NetValue(glm::vec3(0.0f)), NetValue(glm::vec3(0.0f))});
    ASSERT_NE(b.inbox.last("cat_fed"), nullptr);
    EXPECT_FALSE((*b.inbox.last("cat_fed"))[2].as_bool());
    EXPECT_EQ((*b.inbox.last("cat_fed"))[3].as_text(), "Это кот игрока Аня - кормит его только хозяин");
    EXPECT_EQ(cat.acc, acc(a));

    // b moves it as if it drove it: not stored, not relayed.
    const glm::dvec3 before = cat.pos;
    a.inbox.clear();
    ask(b, "cat_pos", {NetValue(0), NetValue(id), NetValue(glm::vec3(east_of(CHEST_AT, 5.0))),
                       NetValue(glm::vec3(0, 0, -1)), NetValue(4)});
    EXPECT_EQ(cat.pos, before);
    EXPECT_EQ(a.inbox.count("cat_seen"), 0);
    // Its driver reports a place 150 m from where the server has it: refused too.
    ask(a, "cat_pos", {NetValue(0), NetValue(id), NetValue(glm::vec3(east_of(CHEST_AT, 150.0))),
                       NetValue(glm::vec3(0, 0, -1)), NetValue(4)});
    EXPECT_EQ(cat.pos, before);
    // A real step of the driver is relayed to b.
    const glm::dvec3 step = east_of(CHEST_AT, 1.0);
    ask(a, "cat_pos", {NetValue(0), NetValue(id), NetValue(glm::vec3(step)), NetValue(glm::vec3(0, 0, -1)), NetValue(4)});
    EXPECT_LT(glm::length(cat.pos - step), 1e-3);
    EXPECT_EQ(b.inbox.count("cat_seen"), 1);
    EXPECT_EQ(a.inbox.count("cat_seen"), 0) << "not back to the driver";

    // b rehomes it to its own chest: only the owner may.
    put_chest(CID + 5, east_of(CHEST_AT, 4.0), acc(b));
    ask(b, "ask_cat_home", {NetValue(0), NetValue(id), NetValue(CID + 5), NetValue(glm::vec3(east_of(CHEST_AT, 4.0))),
                            NetValue(glm::vec3(0.0f))});
    EXPECT_EQ(cat.house, CID);
    // b frees it by reporting the house gone: an infested house stays.
    ask(b, "ask_house_gone", {NetValue(0), NetValue(CID)});
    EXPECT_EQ(houses->houses[0].count(CID), 1u);

    // A cat id the server never gave out, and a second cat for a.
    ask(b, "ask_cat_feed", {NetValue(0), NetValue(99), NetValue(0), NetValue(glm::vec3(0.0f)), NetValue(glm::vec3(0.0f))});
    EXPECT_EQ((*b.inbox.last("cat_fed"))[1].as_int(), 99);
    EXPECT_FALSE((*b.inbox.last("cat_fed"))[2].as_bool());
    EXPECT_EQ((*b.inbox.last("cat_fed"))[3].as_text(), "");
    houses->cats[0][50] = HouseNet::Cat{};
    houses->cats[0][50].pos = east_of(CHEST_AT, 1.0);
    ask(a, "ask_cat_feed", {NetValue(0), NetValue(50), NetValue(0), NetValue(glm::vec3(0.0f)), NetValue(glm::vec3(0.0f))});
    EXPECT_EQ((*a.inbox.last("cat_fed"))[3].as_text(), "У тебя уже есть кот - второго не приручить");

    // Petting a's cat from b goes to its driver, a.
    ask(b, "ask_cat_pet", {NetValue(0), NetValue(id)});
    ASSERT_NE(a.inbox.last("cat_petted"), nullptr);
    EXPECT_EQ((*a.inbox.last("cat_petted"))[2].as_int(), b.id());
}

TEST_F(HouseServer, a_broken_burrow_spills_its_share_and_only_from_near_it) {
    infest();
    HouseNet::House& h = houses->houses[0][CID];
    h.stash = {{ItemIds::APPLE, 5}};
    go_to(rig, *b.peer, east_of(CHEST_AT, 60.0));
    ask(b, "ask_burrow_gone", {NetValue(0), NetValue(CID), NetValue(0)});
    EXPECT_EQ(h.burrows.size(), 2u) << "b is 60 m away";
    ask(a, "ask_burrow_gone", {NetValue(0), NetValue(CID), NetValue(5)});
    EXPECT_EQ(h.burrows.size(), 2u) << "no such burrow";
    const size_t drops = srv->world_drops[0].size();
    ask(a, "ask_burrow_gone", {NetValue(0), NetValue(CID), NetValue(0)});
    EXPECT_EQ(h.burrows.size(), 1u);
    EXPECT_EQ(h.stash.at(ItemIds::APPLE), 2) << "ceil(5 / 2) fell";
    ASSERT_EQ(srv->world_drops[0].size(), drops + 1);
    EXPECT_EQ(srv->world_drops[0].rbegin()->second.count, 3);
    ask(a, "ask_burrow_gone", {NetValue(0), NetValue(CID), NetValue(0)});
    EXPECT_TRUE(h.stash.empty());
    EXPECT_EQ(h.burrows.size(), 1u) << "an infested house digs a new one from its candidates";
}

TEST_F(HouseServer, a_restart_brings_back_the_house_and_its_cat_asleep_with_no_driver) {
    const int64_t id = a_cat();
    houses->houses[0][CID].stash = {{ItemIds::APPLE, 2}};
    srv->save().mark_dirty();
    rig.server.reset();  // the final save on stop
    srv = rig.start_server().net;
    rig.run(0.2);
    HouseNet& back = *srv->house_net;
    ASSERT_EQ(back.houses[0].count(CID), 1u);
    EXPECT_GE(back.houses[0][CID].start, 0.0);
    EXPECT_EQ(back.houses[0][CID].stash.at(ItemIds::APPLE), 2);
    ASSERT_EQ(back.cats[0].count(id), 1u);
    const HouseNet::Cat& c = back.cats[0][id];
    EXPECT_TRUE(c.tamed);
    EXPECT_EQ(c.house, CID);
    EXPECT_EQ(c.st, HouseNet::ST_SLEEP);
    EXPECT_EQ(c.driver, 0);
    EXPECT_EQ(back.next_cat, id + 1);
}

TEST(HouseNetFile, a_bad_section_keeps_what_is_sound) {
    HouseNet n;
    n.load_data(Json{{"houses",
                      {{"0",
                        {{"7",
                          {{"p", {1.0, 2.0}},
                           {"found", "2.5"},
                           {"start", 3.0},
                           {"mice", 2.0},
                           {"stash", {{"145", 2}, {"x", 1}, {"146", "3"}}},
                           {"burrows", {{1, 2, 3, 4, 1}, {1, 2}}},
                           {"colour", "blue"}}}}},
                       {"x", {{"8", {}}}}}},
                     {"cats",
                      {{"0",
                        {{"9", {{"tamed", true}, {"town", true}, {"st", 5}, {"coat", "2"}, {"nick", 4}, {"acc", 12.0}}},
                         {"y", {{"tamed", true}}}}}}},
                     {"next_cat", 4}});
    ASSERT_EQ(n.houses[0].count(7), 1u);
    const HouseNet::House& h = n.houses[0][7];
    EXPECT_EQ(h.pos, glm::dvec3(0.0)) << "two numbers are no position";
    EXPECT_EQ(h.found, 0.0) << "a number as text takes the default";
    EXPECT_EQ(h.start, 3.0);
    EXPECT_EQ(h.mice, 2);
    EXPECT_EQ(h.stash, (std::map<int, int>{{145, 2}}));
    EXPECT_EQ(h.burrows.size(), 1u);
    EXPECT_EQ(n.houses.count(-1), 0u);
    ASSERT_EQ(n.cats[0].size(), 1u);
    const HouseNet::Cat& c = n.cats[0][9];
    EXPECT_TRUE(c.tamed);
    EXPECT_FALSE(c.town) << "a tamed cat is no town cat";
    EXPECT_EQ(c.st, HouseNet::ST_SLEEP);
    EXPECT_EQ(c.coat, 0);
    EXPECT_EQ(c.nick, "");
    EXPECT_EQ(c.acc, 12);
    EXPECT_EQ(n.next_cat, 10) << "raised past the highest cat id";

    HouseNet empty;
    empty.next_cat = 5;
    empty.load_data(Json::array());
    EXPECT_TRUE(empty.houses.empty());
    EXPECT_EQ(empty.next_cat, 5);
    empty.load_data(Json{{"next_cat", -3}});
    EXPECT_EQ(empty.next_cat, 1);
    // What is written reads back the same.
    HouseNet again;
    again.load_data(n.save_data());
    EXPECT_EQ(again.save_data(), n.save_data());
}

TEST_F(HouseServer, a_client_shows_only_what_concerns_its_own_planet) {
    // A client of its own: the fixture's two record their answers instead.
    NetPeer& c = rig.join("c", "Вика");
    World* world = enter_game(c);
    give_data(*world, {ChunkKey{HOME.face, HOME.i / 16, HOME.j / 16}});
    auto* body = world->parent()->make_child<::FakeFollowedBody>();
    body->pos = CHEST_AT + glm::normalize(CHEST_AT) * 1.0;
    world->set_player(body);
    rig.run(0.5);
    HouseLife* life = world->part<HousesPart>()->house_life();
    ASSERT_NE(life, nullptr);
    ASSERT_TRUE(life->is_net());
    auto info = [](const glm::dvec3& at) {
        HouseNet::Cat c;
        c.pos = c.home = at;
        return HouseNet::cat_public(c);
    };
    const glm::dvec3 spot = east_of(CHEST_AT, 2.0);
    srv->rpc().call(c.net->local_id(), HouseNet::PATH, "cat_info", {NetValue(1), NetValue(int64_t(70)), NetValue(info(spot))});
    srv->rpc().call(c.net->local_id(), HouseNet::PATH, "cat_info", {NetValue(0), NetValue(int64_t(71)), NetValue(info(spot))});
    rig.run(2.5);
    HouseCat* cat = life->nearest_cat(spot);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->net_id, 71) << "the cat of planet 1 is not shown on planet 0";
    EXPECT_TRUE(cat->puppet) << "nobody named this client its driver";
    EXPECT_EQ(life->cat_node(), nullptr) << "a wild cat is nobody's";
    EXPECT_TRUE(life->to_dict().empty()) << "online nothing of house life is saved";
}

TEST_F(HouseServer, wild_cats_come_only_where_the_rules_allow) {
    ask(a, "ask_house", four_rows());
    auto spawn = [&](Client& c, int64_t cid, const glm::dvec3& at, int64_t planet = 0) {
        const int64_t before = houses->next_cat;
        ask(c, "ask_cat_spawn", {NetValue(planet), NetValue(cid), NetValue(glm::vec3(at)), NetValue(0)});
        return houses->next_cat != before;
    };
    EXPECT_FALSE(spawn(a, CID, east_of(CHEST_AT, 25.0))) << "the house has no mice";
    infest();
    EXPECT_FALSE(spawn(a, CID + 9, east_of(CHEST_AT, 25.0))) << "no such house";
    EXPECT_FALSE(spawn(a, CID, east_of(CHEST_AT, 45.0))) << "more than 40 m from the house";
    EXPECT_FALSE(spawn(a, CID, east_of(CHEST_AT, 25.0), 1)) << "a is on planet 0";
    ASSERT_TRUE(spawn(a, CID, east_of(CHEST_AT, 25.0)));
    EXPECT_EQ(a.inbox.count("cat_info") + b.inbox.count("cat_info"), 2) << "both greeted peers hear of it";
    EXPECT_FALSE(spawn(b, CID, east_of(CHEST_AT, 20.0))) << "another cat within 80 m";

    // A house of a full planet gets no cat: 12 cats of any kind.
    put_chest(CID + 2, east_of(CHEST_AT, 500.0), 0);
    go_to(rig, *a.peer, east_of(CHEST_AT, 500.0));
    NetArgs far = four_rows();
    far[1] = NetValue(CID + 2);
    ask(a, "ask_house", std::move(far));
    srv->sky_clock()->day += 1;
    houses->house_pass();
    for (int k = 0; k < 11; ++k) houses->cats[0][100 + k].pos = east_of(CHEST_AT, -1000.0 - 100.0 * k);
    EXPECT_FALSE(spawn(a, CID + 2, east_of(CHEST_AT, 510.0)));

    // Mice caught from another planet's claim or for a quiet house change nothing.
    const int mice = houses->houses[0][CID].mice;
    ask(b, "ask_mouse_caught", {NetValue(1), NetValue(CID)});
    EXPECT_EQ(houses->houses[0][CID].mice, mice);
    ask(b, "ask_mouse_caught", {NetValue(0), NetValue(CID)});
    EXPECT_EQ(houses->houses[0][CID].mice, mice - 1);
    EXPECT_GE(houses->houses[0][CID].regrow, 0.0);
}

TEST_F(HouseServer, the_town_stray_is_one_at_a_time_and_waits_half_a_day_after_a_taming) {
    const glm::dvec3 town = SpawnGuard::dir() * (Geom::layer_radius(66) + 1.0);
    go_to(rig, *a.peer, town);
    auto stray = [&](const glm::dvec3& at) {
        const int64_t before = houses->next_cat;
        ask(a, "ask_cat_spawn", {NetValue(0), NetValue(HouseNet::TOWN_CID), NetValue(glm::vec3(at)), NetValue(1)});
        return houses->next_cat != before ? houses->next_cat - 1 : int64_t(0);
    };
    EXPECT_EQ(stray(east_of(town, 2000.0)), 0) << "outside the guarded square";
    EXPECT_EQ(stray(east_of(town, 65.0)), 0) << "more than 60 m from the sender";
    const int64_t id = stray(east_of(town, 5.0));
    ASSERT_NE(id, 0);
    EXPECT_TRUE(houses->cats[0][id].town);
    EXPECT_EQ(stray(east_of(town, 6.0)), 0) << "a wild stray is about";
    ask(a, "ask_cat_feed", {NetValue(0), NetValue(id), NetValue(0), NetValue(glm::vec3(0.0f)), NetValue(glm::vec3(0.0f))});
    ASSERT_TRUE(houses->cats[0][id].tamed);
    EXPECT_FALSE(houses->cats[0][id].town);
    EXPECT_EQ(stray(east_of(town, 6.0)), 0) << "half a game day first";
    srv->sky_clock()->day += 1;
    EXPECT_NE(stray(east_of(town, 6.0)), 0);
}

TEST_F(HouseServer, the_server_learns_a_house_from_the_client_that_sees_it) {
    NetPeer& c = rig.join("c", "Вика");
    World* world = enter_game(c);
    const ChunkKey key{HOME.face, HOME.i / 16, HOME.j / 16};
    give_data(*world, {key});
    // A 3 x 3 stone room on the flat chunk (grass at layer 61), roofed.
    const BlockCell chest_cell{HOME.face, HOME.i, HOME.j, 62};
    for (int di = -1; di <= 3; ++di)
        for (int dj = -1; dj <= 3; ++dj) {
            const bool wall = di < 0 || dj < 0 || di > 2 || dj > 2;
            for (int y = 62; y <= 63; ++y) world->set_block_ijy(HOME.face, HOME.i + di, HOME.j + dj, y, wall ? Vox::STONE : Vox::AIR);
            world->set_block_ijy(HOME.face, HOME.i + di, HOME.j + dj, 64, Vox::PLANKS);
        }
    const glm::dvec3 at = house_grid::floor_point(chest_cell);
    constexpr int64_t ID = CID + 7;
    put_chest(ID, at, 0);
    PropRowFields f;
    f.item = ItemIds::CHEST;
    f.position = at;
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    f.basis = glm::dmat3(east, up, glm::cross(east, up));
    ASSERT_NE(world->part<PropsPart>()->spawn_net_prop(*world, 0, ID, PropRows::make(f)), nullptr);
    go_to(rig, c, house_grid::floor_point({HOME.face, HOME.i + 1, HOME.j + 1, 62}) + up * 0.9);
    auto* body = world->parent()->make_child<::FakeFollowedBody>();
    body->pos = house_grid::floor_point({HOME.face, HOME.i + 1, HOME.j + 1, 62}) + up * 0.9;
    world->set_player(body);
    rig.run(8.0);  // a report scan every 6 s
    ASSERT_EQ(houses->houses[0].count(ID), 1u);
    EXPECT_FALSE(houses->houses[0][ID].cands.empty());
    EXPECT_LE(houses->houses[0][ID].cands.size(), size_t(HouseNet::CANDS_MAX));
    HouseLife* life = world->part<HousesPart>()->house_life();
    EXPECT_TRUE(life->house_ready(house_grid::cell_key(chest_cell)));
    // Walking away and back sends nothing new: the rows did not change.
    const double found = houses->houses[0][ID].found;
    houses->houses[0][ID].cands.clear();
    rig.run(7.0);
    EXPECT_TRUE(houses->houses[0][ID].cands.empty()) << "the same rows are not reported twice";
    EXPECT_EQ(houses->houses[0][ID].found, found);
    // The room opened up: the house test fails and the client says so.
    for (int dj = 0; dj <= 2; ++dj) world->set_block_ijy(HOME.face, HOME.i + 1, HOME.j + dj, 64, Vox::AIR);
    for (int di = -1; di <= 3; ++di)
        for (int dj = -1; dj <= 3; ++dj) world->set_block_ijy(HOME.face, HOME.i + di, HOME.j + dj, 64, Vox::AIR);
    rig.run(7.0);
    EXPECT_EQ(houses->houses[0].count(ID), 0u) << "a quiet house is forgotten";
}

// A chest inside its builder's claim is shut to others: reporting it as a
// house would set mice on goods the reporter may not open, and breaking a
// burrow would pour them out as drops anyone takes. Every report about it
// from b is refused; a, the builder, is heard.
TEST_F(HouseServer, reports_about_a_guarded_chest_come_only_from_who_may_open_it) {
    const glm::dvec3 up = glm::normalize(CHEST_AT);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    const glm::dvec3 safe = east_of(CHEST_AT, 2.0);
    Json s = Json::array({ItemIds::SAFE, safe.x, safe.y, safe.z, east.x, east.y, east.z, up.x, up.y, up.z});
    while (s.size() < 21) s.push_back(0);
    s.push_back(acc(a));
    srv->world.props[0][CID + 9] = s;
    srv->claims.prop_put(0, CID + 9, s);

    ask(b, "ask_house", four_rows());
    EXPECT_EQ(houses->houses[0].count(CID), 0u);
    EXPECT_EQ(b.inbox.count("house_state"), 0);
    infest();
    HouseNet::House& h = houses->houses[0][CID];
    ASSERT_GE(h.start, 0.0) << "the builder's report is heard";
    h.stash = {{ItemIds::APPLE, 6}};
    const size_t drops = srv->world_drops[0].size();
    const int mice = h.mice;
    ask(b, "ask_burrow_gone", {NetValue(0), NetValue(CID), NetValue(0)});
    ask(b, "ask_mouse_caught", {NetValue(0), NetValue(CID)});
    EXPECT_EQ(srv->world_drops[0].size(), drops);
    EXPECT_EQ(h.stash.at(ItemIds::APPLE), 6);
    EXPECT_EQ(h.mice, mice);
    ask(a, "ask_burrow_gone", {NetValue(0), NetValue(CID), NetValue(0)});
    EXPECT_EQ(srv->world_drops[0].size(), drops + 1);
}

// Mice and houses are reported by a player standing in or by the house: from
// 200 m off a house is neither forgotten nor rid of a mouse.
TEST_F(HouseServer, a_house_is_forgotten_or_rid_of_a_mouse_only_from_near_it) {
    ask(a, "ask_house", four_rows());
    go_to(rig, *b.peer, east_of(CHEST_AT, 200.0));
    ask(b, "ask_house_gone", {NetValue(0), NetValue(CID)});
    EXPECT_EQ(houses->houses[0].count(CID), 1u);
    infest();
    const int mice = houses->houses[0][CID].mice;
    ask(b, "ask_mouse_caught", {NetValue(0), NetValue(CID)});
    EXPECT_EQ(houses->houses[0][CID].mice, mice);
    ask(a, "ask_mouse_caught", {NetValue(0), NetValue(CID)});
    EXPECT_EQ(houses->houses[0][CID].mice, mice - 1);
}

// Burrow rows are floor cells of the house: on the chest's face and layer,
// within the fill square around its column. Rows elsewhere (a wall on the far
// side of the planet, reals out of every range) are no burrows of it.
TEST_F(HouseServer, burrow_rows_lie_in_the_house_grid) {
    const BlockCell c = house_grid::cell_of(CHEST_AT);
    auto real_row = [](double v) { return NetValue(NetArray{NetValue(v), NetValue(v), NetValue(v), NetValue(v), NetValue(v)}); };
    NetArray rows = {row({c.face, c.i + 7, c.j - 7, c.y, 0}),
                     row({c.face, c.i + 8, c.j, c.y, 1}),
                     row({c.face, c.i, c.j, c.y + 1, 2}),
                     row({(c.face + 1) % 6, c.i, c.j, c.y, 3}),
                     row({c.face, c.i - 3, c.j + 2, c.y, 2}),
                     real_row(1e300),
                     real_row(-1e300)};
    ask(a, "ask_house", {NetValue(0), NetValue(CID), NetValue(std::move(rows))});
    ASSERT_EQ(houses->houses[0].count(CID), 1u);
    const std::vector<HouseNet::Row> want = {{c.face, c.i + 7, c.j - 7, c.y, 0}, {c.face, c.i - 3, c.j + 2, c.y, 2}};
    EXPECT_EQ(houses->houses[0][CID].cands, want);
}
