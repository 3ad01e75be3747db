/*
 * Places two kinds of supplies near the hero, a wild potato plant and a beach stone. Each update
 * method runs its own countdown, turns a position into a region key, asks its map whether that
 * region has had its turn, and searches for a place by random tries. The maps are what hold the
 * spawning back, so a key has to be written whenever a turn is used. Online, the potato update
 * only sends a request, while stones are laid here in both modes.
 */
#include "items/wild_spawner.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "items/items_part.h"
#include "items/natural_pickups.h"
#include "items/pickup_taker.h"
#include "items/potato_plant.h"
#include "items/stone_file.h"
#include "items/upright.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/object_net.h"
#include "world/world.h"
#include "world/world_blocks.h"

// Integer division groups columns into squares: planet 2, face 3, i 1234, j 499 with side 500 give
// "2:3:2:0". The side is not part of the text, so keys made with different sides must stay in
// separate maps.
std::string WildSpawner::region_key(int planet, const glm::dvec3& pos, int side) {
    const BlockCell b = Geom::block_at(pos);
    return engine::strf("%d:%d:%d:%d", planet, b.face, b.i / side, b.j / side);
}

bool WildSpawner::column_loaded(ItemsPart& part, const BlockCell& b) {
    return part.world()->blocks().index().find_column(b.face, b.i, b.j) != nullptr;
}

std::optional<int> WildSpawner::top_layer(ItemsPart& part, const BlockCell& b) {
    // The lower bound is left out: from b.y = 60 the scan runs from 72 down to 41. Whatever the
    // start, no layer above 126 or below 2 is read.
    for (int y = std::min(b.y + 12, 126); y > std::max(b.y - 20, 1); --y)
        if (part.world()->get_block_ijy(b.face, b.i, b.j, y) != Vox::AIR) return y;
    return std::nullopt;
}

bool WildSpawner::stone_lies(const std::string& key) const {
    const auto it = _stone_nodes.find(key);
    if (it == _stone_nodes.end()) return false;
    const engine::Node* n = it->second.get();
    // A stone queued for deletion counts as gone even while its node still exists.
    return n && !n->is_queued_for_deletion();
}

void WildSpawner::update_wild_potato(ItemsPart& part, double delta) {
    World& w = *part.world();
    PickupTaker* hero = part.taker();
    if (!hero || w.space_mode) return;
    const std::optional<DayTime> clock = part.day_clock();
    if (!clock) return;
    _wild_left -= delta;
    if (_wild_left > 0.0) return;
    // Restarted before the night test, so a check made by day also waits a full interval for the
    // next one.
    _wild_left = WILD_CHECK;
    if (clock->time_of_day < 0.5) return;
    const int64_t day = clock->day;
    const int planet = part.planet_index();
    const std::string here = region_key(planet, hero->taker_centre(), WILD_REGION);
    const bool online = part.online();
    if (online) {
        if (auto it = _wild_asked.find(here); it != _wild_asked.end() && it->second == day) return;
    } else if (auto it = wild_days.find(here); it != wild_days.end() && it->second == day) {
        return;
    }
    const std::optional<Spot> spot = wild_spot(part);
    // Ten failed tries leave the day unspent, and the search is repeated at the next check.
    if (!spot) return;
    // The spot can be 60 m away, across a region border, so its own region is tested as well as
    // the hero's.
    const std::string reg = region_key(planet, spot->pos, WILD_REGION);
    if (online) {
        if (auto it = _wild_asked.find(reg); it != _wild_asked.end() && it->second == day) return;
        // Marked when the request leaves, without waiting for an answer, so this spawner asks at
        // most once per region and day.
        _wild_asked[reg] = day;
        part.net->ask_server("z1_ask_wild_potato",
                             {engine::NetValue(planet), engine::NetValue(part.net->new_prop_id()),
                              engine::NetValue(glm::vec3(spot->pos)), engine::NetValue(glm::vec3(spot->bx)),
                              engine::NetValue(glm::vec3(spot->by))});
        return;
    }
    if (auto it = wild_days.find(reg); it != wild_days.end() && it->second == day) return;
    wild_days[reg] = day;  // the region's try for the day is spent from here on
    int wild = 0;
    // The count comes after the day is marked, so a full region uses up its try too. Plants that
    // are not wild or are already being deleted do not count.
    for (engine::Node* c : w.children())
        if (auto* p = dynamic_cast<PotatoPlant*>(c))
            if (p->wild && !p->is_queued_for_deletion() && region_key(planet, p->place, WILD_REGION) == reg) ++wild;
    if (wild >= WILD_MAX) return;
    auto* plant = w.make_child<PotatoPlant>();
    plant->world = &w;
    plant->set_place(spot->pos);
    plant->align_to_surface();
    plant->support = spot->support;
    plant->wild = true;
    plant->set_grow_left(0.0);
}

