// The server's fish traps: baited traps catch on the server's own clock and
// every client sees the catch in its mirrored trap; unbaited, full and
// removed traps keep no wait.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "items/gear_rules.h"
#include "world/item_ids.h"
#include "net/fish_net.h"
#include "net/world_file.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "props/placed_prop.h"
#include "props/props_part.h"
#include "world/block_fakes.h"

using engine::NetArray;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;
const GridCell SPOT{Geom::FACE_PX, 1000, 1000, 64};

glm::dvec3 spot_centre() { return Geom::block_center(SPOT.face, SPOT.i, SPOT.j, SPOT.y); }

NetArray trap_row(const glm::dvec3& at) {
    const glm::dvec3 u = glm::normalize(at), e = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), u));
    NetArray r = {NetValue(ItemIds::FISH_TRAP), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(e.x),
                  NetValue(e.y), NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z), NetValue(0.0),
                  NetValue(0.0), NetValue(0.0), NetValue(-1), NetValue(0), NetValue(0), NetValue(0), NetValue(-1),
                  NetValue(0), NetValue(0), NetValue(0)};
    return r;
}

int fish_in(const std::map<int64_t, int64_t>& box) {
    int n = 0;
    for (const FishWeight& f : GearRules::fish_weights())
        if (auto it = box.find(f.fish); it != box.end()) n += int(it->second);
    return n;
}

struct FishTraps : ::testing::Test {
    NetRig rig;
    Net* srv = nullptr;
    NetPeer* fisher = nullptr;  // places and baits the trap
    NetPeer* watcher = nullptr;  // a game client that only looks
    World* world = nullptr;

    void SetUp() override {
        srv = rig.start_server().net;
        fisher = &rig.join("f", "Рыбак");
        watcher = &rig.join("w", "Зритель");
        world = enter_game(*watcher);
        give_data(*world, {ChunkKey{Geom::FACE_PX, 62, 62}});
        for (NetPeer* p : {fisher, watcher}) {
            const glm::dvec3 at = spot_centre();
            p->net->send(SERVER, "push", {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)),
                                          NetValue(glm::vec3(glm::normalize(at))), NetValue(0), NetValue(0), NetValue(0)});
        }
        rig.run(0.1);
    }
    int64_t place_trap(int counter) {
        const int64_t id = int64_t(fisher->net->local_id()) * 1000000 + counter;
        fisher->net->send(SERVER, "ask_prop", {NetValue(0), NetValue(id), NetValue(trap_row(spot_centre()))});
        rig.run(0.1);
        return id;
    }
    // What the trap holds as the server keeps it (how a put reaches it is the
    // containers' own business), shown to everyone as a put would be.
    void hold(int64_t trap, std::map<int64_t, int64_t> contents) {
        srv->world.bio[0][trap] = std::move(contents);
        engine::NetDict d;
        for (const auto& [item, n] : srv->world.bio[0][trap]) d.set(NetValue(item), NetValue(n));
        srv->send(0, "chest_state", {NetValue(0), NetValue(trap), NetValue(d)});
        rig.run(0.1);
    }
    PlacedProp* mirrored(int64_t id) {
        auto& props = world->part<PropsPart>()->services().net_props;
        auto it = props.find(id);
        return it == props.end() ? nullptr : dynamic_cast<PlacedProp*>(it->second.get());
    }
};

}  // namespace

TEST_F(FishTraps, a_baited_trap_catches_once_after_its_wait_and_every_client_sees_the_fish) {
    const int64_t trap = place_trap(1);
    PlacedProp* seen = mirrored(trap);
    ASSERT_NE(seen, nullptr);
    hold(trap, {{ItemIds::WORM, 1}, {ItemIds::FISH_CARP, 3}});
    ASSERT_EQ(Contents::count(seen->bio, ItemIds::WORM), 1);

    // No catch before the shortest wait; the wait is counted in 5 s passes.
    rig.run(GearRules::TRAP_MIN_SEC - 2 * FishNet::PASS_SECONDS, 0.25);
    EXPECT_EQ(fish_in(srv->world.bio[0][trap]), 3);
    const std::optional<double> left = srv->fish_net->left(0, trap);
    ASSERT_TRUE(left.has_value());
    EXPECT_GT(*left, 0.0);
    EXPECT_LE(*left, GearRules::TRAP_MAX_SEC - GearRules::TRAP_MIN_SEC + 2 * FishNet::PASS_SECONDS);

    rig.run(GearRules::TRAP_MAX_SEC - GearRules::TRAP_MIN_SEC + 4 * FishNet::PASS_SECONDS, 0.25);
    EXPECT_EQ(fish_in(srv->world.bio[0][trap]), 4);
    EXPECT_EQ(srv->world.bio[0][trap].count(ItemIds::WORM), 0u);
    // The watcher's own copy of the trap shows the catch; it never fishes itself.
    EXPECT_EQ(Contents::count(seen->bio, ItemIds::WORM), 0);
    EXPECT_EQ(GearRules::trap_fish(seen->bio), 4);
    // The catch is a change of the world: the next save keeps it.
    rig.run(Net::SAVE_PERIOD + 1.0, Net::TICK);
    // The autosave writes on a worker: the file is read once that write is done.
    // An autosave that came while the one before was still being written
    // leaves its changes marked for the next: on a busy machine that is the
    // catch's, so a world still marked changed is written now.
    ASSERT_TRUE(srv->save().collect_save(true));
    if (srv->save().dirty()) {
        ASSERT_TRUE(srv->save().save_world());
    }
    ServerWorld kept;
    ASSERT_EQ(WorldFile::read(rig.world_path(), kept), WorldFile::Read::Loaded);
    EXPECT_EQ(fish_in(kept.bio[0][trap]), 4);
    EXPECT_EQ(kept.bio[0][trap].count(ItemIds::WORM), 0u);

    // Full and unbaited: no more waits, however long it stands.
    hold(trap, {{ItemIds::WORM, 2}, {ItemIds::FISH_CARP, 3}, {ItemIds::FISH_PERCH, 1}});
    rig.run(GearRules::TRAP_MAX_SEC + 2 * FishNet::PASS_SECONDS, 0.5);
    EXPECT_EQ(fish_in(srv->world.bio[0][trap]), 4);
    EXPECT_EQ(srv->world.bio[0][trap][ItemIds::WORM], 2);
    EXPECT_FALSE(srv->fish_net->left(0, trap).has_value());
}

