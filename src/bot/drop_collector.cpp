#include "bot/drop_collector.h"

#include <algorithm>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_house.h"
#include "items/drop_item.h"
#include "items/food_rules.h"
#include "world/item_ids.h"
#include "items/natural_pickups.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/player.h"
#include "world/trees_part.h"
#include "world/world.h"

namespace {

constexpr double COLLECT_LIMIT = 30.0;
constexpr double NEAR_DROP = 2.5;
constexpr double NEAR_LIMIT = 5.0;
constexpr double DROP_SCAN = 0.3;
constexpr double SETTLE = 0.8;
constexpr int DROP_WALKS = 2;
// A walk toward a drop that gains less than this along the ground got no nearer.
constexpr double WALK_GAIN = 0.5;
// Leaves this near a drop (columns about it, layers from its own up) bar
// the walk to it or the jump up to it.
constexpr int CROWN_COLUMNS = 2, CROWN_LAYERS = 4;
// Standing this long by a drop without taking it, the leaves in the way are cut.
constexpr double LEAF_STALL = 1.0;
// At most this many leaf blocks are cut for one drop; more is not "a few".
constexpr size_t LEAVES_CUT = 4;
// From the body's centre down to the soles.
constexpr double HALF_BODY = Player::CAPSULE_HEIGHT * 0.5;

constexpr ItemId GOOD_DROPS[] = {Vox::LOG,          ItemIds::APPLE,      ItemIds::STICK,      ItemIds::MUSHROOM,
                                 ItemIds::POTATO,   ItemIds::SAPLING,    Vox::COBBLE,         Vox::SAND,
                                 Vox::DIRT,         ItemIds::RAW_CHICKEN, ItemIds::GRASS_TUFT, Vox::IRON_ORE,
                                 Vox::COPPER_ORE,   Vox::GOLD_ORE};

// A wild mushroom drops as its own kind: every kind fit to eat is as useful as
// the plain one, and a poisonous one is left where it lies.
bool good_drop(int item) {
    return std::find(std::begin(GOOD_DROPS), std::end(GOOD_DROPS), item) != std::end(GOOD_DROPS) ||
           FoodRules::is_edible_mushroom(ItemId(item));
}

}  // namespace

void DropCollector::start(const glm::dvec3& centre, double r, bool any, double min_t) {
    _centre = centre;
    _collect_min = min_t;
    _collect_r = r;
    _collect_any = any;
    _collect_t = 0.0;
    _collect_start = _b.now();
    _drop = nullptr;
    _drop_scan_t = 0.0;
    _drop_walks = 0;
    _walk_gap = -1.0;
    _leaves_cut_for = nullptr;
    _under_crown.clear();
}

engine::Node* DropCollector::nearest(const glm::dvec3& centre, double r, bool any) const {
    World* w = _b.world();
    Player* p = _b.player();
    if (!w || !p) return nullptr;
    engine::Node* best = nullptr;
    double best_d = r;
    for (engine::Node* n : w->children()) {
        auto* pick = dynamic_cast<Pickup*>(n);
        if (!pick || pick->picked() || _ignored_drops.contains(n)) continue;
        int item = -1;
        if (auto* d = dynamic_cast<DropItem*>(n)) {
            if (!d->visible || (!any && !good_drop(d->item))) continue;
            item = d->item;
        } else if (dynamic_cast<Apple*>(n)) {
            const GridCell s = _b.path_finder().stand_cell(pick->place);
            if (s == BotPlans::NO_CELL || glm::dot(pick->place - BotHouse::floor_point(s), glm::normalize(pick->place)) > 1.0)
                continue;
            item = ItemIds::APPLE;
        } else {
            continue;
        }
        if (p->inv.bag_room(ItemId(item)) <= 0) continue;
        const double d = glm::distance(pick->place, centre);
        if (d < best_d) {
            best_d = d;
            best = n;
        }
    }
    return best;
}

bool DropCollector::_under_leaves(const glm::dvec3& at) const {
    // Only a crown on its way down counts: the leaves of a standing tree stay.
    const World* w = _b.world();
    const TreesPart* trees = w ? w->part<TreesPart>() : nullptr;
    if (!trees) return false;
    const BlockCell c = Geom::block_at(at);
    for (const BlockCell& l : trees->decay_queue())
        if (l.face == c.face && std::abs(l.i - c.i) <= CROWN_COLUMNS && std::abs(l.j - c.j) <= CROWN_COLUMNS &&
            l.y >= c.y && l.y <= c.y + CROWN_LAYERS && Vox::is_leaves(BlockId(w->get_block_ijy(l.face, l.i, l.j, l.y))))
            return true;
    return false;
}

void DropCollector::_give_up(engine::Node* drop, const glm::dvec3& at) {
    _ignored_drops.insert(drop);
    if (_under_leaves(at)) _under_crown.emplace_back(drop, at);
}

