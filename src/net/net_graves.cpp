// Net: graves of heroes who died online. The server keeps each with its loot
// and lets only the dead player open it for half an hour; a client shows
// the graves and hands the taken loot to its hero.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/net/net_json.h"
#include "engine/scene/scene_tree.h"
#include "items/corpse.h"
#include "items/items.h"
#include "items/items_part.h"
#include "net/net.h"
#include "net/net_grave_link.h"
#include "player/player.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::NetArgs;
using engine::NetDict;
using engine::NetValue;
using engine::strf;

namespace {

// A NaN makes ordinary range comparisons false, so it could slip through a distance test; vectors
// from the network are checked here before they are measured or stored.
bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

NetDict loot_dict(const std::map<int64_t, int64_t>& loot) {
    NetDict d;
    for (const auto& [item, n] : loot) d.set(NetValue(item), NetValue(n));
    return d;
}

}  // namespace

// ---------------------------------------------------------------- server

namespace {

// The floor of zero covers a wall clock set back: a grave stamped 1000 and read at 990 has age 0,
// not -10.
double grave_age(const CorpseRecord& g, double now_unix) { return std::max(now_unix - g.t, 0.0); }

}  // namespace

// Turns a client's report of its death into a stored grave. The checks run from cheap refusals to
// the quota, and only then is the bag debited, so a refused report costs the player nothing on the
// server.
void Net::srv_ask_corpse(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const glm::dvec3 pos(a[2].as_vector()), bx(a[3].as_vector()), by(a[4].as_vector());
    const engine::NetDict* raw = a[5].dict();
    // An id carries its maker's peer number in the millions: peer 7 may name 7000001 to 7999999,
    // while 7000000 and another peer's range are dropped without an answer.
    if (!_sender_on(from, planet) || !raw || id / 1000000 != from || id % 1000000 == 0) return;
    if (!finite(pos) || !finite(bx) || !finite(by) || _too_far(from, pos, OBJECT_RANGE)) return;
    // A repeated report ends here, before the debit, so the same grave is never paid for twice and
    // its stored loot stays as it was.
    if (world.corpses[int(planet)].count(id)) return;
    if (quotas.full(AccountQuotas::Kind::GRAVE, account_of(from))) {
        // The loot goes back to the player through the answer that empties a grave.
        deny(from, AccountQuotas::refusal(AccountQuotas::Kind::GRAVE));
        send(from, "corpse_loot", {NetValue(planet), NetValue(id), a[5]});
        return;
    }
    // The loot is cleaned like a kit's bag, and holds only what the dead
    // player's bag (or pool) really had.
    std::map<int64_t, int64_t> asked;
    for (size_t k = 0; k < raw->size(); ++k) {
        const int64_t item = raw->keys[k].as_int(-1), n = raw->values[k].as_int(0);
        if (item < 0 || item >= INT32_MAX || !Items::is_known(ItemId(item)) || n <= 0) continue;
        // At most 200 different items are taken; past that, new kinds are skipped, but further
        // entries of a kind already listed still add up.
        if (asked.size() >= 200 && !asked.count(item)) continue;
        // The count is capped before the addition as well as after it, so a huge number from the
        // client cannot overflow the sum.
        asked[item] = std::min<int64_t>(asked[item] + std::min<int64_t>(n, COUNT_MAX), COUNT_MAX);
    }
    CorpseRecord g;
    // The grave gets what the debit really covered, not what was asked: 5 asked and 3 covered
    // stores 3, and an item covered by nothing gets no row.
    for (const auto& [item, n] : asked)
        if (const int64_t covered = _kit_debit(from, item, n, false); covered > 0) g.loot[item] = covered;
    g.p = pos;
    g.x = bx;
    g.y = by;
    g.a = account_of(from);
    g.n = nick_of(g.a);
    // The age test in _grave_to_open reads this same clock; the stamp and the test must not come
    // from different ones.
    g.t = _config.unix_clock();
    world.corpses[int(planet)][id] = g;
    quotas.add(AccountQuotas::Kind::GRAVE, int(planet), id, g.a);
    _save.mark_dirty();
    // The asker has registered its own grave in report_grave, so only the others are told to make
    // one. The info row follows for everybody, after the grave it describes.
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "put_corpse", {NetValue(planet), NetValue(id), a[2], a[3], a[4]});
    send(0, "z2_corpse_info", {NetValue(planet), NetValue(id), NetValue(g.n), NetValue(g.a), NetValue(0.0)});
}

namespace {

std::string locked_text(const CorpseRecord&, double age, const std::string& nick) {
    // Rounded up so that the text never promises too early: 61 seconds left reads as 2 minutes, 5
    // seconds as 1.
    const int minutes = std::max(1, int(std::ceil((Net::GRAVE_LOCK - age) / 60.0)));
    return strf("Могилка игрока %s. Открыть её смогут все через %d мин", nick.c_str(), minutes);
}

}  // namespace

