// Net: potato plants and saplings on the server's clock: planting, wild
// potatoes at most once a game day per region, the election of the client
// that grows a due sapling, and the client's copies.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "items/items.h"
#include "items/items_part.h"
#include "items/potato_plant.h"
#include "items/wild_spawner.h"
#include "net/net.h"
#include "planet/geom.h"
#include "sky/sky_clock.h"
#include "world/mirror_check.h"
#include "world/trees_part.h"
#include "world/world.h"
#include "world/world_blocks.h"

using engine::NetArgs;
using engine::NetValue;

namespace {

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A plant's frame: a point on the planet and two axes of usable length.
bool plant_args(const NetArgs& a, glm::dvec3& pos, glm::dvec3& bx, glm::dvec3& by) {
    // Arguments 0 and 1 hold the planet and the id, so the frame starts at 2. The out parameters
    // are filled before the checks and mean nothing when the result is false.
    pos = glm::dvec3(a[2].as_vector());
    bx = glm::dvec3(a[3].as_vector());
    by = glm::dvec3(a[4].as_vector());
    if (!finite(pos) || !finite(bx) || !finite(by)) return false;
    const double r = glm::length(pos);
    // The radius is measured from the planet's centre and both bounds are exclusive. The axes need
    // not be unit vectors: a length of 1 or 5 passes, while a zero axis, which gives no direction,
    // fails.
    return r > 2800.0 && r < 3300.0 && glm::length(bx) > 0.1 && glm::length(by) > 0.1 && glm::length(bx) < 10.0 &&
           glm::length(by) < 10.0;
}

// An id carries its maker's peer number in the millions and a nonzero counter below. Peer 7 may
// use 7000001 to 7999999; 7000000 and 8000001 fail. Two clients can thus choose ids on their own
// without colliding.
bool own_id(int64_t id, int from) { return id / 1000000 == from && id % 1000000 != 0; }

}  // namespace

// The once-a-day mark and the count of wild plants both go through this key, so they always speak
// of the same area.
std::string Net::wild_region(int planet, const glm::dvec3& pos) {
    return WildSpawner::region_key(planet, pos, WILD_REGION);
}

// A malformed request is dropped without an answer; a well-formed one that may not be granted is
// answered with the reason and an undo. Once accepted, the plant goes to the other peers only.
void Net::srv_ask_plant(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    glm::dvec3 pos, bx, by;
    if (!_sender_on(from, planet) || !own_id(id, from) || !plant_args(a, pos, bx, by)) return;
    auto& plants = world.plants[int(planet)];
    // The duplicate test looks at the id, and touch_denial judges the spot. An empty string means
    // no objection so far, and the first objection found is the one reported.
    std::string why = plants.count(id) ? std::string("Здесь уже что-то растёт") : touch_denial(from, int(planet), pos);
    if (why.empty() && quotas.full(AccountQuotas::Kind::PLANT, account_of(from)))
        why = AccountQuotas::refusal(AccountQuotas::Kind::PLANT);
    if (!why.empty()) {
        deny(from, why);
        // Reaching the asker soon after its request, take_plant is read by cli_take_plant as a
        // refusal, which gives the potato back.
        send(from, "take_plant", {NetValue(planet), NetValue(id)});
        return;
    }
    // Ten numbers: position, two axes and the planting time. A wild plant has an eleventh, which
    // srv_ask_wild_potato uses to tell the two kinds apart.
    plants[id] = {pos.x, pos.y, pos.z, bx.x, bx.y, bx.z, by.x, by.y, by.z, _config.unix_clock()};
    quotas.add(AccountQuotas::Kind::PLANT, int(planet), id, account_of(from));
    _save.mark_dirty();
    for (const auto& [peer, e] : peers)
        if (peer != from)
            send(peer, "put_plant", {NetValue(planet), NetValue(id), a[2], a[3], a[4], NetValue(PLANT_GROW)});
}

