// Net: dropped items and placed lamps. The server keeps who dropped what
// where and gives a drop to the first who asks; a client shows copies of
// other players' drops and lamps.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "items/items_part.h"
#include "net/net.h"
#include "planet/terrain.h"
#include "player/player.h"
#include "props/placed_lamp.h"
#include "props/props_part.h"
#include "world/mirror_check.h"
#include "world/world.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A point on the planet, not far below the ground nor in the sky.
bool planet_point(const glm::dvec3& v) {
    const double r = glm::length(v);
    return finite(v) && r > 2800.0 && r < 3300.0;
}

}  // namespace

// ---------------------------------------------------------------- server

void Net::srv_ask_drop(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const int64_t item = a[2].as_int(-1);
    const int64_t count = a[3].as_int(0);
    const glm::dvec3 pos(a[4].as_vector());
    if (!_sender_on(from, planet) || count <= 0 || count > COUNT_MAX || item < 0 || item >= INT32_MAX ||
        !Items::is_known(ItemId(item)))
        return;
    // Only the sender's own ids, and only near where it stands.
    if (id / 1000000 != from || id % 1000000 == 0 || !planet_point(pos) || _too_far(from, pos, OBJECT_RANGE)) return;
    if (world_drops[int(planet)].count(id)) return;
    // A drop is the sender's items on the ground: refused whole when its bag
    // and pool do not cover it, and the sender takes its own drop back.
    if (_kit_debit(from, item, count, true) < count) {
        send(from, "drop_taken", {NetValue(planet), NetValue(id), NetValue(item), NetValue(count)});
        return;
    }
    world_drops[int(planet)][id] = DropRecord{item, count, pos, now()};
    for (const auto& [peer, e] : peers)
        if (peer != from)
            send(peer, "put_drop", {NetValue(planet), NetValue(id), NetValue(item), NetValue(count), NetValue(glm::vec3(pos))});
}

void Net::srv_ask_drop_take(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    auto& drops = world_drops[int(planet)];  // memory only: never written
    auto it = drops.find(id);
    if (it == drops.end() || _too_far(from, it->second.pos)) {
        send(from, "drop_gone", {NetValue(planet), NetValue(id)});
        return;
    }
    const DropRecord d = it->second;
    drops.erase(it);
    _kit_grant(from, d.item, d.count);
    send(from, "drop_taken", {NetValue(planet), NetValue(id), NetValue(d.item), NetValue(d.count)});
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "drop_gone", {NetValue(planet), NetValue(id)});
}

void Net::_sweep_drops() {
    const double t = now();
    for (auto& [planet, drops] : world_drops)
        for (auto it = drops.begin(); it != drops.end();) {
            // Each item's own life: an egg lies longer than a stone. A drop
            // lives its whole life and goes only once it is older.
            const double life = ItemId(it->second.item) == ItemIds::EGG ? DropItem::EGG_LIFETIME : DropItem::LIFETIME;
            if (t - it->second.t > life) {
                send(0, "drop_gone", {NetValue(int64_t(planet)), NetValue(it->first)});
                it = drops.erase(it);
            } else {
                ++it;
            }
        }
}

void Net::srv_ask_lamp_put(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    const glm::dvec3 pos(a[2].as_vector());
    if (!_sender_on(from, planet) || id / 1000000 != from || id % 1000000 == 0 || !planet_point(pos)) return;
    if (_too_far(from, pos) || world.lamps[int(planet)].count(id)) return;
    const bool full = quotas.full(AccountQuotas::Kind::LAMP, account_of(from));
    if (full) deny(from, AccountQuotas::refusal(AccountQuotas::Kind::LAMP));
    if (full || _kit_debit(from, ItemIds::LAMP, 1, true) < 1) {
        // The lamp comes down as the sender's own drop again.
        send(from, "lamp_taken", {NetValue(planet), NetValue(id), NetValue(glm::vec3(pos))});
        return;
    }
    world.lamps[int(planet)][id] = pos;
    quotas.add(AccountQuotas::Kind::LAMP, int(planet), id, account_of(from));
    _save.mark_dirty();
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "put_lamp", {NetValue(planet), NetValue(id), NetValue(glm::vec3(pos))});
}

void Net::srv_ask_lamp_take(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    auto lamps = world.lamps.find(int(planet));
    auto it = lamps == world.lamps.end() ? decltype(lamps->second.end()){} : lamps->second.find(id);
    if (lamps == world.lamps.end() || it == lamps->second.end() || _too_far(from, it->second)) {
        send(from, "lamp_gone", {NetValue(planet), NetValue(id)});
        return;
    }
    const glm::dvec3 pos = it->second;
    lamps->second.erase(it);
    if (lamps->second.empty()) world.lamps.erase(lamps);
    quotas.remove(AccountQuotas::Kind::LAMP, int(planet), id);
    _save.mark_dirty();
    // The lamp falls as the taker's drop, which its report takes out again.
    _kit_grant(from, ItemIds::LAMP, 1);
    send(from, "lamp_taken", {NetValue(planet), NetValue(id), NetValue(glm::vec3(pos))});
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "lamp_gone", {NetValue(planet), NetValue(id)});
}

