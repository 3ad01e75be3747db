#include "player/world_reach.h"

#include "player/mob_aim.h"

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
    _prop.pod = dynamic_cast<Pod*>(n);
    _prop.grave = dynamic_cast<Corpse*>(n);
    if (_prop.pod || _prop.grave) return &_prop;
    _touch.prop = dynamic_cast<PlacedProp*>(n);
    if (_touch.prop) return &_touch;
    // A body that takes the hands' blows itself (a crashed pod's wreck).
    if (auto* own = dynamic_cast<HandProp*>(n)) return own;
    HandProp* prop = _pickup_in_reach<HandProp>(PROP_REACH);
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
    if (HandStrikeable* lamp = _lamp_in_reach()) return lamp;
    if (MobAim* aim = _world.part<MobAim>()) {
        const Eye eye = _eye();
        if (HandStrikeable* mob = aim->mob_on_ray(eye.position, eye.forward, _reach)) return mob;
    }
    return _pickup_in_reach<HandStrikeable>(_reach);
}

HandStrikeable* WorldReach::_lamp_in_reach() {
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

void WorldReach::ContainerProp::hit() {
    if (pod) {
        GraveVisitor* v = visitor;
        pod->hit(hero, [v](std::string_view text) {
            if (v) v->notify(text);
        });
    } else if (grave) {
        grave->hit(visitor);
    }
}

void WorldReach::ContainerProp::use() {
    if (grave) grave->use(visitor);
}

void WorldReach::ContainerProp::toggle_pod_panel() {
    if (pod && visitor) visitor->toggle_pod_panel(pod);
}
