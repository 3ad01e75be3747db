#include "player/world_reach.h"

#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"
#include "items/natural_pickups.h"
#include "items/potato_plant.h"
#include "planet/geom.h"
#include "player/cube_props.h"
#include "props/placed_prop.h"
#include "world/block_ray.h"
#include "world/world.h"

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
        t.prev_pos = hit->position + hit->normal * 0.5;
        t.prev = Geom::block_at(t.prev_pos);
        t.id = prop->item;
        return t;
    }
    return std::nullopt;
}

template <class T>
T* WorldReach::_pickup_in_reach(double reach) {
    const Eye eye = _eye();
    if (glm::length(eye.forward) <= 0.0) return nullptr;
    const glm::dvec3 dir = glm::normalize(eye.forward);
    double limit = reach;
    if (const std::optional<BlockRayHit> block = _world.raycast(eye.position, dir, reach))
        limit = std::min(limit, glm::length(block->prev_pos - eye.position) + BlockRay::STEP);
    T* best = nullptr;
    double best_t = limit;
    for (engine::Node* n : _world.children()) {
        if (n->is_queued_for_deletion()) continue;
        auto* p = dynamic_cast<Pickup*>(n);
        auto* t = dynamic_cast<T*>(n);
        if (!p || !t) continue;
        if (const std::optional<double> hit = p->reach_hit(eye.position, dir, best_t)) {
            best_t = *hit;
            best = t;
        }
    }
    return best;
}

HandStrikeable* WorldReach::mob_in_reach() { return _pickup_in_reach<HandStrikeable>(_reach); }

HandProp* WorldReach::pod_in_reach() {
    HandProp* prop = _pickup_in_reach<HandProp>(PROP_REACH);
    if (auto* plant = dynamic_cast<PotatoPlant*>(prop)) plant->digger = digger;
    return prop;
}
