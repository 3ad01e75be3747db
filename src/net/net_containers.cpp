// Net: the contents of containers on the server (chests, safes, tables,
// traps, pots) with their room and locks, the cooking that the server times,
// and the client's copies of them.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "engine/scene/scene_tree.h"
#include "machines/cookware_machine.h"
#include "net/net.h"
#include "net/whole_number.h"
#include "structures/spawn_town.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "props/props_part.h"
#include "ui/hud.h"
#include "world/world.h"

using engine::Json;
using engine::NetArgs;
using engine::NetDict;
using engine::NetValue;
using engine::strf;

namespace {

NetDict contents_dict(const std::map<int64_t, int64_t>& c) {
    NetDict d;
    for (const auto& [item, n] : c) d.set(NetValue(item), NetValue(n));
    return d;
}

Inventory as_inventory(const std::map<int64_t, int64_t>& c) {
    Inventory inv;
    for (const auto& [item, n] : c)
        if (n > 0) inv[ItemId(item)] = int(std::min<int64_t>(n, INT32_MAX));
    return inv;
}

void from_inventory(std::map<int64_t, int64_t>& c, const Inventory& inv) {
    c.clear();
    for (const auto& [item, n] : inv)
        if (n > 0) c[item] = n;
}

// Clients report a pot's power from within their own range of it; the
// position the server holds trails theirs by a push or two.
constexpr double POT_POWER_REACH = CookwareMachine::POWER_REPORT_RANGE + 2.0;

// The catalogue's items, in counts one message may move.
bool item_count_ok(int64_t item, int64_t n) {
    return item >= 0 && item < INT32_MAX && Items::is_known(ItemId(item)) && n >= 1 && n <= Net::COUNT_MAX;
}

// The station's state as the server holds it; none for a prop without one.
const std::map<std::string, int64_t>* state_of(const ServerWorld& w, int planet, int64_t id) {
    auto on_planet = w.pstate.find(planet);
    if (on_planet == w.pstate.end()) return nullptr;
    auto state = on_planet->second.find(id);
    return state != on_planet->second.end() ? &state->second : nullptr;
}

}  // namespace

void Net::send_contents(int planet, int64_t id) {
    // Contents go only where they could be looked at: to players on the
    // container's planet that may open it.
    const NetDict contents = contents_dict(bio_of(planet, id));
    for (const auto& [peer, e] : peers)
        if (e.planet.value_or(0) == planet && !chest_locked(peer, planet, id))
            send(peer, "chest_state", {NetValue(int64_t(planet)), NetValue(id), NetValue(contents)});
}

void Net::srv_ask_chest_open(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    auto rows = world.props.find(int(planet));
    const Json* row = nullptr;
    if (rows != world.props.end())
        if (auto it = rows->second.find(id); it != rows->second.end()) row = &it->second.json();
    // A container is a stored prop; reach is checked where its row says it is.
    if (!row || !row->is_array() || row->size() < 4) return;
    if (_too_far(from, {(*row)[1].get<double>(), (*row)[2].get<double>(), (*row)[3].get<double>()})) return;
    if (chest_locked(from, int(planet), id)) {
        deny(from, "Чужой сейф заперт");
        return;
    }
    send(from, "chest_state", {NetValue(planet), NetValue(id), NetValue(contents_dict(bio_of(int(planet), id)))});
    if (auto c = pot_cooks.find({int(planet), id}); c != pot_cooks.end() && c->second.left > 0)
        send(from, "pot_cook", {NetValue(planet), NetValue(id), NetValue(c->second.left), NetValue(c->second.out),
                                NetValue(c->second.total)});
}

