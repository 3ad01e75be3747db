#pragma once
// What lies under the hero's reach rays besides blocks: things that take
// damage (creatures, other players' hit boxes, placed lamps, mushrooms) and
// the objects the prop ray finds (pods, turrets, crashed pods, placed props,
// graves, potato plants). Until those subsystems exist nothing is in reach.
#include <optional>

#include <glm/vec3.hpp>

#include "player/target_record.h"

// Something the hand can strike.
class HandStrikeable {
public:
    virtual ~HandStrikeable() = default;
    virtual void take_damage(double amount, const glm::dvec3& from) = 0;
    // Bare hands do not harm it (aliens, zombies and their robot kin).
    virtual bool needs_tool() const { return false; }
    // A saber against it clashes (guard robots and the creatures that need a tool).
    virtual bool saber_clashes() const { return needs_tool(); }
};

// Something the prop ray finds.
class HandProp {
public:
    enum class Kind { POD, TURRET, CRASHED_POD, PLACED_PROP, GRAVE, POTATO_PLANT };
    virtual ~HandProp() = default;
    virtual Kind prop_kind() const = 0;
    virtual void hit() = 0;
    virtual void use() {}
    // Pods and turrets without a tool item selected open the container panel.
    virtual void toggle_pod_panel() {}
};

class HandReach {
public:
    virtual ~HandReach() = default;
    // Along the aim over `reach`: the first thing hit, when it can take damage.
    virtual HandStrikeable* mob_in_reach() { return nullptr; }
    // Along the aim over 4 m: a pod, turret, crashed pod, prop, grave or plant.
    virtual HandProp* pod_in_reach() { return nullptr; }
    // Along the camera's forward: a cube prop (conduit, workbench, cutter,
    // furnace, stove, recycler) with a cell, as a target record.
    virtual ViewTarget cube_prop_aim() { return std::nullopt; }
    // Along the camera's forward: the cell in front of a pod's hit face.
    virtual std::optional<BlockCell> pod_place_cell() { return std::nullopt; }
};
