// What a client does with the shared world the server tells it about: held
// back until its World exists, then replayed in order into that World.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>


#include "app/world_parts.h"
#include "creatures/creatures_part.h"
#include "items/corpse.h"
#include "items/items_part.h"
#include "items/pickup.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "props/props_part.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world.h"
#include "world/trees_part.h"
#include "world/world_blocks.h"
#include "net_test_seam.h"

using engine::NetArray;
using engine::NetDict;
using engine::NetValue;

namespace {

// Builds the row that put_prop carries for a chest, 22 values addressed by position: 0 is the
// item, 1 to 3 the place, 4 to 6 east, 7 to 9 up, 13 and 17 face numbers (-1 here), 21 the
// builder's account, 7. The tests below break or drop values by these indices, so a value put in
// or moved here shifts what they aim at.
NetArray chest_row(const glm::dvec3& at) {
    // Up is the direction from the planet's centre, and east is square to it. A point on the Y
    // axis would make the cross product zero and east not-a-number, so the callers pass points on
    // the PX face.
    const glm::dvec3 up = glm::normalize(at), east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    return {NetValue(ItemIds::CHEST), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(east.x), NetValue(east.y),
            NetValue(east.z), NetValue(up.x), NetValue(up.y), NetValue(up.z), NetValue(0.0), NetValue(0.0),
            NetValue(0.0), NetValue(-1), NetValue(0), NetValue(0), NetValue(0), NetValue(-1), NetValue(0),
            NetValue(0), NetValue(0), NetValue(7)};
}

}  // namespace

TEST(NetMirror, early_messages_are_replayed_into_the_world_in_order) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& c = rig.join("c", "Вика");
    const int id = c.net->local_id();
    const glm::dvec3 ground = Geom::block_center(Geom::FACE_PX, 1000, 1000, 62);
    // One drop more than the client holds back: ids 5000000 to 5000400, each its own, so the ids
    // left at the end tell which message was lost.
    for (int k = 0; k < 401; ++k)
        srv.send(id, "put_drop", {NetValue(0), NetValue(int64_t(5000000 + k)), NetValue(ItemIds::APPLE), NetValue(1),
                                  NetValue(glm::vec3(ground))});
    srv.send(id, "put_prop", {NetValue(0), NetValue(int64_t(6000001)), NetValue(chest_row(ground))});  // not held back
    rig.run(0.2);
    // The run has delivered everything, but no World exists yet, so the drops wait here and the
    // queue has stopped at 400.
    ASSERT_EQ(NetTestSeam::pending_world(*c.net).size(), 400u);

    World* w = enter_game(c);
    rig.run(0.2);
    EXPECT_TRUE(NetTestSeam::pending_world(*c.net).empty());
    ItemsPart* items = w->part<ItemsPart>();
    // The drops are keyed by id, so the first and last keys show which end was cut: losing the
    // oldest would leave 5000001 to 5000400 instead.
    ASSERT_EQ(items->net_drops.size(), 400u);
    EXPECT_EQ(items->net_drops.begin()->first, 5000000);
    EXPECT_EQ(items->net_drops.rbegin()->first, 5000399);  // the 401st was lost
    // The prop that came before the World is not there; one after it is.
    PropsPart* props = w->part<PropsPart>();
    EXPECT_EQ(props->services().net_props.count(6000001), 0u);
    srv.send(id, "put_prop", {NetValue(0), NetValue(int64_t(6000002)), NetValue(chest_row(ground))});
    NetDict apples;
    apples.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(4));
    // Sent in the same batch as the prop it fills: the contents find their chest only if the
    // client handles the two messages in the order they were sent.
    srv.send(id, "chest_state", {NetValue(0), NetValue(int64_t(6000002)), NetValue(apples)});
    rig.run(0.1);
    // Asserted before the lookup below, because operator[] on a missing id would itself add an
    // empty entry.
    ASSERT_EQ(props->services().net_props.count(6000002), 1u);
    auto* chest = dynamic_cast<PlacedProp*>(props->services().net_props[6000002].get());
    ASSERT_NE(chest, nullptr);
    // The builder is the last value of the row, index 21.
    EXPECT_EQ(chest->built_by, 7);
    EXPECT_EQ(chest->bio, (Inventory{{ItemIds::APPLE, 4}}));
    // Drop 5000000 was one of those held back, so this also shows that a replayed drop can still
    // be removed by its id.
    srv.send(id, "drop_gone", {NetValue(0), NetValue(int64_t(5000000))});
    srv.send(id, "take_prop", {NetValue(0), NetValue(int64_t(6000002))});
    rig.run(0.1);
    EXPECT_EQ(items->net_drops.count(5000000), 0u);
    EXPECT_EQ(props->services().net_props.count(6000002), 0u);
}