void Net::srv_ask_chest_put(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const int64_t item = a[2].as_int(-1);
    int64_t n = a[3].as_int(0);
    if (!_sender_on(from, planet) || !item_count_ok(item, n)) return;
    auto back = [&](int64_t count) {
        if (count > 0) send(from, "chest_taken", {NetValue(planet), NetValue(id), NetValue(item), NetValue(count)});
    };
    auto rows = world.props.find(int(planet));
    const Json* row = nullptr;
    if (rows != world.props.end())
        if (auto it = rows->second.find(id); it != rows->second.end()) row = &it->second.json();
    if (!row) {
        // The container is gone (taken apart a moment ago): the client
        // already gave the items up, so they all come back.
        back(n);
        return;
    }
    if (!row->is_array() || row->size() < 4 || !(*row)[1].is_number() || !(*row)[2].is_number() ||
        !(*row)[3].is_number()) {
        back(n);
        deny(from, "Слишком далеко");
        return;
    }
    const int64_t kind = (*row)[0].is_number() ? whole_number((*row)[0].get<double>()).value_or(-1) : -1;
    // A station's finished job is put in by the client that ran it, wherever
    // its player has walked since: from as far as a running machine is
    // reported, for a job the sender filed there that the station could have
    // ended by now and whose output has not come in yet. Anything else comes
    // from the player's hands, within reach.
    const glm::dvec3 at{(*row)[1].get<double>(), (*row)[2].get<double>(), (*row)[3].get<double>()};
    std::optional<std::string> job;
    if (_too_far(from, at, REACH_LIMIT) && !_too_far(from, at, OBJECT_RANGE))
        if (const auto* state = state_of(world, int(planet), id))
            job = station_jobs.ready(int(planet), id, kind, account_of(from), *state, item, n, now());
    if (!job && _too_far(from, at, REACH_LIMIT)) {
        back(n);
        deny(from, "Слишком далеко");
        // The sender's copy of a box it may look into is set right: a station
        // adds its output to its own copy before it asks.
        if (!chest_locked(from, int(planet), id))
            send(from, "chest_state", {NetValue(planet), NetValue(id), NetValue(contents_dict(bio_of(int(planet), id)))});
        return;
    }
    if (chest_locked(from, int(planet), id)) {
        back(n);
        deny(from, "Чужой сейф заперт");
        return;
    }
    auto& box = bio_of(int(planet), id);
    if (kind == ItemIds::CHEST || kind == ItemIds::SAFE) {
        const int room = std::max(0, Items::room_for(as_inventory(box), ItemId(item), Items::cells_of(ItemId(kind)), true));
        if (room < n) {
            back(n - room);
            n = room;
        }
        if (n <= 0) {
            deny(from, "Сундук полон");
            return;
        }
    } else if (kind == ItemIds::DINING_TABLE) {
        int64_t on_table = 0;
        for (const auto& [k, c] : box) on_table += c;
        const int64_t room = std::max<int64_t>(0, Items::TABLE_DISHES_MAX - on_table);
        if (room < n) {
            back(n - room);
            n = room;
        }
        if (n <= 0) {
            deny(from, "Стол полон");
            send(from, "chest_state", {NetValue(planet), NetValue(id), NetValue(contents_dict(box))});
            return;
        }
    }
    // Only what the sender's bag holds (or the pool pays for) goes in; the
    // rest goes back, and the sender's copy of the box is set right.
    if (const int64_t covered = _kit_debit(from, item, n, false); covered < n) {
        back(n - covered);
        n = covered;
        if (n <= 0) {
            deny(from, "Этого нет в сумке");
            send(from, "chest_state", {NetValue(planet), NetValue(id), NetValue(contents_dict(box))});
            return;
        }
    }
    // Only what went in is counted off the job: a put refused or cut short
    // leaves the rest of its output to come.
    if (job) station_jobs.use(int(planet), id, account_of(from), *job, item, n);
    // Counts saturate instead of wrapping.
    int64_t& have = box[item];
    have = std::min<int64_t>(have + n, INT32_MAX);
    _save.mark_dirty();
    send_contents(int(planet), id);
}

void Net::srv_ask_chest_take(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const int64_t item = a[2].as_int(-1);
    const int64_t n = a[3].as_int(0);
    if (!_sender_on(from, planet) || !item_count_ok(item, n)) return;
    auto rows = world.props.find(int(planet));
    if (rows == world.props.end()) return;
    auto it = rows->second.find(id);
    if (it == rows->second.end() || !it->second.is_array() || it->second.size() < 4) return;
    if (_too_far(from, {it->second[1].get<double>(), it->second[2].get<double>(), it->second[3].get<double>()})) return;
    if (chest_locked(from, int(planet), id)) {
        deny(from, "Чужой сейф заперт");
        return;
    }
    auto& box = bio_of(int(planet), id);
    auto have = box.find(item);
    const int64_t got = have == box.end() ? 0 : std::min(n, have->second);
    if (got <= 0) {
        send(from, "chest_state", {NetValue(planet), NetValue(id), NetValue(contents_dict(box))});
        return;
    }
    have->second -= got;
    if (have->second <= 0) box.erase(have);
    _save.mark_dirty();
    _kit_grant(from, item, got);
    send(from, "chest_taken", {NetValue(planet), NetValue(id), NetValue(item), NetValue(got)});
    send_contents(int(planet), id);
}

