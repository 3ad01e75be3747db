/*
 * Carries the hands' actions into the World: block edits are passed on to it, while occupancy is
 * worked out here from the World's children and its collision world. Positions are measured from
 * the planet's centre, so normalising one gives the local up, on which the box query and the loose
 * drop build their axes. The trees and items parts are looked up at each call, because a World may
 * lack them.
 */
#include "player/world_hand.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/physics/physics_world.h"
#include "items/drop_item.h"
#include "world/item_ids.h"
#include "world/prop_footprint.h"
#include "items/items_part.h"
#include "planet/geom.h"
#include "player/prop_placer.h"
#include "props/placed_prop.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/trees_part.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

// Scans the World's direct children afresh on each call. Props queued for deletion are still
// listed, so a caller that must not see them tests for that itself.
std::vector<PlacedProp*> placed_props(const World& world) {
    std::vector<PlacedProp*> out;
    for (engine::Node* n : world.children())
        if (auto* p = dynamic_cast<PlacedProp*>(n)) out.push_back(p);
    return out;
}

}  // namespace

int WorldHand::get_block(const BlockCell& c) const { return _world.get_block_ijy(c.face, c.i, c.j, c.y); }

bool WorldHand::player_set_block(const BlockCell& c, int blk) {
    return _world.blocks().player_set_block(c.face, c.i, c.j, c.y, blk);
}

BlockWrite WorldHand::player_write_block(const BlockCell& c, int blk) {
    return _world.blocks().player_write_block(c.face, c.i, c.j, c.y, blk);
}

void WorldHand::await_server_edit(const BlockCell& c, int blk, std::function<void(bool)> done) {
    _world.blocks().await_server_edit(c, blk, std::move(done));
}

void WorldHand::water_disturb(const BlockCell& c) { _world.blocks().water_disturb(c.face, c.i, c.j, c.y); }

void WorldHand::grass_disturb(const BlockCell& c, bool had_grass) {
    _world.grass_disturb(c.face, c.i, c.j, c.y, had_grass);
}

bool WorldHand::prop_occupies(const BlockCell& cell, bool ignore_wires) const {
    for (const PlacedProp* p : placed_props(_world)) {
        if (p->is_queued_for_deletion()) continue;
        if (ignore_wires && p->item == ItemIds::COPPER_WIRE) continue;
        if (PropFootprint::takes(p->item, p->cell, p->position, cell)) return true;
    }
    return false;
}

bool WorldHand::body_in_cell(const glm::dvec3& centre) const {
    const glm::dvec3 up = glm::normalize(centre);
    // The helper axis must not be parallel to up, or the cross product shrinks to nothing and
    // cannot be normalised. Within about 18 degrees of the y axis, x takes its place.
    const glm::dvec3 ref = std::abs(up.y) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    engine::Placement box{centre, glm::dmat3(east, up, glm::cross(east, up))};
    engine::QueryFilter filter;
    filter.mask = engine::layer_bit(1);
    if (_hero_body != engine::NO_BODY) filter.exclude.push_back(_hero_body);
    // The edge is halved to 0.4 each way from the centre, so a body that merely touches the side
    // of a unit cell does not count.
    const std::vector<engine::OverlapHit> hits =
        _world.physics().overlap_box(box, glm::dvec3(BODY_BOX_EDGE * 0.5), filter, BODY_RESULTS);
    if (hits.empty()) return false;

    // Chunks and props fill cells by their own rules; creatures and players
    // are characters, so only other static bodies count.
    std::vector<const void*> own;
    for (const auto& [key, chunk] : _world.pipeline().chunks()) own.push_back(chunk);
    for (const PlacedProp* p : placed_props(_world)) own.push_back(p);
    for (const engine::OverlapHit& h : hits) {
        if (h.kind != engine::BodyKind::STATIC) continue;
        // Hits are told apart by the address in user; one static body that is neither a chunk nor
        // a placed prop blocks the cell.
        if (std::find(own.begin(), own.end(), h.user) == own.end()) return true;
    }
    return false;
}

bool WorldHand::wire_on_face(const BlockCell& cell, const glm::dvec3& mount) const {
    const double m = glm::length(mount);
    if (m <= 0.0) return false;
    for (const PlacedProp* p : placed_props(_world)) {
        if (p->item != ItemIds::COPPER_WIRE || p->cell != cell || p->is_queued_for_deletion()) continue;
        glm::dvec3 own = p->wire_mount;
        // A wire without a mount is taken as lying on the ground: its position, seen from the
        // planet's centre, points up.
        if (glm::length(own) <= 0.0) own = p->position;
        if (glm::length(own) <= 0.0) continue;
        // Dividing by both lengths leaves the cosine, so neither vector need be of unit length.
        // Above 0.9 means within about 26 degrees: the same direction gives 1, a face at right
        // angles 0.
        if (glm::dot(own, mount) / (glm::length(own) * m) > 0.9) return true;
    }
    return false;
}

bool WorldHand::may_touch(const glm::dvec3& pos) const { return _world.may_touch(pos); }
std::string WorldHand::touch_refusal(const glm::dvec3& pos) const { return _world.blocks().touch_refusal(pos); }

int WorldHand::fell_tree(const BlockCell& c) {
    TreesPart* trees = _world.part<TreesPart>();
    // -1 stands for a World without a trees part.
    return trees ? trees->fell_tree(c.face, c.i, c.j, c.y) : -1;
}

void WorldHand::queue_leaf_decay(const BlockCell& c) {
    if (TreesPart* trees = _world.part<TreesPart>()) trees->queue_leaf_decay(c.face, c.i, c.j, c.y);
}

void WorldHand::drop_at(const glm::dvec3& at, int item, int count) {
    if (count <= 0 || glm::length(at) <= 0.0) return;
    if (ItemsPart* items = _world.part<ItemsPart>()) {
        items->drop_at(at, item, count);
        return;
    }
    // Without an items part the stack becomes a child of the World here. It is moved in the plane
    // across up, which barely changes its height: angle 0 and distance 1 put it one metre along
    // east.
    const glm::dvec3 u = glm::normalize(at);
    const glm::dvec3 ref = std::abs(u.y) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, u));
    const glm::dvec3 north = glm::cross(u, east);
    const double a = _rng.randf_range(0.0, 2.0 * std::numbers::pi);
    const double d = _rng.randf_range(0.4, 1.2);
    _world.make_child<DropItem>(item, count, at + (east * std::cos(a) + north * std::sin(a)) * d);
}

void WorldHand::collapse_supported_by(const BlockCell& cell) { PropPlacer::drop_ladders_on(_world, cell); }
