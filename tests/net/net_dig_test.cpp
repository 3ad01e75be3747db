// Digging and building judged by the server's own view of the blocks, on
// the loopback rig: a hostile peer sends well-formed ask_block and ask_clear
// requests whose only lie is about what stands at the cell, what is in the
// hand or how fast the hand is.
#include <gtest/gtest.h>

#include <vector>

#include "world/item_ids.h"
#include "items/items.h"
#include "kit_rig.h"
#include "net/block_view.h"
#include "net/dig_judge.h"
#include "net/kit_ledger.h"
#include "net/kit_rules.h"
#include "planet/vox.h"
#include "player/block_placer.h"

namespace {

using namespace kit_rig;
using engine::NetInt32s;

struct DigRig : KitRig {
    int top = 0;  // HOME's column: its top solid layer by the server's view

    void SetUp() override {
        // The judges read the seed's real terrain here, not the rig's made-up ground.
        rig.make_blocks = nullptr;
        KitRig::SetUp();
        top = HOME.y;
        while (!block_passable(view().block(0, GridCell{HOME.face, HOME.i, HOME.j, top + 1}))) ++top;
        // A stock player stands in the open over the column (the rig's join
        // stood it at HOME, inside the seed's ground: it is taken up by word).
        go_to(rig, *a.peer, cell_centre(GridCell{HOME.face, HOME.i, HOME.j, top + 2}));
    }
    BlockView& view() { return srv->server_blocks(); }
    static glm::dvec3 cell_centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }
    // Nothing in the pool and no allowance: only the kit copy pays.
    void no_credit(Peer& p) {
        record(p)["gain"] = -KitRules::FREE - 1000.0;
        record(p)["gain_t"] = 1.7e9 + rig.t;
    }
    double pool(Peer& p) { return KitLedger::number_in(record(p), "gain", 0.0); }
    void ask_block(Peer& p, const GridCell& c, int blk) {
        ask(p, "ask_block", {NetValue(0), NetValue(c.face), NetValue(c.i), NetValue(c.j), NetValue(c.y), NetValue(blk)});
    }
    // Cells of a kind of block near HOME, by the server's view, within reach of the stand.
    std::vector<GridCell> cells_of(bool (*want)(uint8_t), int lowest, int highest) {
        std::vector<GridCell> out;
        for (int di = -4; di <= 4; ++di)
            for (int dj = -4; dj <= 4; ++dj)
                for (int y = lowest; y <= highest; ++y) {
                    const GridCell c{HOME.face, HOME.i + di, HOME.j + dj, y};
                    if (want(view().block(0, c))) out.push_back(c);
                }
        return out;
    }
    std::vector<GridCell> stone_cells() {
        return cells_of([](uint8_t b) { return b == Vox::STONE; }, top - 8, top);
    }
    size_t journaled(const std::vector<GridCell>& cells) {
        size_t n = 0;
        for (const GridCell& c : cells) n += srv->world.edits[0].count(c);
        return n;
    }
};

}  // namespace

// A cell that was never edited and is air by the seed's terrain: a dig of it
// is no dig, and pays nothing into the pool.
TEST_F(DigRig, a_dig_of_a_never_edited_sky_cell_pays_nothing) {
    holds(a, {{ItemIds::PICK_IRON, 1}, {ItemIds::SHOVEL_IRON, 1}});
    std::vector<GridCell> sky;
    for (int k = 0; k < 9; ++k)
        if (const GridCell c{HOME.face, HOME.i + k % 3 - 1, HOME.j + k / 3 - 1, top + 6}; view().block(0, c) == Vox::AIR)
            sky.push_back(c);
    ASSERT_GE(sky.size(), 3u);
    const double before = pool(a);
    for (const GridCell& c : sky) ask_block(a, c, Vox::AIR);
    EXPECT_DOUBLE_EQ(pool(a), before);
    EXPECT_EQ(srv->world.edits[0].size(), 0u);
}

// Stone with a stone pick takes 0.88 s: digs sent back to back stand only
// as far as the banked second covers; at the rule's own pace every one stands.
TEST_F(DigRig, digs_faster_than_the_tool_allows_are_refused_and_the_honest_pace_is_not) {
    holds(a, {{ItemIds::PICK_STONE, 1}});
    no_credit(a);
    const std::vector<GridCell> stone = stone_cells();
    ASSERT_GE(stone.size(), 12u);
    const double need = Items::dig_seconds(Vox::STONE, ItemIds::PICK_STONE);
    rig.run(DigJudge::BANK_MAX);
    const std::vector<GridCell> burst(stone.begin(), stone.begin() + 8);
    for (const GridCell& c : burst) ask_block(a, c, Vox::AIR);
    EXPECT_LE(journaled(burst), size_t(1 + DigJudge::BANK_MAX / (need * DigJudge::PACE_SHARE)));
    EXPECT_EQ(a.inbox.denial(), DigJudge::TEXT_TOO_FAST);
    const std::vector<GridCell> paced(stone.begin() + 8, stone.begin() + 12);
    for (const GridCell& c : paced) {
        rig.run(need);
        ask_block(a, c, Vox::AIR);
    }
    EXPECT_EQ(journaled(paced), paced.size());
}

