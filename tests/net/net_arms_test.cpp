// Shots and blows judged by what the server knows: the weapon and its charge
// in its copy of the bag, the weapon's own damage and pace, the range from
// where it last accepted the sender, and the blocks between by its own view.
// Hostile peers on the loopback rig send well-formed requests.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "items/gear_rules.h"
#include "items/items.h"
#include "kit_rig.h"
#include "net/block_view.h"
#include "net/mob_net.h"
#include "creatures/wolf.h"
#include "planet/vox.h"

namespace {

using namespace kit_rig;

// A planet of air but for the cells a test walls in.
struct TableView final : BlockView {
    // Keyed by face, i, j and y, the order block() looks up; a cell that is not here reads as air.
    std::map<std::tuple<int, int, int, int>, uint8_t> solid;
    // The first argument is ignored, so a walled cell is solid whatever number the caller passes
    // there.
    uint8_t block(int, const GridCell& c) override {
        const auto it = solid.find({c.face, c.i, c.j, c.y});
        return it == solid.end() ? uint8_t(Vox::AIR) : it->second;
    }
    // A wall through the point `at`, four metres high from a metre under it.
    void wall_at(const glm::dvec3& at) {
        // Nine heights, half a metre apart, each fill a 3 by 3 patch of cells, so a sight line
        // that passes a little beside the point still meets stone. Cells hit twice are just
        // written again.
        for (double h = -1.0; h <= 3.0; h += 0.5) {
            const GeomLocation l = Geom::locate(at + up_at(at) * h);
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    solid[{l.face, int(std::floor(l.i)) + di, int(std::floor(l.j)) + dj, l.y}] = uint8_t(Vox::STONE);
        }
    }
};

// Peer a attacks and peer b is the victim. Requests go out raw through a's connection, so what
// lands is decided by the server, and it is read back from what b's client hears.
struct Arms : KitRig {
    TableView view;
    // Damage as b's client received it, in order of arrival; shoot() and strike() empty it before
    // they send.
    std::vector<double> hurt;

