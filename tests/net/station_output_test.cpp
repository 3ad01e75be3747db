// A job station's output put from afar: which filed jobs yield which items,
// and a real hero's furnace that finishes while the hero is away.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../player/hero_scene.h"
#include "items/item_catalogue.h"
#include "items/recipe_table.h"
#include "items/recycler.h"
#include "machines/job_code.h"
#include "net/kit_ledger.h"
#include "net/station_output.h"
#include "net_rig.h"
#include "net_test_seam.h"
#include "props/net_prop_row.h"
#include "props/placed_prop.h"
#include "world/item_ids.h"

namespace {

// A recyclable item with a group among its parts, and one without.
struct RecycledPair {
    ItemId grouped = -1;
    ItemId plain = -1;
};
RecycledPair recycled_items() {
    RecycledPair r;
    for (ItemId it : Recycler::recyclable_items()) {
        bool group = false;
        for (const RecyclePart& p : Recycler::parts_of(it)) group = group || ItemCatalogue::is_group(p.item);
        if (group && r.grouped < 0) r.grouped = it;
        if (!group && r.plain < 0) r.plain = it;
    }
    return r;
}

}  // namespace

TEST(StationOutput, a_filed_job_yields_its_own_output_or_the_recyclers_parts) {
    const RecycledPair rec = recycled_items();
    ASSERT_GE(rec.grouped, 0);
    ASSERT_GE(rec.plain, 0);
    const ItemId plain_part = Recycler::parts_of(rec.plain)[0].item;
    ItemId group = -1;
    for (const RecyclePart& p : Recycler::parts_of(rec.grouped))
        if (ItemCatalogue::is_group(p.item)) group = p.item;
    const ItemId member = ItemCatalogue::group_of(group).front();
    const int most = Recycler::max_units(rec.plain);
    struct Case {
        const char* what;
        int64_t kind;
        DecodedJob job;
        int64_t item;
        int64_t n;
        bool yields;
    };
    const Case cases[] = {
        {"a furnace's glass", Vox::FURNACE, {Vox::GLASS, 1, 0}, Vox::GLASS, 1, true},
        {"part of a job's count", Vox::FURNACE, {Vox::BRICK, 4, 0}, Vox::BRICK, 3, true},
        {"more than its count", Vox::FURNACE, {Vox::GLASS, 1, 0}, Vox::GLASS, 2, false},
        {"another item", Vox::FURNACE, {Vox::GLASS, 1, 0}, ItemIds::IRON_INGOT, 1, false},
        {"a stove's dish", ItemIds::STOVE, {ItemIds::COOKED_POTATO, 1, 0}, ItemIds::COOKED_POTATO, 1, true},
        // The job is the sender's own claim: one no row of the station makes
        // yields nothing, nor a count beyond what its row turns out.
        {"a dish no stove makes", ItemIds::STOVE, {ItemIds::APPLE, 1, 0}, ItemIds::APPLE, 1, false},
        {"a cutter's diamond from a furnace", Vox::FURNACE, {ItemIds::DIAMOND, 1, 0}, ItemIds::DIAMOND, 1, false},
        {"more than the row makes", Vox::FURNACE, {Vox::GLASS, 200, 0}, Vox::GLASS, 200, false},
        {"a cutter's output", Vox::CUTTER, {ItemIds::SILICON_WAFER, 2, 0}, ItemIds::SILICON_WAFER, 2, true},
        {"a chest runs no jobs", ItemIds::CHEST, {Vox::GLASS, 1, 0}, Vox::GLASS, 1, false},
        {"a recycled part", ItemIds::RECYCLER, {rec.plain, 1, 0}, plain_part, 1, true},
        {"a recycled part beyond the units", ItemIds::RECYCLER, {rec.plain, 1, 0}, plain_part, most + 1, false},
        {"the recycled item itself", ItemIds::RECYCLER, {rec.plain, 1, 0}, rec.plain, 1, false},
        {"a group part as its first member", ItemIds::RECYCLER, {rec.grouped, 1, 0}, member, 1, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(StationOutput::yields(k.kind, k.job, k.item, k.n), k.yields) << k.what;
}

// The hero starts a smelt at a furnace the server keeps and walks off; the
// job ends there. Within a machine's range the glass is in the furnace's box
// on the server and on the hero's client, not in the hero's bag; beyond it
// the glass comes back to the bag once and both copies of the box are empty.
// Either way the finished job is forgotten on the server, so no later
// session of the hero restores and runs it again.
TEST(NetStation, a_furnace_that_finishes_while_its_owner_is_away_keeps_its_output_within_a_machines_range) {
    const struct {
        double away;
        bool in_box;
    } cases[] = {{60.0, true}, {130.0, false}};
    for (const auto& trip : cases) {
        SCOPED_TRACE(trip.away);
        NetRig rig;
        Net& srv = *rig.start_server().net;
        Net* net = nullptr;
        HeroScene hs(1, true, {}, [&](HeroScene& s) {
            net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config("hero"))));
            net->avatar_models = false;
            return net;
        });
        auto run = [&](double seconds, const std::function<void()>& each = {}) {
            for (int k = 0; k < int(seconds * 60); ++k) {
                if (each) each();
                rig.frame();
                hs.frame();
            }
        };
        ASSERT_TRUE(hs.run_until_idle());
        const BlockCell spawn = hs.spawn_cell();
        const int top = spawn.y - 3;
        const BlockCell cell{spawn.face, spawn.i + 2, spawn.j, top + 1};
        PropRowFields f;
        f.item = Vox::FURNACE;
        f.position = Geom::direction(cell.face, cell.i + 0.5, cell.j + 0.5) * Geom::layer_radius(top + 1);
        const glm::dvec3 up = glm::normalize(f.position);
        const glm::dvec3 x = glm::normalize(glm::cross(up, glm::dvec3(0.0, 0.0, 1.0)));
        f.basis = glm::dmat3(x, up, glm::cross(x, up));
        f.cell = cell;
        constexpr int64_t FURNACE_ID = 9101;
        engine::Json row = engine::Json::array();
        for (double v : PropRows::make(f)) row.push_back(v);
        srv.world.props[0][FURNACE_ID] = row;

        ASSERT_TRUE(net->join("127.0.0.1", Net::PORT, "Печник"));
        run(3.0);
        ASSERT_EQ(net->mode, Net::Mode::CLIENT);
        hs.flatten(spawn, top, 7);
        hs.stand(spawn, top);
        // The join stream brings the town's props too, a few at a time.
        PlacedProp* furnace = nullptr;
        for (int k = 0; k < 20 && !furnace; ++k) {
            for (engine::Node* n : hs.world->children())
                if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->net_id == FURNACE_ID) furnace = p;
            if (!furnace) run(0.5);
        }
        ASSERT_NE(furnace, nullptr);
        // The sand the job was paid with is still in the server's copy of the bag.
        KitLedger::grant(*srv.world.accounts.find(net->account), Vox::SAND, 1);
        // The glass row's own time: the server counts it from the filing.
        const double smelt = RecipeTable::job_seconds(Vox::GLASS);
        ASSERT_TRUE(furnace->start_smelt(Vox::GLASS, 1, smelt));
        run(0.3);

        // Off along the ground, held there: the server has the hero there too.
        Player& hero = *hs.player;
        const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up));
        const glm::dvec3 away = hero.position_d() + east * trip.away;
        NetTestSeam::place_peer(srv, net->rpc().local_id(), 0, away - up * (Player::CAPSULE_HEIGHT / 2.0));
        run(smelt + 1.0, [&] {
            hero.set_position_d(away);
            hero.velocity = glm::dvec3(0.0);
        });
        const glm::dvec3 held = glm::dvec3(srv.peers.at(net->rpc().local_id()).pos);
        ASSERT_GT(glm::distance(held, furnace->position), trip.away - 5.0);
        ASSERT_TRUE(furnace->smelt_jobs.empty());

        auto& kept = srv.world.bio[0][FURNACE_ID];
        EXPECT_EQ(kept.count(Vox::GLASS) ? kept.at(Vox::GLASS) : 0, trip.in_box ? 1 : 0);
        EXPECT_EQ(furnace->bio.count(Vox::GLASS) ? furnace->bio.at(Vox::GLASS) : 0, trip.in_box ? 1 : 0);
        const Inventory bag = hero.inv.bag_contents();
        EXPECT_EQ(bag.count(Vox::GLASS) ? bag.at(Vox::GLASS) : 0, trip.in_box ? 0 : 1);
        // The finished job is forgotten on the server once its output is in.
        const std::string prefix = JobCode::prefix(net->account);
        int filed = 0;
        if (auto st = srv.world.pstate[0].find(FURNACE_ID); st != srv.world.pstate[0].end())
            for (const auto& [key, value] : st->second) filed += key.rfind(prefix, 0) == 0;
        EXPECT_EQ(filed, 0);
    }
}