TEST(NetMirror, an_own_edit_waits_for_the_server_and_a_refusal_ends_it) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    NetPeer& c = rig.join("c", "Вика");
    World* w = enter_game(c);
    // Waiting edits are timed by the rig's simulated clock, so the 5 s limit further down passes
    // within rig.run and not in real time.
    w->blocks().clock = [&rig] { return rig.t; };
    const ChunkKey key{Geom::FACE_PX, 62, 62};
    give_data(*w, {key});
    // Column 62 * 16 + 3 = 995 falls in chunk 62, the one given above, and layer 61 is the top
    // layer of grass. The other cell is its neighbour at 996, kept for the edits that must not
    // happen.
    const GridCell cell{key.face, 62 * 16 + 3, 62 * 16 + 3, 61};
    const GridCell other{key.face, 62 * 16 + 4, 62 * 16 + 3, 61};
    // The middle of the block right above the cell, in layer 62, where the player is reported to
    // stand. The run after the push lets the server hear of it before the edit is asked for.
    const glm::dvec3 at = Geom::block_center(cell.face, cell.i, cell.j, cell.y + 1);
    c.net->send(engine::NetTransport::SERVER_ID, "push",
                {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(glm::normalize(at))),
                 NetValue(0), NetValue(0), NetValue(0)});
    rig.run(0.1);
    std::vector<std::string> results;
    // Makes a callback that writes its label and the outcome, such as "dig yes". The label is
    // captured by value and the list by reference, so the callback stays good after note returns
    // but must not outlive results.
    auto note = [&](const char* what) { return [&results, what](bool ok) { results.push_back(std::string(what) + (ok ? " yes" : " no")); }; };
    // SENT means the write went to the server and not into the local World: the block stays grass
    // until the answer arrives, and await_server_edit only registers who is to be told.
    ASSERT_EQ(w->blocks().player_write_block(cell.face, cell.i, cell.j, cell.y, Vox::AIR), BlockWrite::SENT);
    w->blocks().await_server_edit(cell, Vox::AIR, note("dig"));
    EXPECT_EQ(w->get_block_ijy(cell.face, cell.i, cell.j, cell.y), Vox::GRASS);  // not yet
    rig.run(0.1);
    EXPECT_EQ(w->get_block_ijy(cell.face, cell.i, cell.j, cell.y), Vox::AIR);
    // A refusal answers the oldest waiting edit; silence ends one after 5 s.
    w->blocks().await_server_edit(other, Vox::AIR, note("refused"));
    srv.send(c.net->local_id(), "claim_denied", {NetValue("Здесь участок игрока кто-то")});
    rig.run(0.1);
    // Registered after the refusal has been delivered, so that refusal cannot answer it. Nothing
    // was sent to the server for this cell either, which leaves the timeout as its one way to end:
    // 5.5 s run against a limit of 5 s.
    w->blocks().await_server_edit(other, Vox::STONE, note("silent"));
    rig.run(5.5);
    // The order matters as much as the outcomes: each edit is answered once, and the later one
    // does not take the earlier one's answer.
    EXPECT_EQ(results, (std::vector<std::string>{"dig yes", "refused no", "silent no"}));
    // An edit for another planet changes nothing.
    srv.send(c.net->local_id(), "put_block", {NetValue(3), NetValue(other.face), NetValue(other.i), NetValue(other.j),
                                              NetValue(other.y), NetValue(0)});
    rig.run(0.1);
    // The cell was also the subject of the refused and the silent edit, so grass here shows that
    // neither of them touched the block.
    EXPECT_EQ(w->get_block_ijy(other.face, other.i, other.j, other.y), Vox::GRASS);
}