// The common gate of all three grave requests: sender on the planet, grave present and within
// reach, lock open to this account. A locked grave is answered with a denial, the other failures
// with silence. The pointer leads into world.corpses itself, so it is dead once that row is
// erased.
CorpseRecord* Net::_grave_to_open(int from, int64_t planet, int64_t id) {
    if (!_sender_on(from, planet)) return nullptr;
    auto on_planet = world.corpses.find(int(planet));
    if (on_planet == world.corpses.end()) return nullptr;
    auto it = on_planet->second.find(id);
    if (it == on_planet->second.end() || _too_far(from, it->second.p)) return nullptr;
    CorpseRecord& g = it->second;
    const double age = grave_age(g, _config.unix_clock());
    // Ownership goes by account, not peer number, so the owner is recognised under a new
    // connection. A grave with account 0 is never locked.
    if (g.a != 0 && age < GRAVE_LOCK && account_of(from) != g.a) {
        deny(from, locked_text(g, age, g.n.empty() ? "кто-то" : g.n));
        return nullptr;
    }
    return &g;
}

void Net::srv_ask_corpse_take(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    CorpseRecord* g = _grave_to_open(from, planet, id);
    if (!g) return;
    // Copied because the erase below destroys the record g points to, and the loot is still needed
    // for the grants and the answer.
    const std::map<int64_t, int64_t> loot = g->loot;
    world.corpses[int(planet)].erase(id);
    quotas.remove(AccountQuotas::Kind::GRAVE, int(planet), id);
    _save.mark_dirty();
    // The server's copy of the bag is credited along with the client's, so the taken items are
    // covered when the player later drops or places them.
    for (const auto& [item, n] : loot) _kit_grant(from, item, n);
    send(from, "corpse_loot", {NetValue(planet), NetValue(id), NetValue(loot_dict(loot))});
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "corpse_gone", {NetValue(planet), NetValue(id)});
}

void Net::srv_ask_corpse_open(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (const CorpseRecord* g = _grave_to_open(from, planet, id))
        send(from, "z2_corpse_items", {NetValue(planet), NetValue(id), NetValue(loot_dict(g->loot))});
}

void Net::srv_ask_corpse_take_item(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const int64_t item = a[2].as_int(-1);
    CorpseRecord* found = _grave_to_open(from, planet, id);
    if (!found) return;
    CorpseRecord& g = *found;
    auto have = g.loot.find(item);
    // Asking for 10 where 4 lie gives 4. An item not in the grave has an upper bound of 0, so n is
    // 0 and the end iterator is never dereferenced below.
    const int64_t n = std::clamp<int64_t>(a[3].as_int(0), 0, have == g.loot.end() ? 0 : have->second);
    if (n > 0) {
        have->second -= n;
        // Rows of zero are removed, since an empty map is what marks the grave as finished.
        if (have->second <= 0) g.loot.erase(have);
        _save.mark_dirty();
        _kit_grant(from, item, n);
        send(from, "z2_corpse_got", {NetValue(planet), NetValue(id), NetValue(item), NetValue(n)});
    }
    // Reached also when nothing was taken: a grave stored with no loot goes at the first such
    // request, and otherwise the asker gets the current contents again. After the erase g is
    // dangling, so only planet and id are used.
    if (g.loot.empty()) {
        world.corpses[int(planet)].erase(id);
        quotas.remove(AccountQuotas::Kind::GRAVE, int(planet), id);
        _save.mark_dirty();
        // Sent to everybody including the taker, because z2_corpse_got only hands over the item
        // and leaves the mirrored grave standing.
        send(0, "corpse_gone", {NetValue(planet), NetValue(id)});
    } else {
        send(from, "z2_corpse_items", {NetValue(planet), NetValue(id), NetValue(loot_dict(g.loot))});
    }
}

// ---------------------------------------------------------------- client

namespace {

// A non-null result also means that w is non-null; the handlers below dereference w on the
// strength of that.
GraveMirror* graves_of(World* w) {
    ItemsPart* items = w ? w->part<ItemsPart>() : nullptr;
    return items ? &items->graves() : nullptr;
}

Player* hero_of(const engine::SceneTree* tree) {
    if (!tree || !tree->current_scene()) return nullptr;
    return dynamic_cast<Player*>(tree->current_scene()->find_child("Player"));
}

std::string taken_text(const Inventory& loot) {
    std::string parts;
    for (const auto& [item, n] : loot) {
        if (!parts.empty()) parts += ", ";
        parts += strf("%s x%d", std::string(Items::name_of(item)).c_str(), n);
    }
    return "Забрали: " + parts;
}

Inventory dict_inv(const NetValue& v) {
    Inventory inv;
    if (const engine::NetDict* d = v.dict())
        for (size_t k = 0; k < d->size(); ++k) {
            const int64_t item = d->keys[k].as_int(-1), n = d->values[k].as_int(0);
            // The count is capped while still 64-bit, before it is narrowed to int; unknown items
            // and counts below one are left out.
            if (item >= 0 && Items::is_known(ItemId(item)) && n > 0) inv[ItemId(item)] = int(std::min<int64_t>(n, Net::COUNT_MAX));
        }
    return inv;
}

}  // namespace