// A player who crafted a faster tool since its last kit digs at that tool's
// pace: the copy's slower tool would refuse it, so the slowest faster tool
// that lets the dig stand is bought from the pool. Digs faster than any tool
// (what stands of them stands out of the banked second), or a pool that
// cannot pay, are refused and buy nothing.
TEST_F(DigRig, a_pace_only_a_faster_tool_allows_buys_that_tool_and_no_faster_one) {
    struct Row {
        const char* what;
        ItemId held;
        double pace_of;  // seconds between digs, as a share of the jackhammer's time
        bool credit;
        bool stands;
        ItemId bought;   // -1: nothing bought
    };
    const Row rows[] = {
        {"a new jackhammer after the sharp stone", ItemIds::SHARP_STONE, 1.0, true, true, ItemIds::PICK_IRON},
        {"a new jackhammer after the stone pick", ItemIds::PICK_STONE, 1.0, true, true, ItemIds::PICK_IRON},
        {"the jackhammer's pace with an empty pool", ItemIds::PICK_STONE, 1.0, false, false, -1},
        {"faster than any tool digs", ItemIds::PICK_STONE, 0.05, true, false, -1},
    };
    std::vector<GridCell> stone = stone_cells();
    ASSERT_GE(stone.size(), 20u);
    stone.resize(20);
    const double jack = Items::dig_seconds(Vox::STONE, ItemIds::PICK_IRON);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        srv->world.edits[0].clear();
        holds(a, {{r.held, 1}});
        if (r.credit) record(a)["gain"] = 500.0;
        else no_credit(a);
        rig.run(5.0);  // a full bank, then a long run of digs at the row's pace
        const double before = pool(a);
        for (const GridCell& c : stone) {
            rig.run(jack * r.pace_of);
            ask_block(a, c, Vox::AIR);
        }
        if (r.stands) EXPECT_EQ(journaled(stone), stone.size());
        else {
            EXPECT_LT(journaled(stone), stone.size());
            EXPECT_EQ(a.inbox.denial(), DigJudge::TEXT_TOO_FAST);
        }
        for (const int t : DigJudge::fitting_tools(Vox::STONE))
            if (t != r.held) {
                EXPECT_EQ(kept(a, t), t == r.bought ? 1 : 0) << "tool " << t;
            }
        EXPECT_EQ(kept(a, r.held), 1);
        if (r.bought < 0) EXPECT_GE(pool(a), before - 1e-6);
        else EXPECT_LT(pool(a), before + Net::GAIN_PER_BREAK * double(stone.size()));
    }
}

// Stone demands a pick (or a sharp stone, a drill): without one in the kit
// copy and nothing that could pay for one, the dig is refused; with a pool
// that pays, the pick the player may have made is bought into the copy.
TEST_F(DigRig, stone_without_a_pick_in_the_server_bag_stays) {
    holds(a, {{ItemIds::SHOVEL_IRON, 1}});
    no_credit(a);
    const std::vector<GridCell> stone = stone_cells();
    ASSERT_GE(stone.size(), 2u);
    const double before = pool(a);
    ask_block(a, stone[0], Vox::AIR);
    EXPECT_EQ(srv->world.edits[0].count(stone[0]), 0u);
    EXPECT_EQ(a.inbox.denial(), "Камень: " + std::string(Items::kind_hint("stone")));
    EXPECT_DOUBLE_EQ(pool(a), before);

    record(a)["gain"] = 500.0;
    ask_block(a, stone[1], Vox::AIR);
    EXPECT_EQ(srv->world.edits[0].count(stone[1]), 1u);
    int tools = 0;
    for (const int t : DigJudge::fitting_tools(Vox::STONE)) tools += int(kept(a, t));
    EXPECT_EQ(tools, 1);
    EXPECT_LT(pool(a), 500.0 + Net::GAIN_PER_BREAK);
}