// ---------------------------------------------------------------- client

namespace {

Player* local_player(const engine::SceneTree* tree) {
    if (!tree || !tree->current_scene()) return nullptr;
    return dynamic_cast<Player*>(tree->current_scene()->find_child("Player"));
}

void free_ref(std::map<int64_t, engine::NodeRef>& map, int64_t id) {
    auto it = map.find(id);
    if (it == map.end()) return;
    if (engine::Node* n = it->second.get(); n && !n->is_queued_for_deletion()) n->queue_free();
    map.erase(it);
}

}  // namespace

void Net::cli_put_drop(const NetArgs& a) {
    World* w = client_world();
    ItemsPart* items = w ? w->part<ItemsPart>() : nullptr;
    if (!items) return;
    const int64_t id = a[1].as_int();
    const int64_t item = a[2].as_int(-1), count = a[3].as_int(0);
    const glm::dvec3 pos(a[4].as_vector());
    if (!MirrorCheck::planet(a[0].as_int()) || item < 0 || item > INT32_MAX || !Items::is_known(ItemId(item)) ||
        !MirrorCheck::count(count) || !MirrorCheck::point(pos))
        return w->warn_net_row("drop");
    if (int(a[0].as_int()) != items->planet_index()) return;
    if (auto it = items->net_drops.find(id); it != items->net_drops.end() && it->second) return;
    auto* d = w->make_child<DropItem>();
    d->net_id = id;
    d->net_copy = true;  // a copy never reports itself
    d->setup(ItemId(item), int(count));
    glm::dvec3 at = pos;
    // A wreck's cargo is announced where the site's generator put it: each
    // client sets it on its own ground.
    if (CrashLoot::is_loot(id)) {
        const auto block = [w](int f, int i, int j, int y) { return w->get_block_ijy(f, i, j, y); };
        const glm::dvec3 ground = Terrain::ground_point(pos, block);
        if (glm::dot(ground, ground) > 0.0) at = ground;  // none found: where it was announced
    }
    d->set_place(at);
    d->align_to_surface();
    items->net_drops[id] = d;
}

void Net::cli_drop_gone(const NetArgs& a) {
    World* w = client_world();
    if (ItemsPart* items = w ? w->part<ItemsPart>() : nullptr) free_ref(items->net_drops, a[1].as_int());
}

void Net::cli_drop_taken(const NetArgs& a) {
    cli_drop_gone(a);
    const int64_t item = a[2].as_int(-1), count = a[3].as_int(0);
    Player* p = local_player(tree());
    if (!p || count <= 0 || !Items::is_known(ItemId(item))) return;
    p->inv.give(ItemId(item), int(std::min<int64_t>(count, COUNT_MAX)));
    static_cast<PickupTaker*>(p)->pickup_grabbed();  // the hand shakes and the pop sounds
}

void Net::cli_put_lamp(const NetArgs& a) {
    World* w = client_world();
    PropsPart* props = w ? w->part<PropsPart>() : nullptr;
    if (!props) return;
    const int64_t id = a[1].as_int();
    const glm::dvec3 pos(a[2].as_vector());
    if (!MirrorCheck::planet(a[0].as_int()) || !MirrorCheck::point(pos))
        return w->warn_net_row("lamp");
    if (int(a[0].as_int()) != props->planet) return;
    auto& lamps = props->services().net_lamps;
    if (auto it = lamps.find(id); it != lamps.end() && it->second) return;
    auto* lamp = w->make_child<PlacedLamp>();
    lamp->services = &props->services();
    lamp->planet = props->planet;
    lamp->net_id = id;
    lamp->position = pos;
    lamp->align_to_surface();
    lamps[id] = lamp;
}

void Net::cli_lamp_gone(const NetArgs& a) {
    World* w = client_world();
    if (PropsPart* props = w ? w->part<PropsPart>() : nullptr) free_ref(props->services().net_lamps, a[1].as_int());
}

void Net::cli_lamp_taken(const NetArgs& a) {
    cli_lamp_gone(a);
    World* w = client_world();
    if (!w) return;
    // The lamp falls as an ordinary drop, which reports itself so everyone sees it.
    const glm::dvec3 pos(a[2].as_vector());
    if (!MirrorCheck::point(pos)) return w->warn_net_row("lamp taken");
    w->add_child(std::make_unique<DropItem>(ItemIds::LAMP, 1, pos + glm::normalize(pos) * 0.2));
}
