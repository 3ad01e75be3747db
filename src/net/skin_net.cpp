/*
 * Keeps a map of peer id to skin code in step between the server and its clients. On connecting, a
 * client empties its map and sends ask_skin; the server stores the code, answers a first
 * announcement with skin_all and tells the other announced peers by skin_of. Codes go through
 * valid() both when sent and when received.
 */
#include "net/skin_net.h"

#include "engine/net/net_transport.h"
#include "net/net.h"
#include "net/net_catalog.h"

using engine::NetArgs;
using engine::NetDict;
using engine::NetValue;

// A my_skin of 12 is out of range and becomes 0; it does not fall back to the setting.
int SkinNet::mine() const { return valid(my_skin >= 0 ? my_skin : (setting_skin ? setting_skin() : 0)); }

int SkinNet::skin_of_peer(int id) const {
    auto it = skins.find(id);
    return it == skins.end() ? -1 : it->second;
}

void SkinNet::peer_left(int id) {
    skins.erase(id);
    // Without this, a later peer under the same id would not count as fresh and would get no
    // skin_all.
    _ok.erase(id);
}

void SkinNet::send_mine() {
    if (!net || net->mode != Net::Mode::CLIENT) return;
    const engine::NetTransport* t = net->rpc().transport();
    if (!t || !t->is_connected()) return;
    net->rpc().call(engine::NetTransport::SERVER_ID, NetCatalog::SKIN_NET, "ask_skin", {NetValue(int64_t(mine()))});
}

void SkinNet::_enter_tree() {
    // Entering the tree again must not connect the signals twice.
    if (_wired || !net) return;
    _wired = true;
    engine::RemoteCalls& rpc = net->rpc();
    rpc.set_handler(NetCatalog::SKIN_NET, "ask_skin", [this](const NetArgs& a) { srv_ask_skin(a); });
    rpc.set_handler(NetCatalog::SKIN_NET, "skin_all", [this](const NetArgs& a) { cli_skin_all(a); });
    rpc.set_handler(NetCatalog::SKIN_NET, "skin_of", [this](const NetArgs& a) { cli_skin_of(a); });
    net->connected.connect(alive_token(), [this] {
        skins.clear();
        send_mine();
    });
    net->disconnected.connect(alive_token(), [this] { skins.clear(); });
}

void SkinNet::srv_ask_skin(const NetArgs& a) {
    const NetCatalog::Row* row = NetCatalog::find(NetCatalog::SKIN_NET, "ask_skin");
    if (!net || !net->admit_request(row && row->limit)) return;
    const int from = net->sender_id();
    const int code = valid(int(a[0].as_int()));
    const bool fresh = !_ok.count(from);
    // A repeated code is not relayed, but a first announcement always goes on, since it is what
    // brings the sender skin_all.
    if (!fresh && skins.count(from) && skins[from] == code) return;
    _ok[from] = true;
    skins[from] = code;
    engine::RemoteCalls& rpc = net->rpc();
    if (fresh) {
        NetDict all;
        for (const auto& [id, c] : skins)
            if (id != from) all.set(NetValue(int64_t(id)), NetValue(int64_t(c)));
        rpc.call(from, NetCatalog::SKIN_NET, "skin_all", {NetValue(std::move(all))});
    }
    // A peer that has not announced yet is passed over; it finds this code in its own skin_all
    // later.
    for (const auto& [id, ok] : _ok)
        if (id != from && net->peers.count(id))
            rpc.call(id, NetCatalog::SKIN_NET, "skin_of", {NetValue(int64_t(from)), NetValue(int64_t(code))});
}

void SkinNet::cli_skin_all(const NetArgs& a) {
    if (!net || net->mode != Net::Mode::CLIENT || net->sender_id() != engine::NetTransport::SERVER_ID) return;
    const NetDict& all = *a[0].dict();
    // Entries are merged into the map, and keys that are not integers are skipped.
    for (size_t i = 0; i < all.size(); ++i)
        if (all.keys[i].is(engine::NetKind::Int)) skins[int(all.keys[i].as_int())] = valid(int(all.values[i].as_int()));
}

void SkinNet::cli_skin_of(const NetArgs& a) {
    if (!net || net->mode != Net::Mode::CLIENT || net->sender_id() != engine::NetTransport::SERVER_ID) return;
    skins[int(a[0].as_int())] = valid(int(a[1].as_int()));
}