    // The base set-up has to run first, because srv and the peers used here come from it. From
    // then on the sight checks read this fixture's table, which a test can change between
    // requests.
    void SetUp() override {
        KitRig::SetUp();
        srv->arms().set_sight_view(&view);
        b.peer->net->pvp_hurt_received.connect([this](double dmg, std::string, glm::dvec3) { hurt.push_back(dmg); });
    }
    // One metre above the centre, then along a straight tangent, so the distance between two such
    // points is the plain difference of their arguments.
    glm::dvec3 at_east(double metres) { return centre() + up_at(centre()) + east_at(centre()) * metres; }
    // Writes the server's own record of a, not a's client. The ammo table is replaced as a whole,
    // so with no ammo given the magazines are empty and no charge is left over from an earlier
    // case.
    void bag(const std::map<int64_t, int64_t>& items, const std::map<int64_t, int64_t>& ammo = {}) {
        holds(a, items);
        Json mag = Json::object();
        for (const auto& [gun, n] : ammo) mag[std::to_string(gun)] = n;
        record(a)["kit"]["ammo"] = mag;
    }
    // Returns every hit that reached b. The claimed damage is sent as it is, and the short run at
    // the end lets the answer to the last shot arrive.
    std::vector<double> shoot(int times, double dmg, double apart = 1.0) {
        hurt.clear();
        for (int k = 0; k < times; ++k) {
            a.peer->net->send(SERVER, "ask_pvp_shot", {NetValue(b.id()), NetValue(dmg)});
            rig.run(apart, 1.0 / 60.0);
        }
        rig.run(0.1);
        return hurt;
    }
    // One blow, then 0.6 s of play, which also keeps the blows of successive cases apart.
    std::vector<double> strike(double dmg) {
        hurt.clear();
        a.peer->net->send(SERVER, "ask_pvp", {NetValue(b.id()), NetValue(dmg)});
        rig.run(0.6);
        return hurt;
    }
};

const int64_t BLASTER = ItemIds::BLASTER, CELL = ItemIds::ENERGY_CELL;

// An empty list means that the shot was refused. A claim above the limit is cut instead: 999 lands
// as PVP_SHOT_MAX.
TEST_F(Arms, a_shot_at_a_player_needs_a_charged_gun_within_its_range_and_sight) {
    const double blaster = GearRules::weapon(ItemId(BLASTER))->damage;
    struct Case {
        const char* what;
        std::map<int64_t, int64_t> items, ammo;
        double metres;
        bool walled;
        double dmg;
        std::vector<double> lands;
    } cases[] = {
        {"no gun in the bag", {{ItemIds::APPLE, 3}}, {}, 20.0, false, 12.0, {}},
        {"a gun with no charge", {{BLASTER, 1}}, {}, 20.0, false, 12.0, {}},
        {"a gun with a charged magazine", {{BLASTER, 1}}, {{BLASTER, 5}}, 20.0, false, blaster, {blaster}},
        {"a gun and a cell to load", {{BLASTER, 1}, {CELL, 1}}, {}, 20.0, false, blaster, {blaster}},
        {"a head shot asking for the kill, capped", {{BLASTER, 1}, {CELL, 1}}, {}, 20.0, false, 999.0, {Net::PVP_SHOT_MAX}},
        {"beyond the gun's range", {{BLASTER, 1}, {CELL, 1}}, {}, 85.0, false, blaster, {}},
        {"a wall between", {{BLASTER, 1}, {CELL, 1}}, {}, 20.0, true, blaster, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.solid.clear();
        bag(c.items, c.ammo);
        go_to(rig, *b.peer, at_east(c.metres));
        // Halfway to the victim: at 20 m the wall stands at 10 m, clear of both players.
        if (c.walled) view.wall_at(at_east(c.metres / 2.0));
        EXPECT_EQ(shoot(1, c.dmg), c.lands);
    }
}

TEST_F(Arms, shots_fall_no_faster_than_the_gun_fires) {
    bag({{BLASTER, 1}, {CELL, 3}});
    stand(b, at_east(10.0));
    const WeaponRow& gun = *GearRules::weapon(ItemId(BLASTER));
    // Twenty shots within one second: the old server passed all of them.
    const size_t landed = shoot(20, gun.damage, 0.05).size();
    // Shots the interval allows in one second, plus those the slack lets through early, plus the
    // first one. With an interval of 0.25 s and a slack of 0.5 s that would be 4 + 2 + 1 = 7 of
    // the 20 sent.
    EXPECT_LE(landed, size_t(1.0 / gun.interval + ServerArms::SLACK / gun.interval) + 1);
    // Without a lower bound a server that refused every shot would pass.
    EXPECT_GE(landed, 2u);
}

// Unlike a shot, a blow that claims too much is dropped and not cut down: 2.0 from bare hands
// lands nothing, while the same 2.0 lands with a pick in the bag.
TEST_F(Arms, a_blow_deals_no_more_than_what_the_bag_strikes_with_and_not_through_a_wall) {
    const int64_t saber = int64_t(GearRules::sabers()[0]);
    struct Case {
        const char* what;
        std::map<int64_t, int64_t> items;
        double dmg;
        bool walled;
        bool lands;
    } cases[] = {
        {"bare hands", {}, 1.0, false, true},
        {"a tool's blow from bare hands", {}, 2.0, false, false},
        {"a pick's blow", {{ItemIds::PICK_STONE, 1}}, 2.0, false, true},
        {"a saber's blow without a saber", {{ItemIds::PICK_STONE, 1}}, GearRules::SABER_DAMAGE, false, false},
        {"a saber's blow", {{saber, 1}}, GearRules::SABER_DAMAGE, false, true},
        {"the most any request carried", {{saber, 1}}, Net::PVP_BLOW_MAX, false, false},
        {"a saber through a wall", {{saber, 1}}, GearRules::SABER_DAMAGE, true, false},
    };
    stand(b, at_east(3.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.solid.clear();
        bag(c.items);
        if (c.walled) view.wall_at(at_east(1.5));
        EXPECT_EQ(strike(c.dmg), c.lands ? std::vector<double>{c.dmg} : std::vector<double>{});
    }
}

struct MobArms : Arms {
    // Raised before each claim, so no mob id repeats within a test and a new case never meets an
    // old record.
    int64_t next = 900;
    // Returns the id whether or not the server took the claim; hp() or dead_listed() tells what
    // became of it.
    int64_t claim(Peer& p, int kind, const glm::dvec3& at) {
        const int64_t id = ++next;
        ask(p, "ask_mob_claim", {NetValue(0), NetValue(id), NetValue(kind), NetValue(glm::vec3(at)), NetValue(10)});
        return id;
    }
    // A mob without a record reads as 0, so a refused claim shows up as the full health taken and
    // fails the cases that expect less.
    int hp(int64_t id) {
        const auto it = srv->mobs()->records().find({0, id});
        return it == srv->mobs()->records().end() ? 0 : it->second.hp;
    }
};

// A claim above the gun's damage is cut to twice that damage: 40 takes 2 * blaster from the
// hunter.
TEST_F(MobArms, a_shot_at_a_mob_needs_a_charged_gun_a_recorded_place_in_range_and_sight) {
    const int hunter = 8;  // 120 points: no shot kills it
    const int full = MobNet::MOB_HP[size_t(hunter)];
    const int blaster = int(GearRules::weapon(ItemId(BLASTER))->damage);
    struct Case {
        const char* what;
        std::map<int64_t, int64_t> items;
        double metres;
        bool walled;
        int64_t dmg;
        int takes;
    } cases[] = {
        {"no gun in the bag", {}, 20.0, false, 40, 0},
        {"a charged gun", {{BLASTER, 1}, {CELL, 1}}, 20.0, false, blaster, blaster},
        {"more than the gun deals at the most", {{BLASTER, 1}, {CELL, 1}}, 20.0, false, 40, 2 * blaster},
        {"beyond the gun's range", {{BLASTER, 1}, {CELL, 1}}, 90.0, false, blaster, 0},
        {"a wall between", {{BLASTER, 1}, {CELL, 1}}, 20.0, true, blaster, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.solid.clear();
        bag(c.items);
        // A fresh mob for each case, so its health starts full. It belongs to b while a shoots, so
        // the shooter need not run the mob.
        const int64_t id = claim(b, hunter, at_east(c.metres));
        if (c.walled) view.wall_at(at_east(c.metres / 2.0));
        ask(a, "ask_mob_shot", {NetValue(0), NetValue(id), NetValue(c.dmg)});
        rig.run(0.5);
        EXPECT_EQ(full - hp(id), c.takes);
    }
    // A head shot kills a weak creature, as the shooter's own rule has it.
    view.solid.clear();
    // Filled again so that this shot does not depend on the charge the cases above have used.
    bag({{BLASTER, 1}, {CELL, 1}});
    const int64_t lurker = claim(b, 3, at_east(20.0));
    ask(a, "ask_mob_shot", {NetValue(0), NetValue(lurker), NetValue(999)});
    // The list of the dead is asked because hp() would also give 0 for a mob the server never
    // took.
    EXPECT_TRUE(srv->mobs()->dead_listed(0, lurker));
}

// The gun and its cells are written straight into the server's record, so an empty bag cannot be
// what stops these shots.
TEST_F(MobArms, a_peer_that_never_pushed_shoots_no_mob) {
    NetPeer& silent = rig.join("c", "Вера");
    const int64_t id = claim(b, 8, at_east(20.0));
    *srv->world.accounts.find(srv->peers.at(silent.net->local_id()).acc) =
        Json{{"kit", KitRules::clean(Json{{"inv", {{std::to_string(BLASTER), 1}, {std::to_string(CELL), 5}}}})}};
    for (int k = 0; k < 10; ++k) silent.net->send(SERVER, "ask_mob_shot", {NetValue(0), NetValue(id), NetValue(40)});
    rig.run(0.5);
    EXPECT_EQ(hp(id), MobNet::MOB_HP[8]);
}

TEST_F(MobArms, a_mob_s_blow_comes_from_a_mob_the_sender_runs_with_the_victim_in_its_sight) {
    std::vector<double> got;
    // The damage is the first argument of the message; it is caught at b's client, so only blows
    // the server passed on are counted.
    b.peer->net->rpc().set_handler("Net", "mob_hurt", [&got](const NetArgs& args) { got.push_back(args[0].as_real()); });
    stand(b, at_east(5.0));
    const glm::dvec3 wolf_at = at_east(3.0);
    const int none = -1, hen = MobNet::MOB_CHICKEN, wolf = MobNet::MOB_WOLF;
    struct Case {
        const char* what;
        int kind;
        bool walled;
        double dmg;
        std::vector<double> lands;
    } cases[] = {
        {"no mob of the sender there", none, false, 4.0, {}},
        {"only a hen of the sender's there: a hen strikes no one", hen, false, 4.0, {}},
        {"the sender's wolf beside the victim", wolf, false, 4.0, {4.0}},
        {"more than a wolf bites, cut down", wolf, false, 20.0, {Wolf::BITE_DAMAGE}},
        {"the wolf behind a wall", wolf, true, 4.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.solid.clear();
        got.clear();
        // The loop walks a copy, since each request to free a mob may erase from the records while
        // they are being read. Without this clearing, the wolf of one case could answer for the
        // next.
        for (const auto& [key, r] : std::map(srv->mobs()->records()))
            ask(a, "ask_mob_free", {NetValue(key.first), NetValue(key.second)});
        if (c.kind != none) claim(a, c.kind, wolf_at);
        // A hen of the sender's at the very spot does not hide its wolf.
        if (c.kind == wolf) claim(a, hen, wolf_at);
        // The wolf stands at 3 m and the victim at 5 m, so a wall at 4 m parts the two.
        if (c.walled) view.wall_at(at_east(4.0));
        // The request names a place and not a mob id, so the server itself has to find a mob of
        // the sender's there that can strike.
        ask(a, "ask_mob_attack", {NetValue(b.id()), NetValue(c.dmg), NetValue(glm::vec3(wolf_at)), NetValue(0)});
        rig.run(0.5);
        EXPECT_EQ(got, c.lands);
    }
}

}  // namespace