void Net::cli_put_corpse(const NetArgs& a) {
    World* w = client_world();
    GraveMirror* graves = graves_of(w);
    if (!graves) return;
    if (!graves->net) graves->net = grave_link();  // mirrored graves ask this server
    graves->spawn_net_corpse(*w, a[0].as_int(), a[1].as_int(), glm::dvec3(a[2].as_vector()),
                             glm::dvec3(a[3].as_vector()), glm::dvec3(a[4].as_vector()));
}

void Net::cli_corpse_gone(const NetArgs& a) {
    World* w = client_world();
    if (GraveMirror* graves = graves_of(w)) graves->remove_net_corpse(*w, a[1].as_int());
}

// Serves both a full take and a grave refused for quota: either way the grave disappears here and
// its loot goes into the bag. The first two arguments match corpse_gone, so the same list is
// passed on.
void Net::cli_corpse_loot(const NetArgs& a) {
    cli_corpse_gone(a);
    Player* p = hero_of(tree());
    if (!p) return;
    const Inventory loot = dict_inv(a[2]);
    for (const auto& [item, n] : loot) p->inv.give(item, n);
    p->notify(loot.empty() ? std::string("На теле ничего нет") : taken_text(loot));
}

void Net::cli_corpse_info(const NetArgs& a) {
    World* w = client_world();
    if (GraveMirror* graves = graves_of(w))
        graves->net_corpse_info(*w, a[0].as_int(), a[1].as_int(), a[2].as_text(), a[3].as_int(), a[4].as_real());
}

void Net::cli_corpse_items(const NetArgs& a) {
    World* w = client_world();
    if (GraveMirror* graves = graves_of(w)) graves->net_corpse_items(*w, a[1].as_int(), a[2]);
}

// Only the bag changes here; the grave's new contents, or its removal, arrive in the message the
// server sends next.
void Net::cli_corpse_got(const NetArgs& a) {
    Player* p = hero_of(tree());
    const int64_t item = a[2].as_int(-1), n = a[3].as_int(0);
    if (!p || n <= 0 || !Items::is_known(ItemId(item))) return;
    p->inv.give(ItemId(item), int(std::min<int64_t>(n, COUNT_MAX)));
    p->notify(strf("Забрали: %s x%d", std::string(Items::name_of(ItemId(item))).c_str(), int(n)));
}

void Net::report_grave(Corpse& grave) {
    if (mode != Mode::CLIENT) return;
    World* w = client_world();
    // The id must lie in this peer's own range, or the server ignores the report.
    grave.net_id = new_prop_id();
    // Registered before the request goes out, so that an answer naming this id finds the grave
    // already standing instead of a second one.
    if (GraveMirror* graves = graves_of(w)) graves->net_corpses[grave.net_id] = &grave;
    const glm::dmat3 b(grave.basis);
    NetDict loot;
    for (const auto& [item, n] : grave.loot) loot.set(NetValue(int64_t(item)), NetValue(int64_t(n)));
    // Only the first two columns of the basis travel; the server stores them as x and y and relays
    // them unchanged in put_corpse.
    ask_server("ask_corpse", {NetValue(w ? w->blocks().planet_index() : 0), NetValue(grave.net_id),
                              NetValue(grave.position), NetValue(glm::vec3(b[0])), NetValue(glm::vec3(b[1])),
                              NetValue(std::move(loot))});
}

// ---------------------------------------------------------------- the graves' link

bool NetGraveLink::in_game() const { return _net.mode == Net::Mode::CLIENT; }
int64_t NetGraveLink::own_account() const { return _net.account; }
int NetGraveLink::planet() const {
    World* w = _net.client_world();
    return w ? w->blocks().planet_index() : 0;
}
// The link's requests return nothing: results come back later through the cli_corpse handlers, and
// a refusal may bring no answer at all.
void NetGraveLink::ask_corpse_open(int planet, int64_t id) {
    _net.ask_server("z2_ask_corpse_open", {NetValue(planet), NetValue(id)});
}
void NetGraveLink::ask_corpse_take_item(int planet, int64_t id, ItemId item, int n) {
    _net.ask_server("z2_ask_corpse_take_item", {NetValue(planet), NetValue(id), NetValue(int64_t(item)), NetValue(n)});
}
void NetGraveLink::ask_corpse_take(int planet, int64_t id) {
    _net.ask_server("ask_corpse_take", {NetValue(planet), NetValue(id)});
}
