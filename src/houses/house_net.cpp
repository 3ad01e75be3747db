/*
 * Binds the remote-call handlers for houses and cats and gives the client its sending and
 * receiving ends. Entering the tree runs _wire, which registers the server's and the client's
 * handlers alike in whichever process this is; the handlers then check the role for themselves.
 * Client requests leave through ask, addressed to the server. Answers come in through the cli_
 * handlers, pass _client_for, and only then reach life.
 */
#include "houses/house_net.h"

#include "engine/net/net_json.h"
#include "engine/net/net_transport.h"
#include "engine/net/remote_calls.h"
#include "houses/house_life.h"

using engine::NetArgs;
using engine::NetValue;

void HouseNet::_enter_tree() { _wire(); }

// Without net this returns with _wired still false, so a later entry into the tree can try again.
// Once it has succeeded, entering the tree again does not register the names a second time.
void HouseNet::_wire() {
    if (_wired || !net) return;
    _wired = true;
    engine::RemoteCalls& rpc = net->rpc();
    const std::pair<const char*, void (HouseNet::*)(const NetArgs&)> handlers[] = {
        {"ask_hello", &HouseNet::srv_ask_hello},
        {"ask_house", &HouseNet::srv_ask_house},
        {"ask_house_gone", &HouseNet::srv_ask_house_gone},
        {"ask_mouse_caught", &HouseNet::srv_ask_mouse_caught},
        {"ask_burrow_gone", &HouseNet::srv_ask_burrow_gone},
        {"ask_cat_spawn", &HouseNet::srv_ask_cat_spawn},
        {"cat_pos", &HouseNet::srv_cat_pos},
        {"ask_cat_feed", &HouseNet::srv_ask_cat_feed},
        {"ask_cat_home", &HouseNet::srv_ask_cat_home},
        {"ask_cat_pet", &HouseNet::srv_ask_cat_pet},
        {"house_state", &HouseNet::cli_house_state},
        {"house_theft", &HouseNet::cli_house_theft},
        {"house_cleared", &HouseNet::cli_house_cleared},
        {"cat_info", &HouseNet::cli_cat_info},
        {"cat_seen", &HouseNet::cli_cat_seen},
        {"cat_fed", &HouseNet::cli_cat_fed},
        {"cat_petted", &HouseNet::cli_cat_petted},
    };
    for (const auto& [name, fn] : handlers)
        rpc.set_handler(PATH, name, [this, fn](const NetArgs& a) { (this->*fn)(a); });
}

// -1 means no link. It differs from 0, which a cat's driver field holds when nobody drives it.
int HouseNet::own_peer() const {
    if (!net || !net->connected()) return -1;
    return net->rpc().local_id();
}

void HouseNet::client_hello(int planet) {
    if (!net || !net->is_online_client()) return;
    ask("ask_hello", {NetValue(int64_t(planet))});
}

void HouseNet::ask(std::string_view name, NetArgs args) {
    if (!net || !net->is_online_client() || !net->connected()) return;
    net->rpc().call(engine::NetTransport::SERVER_ID, PATH, name, std::move(args));
}

// ---- the client's side of the answers -------------------------------------------

bool HouseNet::_client_for(int64_t planet) const {
    // An answer counts only when the server itself sent it, so another peer cannot change what
    // this client shows.
    if (!net || net->is_server() || net->rpc().sender_id() != engine::NetTransport::SERVER_ID) return false;
    // An answer for planet 2 that lands after play has moved to planet 3 is dropped here, since
    // planet_index no longer matches. A missing life, or one outside the tree, drops it too.
    return life && life->is_inside_tree() && life->planet_index() == planet;
}

void HouseNet::cli_house_state(const NetArgs& a) {
    if (!_client_for(a[0].as_int())) return;
    life->net_house_state(a[1].as_int(), engine::net_to_json(a[2]));
}

void HouseNet::cli_house_theft(const NetArgs& a) {
    if (_client_for(a[0].as_int())) life->net_theft(a[1].as_int(), int(a[2].as_int()));
}

void HouseNet::cli_house_cleared(const NetArgs& a) {
    if (_client_for(a[0].as_int())) life->net_cleared(a[1].as_int(), int(a[2].as_int()));
}

void HouseNet::cli_cat_info(const NetArgs& a) {
    if (_client_for(a[0].as_int())) life->net_cat_info(a[1].as_int(), engine::net_to_json(a[2]));
}

void HouseNet::cli_cat_seen(const NetArgs& a) {
    if (_client_for(a[0].as_int()))
        life->net_cat_seen(a[1].as_int(), glm::dvec3(a[2].as_vector()), glm::dvec3(a[3].as_vector()), int(a[4].as_int()));
}

void HouseNet::cli_cat_fed(const NetArgs& a) {
    if (_client_for(a[0].as_int())) life->net_cat_fed(a[1].as_int(), a[2].as_bool(), a[3].as_text());
}

void HouseNet::cli_cat_petted(const NetArgs& a) {
    if (_client_for(a[0].as_int())) life->net_cat_petted(a[1].as_int(), int(a[2].as_int()));
}