// Every refusal here is silent, since the request is for a plant the world offers and not for an
// item the player has spent.
void Net::srv_ask_wild_potato(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    glm::dvec3 pos, bx, by;
    if (!_sender_on(from, planet) || !own_id(id, from) || !plant_args(a, pos, bx, by)) return;
    // Without a clock there is no day to count by, and the first half of the day yields nothing.
    if (!_clock || _clock->time_of_day < 0.5) return;
    auto me = peers.find(from);
    // Written as a negated "within range", so a distance that is not a number is refused too.
    if (me == peers.end() || !(glm::length(glm::dvec3(me->second.pos) - pos) <= OBJECT_RANGE) || SpawnGuard::contains(pos))
        return;
    const std::string region = wild_region(int(planet), pos);
    const int64_t today = _clock->day;
    if (auto d = world.wild_days.find(region); d != world.wild_days.end() && d->second == today) return;
    auto& plants = world.plants[int(planet)];
    if (plants.count(id)) return;
    int wild = 0;
    // The size test must come first: a planted row ends at index 9, so reading index 10 of it
    // would run past the end.
    for (const auto& [pid, row] : plants)
        if (row.size() > 10 && row[10] > 0.5 && wild_region(int(planet), {row[0], row[1], row[2]}) == region) ++wild;
    // The day is marked before the limit is looked at, so a full region uses up its chance as well
    // and is not counted again until the day changes.
    world.wild_days[region] = today;
    _save.mark_dirty();
    if (wild >= WILD_MAX) return;
    // The planting time is set back by the whole growing time, so the plant is ripe at once;
    // clients are told the same with zero time left.
    plants[id] = {pos.x, pos.y, pos.z, bx.x, bx.y, bx.z, by.x, by.y, by.z, _config.unix_clock() - PLANT_GROW, 1.0};
    send(0, "put_plant", {NetValue(planet), NetValue(id), a[2], a[3], a[4], NetValue(0.0)});
}

// The id need not be the sender's own, because anyone in reach may dig up a plant that stands
// outside other players' claims.
void Net::srv_ask_plant_gone(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    // A lookup with find, where indexing would add an empty table for any planet a client names.
    auto on_planet = world.plants.find(int(planet));
    if (on_planet == world.plants.end()) return;
    auto& plants = on_planet->second;
    auto it = plants.find(id);
    if (it == plants.end() || it->second.size() < 3) return;
    // Dug up within reach of the plant and outside other players' claims.
    const glm::dvec3 at{it->second[0], it->second[1], it->second[2]};
    if (_too_far(from, at, PLANT_RANGE) || claims.other_owner(int(planet), at, account_of(from), world.ships) != 0) return;
    plants.erase(it);
    quotas.remove(AccountQuotas::Kind::PLANT, int(planet), id);
    _save.mark_dirty();
    // The gain goes to whoever dug the plant up, not to its planter.
    add_gain(from, GAIN_HARVEST);
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "take_plant", {NetValue(planet), NetValue(id)});
}

void Net::srv_ask_sapling(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    // Clamped before narrowing: 4294967297 cut to an int would become 1 and look like a real cell,
    // but here it becomes 99999 and EditKey::valid judges that.
    const GridCell c{int(std::clamp<int64_t>(a[2].as_int(-1), -1, 99)), int(std::clamp<int64_t>(a[3].as_int(-1), -1, 99999)),
                     int(std::clamp<int64_t>(a[4].as_int(-1), -1, 99999)), int(std::clamp<int64_t>(a[5].as_int(-1), -1, 99999))};
    if (!_sender_on(from, planet) || !own_id(id, from) || !EditKey::valid(c) || c.y < 1) return;
    auto& saps = world.saplings[int(planet)];
    // The cell has passed EditKey::valid by now, so its centre can be computed for the touch
    // check.
    std::string why = saps.count(id) ? std::string("Здесь уже что-то растёт")
                                     : touch_denial(from, int(planet), Geom::block_center(c.face, c.i, c.j, c.y));
    // Every sapling stays in the world file until it grows.
    if (why.empty() && quotas.full(AccountQuotas::Kind::SAPLING, account_of(from)))
        why = AccountQuotas::refusal(AccountQuotas::Kind::SAPLING);
    if (!why.empty()) {
        deny(from, why);
        // The same message serves as refusal and removal; cli_sapling_gone tells them apart by how
        // recent the request is.
        send(from, "sapling_gone", {NetValue(planet), NetValue(id)});
        return;
    }
    // The growing time is drawn once and stored, so the due moment stays fixed: planted at 1000
    // with 300 to grow, the sapling is due from 1300 on.
    saps[id] = SaplingRow{c.face, c.i, c.j, c.y, _config.unix_clock(),
                          _world_rng()->randf_range(SAPLING_GROW_MIN, SAPLING_GROW_MAX)};
    quotas.add(AccountQuotas::Kind::SAPLING, int(planet), id, account_of(from));
    _save.mark_dirty();
    // The growing time is not sent. Clients learn only the cell and wait for sapling_grow.
    for (const auto& [peer, e] : peers)
        if (peer != from)
            send(peer, "put_sapling",
                 {NetValue(planet), NetValue(id), NetValue(c.face), NetValue(c.i), NetValue(c.j), NetValue(c.y)});
}