TEST_F(FishTraps, only_a_baited_trap_that_is_not_full_keeps_a_wait) {
    const struct {
        const char* name;
        std::map<int64_t, int64_t> contents;
        int item;
        bool waits;
    } cases[] = {
        {"worm, no fish", {{ItemIds::WORM, 1}}, ItemIds::FISH_TRAP, true},
        {"worm, three fish", {{ItemIds::WORM, 2}, {ItemIds::FISH_PIKE, 3}}, ItemIds::FISH_TRAP, true},
        {"no worm", {{ItemIds::FISH_CARP, 1}}, ItemIds::FISH_TRAP, false},
        {"empty, no contents kept", {}, ItemIds::FISH_TRAP, false},
        {"four fish keep their worms", {{ItemIds::WORM, 3}, {ItemIds::FISH_CARP, 2}, {ItemIds::FISH_BREAM, 2}},
         ItemIds::FISH_TRAP, false},
        {"a chest with a worm", {{ItemIds::WORM, 1}}, ItemIds::CHEST, false},
    };
    int64_t id = 7000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        engine::Json stored = engine::Json::array({c.item, spot_centre().x, spot_centre().y, spot_centre().z});
        srv->world.props[2][id] = stored;
        if (!c.contents.empty()) srv->world.bio[2][id] = c.contents;
        const auto before = srv->world.bio[2].count(id);
        srv->fish_net->pass(FishNet::PASS_SECONDS);
        EXPECT_EQ(srv->fish_net->left(2, id).has_value(), c.waits);
        EXPECT_EQ(srv->world.bio[2].count(id), before);  // a look creates no contents
    }
    // A trap taken away forgets its wait at the next pass.
    srv->world.props[2].erase(7000001);
    srv->fish_net->pass(FishNet::PASS_SECONDS);
    EXPECT_FALSE(srv->fish_net->left(2, 7000001).has_value());
    EXPECT_TRUE(srv->fish_net->left(2, 7000002).has_value());
}

TEST_F(FishTraps, a_client_never_fills_a_trap_itself) {
    FishNet* own = watcher->net->fish_net;
    ASSERT_NE(own, nullptr);
    watcher->net->world.props[0][5] = engine::Json::array({ItemIds::FISH_TRAP, 0.0, 0.0, 0.0});
    watcher->net->world.bio[0][5] = {{ItemIds::WORM, 1}};
    for (int k = 0; k < 100; ++k) own->pass(FishNet::PASS_SECONDS);
    EXPECT_FALSE(own->left(0, 5).has_value());
    EXPECT_EQ(watcher->net->world.bio[0][5][ItemIds::WORM], 1);
}

// A trap inside its builder's claim is shut to others: its catch goes only
// to who may open it, as every other change of a container's contents does.
TEST_F(FishTraps, the_catch_of_a_guarded_trap_goes_only_to_who_may_open_it) {
    const int64_t trap = place_trap(3);
    const glm::dvec3 at = spot_centre() + glm::dvec3(0.0, 0.0, 3.0);
    const glm::dvec3 u = glm::normalize(at), e = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), u));
    engine::Json safe = engine::Json::array({ItemIds::SAFE, at.x, at.y, at.z, e.x, e.y, e.z, u.x, u.y, u.z});
    while (safe.size() < 21) safe.push_back(0);
    safe.push_back(srv->peers.at(fisher->net->local_id()).acc);
    srv->world.props[0][trap + 1] = safe;
    srv->claims.prop_put(0, trap + 1, safe);
    srv->world.bio[0][trap] = {{ItemIds::WORM, 1}};
    Inbox fisher_inbox, watcher_inbox;
    fisher->net->rpc().set_handler("Net", "chest_state", [&](const engine::NetArgs& m) { fisher_inbox.got.emplace_back("chest_state", m); });
    watcher->net->rpc().set_handler("Net", "chest_state", [&](const engine::NetArgs& m) { watcher_inbox.got.emplace_back("chest_state", m); });
    srv->fish_net->pass(FishNet::PASS_SECONDS);
    srv->fish_net->pass(GearRules::TRAP_MAX_SEC + 1.0);
    rig.run(0.1);
    ASSERT_EQ(fish_in(srv->world.bio[0][trap]), 1);
    EXPECT_EQ(fisher_inbox.count("chest_state"), 1);
    EXPECT_EQ(watcher_inbox.count("chest_state"), 0);
}