namespace {

// Narrows to floats, as positions and directions travel in these messages, so what the client
// builds can differ slightly from the double it came from.
NetValue vec(const glm::dvec3& v) { return NetValue(glm::vec3(v)); }

// What the client's World holds of each mirrored kind.
struct Held {
    // The child count is a net for whatever the other counts miss: a node added to the World by a
    // rejected message makes two snapshots unequal even if no mirrored list grew.
    size_t props, drops, lamps, plants, graves, saplings, mobs, ships, children;
    bool operator==(const Held&) const = default;
};

// Takes a snapshot of counts, not of contents, so a change inside an existing object goes unseen.
// Graves have no list of their own here and are found by type among the World's children. A World
// without trees or creatures counts zero of them, while the props and items parts must exist.
Held held(World& w) {
    TreesPart* trees = w.part<TreesPart>();
    CreaturesPart* creatures = w.part<CreaturesPart>();
    size_t graves = 0;
    for (engine::Node* n : w.children()) graves += dynamic_cast<Corpse*>(n) != nullptr;
    return {w.part<PropsPart>()->services().net_props.size(), w.part<ItemsPart>()->net_drops.size(),
            w.part<PropsPart>()->services().net_lamps.size(), w.part<ItemsPart>()->net_plants.size(), graves,
            trees ? trees->saplings().size() : 0, creatures ? creatures->animals().net_mobs().size() : 0,
            w.net_ships.size(), w.children().size()};
}

// A client already in its World, with the chunk under the test spot loaded. The rig owns the
// server and the client, and the pointers are good only while it lives. The sapling's cell is at
// 997, two cells from the ground point at 995 but in the same chunk, 62.
struct MirrorGame {
    NetRig rig;
    Net* srv = nullptr;
    NetPeer* c = nullptr;
    World* w = nullptr;
    glm::dvec3 ground = Geom::block_center(Geom::FACE_PX, 62 * 16 + 3, 62 * 16 + 3, 62);
    GridCell sapling_cell{Geom::FACE_PX, 62 * 16 + 5, 62 * 16 + 5, 62};

    // The order is fixed: the client joins a running server, the World comes from that client, and
    // the chunk is given to that World.
    MirrorGame() {
        srv = rig.start_server().net;
        c = &rig.join("c", "Вика");
        w = enter_game(*c);
        give_data(*w, {ChunkKey{Geom::FACE_PX, 62, 62}});
        rig.run(0.1);
    }
    // Sends from the server to the client alone; the test must run the rig before looking for the
    // result.
    void send(const std::string& name, engine::NetArgs args) { srv->send(c->net->local_id(), name, std::move(args)); }
    glm::dvec3 up() const { return glm::normalize(ground); }
    glm::dvec3 east() const { return glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up())); }
};

}  // namespace

