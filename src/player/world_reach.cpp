#include "player/world_reach.h"

#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"
#include "planet/geom.h"
#include "player/cube_props.h"
#include "props/placed_lamp.h"
#include "props/placed_prop.h"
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

PlacedProp* WorldReach::prop_in_reach() {
    const Eye eye = _eye();
    engine::QueryFilter filter;
    if (_hero_body != engine::NO_BODY) filter.exclude.push_back(_hero_body);
    const std::optional<engine::RayHit> hit =
        _world.physics().ray_cast(eye.position, eye.position + glm::normalize(eye.forward) * PROP_REACH, filter);
    if (!hit || !hit->user) return nullptr;
    for (engine::Node* n : _world.children()) {
        auto* prop = dynamic_cast<PlacedProp*>(n);
        if (prop && static_cast<void*>(prop) == hit->user && !prop->is_queued_for_deletion()) return prop;
    }
    return nullptr;
}

HandProp* WorldReach::pod_in_reach() {
    _touch.prop = prop_in_reach();
    return _touch.prop ? &_touch : nullptr;
}

void WorldReach::PropTouch::hit() {
    if (prop) prop->hit(user);
}

void WorldReach::PropTouch::use() {
    if (prop) prop->use(user);
}

HandStrikeable* WorldReach::mob_in_reach() {
    const Eye eye = _eye();
    engine::QueryFilter filter;
    // Walls and props (layer 1) stand in front of a lamp behind them.
    filter.mask = engine::layer_bit(1) | engine::layer_bit(PlacedLamp::HIT_LAYER);
    if (_hero_body != engine::NO_BODY) filter.exclude.push_back(_hero_body);
    const std::optional<engine::RayHit> hit =
        _world.physics().ray_cast(eye.position, eye.position + glm::normalize(eye.forward) * _reach, filter);
    if (!hit || !hit->user) return nullptr;
    for (engine::Node* n : _world.children()) {
        auto* lamp = dynamic_cast<PlacedLamp*>(n);
        if (lamp && static_cast<void*>(lamp) == hit->user && !lamp->is_queued_for_deletion()) {
            _lamp.lamp = lamp;
            return &_lamp;
        }
    }
    return nullptr;
}
