// Claims on the loopback rig as the server's handlers keep them: safes heaped
// on one claim, stored and taken apart through the players' own requests,
// close and open the land exactly as a walk of every safe would.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "dig_kit.h"
#include "net/kit_ledger.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;
const GridCell HOME{Geom::FACE_PX, 1000, 1000, 64};

struct Claims : ::testing::Test {
    NetRig rig;
    NetPeer* a = nullptr;
    NetPeer* b = nullptr;
    Net* srv = nullptr;
    Inbox a_inbox;

    void SetUp() override {
        srv = rig.start_server().net;
        a = &rig.join("a", "Аня");
        b = &rig.join("b", "Боря");
        a->net->rpc().set_handler("Net", "claim_denied", [this](const NetArgs& m) { a_inbox.got.emplace_back("claim_denied", m); });
        a->net->rpc().set_handler("Net", "put_block", [this](const NetArgs& m) { a_inbox.got.emplace_back("put_block", m); });
        hand_dig_tools(*srv, a->net->local_id());
    }
    static glm::dvec3 at(int di, int dj, int dy = 1) { return Geom::block_center(HOME.face, HOME.i + di, HOME.j + dj, HOME.y + dy); }
    // Walks there at a pace the server believes.
    void stand(NetPeer& p, const glm::dvec3& pos) { go_to(rig, p, pos); }
    static glm::dvec3 east_of(const glm::dvec3& pos) { return glm::normalize(glm::cross(glm::dvec3(0, 1, 0), glm::normalize(pos))); }
    static NetArray safe_row(const glm::dvec3& pos) {
        const glm::dvec3 u = glm::normalize(pos), e = east_of(pos);
        NetArray r = {NetValue(int64_t(ItemIds::SAFE)), NetValue(pos.x), NetValue(pos.y), NetValue(pos.z),
                      NetValue(e.x), NetValue(e.y), NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z)};
        while (r.size() < 21) r.emplace_back(0);
        return r;
    }
    // A's dig at a cell: "" when done, else the refusal.
    std::string dig(int di, int dj) {
        a_inbox.clear();
        stand(*a, at(di, dj, 2));
        a->net->send(SERVER, "ask_block", {NetValue(0), NetValue(HOME.face), NetValue(HOME.i + di), NetValue(HOME.j + dj),
                                           NetValue(HOME.y), NetValue(Vox::AIR)});
        rig.run(0.05);
        return a_inbox.count("put_block") ? "" : a_inbox.denial();
    }
};

}  // namespace

// What a walk of the given safes says of A's dig at a cell.
std::string walked(const std::vector<glm::dvec3>& safes, int di, int dj) {
    const glm::dvec3 cell = Geom::block_center(HOME.face, HOME.i + di, HOME.j + dj, HOME.y);
    for (const glm::dvec3& s : safes)
        if (LandClaims::claims(ClaimAnchor{s, glm::normalize(glm::cross(glm::dvec3(0, 1, 0), glm::normalize(s))), 1}, cell, 0))
            return "Здесь участок игрока Боря";
    return "";
}

TEST_F(Claims, safes_heaped_on_one_claim_close_it_until_the_last_is_taken_apart) {
    // B heaps 60 safes within 4 m of one spot, at the pace the flood limit
    // allows; 1 to 9 of them share each spot.
    std::vector<int64_t> ids;
    std::vector<glm::dvec3> safes;
    stand(*b, at(0, 0));
    // Every safe comes out of B's bag as the server keeps it.
    KitLedger::grant(*srv->world.accounts.find(srv->peers.at(b->net->local_id()).acc), ItemIds::SAFE, 60);
    for (int k = 0; k < 60; ++k) {
        const int64_t id = int64_t(b->net->local_id()) * 1000000 + k + 1;
        safes.push_back(at(k % 7 - 3, k / 7 % 7 - 3));
        b->net->send(SERVER, "ask_prop", {NetValue(0), NetValue(id), NetValue(safe_row(safes.back()))});
        ids.push_back(id);
        if (k % 20 == 19) rig.run(1.05);
    }
    rig.run(0.1);
    ASSERT_EQ(srv->claims.size(), 60u);
    // A digs along two lines out of the heap, across the claim's edges.
    auto across_the_edges = [&](const std::vector<glm::dvec3>& standing) {
        int closed = 0;
        for (int d = 12; d <= 36; d += 2)
            for (const auto& [di, dj] : {std::pair{d, 0}, std::pair{-d, -d}}) {
                SCOPED_TRACE(testing::Message() << di << "," << dj);
                const std::string want = walked(standing, di, dj);
                EXPECT_EQ(dig(di, dj), want);
                closed += !want.empty();
            }
        return closed;
    };
    const int closed_by_all = across_the_edges(safes);
    EXPECT_GT(closed_by_all, 4);
    EXPECT_LT(closed_by_all, 22);
    // B takes all but the first apart: the land beyond its square opens.
    stand(*b, at(0, 0));
    for (size_t k = 1; k < ids.size(); ++k) {
        b->net->send(SERVER, "ask_prop_gone", {NetValue(0), NetValue(ids[k])});
        if (k % 20 == 0) rig.run(1.05);
    }
    rig.run(0.1);
    EXPECT_EQ(srv->claims.size(), 1u);
    EXPECT_LT(across_the_edges({safes.front()}), closed_by_all);
    b->net->send(SERVER, "ask_prop_gone", {NetValue(0), NetValue(ids.front())});
    rig.run(0.1);
    EXPECT_EQ(srv->claims.size(), 0u);
    EXPECT_EQ(across_the_edges({}), 0);
}