void Net::srv_ask_pot_cook(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    if (chest_locked(from, int(planet), id)) {
        deny(from, "Чужая кастрюля");
        return;
    }
    const std::pair<int, int64_t> key{int(planet), id};
    if (pot_cooks.count(key)) return;
    // A meal is started at the pot: its stored row must stand within reach
    // of where the server has the sender.
    const Json* row = nullptr;
    if (auto rows = world.props.find(int(planet)); rows != world.props.end())
        if (auto it = rows->second.find(id); it != rows->second.end()) row = &it->second.json();
    if (!row || !row->is_array() || row->size() < 4 || !(*row)[0].is_number() || !(*row)[1].is_number() ||
        !(*row)[2].is_number() || !(*row)[3].is_number()) {
        deny(from, "Не хватает продуктов");  // no pot stands there to cook in
        return;
    }
    if (_beyond_reach(from, int(planet), {(*row)[1].get<double>(), (*row)[2].get<double>(), (*row)[3].get<double>()},
                      REACH_LIMIT)) {
        deny(from, "Слишком далеко");
        return;
    }
    const int64_t kind = whole_number((*row)[0].get<double>()).value_or(-1);
    const ItemId ware = kind >= 0 && kind < INT32_MAX ? ItemId(kind) : ItemIds::POT;
    // Read without making an entry: ids a peer makes up leave nothing behind.
    const auto& boxes = world.bio[int(planet)];
    const auto box = boxes.find(id);
    const std::optional<CookResult> r =
        Items::cook_recipe(ware, box == boxes.end() ? Inventory{} : as_inventory(box->second));
    if (!r) {
        deny(from, "Не хватает продуктов");
        return;
    }
    pot_cooks[key] = PotCook{r->time, r->time, true, r->out};
    send(0, "pot_cook", {NetValue(planet), NetValue(id), NetValue(r->time), NetValue(int64_t(r->out)), NetValue(r->time)});
}

void Net::srv_ask_pot_power(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const bool on = a[2].as_bool();
    // Whoever stands near sees the stove, so there is no ownership test; but
    // only a peer on that planet, near the pot's stored place, may pause or
    // resume it: anyone else could freeze every meal on the server.
    if (!_sender_on(from, planet)) return;
    auto it = pot_cooks.find({int(planet), id});
    if (it == pot_cooks.end() || it->second.on == on) return;
    auto rows = world.props.find(int(planet));
    if (rows == world.props.end()) return;
    auto row = rows->second.find(id);
    if (row == rows->second.end() || !row->second.is_array() || row->second.size() < 4) return;
    const Json& r = row->second;
    if (!r[1].is_number() || !r[2].is_number() || !r[3].is_number()) return;
    if (_too_far(from, {r[1].get<double>(), r[2].get<double>(), r[3].get<double>()}, POT_POWER_REACH)) return;
    it->second.on = on;
    send(0, "pot_cook", {NetValue(planet), NetValue(id), NetValue(it->second.left), NetValue(it->second.out),
                         NetValue(it->second.total)});
}

void Net::_tick_pots(double step) {
    for (auto it = pot_cooks.begin(); it != pot_cooks.end();) {
        PotCook& c = it->second;
        if (c.on) c.left = std::max(0.0, c.left - step);
        if (c.left > 0.0) {
            ++it;
            continue;
        }
        const auto [planet, id] = it->first;
        const PotCook done = c;
        it = pot_cooks.erase(it);
        ItemId ware = ItemIds::POT;
        if (auto rows = world.props.find(planet); rows != world.props.end())
            if (auto r = rows->second.find(id);
                r != rows->second.end() && r->second.is_array() && !r->second.empty() && r->second[0].is_number())
                ware = ItemId(r->second[0].get<double>());
        auto& box = bio_of(planet, id);
        Inventory inv = as_inventory(box);
        // Ingredients taken out meanwhile make no dish.
        if (const std::optional<CookResult> r = Items::cook_recipe(ware, inv); r && r->out == done.out) {
            Items::pot_finish(inv, *r);
            from_inventory(box, inv);
            _save.mark_dirty();
        }
        send_contents(planet, id);
        send(0, "pot_cook", {NetValue(int64_t(planet)), NetValue(id), NetValue(0.0), NetValue(done.out),
                             NetValue(done.total)});
    }
}

