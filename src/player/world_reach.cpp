/*
 * Finds what the hero aims at by casting rays from the eye and matching the hit body's user
 * address against the World's nodes. Pods, graves, placed props and lamps are handed to the hands
 * through the member records _prop, _touch and _lamp, which later searches refill, so a returned
 * pointer describes the latest aim and should not be kept. Pickups are found by their own shapes,
 * no further than the block ray runs.
 */
#include "player/world_reach.h"

#include "houses/house_life.h"
#include "houses/houses_part.h"

#include "creatures/mob_aim.h"

#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"
#include "items/corpse.h"
#include "items/grave_links.h"
#include "items/natural_pickups.h"
#include "items/potato_plant.h"
#include "planet/geom.h"
#include "player/cube_props.h"
#include "props/bio_pod.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
#include "world/block_ray.h"
#include "world/world.h"

// Only the first body on the ray counts: if it is not a cube prop the answer is none, even when
// one stands behind it.
ViewTarget WorldReach::cube_prop_aim() {
    const Eye eye = _eye();
    engine::QueryFilter filter;
    if (_hero_body != engine::NO_BODY) filter.exclude.push_back(_hero_body);
    const std::optional<engine::RayHit> hit =
        _world.physics().ray_cast(eye.position, eye.position + glm::normalize(eye.forward) * _reach, filter);
    if (!hit || !hit->user) return std::nullopt;
    for (engine::Node* n : _world.children()) {
        auto* prop = dynamic_cast<PlacedProp*>(n);
        if (!prop || static_cast<void*>(prop) != hit->user) continue;
        // Layer 0 is bedrock, where no prop stands: a prop without a cell.
        if (!CubeProps::contains(prop->item) || prop->cell.y <= 0) return std::nullopt;
        TargetRecord t;
        t.block = prop->cell;
        // Half a unit along the normal leaves the hit face and lands in the cell before it, where
        // a new block would go.
        t.prev_pos = hit->position + hit->normal * 0.5;
        t.prev = Geom::block_at(t.prev_pos);
        t.id = prop->item;
        return t;
    }
    return std::nullopt;
}

std::optional<BlockCell> WorldReach::pod_place_cell() {
    const Eye eye = _eye();
    engine::QueryFilter filter;
    if (_hero_body != engine::NO_BODY) filter.exclude.push_back(_hero_body);
    const std::optional<engine::RayHit> hit =
        _world.physics().ray_cast(eye.position, eye.position + glm::normalize(eye.forward) * _reach, filter);
    if (!hit || !hit->user) return std::nullopt;
    for (engine::Node* n : _world.children())
        if (static_cast<void*>(n) == hit->user && dynamic_cast<Pod*>(n) && !n->is_queued_for_deletion())
            return Geom::block_at(hit->position + hit->normal * 0.5);
    return std::nullopt;
}

// One step is added to the last free point so that the ray still reaches the block's face. With a
// reach of 4 and that point 2.5 away, the result is 2.5 plus a step; with no block it is 4.
double WorldReach::_open_reach(const glm::dvec3& origin, const glm::dvec3& dir, double reach) const {
    if (const std::optional<BlockRayHit> block = _world.raycast(origin, dir, reach))
        return std::min(reach, glm::length(block->prev_pos - origin) + BlockRay::STEP);
    return reach;
}

template <class T>
T* WorldReach::_pickup_in_reach(double reach) {
    const Eye eye = _eye();
    if (glm::length(eye.forward) <= 0.0) return nullptr;
    const glm::dvec3 dir = glm::normalize(eye.forward);
    const double limit = _open_reach(eye.position, dir, reach);
    T* best = nullptr;
    double best_t = limit;
    for (engine::Node* n : _world.children()) {
        if (n->is_queued_for_deletion()) continue;
        auto* p = dynamic_cast<Pickup*>(n);
        auto* t = dynamic_cast<T*>(n);
        if (!p || !t) continue;
        // Each candidate is asked only up to the best distance so far: with a limit of 4, a hit at
        // 3 leaves the next one 3.
        if (const std::optional<double> hit = p->reach_hit(eye.position, dir, best_t)) {
            best_t = *hit;
            best = t;
        }
    }
    return best;
}

// The length is the fixed PROP_REACH, whatever set_reach gave, and a hit node already queued for
// deletion counts as nothing.
engine::Node* WorldReach::_node_under_prop_ray() const {
    const Eye eye = _eye();
    engine::QueryFilter filter;
    if (_hero_body != engine::NO_BODY) filter.exclude.push_back(_hero_body);
    const std::optional<engine::RayHit> hit =
        _world.physics().ray_cast(eye.position, eye.position + glm::normalize(eye.forward) * PROP_REACH, filter);
    if (!hit || !hit->user) return nullptr;
    for (engine::Node* n : _world.children())
        if (static_cast<void*>(n) == hit->user) return n->is_queued_for_deletion() ? nullptr : n;
    return nullptr;
}

PlacedProp* WorldReach::prop_in_reach() { return dynamic_cast<PlacedProp*>(_node_under_prop_ray()); }