TEST(NetMirror, a_repeated_id_builds_one_copy_of_each_kind) {
    MirrorGame g;
    NetArray row21 = chest_row(g.ground);
    row21.pop_back();  // no builder: the server fills it only for rows it stores
    const struct {
        const char* name;
        std::string message;
        engine::NetArgs args;
        // A pointer to the count that the case should raise, so that one loop can check all kinds.
        size_t Held::*field;
    } cases[] = {
        {"prop", "put_prop", {NetValue(0), NetValue(int64_t(6000001)), NetValue(row21)}, &Held::props},
        {"drop", "put_drop",
         {NetValue(0), NetValue(int64_t(6000002)), NetValue(ItemIds::APPLE), NetValue(3), vec(g.ground)},
         &Held::drops},
        {"lamp", "put_lamp", {NetValue(0), NetValue(int64_t(6000003)), vec(g.ground)}, &Held::lamps},
        {"plant", "put_plant",
         {NetValue(0), NetValue(int64_t(6000004)), vec(g.ground), vec(g.east()), vec(g.up()), NetValue(40.0)},
         &Held::plants},
        {"grave", "put_corpse",
         {NetValue(0), NetValue(int64_t(6000005)), vec(g.ground), vec(g.east()), vec(g.up())}, &Held::graves},
        {"sapling", "put_sapling",
         {NetValue(0), NetValue(int64_t(6000006)), NetValue(g.sapling_cell.face), NetValue(g.sapling_cell.i),
          NetValue(g.sapling_cell.j), NetValue(g.sapling_cell.y)},
         &Held::saplings},
        {"hen", "put_mob", {NetValue(0), NetValue(int64_t(6000007)), NetValue(0), vec(g.ground), NetValue(0)}, &Held::mobs},
        {"wolf", "put_mob", {NetValue(0), NetValue(int64_t(6000008)), NetValue(14), vec(g.ground), NetValue(0)}, &Held::mobs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case because counts add up: the hen and the wolf share mobs, which
        // goes from 0 to 1 and then from 1 to 2.
        const size_t before = held(*g.w).*c.field;
        // Both copies go out before the rig runs, so the second arrives right behind the first
        // with the same id and must not add to the count.
        g.send(c.message, c.args);
        g.send(c.message, c.args);
        g.rig.run(0.1);
        EXPECT_EQ(held(*g.w).*c.field, before + 1);
    }
    auto* chest = dynamic_cast<PlacedProp*>(g.w->part<PropsPart>()->services().net_props[6000001].get());
    ASSERT_NE(chest, nullptr);
    // The row was sent with 21 values, which is still accepted, and the missing builder reads as
    // account 0.
    EXPECT_EQ(chest->built_by, 0);
}

TEST(NetMirror, malformed_rows_build_nothing_and_warn_at_most_once_a_second) {
    MirrorGame g;
    // A grave whose contents and owner the bad messages below try to change.
    g.send("put_corpse", {NetValue(0), NetValue(int64_t(77)), vec(g.ground), vec(g.east()), vec(g.up())});
    g.rig.run(0.1);
    // Taken after the grave exists, so that everything the bad messages might add or remove shows
    // up as a difference.
    const Held before = held(*g.w);
    ASSERT_EQ(before.graves, 1u);

    // Not-a-number never gets this far: the wire refuses a message with a
    // non-finite real or vector before any handler sees it.
    int64_t prop_id = 9100;
    // Spoils one value of a good chest row, or two when v2 is given, and uses a fresh id each time
    // so that no row can be passed over as a repeat. The second value is for faults that need
    // company: a grid index of 1000000 at 14 means something only with a real face, 4, at 13,
    // where the good row has -1.
    auto prop = [&](size_t at, NetValue v, size_t at2 = 0, NetValue v2 = NetValue()) {
        NetArray r = chest_row(g.ground);
        r[at] = std::move(v);
        if (!v2.is_nil()) r[at2] = std::move(v2);
        return engine::NetArgs{NetValue(0), NetValue(++prop_id), NetValue(std::move(r))};
    };
    // A good row of 22 values stretched with zeros to 1000, so its length is the one thing wrong
    // with it.
    NetArray long_row = chest_row(g.ground);
    long_row.resize(1000, NetValue(0.0));
    NetDict text_key, huge_count, unknown_item;
    text_key.set(NetValue("12"), NetValue(1));
    huge_count.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(1000000));
    unknown_item.set(NetValue(31337), NetValue(1));
    auto ship = [](NetArray row) { return engine::NetArgs{NetValue(5), NetValue(std::move(row))}; };
    NetArray ship_row = {NetValue(7), NetValue(0), NetValue(3000.0), NetValue(0.0), NetValue(0.0), NetValue(0.0),
                         NetValue(0.0), NetValue(0.0), NetValue(1.0), NetValue(0), NetValue(0)};
    NetArray zero_quat = ship_row, planet99 = ship_row, ship_text = ship_row;
    // Values 5 to 7 are already zero, so clearing the 1.0 at 8 leaves a quaternion of zero length,
    // which describes no rotation.
    zero_quat[8] = NetValue(0.0);
    planet99[1] = NetValue(99);
    ship_text[2] = NetValue("3000");

    // Some entries guard against quiet conversions: planet 1 << 32 cut to 32 bits would become
    // planet 0, a real one, and 1.5 cut to a whole number would become face 1. The chunk message
    // pairs two ids with one row, and one plant has its two directions parallel. The z2_corpse
    // messages name grave 77, which exists, so they are turned down for what they carry and not
    // for a missing target.
    const std::vector<std::pair<std::string, engine::NetArgs>> bad = {
        {"put_prop", prop(0, NetValue(1000000))},                 // no such kind
        {"put_prop", prop(1, NetValue(1.0e6))},                   // far off the planet
        {"put_prop", prop(3, NetValue("3000"))},                  // text inside the row
        {"put_prop", prop(4, NetValue(NetArray{}))},              // a nested value
        {"put_prop", prop(13, NetValue(9))},                      // no face 9
        {"put_prop", prop(14, NetValue(1000000), 13, NetValue(4))},  // off the grid
        {"put_prop", prop(17, NetValue(1.5))},                    // no face between faces
        {"put_prop", prop(21, NetValue(-5))},                     // no account
        {"put_prop", {NetValue(0), NetValue(int64_t(9002)), NetValue(long_row)}},
        {"put_prop", {NetValue(99), NetValue(int64_t(9003)), NetValue(chest_row(g.ground))}},
        {"put_prop_state", {NetValue(99), NetValue(int64_t(9004)), NetValue("door"), NetValue(1)}},
        {"put_prop_state", {NetValue(0), NetValue(int64_t(9004)), NetValue("door"), NetValue(1000000)}},
        {"put_prop_state", {NetValue(0), NetValue(int64_t(9004)), NetValue("name"), NetValue(1)}},
        {"world_chunk_props", {NetValue(0), NetValue(NetArray{NetValue(9005), NetValue(9006)}),
                               NetValue(NetArray{NetValue(chest_row(g.ground))})}},
        {"put_drop", {NetValue(0), NetValue(int64_t(9007)), NetValue(ItemIds::APPLE), NetValue(1000000), vec(g.ground)}},
        {"put_drop", {NetValue(0), NetValue(int64_t(9008)), NetValue(1000000), NetValue(1), vec(g.ground)}},
        {"put_drop", {NetValue(99), NetValue(int64_t(9010)), NetValue(ItemIds::APPLE), NetValue(1), vec(g.ground)}},
        {"put_lamp", {NetValue(0), NetValue(int64_t(9012)), vec(glm::dvec3(0.0))}},
        {"put_plant", {NetValue(0), NetValue(int64_t(9013)), vec(g.ground), vec(glm::dvec3(0.0)), vec(g.up()), NetValue(1.0)}},
        {"put_plant", {NetValue(0), NetValue(int64_t(9014)), vec(g.ground), vec(g.up()), vec(g.up()), NetValue(1.0)}},
        {"put_corpse", {NetValue(0), NetValue(int64_t(9016)), vec(g.ground), vec(glm::dvec3(0.0)), vec(g.up())}},
        {"put_corpse", {NetValue(99), NetValue(int64_t(9017)), vec(g.ground), vec(g.east()), vec(g.up())}},
        {"put_corpse", {NetValue(0), NetValue(int64_t(9018)), vec(glm::dvec3(1.0e6, 0.0, 0.0)), vec(g.east()), vec(g.up())}},
        {"z2_corpse_items", {NetValue(0), NetValue(int64_t(77)), NetValue(text_key)}},
        {"z2_corpse_items", {NetValue(0), NetValue(int64_t(77)), NetValue(huge_count)}},
        {"z2_corpse_items", {NetValue(0), NetValue(int64_t(77)), NetValue(unknown_item)}},
        {"z2_corpse_info", {NetValue(0), NetValue(int64_t(77)), NetValue("Злодей"), NetValue(-1), NetValue(5.0)}},
        {"put_sapling", {NetValue(0), NetValue(int64_t(9019)), NetValue(9), NetValue(g.sapling_cell.i),
                         NetValue(g.sapling_cell.j), NetValue(g.sapling_cell.y)}},
        {"put_sapling", {NetValue(0), NetValue(int64_t(9020)), NetValue(g.sapling_cell.face), NetValue(1000000),
                         NetValue(g.sapling_cell.j), NetValue(g.sapling_cell.y)}},
        {"put_sapling", {NetValue(int64_t(1) << 32), NetValue(int64_t(9021)), NetValue(g.sapling_cell.face),
                         NetValue(g.sapling_cell.i), NetValue(g.sapling_cell.j), NetValue(g.sapling_cell.y)}},
        {"put_mob", {NetValue(0), NetValue(int64_t(9022)), NetValue(99), vec(g.ground), NetValue(0)}},
        {"put_mob", {NetValue(99), NetValue(int64_t(9023)), NetValue(0), vec(g.ground), NetValue(0)}},
        {"put_ship", ship(zero_quat)},
        {"put_ship", ship(planet99)},
        {"put_ship", ship(ship_text)},
    };
    // Set up before the messages go out, so that the lines they cause are counted.
    LogLines log;
    for (const auto& [name, args] : bad) g.send(name, args);
    g.rig.run(0.2);
    // One comparison covers all the messages; if it fails, send them one at a time to find which
    // one built something.
    EXPECT_EQ(held(*g.w), before);
    // Held counts graves without looking inside them, so the contents and owner are checked on the
    // grave itself. There is just one to find, as the counts have not changed.
    Corpse* grave = nullptr;
    for (engine::Node* n : g.w->children())
        if (auto* c = dynamic_cast<Corpse*>(n)) grave = c;
    ASSERT_NE(grave, nullptr);
    EXPECT_TRUE(grave->loot.empty());
    EXPECT_EQ(grave->owner_acc, 0);
    // Each message was read (none refused by the transport), but a flood
    // of bad rows leaves one line in the log.
    EXPECT_EQ(log.count("отброшен пакет"), 0);
    // Exactly one: none would mean the rows were dropped silently, and more would mean the limit
    // failed, since the whole batch arrives within 0.2 s.
    EXPECT_EQ(log.count("[net]"), 1);
}