// A placed block comes out of the kit copy; with none there (and nothing to
// pay for one) it is refused, and no block goes into a cell that holds one.
TEST_F(DigRig, a_solid_block_not_in_the_bag_is_not_placed) {
    const GridCell open{HOME.face, HOME.i + 1, HOME.j, top + 2};
    ASSERT_TRUE(block_passable(view().block(0, open)));
    struct Case {
        const char* what;
        int64_t stones;
        GridCell cell;
        bool stored;
        const char* denial;
    };
    const Case cases[] = {
        {"nothing in the bag", 0, open, false, "Этого нет в сумке"},
        {"a stone in the bag", 1, open, true, ""},
        {"a cell that holds a block", 1, GridCell{HOME.face, HOME.i, HOME.j, top}, false, "Здесь уже блок"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        srv->world.edits.clear();
        a.inbox.clear();
        holds(a, k.stones ? std::map<int64_t, int64_t>{{Vox::STONE, k.stones}} : std::map<int64_t, int64_t>{});
        no_credit(a);
        ask_block(a, k.cell, Vox::STONE);
        EXPECT_EQ(srv->world.edits[0].count(k.cell) == 1 && srv->world.edits[0].at(k.cell) == Vox::STONE, k.stored);
        EXPECT_EQ(a.inbox.denial(), k.denial);
        EXPECT_EQ(kept(a, Vox::STONE), k.stored ? 0 : k.stones);
    }
}

// Props the server holds take their cells: a well-formed ask to set a block
// into a door's upper cell or a bed's cell is refused with the stock hand's
// notice, and neither the journal nor the bag changes; beside them, and
// above the door's upper cell, the same ask stands.
TEST_F(DigRig, a_block_is_not_set_into_a_cell_a_held_prop_takes) {
    // The lowest open cell over a column beside the stand: a prop stands in it.
    const auto floor_of = [&](int di) {
        GridCell c{HOME.face, HOME.i + di, HOME.j, top + 8};
        while (c.y > 1 && block_passable(view().block(0, GridCell{c.face, c.i, c.j, c.y - 1}))) --c.y;
        return c;
    };
    const auto put_prop = [&](int64_t item, const GridCell& cell, const glm::dvec3& at) {
        const glm::dvec3 e = east_at(at), u = up_at(at);
        NetArray row = {NetValue(item), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(e.x), NetValue(e.y),
                        NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z), NetValue(0), NetValue(0), NetValue(0),
                        NetValue(cell.face), NetValue(cell.i), NetValue(cell.j), NetValue(cell.y)};
        while (row.size() < 21) row.emplace_back(row.size() == 17 ? -1 : 0);
        ask(a, "ask_prop", {NetValue(0), NetValue(next_id(a)), NetValue(row)});
    };
    const GridCell door = floor_of(2), bed = floor_of(-2);
    holds(a, {{ItemIds::DOOR, 1}, {ItemIds::BED, 1}});
    const size_t props_before = srv->world.props[0].size();
    put_prop(ItemIds::DOOR, door, cell_centre(door));
    put_prop(ItemIds::BED, bed, cell_centre(bed));
    ASSERT_EQ(srv->world.props[0].size(), props_before + 2) << a.inbox.denial();

    const GridCell door_top{door.face, door.i, door.j, door.y + 1};
    struct Case {
        const char* what;
        GridCell cell;
        bool stored;
    };
    const Case cases[] = {
        {"the door's upper cell", door_top, false},
        {"the bed's cell", bed, false},
        {"over the door's upper cell", GridCell{door.face, door.i, door.j, door.y + 2}, true},
        {"beside the bed", floor_of(-3), true},
        {"beside the door", floor_of(3), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(block_passable(view().block(0, k.cell)));
        srv->world.edits.clear();
        a.inbox.clear();
        holds(a, {{Vox::STONE, 1}});
        no_credit(a);
        ask_block(a, k.cell, Vox::STONE);
        EXPECT_EQ(srv->world.edits[0].size(), k.stored ? 1u : 0u);
        EXPECT_EQ(srv->world.edits[0].count(k.cell), k.stored ? 1u : 0u);
        EXPECT_EQ(a.inbox.denial(), k.stored ? "" : BlockPlacer::TEXT_CELL_TAKEN);
        EXPECT_EQ(kept(a, Vox::STONE), k.stored ? 0 : 1);
    }
}

// ask_clear is what falls of a tree: its log count pays only for natural
// logs among the cleared cells, and cells of other blocks are not cleared.
TEST_F(DigRig, a_clear_credits_only_the_logs_the_view_holds) {
    holds(a, {});
    auto clear = [&](const std::vector<GridCell>& cells, int logs) {
        NetInt32s flat;
        for (const GridCell& c : cells) flat.insert(flat.end(), {c.face, c.i, c.j, c.y});
        ask(a, "ask_clear", {NetValue(0), NetValue(flat), NetValue(logs)});
    };
    std::vector<GridCell> sky;
    for (int k = 0; k < 12; ++k) sky.push_back(GridCell{HOME.face, HOME.i + k % 4 - 2, HOME.j + k / 4, top + 8});
    const std::vector<GridCell> stone = stone_cells();
    ASSERT_FALSE(stone.empty());
    double before = pool(a);
    clear(sky, 24);
    clear({stone[0]}, 24);
    EXPECT_DOUBLE_EQ(pool(a), before);
    EXPECT_EQ(journaled(sky), 0u);
    EXPECT_EQ(srv->world.edits[0].count(stone[0]), 0u);

    // A tree of the seed stands by HOME: its trunk pays three a log, whatever count is claimed.
    const std::vector<GridCell> trunk = cells_of([](uint8_t b) { return Vox::is_log(BlockId(b)); }, top - 2, top + 14);
    ASSERT_FALSE(trunk.empty()) << "no natural tree beside the stand";
    const std::vector<GridCell> logs(trunk.begin(), trunk.begin() + std::min<size_t>(trunk.size(), 3));
    before = pool(a);
    clear(logs, 24);
    EXPECT_EQ(journaled(logs), logs.size());
    EXPECT_NEAR(pool(a) - before, (3.0 + 0.5) * double(logs.size()), 1e-6);
}

// A clear the server refuses is told back to the asker as the server has the
// cells, since the asker's copy cleared them already: a crown whose feller
// walked out of reach while its leaves fell, a cell of another block. Air is
// no news, and a clear that stands goes to the others, not back.
TEST_F(DigRig, a_refused_clear_gives_the_asker_the_servers_blocks_back) {
    holds(a, {});
    std::vector<std::pair<std::string, NetArgs>> heard_a, heard_b;
    for (auto [p, heard] : {std::pair{&a, &heard_a}, std::pair{&b, &heard_b}})
        p->peer->net->rpc().set_handler("Net", "world_chunk_edits",
                                        [heard](const NetArgs& args) { heard->emplace_back("edits", args); });
    const std::vector<GridCell> tree =
        cells_of([](uint8_t blk) { return Items::is_tree_block(blk); }, top - 2, top + 14);
    ASSERT_GE(tree.size(), 4u) << "no natural tree beside the stand";
    const std::vector<GridCell> stone = stone_cells();
    ASSERT_FALSE(stone.empty());
    const GridCell sky{HOME.face, HOME.i, HOME.j, top + 30};
    ASSERT_EQ(view().block(0, sky), Vox::AIR);
    const glm::dvec3 stand = cell_centre(GridCell{HOME.face, HOME.i, HOME.j, top + 2});
    const glm::dvec3 away = stand + east_at(stand) * 40.0;
    struct Case {
        const char* what;
        glm::dvec3 at;              // where the server has the asker
        std::vector<GridCell> ask;  // the cells asked cleared
        std::vector<GridCell> back; // the cells told back, with the server's blocks
        bool cleared;               // the journal takes the tree's cells
    };
    const std::vector<GridCell> crown(tree.begin(), tree.begin() + 2), rest(tree.begin() + 2, tree.begin() + 4);
    const Case cases[] = {
        {"a tree out of reach", away, crown, crown, false},
        {"stone and sky within reach", stand, {stone[0], sky}, {stone[0]}, false},
        {"a tree within reach", stand, rest, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        heard_a.clear();
        heard_b.clear();
        std::vector<uint8_t> before;
        for (const GridCell& c : k.back) before.push_back(view().block(0, c));
        go_to(rig, *a.peer, k.at);
        NetInt32s flat;
        for (const GridCell& c : k.ask) flat.insert(flat.end(), {c.face, c.i, c.j, c.y});
        ask(a, "ask_clear", {NetValue(0), NetValue(flat), NetValue(0)});
        rig.run(0.1);
        EXPECT_EQ(journaled(k.ask), k.cleared ? k.ask.size() : 0u);
        if (k.back.empty()) {
            EXPECT_TRUE(heard_a.empty());
        } else {
            ASSERT_EQ(heard_a.size(), 1u);
            const NetArgs& args = heard_a[0].second;
            const NetInt32s* cells = args[1].int32s();
            const NetInt32s* blocks = args[2].int32s();
            ASSERT_TRUE(cells && blocks);
            ASSERT_EQ(blocks->size(), k.back.size());
            ASSERT_EQ(cells->size(), 4 * k.back.size());
            for (size_t n = 0; n < k.back.size(); ++n) {
                const GridCell& c = k.back[n];
                EXPECT_EQ((GridCell{(*cells)[4 * n], (*cells)[4 * n + 1], (*cells)[4 * n + 2], (*cells)[4 * n + 3]}), c);
                EXPECT_EQ((*blocks)[n], int(before[n]));
            }
        }
        // The others hear of the cells that were cleared only.
        EXPECT_EQ(heard_b.size(), k.cleared ? 1u : 0u);
    }
}