// ---------------------------------------------------------------- client

namespace {

PlacedProp* net_prop(World* w, int planet, int64_t id) {
    PropsPart* props = w ? w->part<PropsPart>() : nullptr;
    if (!props || planet != props->planet) return nullptr;
    auto it = props->services().net_props.find(id);
    PlacedProp* p = it == props->services().net_props.end() ? nullptr : dynamic_cast<PlacedProp*>(it->second.get());
    if (!p)
        for (engine::Node* n : w->children())
            if (auto* q = dynamic_cast<PlacedProp*>(n); q && q->net_id == id && !q->is_queued_for_deletion()) return q;
    return p;
}

}  // namespace

int Net::town_chest_state(int bed) const {
    if (mode != Mode::CLIENT || bed < 0 || bed >= SpawnTown::BEDS) return -1;
    const PlacedProp* p = net_prop(client_world(), 0, SpawnTown::chest_ids()[size_t(bed)]);
    if (!p) return -1;
    return p->bio.empty() ? 0 : 1;
}

void Net::cli_chest_state(const NetArgs& a) {
    World* w = client_world();
    PlacedProp* p = net_prop(w, int(a[0].as_int()), a[1].as_int());
    const engine::NetDict* d = a[2].dict();
    if (!p || !d) return;
    Inventory inv;
    for (size_t k = 0; k < d->size(); ++k) {
        const int64_t item = d->keys[k].as_int(-1), n = d->values[k].as_int(0);
        if (item >= 0 && item < INT32_MAX && n > 0) inv[ItemId(item)] = int(std::min<int64_t>(n, INT32_MAX));
    }
    p->bio = std::move(inv);
    if (PropMachine* m = p->machine()) m->contents_changed(*p);
    if (!tree() || !tree()->current_scene()) return;
    // A meal at a table asked for a dish; the table's contents arriving
    // without the dish first means the take found nothing: the hero must
    // not eat whatever it is given next.
    if (p->item == ItemIds::DINING_TABLE)
        if (auto* hero = dynamic_cast<Player*>(tree()->current_scene()->find_child("Player")))
            hero->inv.set_eat_after_give(-1);
    if (auto* hud = dynamic_cast<HUD*>(tree()->current_scene()->find_child("HUD")); hud && hud->pod_open && hud->pod == p)
        hud->refresh_pod();
}

// The server's cooking state of a pot or pan: its machine follows it.
void Net::cli_pot_cook(const NetArgs& a) {
    PlacedProp* p = net_prop(client_world(), int(a[0].as_int()), a[1].as_int());
    if (!p) return;
    if (auto* cook = p->machine_as<CookwareMachine>())
        cook->net_cook(*p, a[2].as_real(), int(a[3].as_int(-1)), a[4].as_real());
}

namespace {

Player* container_hero(const engine::SceneTree* tree) {
    if (!tree || !tree->current_scene()) return nullptr;
    return dynamic_cast<Player*>(tree->current_scene()->find_child("Player"));
}

}  // namespace

void Net::cli_chest_taken(const NetArgs& a) {
    const int64_t item = a[2].as_int(-1), n = a[3].as_int(0);
    Player* p = container_hero(tree());
    if (!p || n <= 0 || item < 0 || item >= INT32_MAX || !Items::is_known(ItemId(item))) return;
    p->inv.give(ItemId(item), int(std::min<int64_t>(n, COUNT_MAX)));
}

void Net::cli_chest_spill(const NetArgs& a) {
    Player* p = container_hero(tree());
    const engine::NetDict* d = a[2].dict();
    if (!p || !d) return;
    int64_t total = 0;
    for (size_t k = 0; k < d->size(); ++k) {
        const int64_t item = d->keys[k].as_int(-1), n = d->values[k].as_int(0);
        if (n <= 0 || item < 0 || item >= INT32_MAX || !Items::is_known(ItemId(item))) continue;
        // No container holds more of one item than one message may move.
        const int give = int(std::min<int64_t>(n, COUNT_MAX));
        p->inv.give(ItemId(item), give);
        total += give;
    }
    if (total > 0) p->notify(strf("Из сундука: %lld", (long long)total));
}