std::vector<BlockCell> DropCollector::_leaves_in_way(const glm::dvec3& at) const {
    const World* w = _b.world();
    const TreesPart* trees = w ? w->part<TreesPart>() : nullptr;
    Player* p = _b.player();
    if (!w || !p) return {};
    const glm::dvec3 u = _b.body().up();
    const glm::dvec3 feet = p->position_d() - u * HALF_BODY;
    std::vector<BlockCell> cells;
    const auto add = [&cells](const BlockCell& c) {
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    };
    // Down from the soles to the drop's layer: leaves only, else no way down.
    const double below = glm::dot(feet - at, u);
    for (double d = 0.5; d < below; d += 1.0) {
        const BlockCell c = Geom::block_at(feet - u * d);
        const BlockId b = BlockId(w->get_block_at(feet - u * d));
        if (Vox::is_leaves(b)) add(c);
        else if (Vox::is_solid(b)) return {};
    }
    // Along the ground to it at its layer and one up: a falling crown's leaves
    // go in seconds anyway, a standing tree's are left as they are.
    const glm::dvec3 off = at - feet;
    const glm::dvec3 flat = off - u * glm::dot(off, u);
    const double len = glm::length(flat);
    if (trees && len > 0.0) {
        const glm::dvec3 base = feet - u * std::max(below, 0.0);
        for (double s = 0.25; s < len + 0.25; s += 0.25)
            for (double lift : {0.5, 1.5}) {
                const glm::dvec3 q = base + flat * (std::min(s, len) / len) + u * lift;
                const BlockCell c = Geom::block_at(q);
                if (!Vox::is_leaves(BlockId(w->get_block_at(q)))) continue;
                const auto& queue = trees->decay_queue();
                if (std::find(queue.begin(), queue.end(), c) != queue.end()) add(c);
            }
    }
    if (cells.size() > LEAVES_CUT) return {};
    return cells;
}

bool DropCollector::_wait_for_crown() {
    const World* w = _b.world();
    if (!w) return false;
    const auto lying = [w](engine::Node* n) {
        for (engine::Node* c : w->children())
            if (c == n) return !static_cast<Pickup*>(n)->picked();
        return false;
    };
    bool waiting = false;
    for (size_t k = 0; k < _under_crown.size();) {
        const auto [drop, at] = _under_crown[k];
        if (!lying(drop)) {
            _under_crown.erase(_under_crown.begin() + std::ptrdiff_t(k));
            continue;
        }
        if (_under_leaves(at)) {
            waiting = true;
            ++k;
            continue;
        }
        // The leaves are gone: one more try, and no more waiting for it.
        _ignored_drops.erase(drop);
        _under_crown.erase(_under_crown.begin() + std::ptrdiff_t(k));
        waiting = true;
    }
    return waiting;
}

void DropCollector::step(double delta) {
    Player* p = _b.player();
    if (!p) return;
    // The walks to the drops count: a collect that keeps walking to a drop it
    // never reaches ends on time like one that stands still.
    _collect_t = _b.now() - _collect_start;
    // A felled tree's drops are still falling; after a walk to a drop they lie.
    if (_collect_t < SETTLE) return;
    if (_collect_t > COLLECT_LIMIT) {
        if (_drop) _ignored_drops.insert(_drop);
        _drop = nullptr;
        _b.next();
        return;
    }
    _drop_scan_t -= delta;
    auto alive = [this](engine::Node* n) {
        if (!n || !_b.world()) return false;
        for (engine::Node* c : _b.world()->children())
            if (c == n) return !static_cast<Pickup*>(n)->picked() && static_cast<Pickup*>(n)->visible;
        return false;
    };
    if (!alive(_drop)) {
        _drop = nullptr;
        if (_drop_scan_t > 0.0) return;
        _drop_scan_t = DROP_SCAN;
        _drop = nearest(_centre, _collect_r, _collect_any);
        _drop_near_t = 0.0;
        _drop_walks = 0;
        _walk_gap = -1.0;
        if (!_drop) {
            _b.body().release_all();
            if (_wait_for_crown() || _collect_t < _collect_min) return;
            _b.next();
            return;
        }
    }
    const glm::dvec3 at = static_cast<Pickup*>(_drop)->place;
    const glm::dvec3 u = _b.body().up();
    const glm::dvec3 off = at - p->position_d();
    const glm::dvec3 flat = off - u * glm::dot(off, u);
    if (glm::length(flat) > NEAR_DROP) {
        // The walks ended short of it: no path leads there (walled in, on a
        // crown, down a shaft), or the last one got no nearer and walking
        // again would find the same way and end where it stands. It is left
        // lying, not walked to again.
        if (_drop_walks >= DROP_WALKS || (_walk_gap >= 0.0 && glm::length(flat) > _walk_gap - WALK_GAIN)) {
            _give_up(_drop, at);
            _drop = nullptr;
            _b.body().release_all();
            return;
        }
        ++_drop_walks;
        _walk_gap = glm::length(flat);
        _b.walker().go_to(at, "collect", 1.2);
        return;
    }
    _walk_gap = -1.0;
    _drop_walks = 0;
    _drop_near_t += delta;
    // By it and not taking it: over it on leaves, or leaves of a falling crown
    // between. The hand cuts those few blocks at once instead of standing by
    // until the stall gives the drop up or the crown has decayed.
    if (_drop_near_t > LEAF_STALL && _leaves_cut_for != _drop) {
        std::vector<BlockCell> cells = _leaves_in_way(at);
        if (!cells.empty()) {
            _leaves_cut_for = _drop;
            _drop_near_t = 0.0;
            _b.body().release_all();
            if (_cut) _cut(std::move(cells));
            return;
        }
    }
    if (_drop_near_t > NEAR_LIMIT) {
        _give_up(_drop, at);
        _drop = nullptr;
        _b.body().release_all();
        return;
    }
    _b.body().turn_to(flat, delta, 6.0);
    _b.body().key(engine::Key::W, glm::length(flat) > 0.2);
    _jump_check_t += delta;
    if (_jump_check_t >= 0.5) {
        _jump_check_t = 0.0;
        if (glm::distance(p->position_d(), _jump_check_pos) < 0.15 && _b.body().jump()) ++_b.stats["jumps"];
        _jump_check_pos = p->position_d();
    }
}