namespace {

// A's safe at the claim's heart, stored through A's own request.
struct Neighbours : Claims {
    int64_t put_safe(NetPeer& p, int64_t k, const glm::dvec3& pos) {
        KitLedger::grant(*srv->world.accounts.find(srv->peers.at(p.net->local_id()).acc), ItemIds::SAFE, 1);
        stand(p, pos + glm::normalize(pos) * 1.0);
        const int64_t id = int64_t(p.net->local_id()) * 1000000 + k;
        p.net->send(SERVER, "ask_prop", {NetValue(0), NetValue(id), NetValue(safe_row(pos))});
        rig.run(0.1);
        return id;
    }
};

}  // namespace

// B sets safes in the rock just beside A's claim: a square reaching into
// A's would close A's own land to A (two claims close a point to both), so
// it is refused; one whose square only touches free land is stored.
TEST_F(Neighbours, a_new_claim_may_not_close_a_neighbours) {
    put_safe(*a, 1, at(0, 0));
    ASSERT_EQ(srv->claims.size(), 1u);
    struct Case {
        int di;
        bool stored;
    } cases[] = {{30, false}, {45, false}, {60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.di);
        const int64_t id = put_safe(*b, c.di, at(c.di, 0));
        EXPECT_EQ(srv->world.props[0].count(id), size_t(c.stored));
    }
    EXPECT_EQ(srv->claims.size(), 2u);
    // A still builds across its own square, also where B's refused ones reached.
    for (int di : {10, 20, 24}) {
        SCOPED_TRACE(di);
        EXPECT_EQ(dig(di, 0), "");
    }
}

// A sapling at the edge of A's claim, grown by B's client: the tree keeps
// to the land outside A's claim, whatever blocks B's client names.
TEST_F(Neighbours, a_growing_tree_does_not_overwrite_a_neighbours_claim) {
    put_safe(*a, 1, at(0, 0));
    ASSERT_EQ(srv->claims.size(), 1u);
    const int y = HOME.y + 3;
    const auto claimed = [&](int di) {
        return srv->claims.owner(0, Geom::block_center(HOME.face, HOME.i + di, HOME.j, y), 0, srv->world.ships) != 0;
    };
    int edge = 0;  // the first column east of A's square
    while (edge < 80 && claimed(edge)) ++edge;
    ASSERT_GT(edge, 10);
    ASSERT_LT(edge, 80);
    stand(*b, at(edge + 2, 0));
    const int64_t id = int64_t(b->net->local_id()) * 1000000 + 7;
    const GridCell root{HOME.face, HOME.i + edge + 2, HOME.j, HOME.y + 1};
    srv->world.saplings[0][id] = SaplingRow{root.face, root.i, root.j, root.y, 0.0, 1.0};
    srv->sap_grower[id] = {b->net->local_id(), 1.7e9 + rig.t};
    engine::NetInt32s cells, blocks;
    for (int di = edge - 1; di <= edge + 2; ++di) {
        cells.insert(cells.end(), {root.face, HOME.i + di, HOME.j, y});
        blocks.push_back(Vox::LEAVES);
    }
    b->net->send(SERVER, "ask_tree", {NetValue(0), NetValue(id), NetValue(cells), NetValue(blocks)});
    rig.run(0.1);
    auto& edits = srv->world.edits[0];
    for (int di = edge - 1; di <= edge + 2; ++di) {
        SCOPED_TRACE(di);
        EXPECT_EQ(edits.count(GridCell{root.face, HOME.i + di, HOME.j, y}), size_t(!claimed(di)));
    }
    EXPECT_EQ(srv->world.saplings[0].count(id), 0u) << "the sapling is grown";
}

// A world file edited by hand may hold any number in a safe's row: one out
// of every integer's range is tested before it is converted, and claims
// nothing.
TEST(ServerClaims, a_row_with_numbers_out_of_range_claims_nothing) {
    const glm::dvec3 at = Geom::block_center(HOME.face, HOME.i, HOME.j, HOME.y + 1);
    const glm::dvec3 u = glm::normalize(at), e = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), u));
    auto row = [&](double item, double builder) {
        engine::Json r = engine::Json::array({item, at.x, at.y, at.z, e.x, e.y, e.z, u.x, u.y, u.z});
        while (r.size() < 21) r.push_back(0);
        r.push_back(builder);
        return r;
    };
    struct Case {
        const char* what;
        double item, builder;
        bool claims;
    } cases[] = {{"a sound safe", double(ItemIds::SAFE), 7.0, true},
                 {"a builder beyond every integer", double(ItemIds::SAFE), 1e300, false},
                 {"a builder far below", double(ItemIds::SAFE), -1e300, false},
                 {"an item beyond every integer", 1e300, 7.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerClaims claims;
        claims.prop_put(0, 1, row(c.item, c.builder));
        EXPECT_EQ(claims.size(), size_t(c.claims));
        EXPECT_EQ(claims.owner(0, at, 0, {}) != 0, c.claims);
    }
}