// All four drops are announced at the same point 2 m above the ground, so only the id can decide
// where each one ends up. Ids 1899999 and 1900000 stand on either side of the range's upper end.
TEST(NetMirror, crash_site_loot_lies_on_the_ground_and_other_drops_where_announced) {
    MirrorGame g;
    const glm::dvec3 up = g.up();
    const glm::dvec3 ground_top = up * Geom::layer_radius(62);  // the flat ground's grass ends at layer 62
    const glm::dvec3 above = ground_top + up * 2.0;
    const struct {
        const char* name;
        int64_t id;
        glm::dvec3 expect;
    } cases[] = {
        {"crash loot 2 m up", 1500000, ground_top},
        {"the last crash loot id", 1899999, ground_top},
        {"an ordinary drop", 6000010, above},
        {"just past the crash range", 1900000, above},
    };
    for (const auto& c : cases)
        g.send("put_drop", {NetValue(0), NetValue(c.id), NetValue(ItemIds::APPLE), NetValue(1), vec(above)});
    g.rig.run(0.1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An id that was never built gives an empty entry here, so the cast yields null and the
        // assertion below stops the test before it is used.
        auto* d = dynamic_cast<Pickup*>(g.w->part<ItemsPart>()->net_drops[c.id].get());
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(glm::length(d->object_position() - c.expect), 0.0, 0.01);  // the vector travels as floats
    }
}