void Net::srv_ask_sapling_gone(const NetArgs& a) {
    const int from = sender_id();
    const int64_t planet = a[0].as_int(-1);
    const int64_t id = a[1].as_int(-1);
    if (!_sender_on(from, planet)) return;
    auto on_planet = world.saplings.find(int(planet));
    if (on_planet == world.saplings.end()) return;
    auto& saps = on_planet->second;
    auto it = saps.find(id);
    if (it == saps.end()) return;
    const glm::dvec3 at = Geom::block_center(it->second.f, it->second.i, it->second.j, it->second.y);
    if (_too_far(from, at, PLANT_RANGE) || claims.other_owner(int(planet), at, account_of(from), world.ships) != 0) return;
    saps.erase(it);
    // Forgets the election too; a leftover entry would stay in the map with no sapling behind it.
    sap_grower.erase(id);
    quotas.remove(AccountQuotas::Kind::SAPLING, int(planet), id);
    _save.mark_dirty();
    for (const auto& [peer, e] : peers)
        if (peer != from) send(peer, "sapling_gone", {NetValue(planet), NetValue(id)});
}

// Only asks a client to grow a due sapling and leaves the row in place, so a request that brings
// no tree is repeated on a later tick.
void Net::_tick_saplings() {
    const double t = _config.unix_clock();
    for (const auto& [planet, saps] : world.saplings)
        for (const auto& [id, s] : saps) {
            if (t - s.planted < s.grow) continue;
            // The chosen client is left to work while its wait lasts and it is still connected. If
            // it leaves, another can be chosen on the next tick without sitting out the wait.
            if (auto g = sap_grower.find(id);
                g != sap_grower.end() && t - g->second.second < SAPLING_GROW_WAIT && peers.count(g->second.first))
                continue;
            const glm::dvec3 centre = Geom::block_center(s.f, s.i, s.j, s.y);
            int best = 0;
            double best_d = PLANT_RANGE;
            for (const auto& [peer, e] : peers) {
                const double d = glm::length(glm::dvec3(e.pos) - centre);
                if (d < best_d) {
                    best_d = d;
                    best = peer;
                }
            }
            // With nobody near, no election is recorded, so the next tick looks again at once.
            if (best == 0) continue;
            sap_grower[id] = {best, t};
            send(best, "sapling_grow", {NetValue(int64_t(planet)), NetValue(id)});
        }
}

// ---------------------------------------------------------------- client

namespace {

// A refusal follows a planting within moments; later removals are others'.
constexpr double REFUSAL_WINDOW = 10.0;

}  // namespace

