// The server's flood limits on the loopback rig: a hostile peer sends a burst
// of one request kind within one counting window, and the server handles no
// more of it than the kind's budget, whatever the kind.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "net/kit_ledger.h"
#include "net/net_catalog.h"
#include "net/skin_net.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"

using engine::NetArgs;
using engine::NetInt32s;
using engine::NetValue;

namespace {

constexpr int SERVER = engine::NetTransport::SERVER_ID;
const GridCell HOME{Geom::FACE_PX, 1000, 1000, 64};

struct Flood : ::testing::Test {
    NetRig rig;
    NetPeer* a = nullptr;
    NetPeer* b = nullptr;
    Net* srv = nullptr;
    int skins_heard_by_b = 0;

    void SetUp() override {
        srv = rig.start_server().net;
        a = &rig.join("a", "Аня");
        b = &rig.join("b", "Боря");
        b->net->rpc().set_handler(NetCatalog::SKIN_NET, "skin_of", [this](const NetArgs&) { ++skins_heard_by_b; });
        push(*a, home(), 0);
        rig.run(1.1);  // a fresh counting window
    }
    static glm::dvec3 home() { return Geom::block_center(HOME.face, HOME.i, HOME.j, HOME.y + 1); }
    void push(NetPeer& p, const glm::dvec3& at, int planet) {
        p.net->send(SERVER, "push", {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)),
                                     NetValue(glm::vec3(glm::normalize(at))), NetValue(0), NetValue(0), NetValue(planet)});
    }
    // One cleared cell a message, each a different cell within reach: a
    // leaf by the server's journal, so that only the count stops the clear.
    static GridCell clear_cell(int k) { return {HOME.face, HOME.i + k % 8, HOME.j + k / 8, HOME.y}; }
    void clear_cells(int messages) {
        for (int k = 0; k < messages; ++k) {
            const GridCell c = clear_cell(k);
            srv->world.edits[0][c] = uint8_t(Vox::LEAVES);
            a->net->send(SERVER, "ask_clear", {NetValue(0), NetValue(NetInt32s{c.face, c.i, c.j, c.y}), NetValue(0)});
        }
    }
    // One block set a message out of the bag, into a cell the journal holds open.
    static GridCell set_cell(int k) { return {HOME.face, HOME.i - 1 - k % 8, HOME.j + k / 8, HOME.y}; }
    void set_blocks(int messages) {
        KitLedger::grant(*srv->world.accounts.find(srv->peers.at(a->net->local_id()).acc), Vox::STONE, messages);
        for (int k = 0; k < messages; ++k) {
            const GridCell c = set_cell(k);
            srv->world.edits[0][c] = uint8_t(Vox::AIR);
            a->net->send(SERVER, "ask_block", {NetValue(0), NetValue(c.face), NetValue(c.i), NetValue(c.j), NetValue(c.y),
                                               NetValue(Vox::STONE)});
        }
    }
    size_t handled(int clears, int sets) const {
        size_t n = 0;
        for (int k = 0; k < clears; ++k) n += srv->world.edits[0].at(clear_cell(k)) == Vox::AIR;
        for (int k = 0; k < sets; ++k) n += srv->world.edits[0].at(set_cell(k)) == Vox::STONE;
        return n;
    }
};

}  // namespace

TEST_F(Flood, cleared_cells_and_block_edits_share_the_limit_of_costly_requests) {
    struct Case {
        const char* what;
        int clears, digs;
        size_t stored;
    } cases[] = {
        {"a storm of cleared cells", 50, 0, FloodGuard::ASK_PER_SEC},
        {"cleared cells and edits together", 20, 20, FloodGuard::ASK_PER_SEC},
        {"within the limit", 10, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srv->world.edits.clear();
        rig.run(1.1);
        clear_cells(c.clears);
        set_blocks(c.digs);
        rig.run(0.05);
        EXPECT_EQ(handled(c.clears, c.digs), c.stored);
    }
}

TEST_F(Flood, a_skin_relayed_to_everyone_is_a_costly_request) {
    // Codes that change every time: a code the sender already wears is not
    // relayed at all, so each of these would be heard were it not for the limit.
    for (int k = 0; k < 50; ++k) a->net->rpc().call(SERVER, NetCatalog::SKIN_NET, "ask_skin", {NetValue(1 + k % 5)});
    rig.run(0.05);
    EXPECT_EQ(skins_heard_by_b, FloodGuard::ASK_PER_SEC);
}

TEST_F(Flood, every_other_kind_counts_against_the_wide_budget) {
    // A stream of states a millimetre apart: the server keeps the last one
    // within the budget, and the sender is heard again in the next window.
    const glm::dvec3 at = home();
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), glm::normalize(at)));
    for (int k = 1; k <= FloodGuard::ANY_PER_SEC + 60; ++k) push(*a, at + east * (0.001 * k), 0);
    rig.run(0.02);
    const int id = a->net->local_id();
    EXPECT_NEAR(glm::dot(glm::dvec3(srv->peers.at(id).pos) - at, east), 0.001 * FloodGuard::ANY_PER_SEC, 1.5e-3);
    rig.run(1.1);
    push(*a, at, 0);
    rig.run(0.05);
    EXPECT_NEAR(glm::distance(glm::dvec3(srv->peers.at(id).pos), at), 0.0, 1e-2);
}

TEST_F(Flood, a_ship_request_counts_once_against_the_budgets) {
    // Twenty ship builds for a pad that is not there, then one skin: twenty-one
    // costly requests stay within the limit only when each is counted once.
    for (int k = 0; k < 20; ++k) a->net->send(SERVER, "ask_ship_build", {NetValue(0), NetValue(999999)});
    a->net->rpc().call(SERVER, NetCatalog::SKIN_NET, "ask_skin", {NetValue(3)});
    rig.run(0.05);
    EXPECT_EQ(skins_heard_by_b, 1);
}