std::optional<WildSpawner::Spot> WildSpawner::wild_spot(ItemsPart& part) {
    PickupTaker* hero = part.taker();
    if (!hero) return std::nullopt;
    const glm::dvec3 at = hero->taker_centre();
    if (glm::length(at) <= 0.0) return std::nullopt;
    const glm::dvec3 u = glm::normalize(at);
    const glm::dvec3 east = Upright::east_of(u);
    const glm::dvec3 north = glm::cross(u, east);
    for (int t = 0; t < SPOT_TRIES; ++t) {
        const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const double d = _rng.randf_range(15.0, 60.0);
        // The point lies on the flat plane that touches the sphere at the hero, so it drifts above
        // the curved ground with distance. top_layer then looks up and down from there for the
        // real surface.
        const glm::dvec3 p = at + (east * std::cos(a) + north * std::sin(a)) * d;
        const BlockCell b = Geom::block_at(p);
        if (!column_loaded(part, b)) continue;
        const std::optional<int> top = top_layer(part, b);
        if (!top || part.world()->get_block_ijy(b.face, b.i, b.j, *top) != Vox::GRASS) continue;
        // This is the centre of the cell above the grass; half a unit back along the up vector
        // gives the point where the plant stands.
        const glm::dvec3 centre = Geom::block_center(b.face, b.i, b.j, *top + 1);
        if (part.online() && part.net->spawn_guarded(centre)) continue;
        Spot s;
        s.by = glm::normalize(centre);
        s.pos = centre - s.by * 0.5;
        // The helper axis must not be parallel to up, or the cross product shrinks to zero and
        // cannot be normalized. With up at (0, 1, 0) the x axis is used and bx becomes (0, 0, 1).
        const glm::dvec3 ref = std::abs(s.by.y) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
        s.bx = glm::normalize(glm::cross(ref, s.by));
        s.support = {b.face, b.i, b.j, *top};
        return s;
    }
    return std::nullopt;
}

void WildSpawner::update_stones(ItemsPart& part, double delta) {
    PickupTaker* hero = part.taker();
    if (!hero || part.world()->space_mode) return;
    _stone_left -= delta;
    if (_stone_left > 0.0) return;
    _stone_left = STONE_CHECK;
    const double now = part.unix_seconds();
    const bool online = part.online();
    if (online && !_stone_loaded) {
        // Set before loading, so the file is read once per spawner, and before the first region
        // test that depends on it.
        _stone_loaded = true;
        load_net_stones(now);
    }
    const std::string key = region_key(part.planet_index(), hero->taker_centre(), STONE_REGION);
    if (stone_lies(key)) return;
    // The period runs from the laying, not from the pickup: a stone laid at 10000 s and taken at
    // 10600 s can be followed by another from 11800 s.
    if (auto it = stone_regions.find(key); it != stone_regions.end() && now - it->second < STONE_PERIOD) return;
    BeachStone* stone = place_stone_behind(part, key);
    // A failed search records no time, so the region is tried again at the next check.
    if (!stone) return;
    _stone_nodes[key] = stone;
    stone_regions[key] = now;
    if (online) save_net_stones();
}

BeachStone* WildSpawner::place_stone_behind(ItemsPart& part, const std::string& key) {
    PickupTaker* hero = part.taker();
    if (!hero) return nullptr;
    const glm::dvec3 at = hero->taker_centre();
    if (glm::length(at) <= 0.0) return nullptr;
    const glm::dvec3 u = glm::normalize(at);
    const glm::dvec3 look = hero->taker_forward();
    // Taking out the part of the look along up leaves a level direction, which is then reversed.
    // What remains is near zero for a vertical look and has no usable heading.
    glm::dvec3 back = -(look - u * glm::dot(look, u));
    if (glm::dot(back, back) < 0.001) return nullptr;  // looking straight up or down
    back = glm::normalize(back);
    const glm::dvec3 side = glm::normalize(glm::cross(u, back));
    const int planet = part.planet_index();
    std::optional<glm::dvec3> best;
    for (int t = 0; t < STONE_TRIES; ++t) {
        const double a = _rng.randf_range(-0.9, 0.9);
        const double d = _rng.randf_range(20.0, 50.0);
        const glm::dvec3 p = at + (back * std::cos(a) + side * std::sin(a)) * d;
        // The caller stamps the time under this key, so a stone across the border would be booked
        // to the wrong region.
        if (region_key(planet, p, STONE_REGION) != key) continue;
        const BlockCell b = Geom::block_at(p);
        if (!column_loaded(part, b)) continue;
        const std::optional<int> top = top_layer(part, b);
        if (!top) continue;
        const int blk = part.world()->get_block_ijy(b.face, b.i, b.j, *top);
        if (blk == Vox::WATER || Vox::is_leaves(blk) || Vox::is_log(blk) || !Vox::is_solid(blk)) continue;
        // Each accepted try replaces the one before, and sand ends the search; without sand the
        // last accepted try wins. The radius of the layer plus 1 puts the stone on top of the
        // block.
        best = Geom::direction(b.face, b.i + 0.5, b.j + 0.5) * (Geom::layer_radius(*top) + 1.0);
        if (blk == Vox::SAND) break;
    }
    if (!best) return nullptr;
    auto* stone = part.world()->make_child<BeachStone>();
    stone->set_place(*best);
    stone->align_to_surface();
    return stone;
}

std::filesystem::path WildSpawner::_stone_path() const {
    return stone_file.empty() ? engine::user_path(StoneFile::NAME) : stone_file;
}

void WildSpawner::load_net_stones(double now) { StoneFile::load(_stone_path(), stone_regions, now); }

void WildSpawner::save_net_stones() const { StoneFile::save(_stone_path(), stone_regions); }
