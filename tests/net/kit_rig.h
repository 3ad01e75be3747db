/*
 * Lets a test act as either player and see both ends of each exchange. Setup starts the server,
 * then joins two clients, whose handlers copy the listed server answers into their inboxes.
 * Requests go out through the client's real network path, and the rig then runs briefly so that
 * the result can be read on return. Stored kits are set and read directly in the server's account
 * records, without a message.
 */
#pragma once
// A server and two fake players on the loopback rig whose stored kits the
// test sets: the shared fixture of the tests of what players give to and
// take from the shared world.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/net/net_value.h"
#include "net/kit_ledger.h"
#include "net/kit_rules.h"
#include "net_inbox.h"
#include "net_rig.h"
#include "planet/geom.h"

namespace kit_rig {

using engine::Json;
using engine::NetArgs;
using engine::NetArray;
using engine::NetDict;
using engine::NetValue;

inline constexpr int SERVER = engine::NetTransport::SERVER_ID;

inline const GridCell HOME{Geom::FACE_PX, 1000, 1000, 64};
inline glm::dvec3 centre() { return Geom::block_center(HOME.face, HOME.i, HOME.j, HOME.y); }
inline glm::dvec3 up_at(const glm::dvec3& p) { return glm::normalize(p); }
// Fails for a point on the Y axis, where the cross product is zero and cannot be normalized. At
// (1, 0, 0) the result is (0, 0, -1).
inline glm::dvec3 east_at(const glm::dvec3& p) { return glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up_at(p))); }

// An answer missing from this list is not recorded by listen, so a test that expects a new one
// must add it here.
inline constexpr const char* ANSWERS[] = {"claim_denied", "chest_state", "chest_taken", "chest_spill", "put_prop", "take_prop",
                                   "put_drop",     "drop_taken",  "drop_gone",   "put_corpse",  "corpse_loot",
                                   "put_kit",      "rejected",    "lamp_taken",  "take_plant"};

struct Peer {
    NetPeer* peer = nullptr;
    Inbox inbox;
    int id() const { return peer->net->local_id(); }
};

struct KitRig : ::testing::Test {
    NetRig rig;
    Net* srv = nullptr;
    Peer a, b;
    int counter = 0;

    void SetUp() override {
        srv = rig.start_server().net;
        join(a, "a", "Аня");
        join(b, "b", "Боря");
    }
    void join(Peer& p, const std::string& home, const std::string& nick) {
        // Answers from an earlier session must not count in the new one.
        p.inbox.clear();
        p.peer = &rig.add_client(home);
        // Handlers go in before the login starts, so answers sent during it are caught too.
        listen(p);
        p.peer->net->join("127.0.0.1", Net::PORT, nick);
        rig.run(0.3);
        stand(p, centre() + up_at(centre()));
    }
    static void listen(Peer& p) {
        // The handler keeps a reference to p, so the Peer must stay at the same address while its
        // client runs.
        for (const char* m : ANSWERS)
            p.peer->net->rpc().set_handler("Net", m, [&p, m](const NetArgs& args) { p.inbox.got.emplace_back(m, args); });
    }
    int64_t acc(const Peer& p) const { return srv->peers.at(p.id()).acc; }
    // A reference into the server's own record: writing through it changes what the server holds.
    // The player must already have joined.
    Json& record(const Peer& p) { return *srv->world.accounts.find(acc(p)); }
    // The server accepted a kit holding these items.
    void holds(const Peer& p, const std::map<int64_t, int64_t>& items) {
        // Replaces the whole kit, so items from an earlier call are gone. JSON keys are strings:
        // {5, 3} is stored as "5": 3.
        Json inv = Json::object();
        for (const auto& [item, n] : items) inv[std::to_string(item)] = n;
        record(p)["kit"] = KitRules::clean(Json{{"inv", inv}});
        record(p)["gain"] = 0.0;
        record(p)["gain_t"] = 1.7e9 + rig.t;
    }
    int64_t kept(const Peer& p, int64_t item) { return KitLedger::held(record(p), item); }
    void stand(Peer& p, const glm::dvec3& at) {
        p.peer->net->send(SERVER, "push", {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)),
                                           NetValue(glm::vec3(up_at(at))), NetValue(0), NetValue(0), NetValue(0)});
        rig.run(0.05);
    }
    void ask(Peer& p, std::string_view name, NetArgs args) {
        p.peer->net->send(SERVER, name, std::move(args));
        rig.run(0.05);
    }
    // Both players share the counter, so ids do not repeat: peer 2 making the first object gets
    // 2000001.
    int64_t next_id(const Peer& p) { return int64_t(p.id()) * 1000000 + ++counter; }
    int64_t place(Peer& p, int64_t item, const glm::dvec3& at) {
        const glm::dvec3 e = east_at(at), u = up_at(at);
        // Item, position, east and up fill indices 0 to 9; the loop pads to 21 values with 0,
        // except -1 at indices 13 and 17.
        NetArray row = {NetValue(item), NetValue(at.x), NetValue(at.y), NetValue(at.z), NetValue(e.x), NetValue(e.y),
                        NetValue(e.z), NetValue(u.x), NetValue(u.y), NetValue(u.z)};
        while (row.size() < 21) row.emplace_back(row.size() == 13 || row.size() == 17 ? -1 : 0);
        const int64_t id = next_id(p);
        ask(p, "ask_prop", {NetValue(0), NetValue(id), NetValue(row)});
        return id;
    }
    // The caller picks the id, so a test can repeat one on purpose.
    void drop(Peer& p, int64_t id, int64_t item, int64_t n) {
        const glm::dvec3 at = centre() + up_at(centre());
        ask(p, "ask_drop", {NetValue(0), NetValue(id), NetValue(item), NetValue(n), NetValue(glm::vec3(at))});
    }
    void grave(Peer& p, int64_t id, int64_t item, int64_t n) {
        const glm::dvec3 at = centre() + up_at(centre());
        NetDict loot;
        loot.set(NetValue(item), NetValue(n));
        ask(p, "ask_corpse", {NetValue(0), NetValue(id), NetValue(glm::vec3(at)), NetValue(glm::vec3(east_at(at))),
                              NetValue(glm::vec3(up_at(at))), NetValue(loot)});
    }
    // Everything the chest_taken answers gave back.
    static int64_t returned(const Inbox& in, std::string_view name) {
        int64_t n = 0;
        for (const NetArgs* args : in.all(name)) n += (*args)[3].as_int();
        return n;
    }
    static int64_t answer_count(const Inbox& in, std::string_view name, size_t field) {
        // Only the latest answer counts, and 0 can also mean that none came.
        const NetArgs* last = in.last(name);
        return last ? (*last)[field].as_int() : 0;
    }
};

}  // namespace kit_rig