HandProp* WorldReach::pod_in_reach() {
    engine::Node* n = _node_under_prop_ray();
    // Both casts run on each call, on a null node too, so a pod or grave from an earlier aim is
    // cleared; prop_kind tells the two apart by pod being set.
    _prop.pod = dynamic_cast<Pod*>(n);
    _prop.grave = dynamic_cast<Corpse*>(n);
    if (_prop.pod || _prop.grave) return &_prop;
    _touch.prop = dynamic_cast<PlacedProp*>(n);
    if (_touch.prop) return &_touch;
    // A body that takes the hands' blows itself (a crashed pod's wreck).
    if (auto* own = dynamic_cast<HandProp*>(n)) return own;
    HandProp* prop = _pickup_in_reach<HandProp>(PROP_REACH);
    // A plant gets its digger here, before the hands can strike it.
    if (auto* plant = dynamic_cast<PotatoPlant*>(prop)) plant->digger = digger;
    return prop;
}

void WorldReach::PropTouch::hit() {
    if (prop) prop->hit(user);
}

void WorldReach::PropTouch::use() {
    if (prop) prop->use(user);
}

HandStrikeable* WorldReach::mob_in_reach() {
    // Starts at the full reach and changes only when a body is found: with one at 2.5, the later
    // searches are given 2.5. They run in order and the first to answer wins.
    double at = _reach;
    HandStrikeable* body = _body_in_reach(at);
    // A lamp is known by the record's address and is taken at once, ahead of creatures and
    // pickups.
    if (body == &_lamp) return body;
    // A creature or a pickup nearer than the body found stands in front of it.
    if (MobAim* aim = _world.part<MobAim>()) {
        const Eye eye = _eye();
        if (HandStrikeable* mob = aim->mob_on_ray(eye.position, eye.forward, at)) return mob;
    }
    // The house cat and the mice out of their holes.
    if (HousesPart* houses = _world.part<HousesPart>(); houses && houses->house_life()) {
        const Eye eye = _eye();
        if (HandStrikeable* animal = houses->house_life()->animal_on_ray(eye.position, eye.forward, at)) return animal;
    }
    if (HandStrikeable* pickup = _pickup_in_reach<HandStrikeable>(at)) return pickup;
    return body;
}

HandStrikeable* WorldReach::_body_in_reach(double& at) {
    const Eye eye = _eye();
    if (glm::length(eye.forward) <= 0.0) return nullptr;
    const glm::dvec3 dir = glm::normalize(eye.forward);
    engine::QueryFilter filter;
    // Walls and props (layer 1) stand in front of what lies behind them; the
    // physics holds the ground only near the hero, so the block ray bounds
    // the ray as well.
    filter.mask = engine::layer_bit(1) | engine::layer_bit(PlacedLamp::HIT_LAYER) | engine::layer_bit(PLAYER_HIT_LAYER);
    if (_hero_body != engine::NO_BODY) filter.exclude.push_back(_hero_body);
    const double open = _open_reach(eye.position, dir, _reach);
    const std::optional<engine::RayHit> hit =
        _world.physics().ray_cast(eye.position, eye.position + dir * open, filter);
    if (!hit || !hit->user) return nullptr;
    // The ray stops at its first body, so a wall that matches no node still hides a lamp behind
    // it.
    engine::Node* owner = _owner_of(hit->user);
    if (!owner) return nullptr;
    HandStrikeable* found = nullptr;
    if (auto* lamp = dynamic_cast<PlacedLamp*>(owner)) {
        _lamp.lamp = lamp;
        found = &_lamp;
    } else {
        found = dynamic_cast<HandStrikeable*>(owner);
    }
    // Written only on success, so that the caller's reach stands when nothing was found.
    if (found) at = glm::length(hit->position - eye.position);
    return found;
}

engine::Node* WorldReach::_owner_of(const void* user) const {
    // A body's owner is a child of the World, or a child of one: another
    // player's hit body hangs under that player's figure.
    const std::vector<engine::Node*> top = _world.children();
    // The address is only compared, never followed, as a body's user need not be a Node. Direct
    // children go first, then theirs; a parent being deleted hides its children.
    for (engine::Node* n : top)
        if (static_cast<const void*>(n) == user) return n->is_queued_for_deletion() ? nullptr : n;
    for (engine::Node* n : top) {
        if (n->is_queued_for_deletion()) continue;
        for (engine::Node* c : n->children())
            if (static_cast<const void*>(c) == user) return c->is_queued_for_deletion() ? nullptr : c;
    }
    return nullptr;
}

void WorldReach::ContainerProp::hit() {
    if (pod) {
        // The lambda holds the visitor itself, not this record, whose visitor set_hero may change.
        // Without a visitor the text is dropped.
        GraveVisitor* v = visitor;
        pod->hit(hero, [v](std::string_view text) {
            if (v) v->notify(text);
        });
    } else if (grave) {
        grave->hit(visitor);
    }
}

// Only graves answer to use; a pod opens through toggle_pod_panel, which needs a visitor.
void WorldReach::ContainerProp::use() {
    if (grave) grave->use(visitor);
}

void WorldReach::ContainerProp::toggle_pod_panel() {
    if (pod && visitor) visitor->toggle_pod_panel(pod);
}