// The message is checked in full before its planet is compared, so a damaged one is reported
// whichever planet it names.
void Net::cli_put_plant(const NetArgs& a) {
    World* w = client_world();
    ItemsPart* items = w ? w->part<ItemsPart>() : nullptr;
    if (!items) return;
    const int64_t id = a[1].as_int();
    const glm::dvec3 pos(a[2].as_vector());
    const std::optional<glm::dmat3> basis = MirrorCheck::basis(glm::dvec3(a[3].as_vector()), glm::dvec3(a[4].as_vector()));
    const double left = a[5].as_real();
    if (!MirrorCheck::planet(a[0].as_int()) || !MirrorCheck::point(pos) || !basis || !std::isfinite(left))
        return w->warn_net_row("plant");
    if (int(a[0].as_int()) != items->planet_index()) return;
    // A repeated message leaves a living plant alone. An entry whose node is gone does not count
    // and is replaced below.
    if (auto it = items->net_plants.find(id); it != items->net_plants.end() && it->second) return;
    auto* plant = w->make_child<PotatoPlant>();
    plant->world = w;
    plant->set_object_transform(pos, *basis);
    plant->net_id = id;
    // An overdue plant can arrive with negative time left, which becomes zero.
    plant->set_grow_left(std::max(0.0, left));
    items->net_plants[id] = plant;
}

void Net::cli_take_plant(const NetArgs& a) {
    World* w = client_world();
    ItemsPart* items = w ? w->part<ItemsPart>() : nullptr;
    if (!items) return;
    const int planet = int(a[0].as_int());
    const int64_t id = a[1].as_int();
    // Asked at 100 and answered at 104, this is a refusal; at 115 it is an ordinary removal. The
    // test comes before the planet check, so the potato returns even if the player has since
    // changed planet.
    if (auto f = _fresh_asks.find(id); f != _fresh_asks.end() && now() - f->second < REFUSAL_WINDOW) {
        // One request is refused at most once; a later message for this id takes the removal path.
        _fresh_asks.erase(f);
        items->refuse_net_plant(planet, id);  // our own planting, refused: the potato comes back
        return;
    }
    if (planet != items->planet_index()) return;
    auto it = items->net_plants.find(id);
    if (it == items->net_plants.end()) return;
    // The node may already be gone, but the entry is erased either way.
    if (engine::Node* n = it->second.get()) n->queue_free();
    items->net_plants.erase(it);
}

void Net::cli_put_sapling(const NetArgs& a) {
    World* w = client_world();
    // Clamped, not cut: a value beyond an int stays out of range for the check.
    auto narrow = [&a](size_t k) { return int(std::clamp<int64_t>(a[k].as_int(), INT32_MIN, INT32_MAX)); };
    // The id passes at full width; only the planet and the cell are narrowed.
    if (TreesPart* trees = w ? w->part<TreesPart>() : nullptr)
        trees->spawn_net_sapling(narrow(0), a[1].as_int(), narrow(2), narrow(3), narrow(4), narrow(5));
}

void Net::cli_sapling_gone(const NetArgs& a) {
    World* w = client_world();
    TreesPart* trees = w ? w->part<TreesPart>() : nullptr;
    if (!trees) return;
    const int64_t id = a[1].as_int();
    // The same window as in cli_take_plant separates a refusal of our own sapling from a removal.
    if (auto f = _fresh_asks.find(id); f != _fresh_asks.end() && now() - f->second < REFUSAL_WINDOW) {
        _fresh_asks.erase(f);
        trees->refuse_net_sapling(int(a[0].as_int()), id);
        return;
    }
    trees->remove_net_sapling(int(a[0].as_int()), id);
}

// Runs on the client picked by _tick_saplings. It works out the tree from its own world and sends
// cells and blocks back, with the planet and id unchanged so the server can match them to the
// sapling.
void Net::cli_sapling_grow(const NetArgs& a) {
    World* w = client_world();
    TreesPart* trees = w ? w->part<TreesPart>() : nullptr;
    if (!trees) return;
    TreesPart::TreeBlocks tree = trees->net_grow_sapling(int(a[0].as_int()), a[1].as_int());
    if (tree.empty()) return;  // the server asks again later
    ask_server("ask_tree", {a[0], a[1], NetValue(engine::NetInt32s(tree.cells)), NetValue(engine::NetInt32s(tree.blocks))});
}
