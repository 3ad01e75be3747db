#pragma once
// What lies under the hero's reach rays besides blocks: things that take
// damage (creatures, other players' hit boxes, placed lamps, mushrooms) and
// the objects the prop ray finds (pods, turrets, crashed pods, placed props,
// graves, potato plants). The World's reach answers it (player/world_reach.h);
// each answers null or none when nothing of its kind is in reach.
#include <optional>

#include "planet/block_cell.h"
#include "items/hand_prop.h"
#include "items/hand_strikeable.h"
#include "player/target_record.h"

class HandReach {
public:
    virtual ~HandReach() = default;
    // Along the aim over `reach`: the first thing hit, when it can take damage.
    virtual HandStrikeable* mob_in_reach() = 0;
    // Along the aim over 4 m: a pod, turret, crashed pod, prop, grave or plant.
    virtual HandProp* pod_in_reach() = 0;
    // Along the camera's forward: a cube prop (conduit, workbench, cutter,
    // furnace, stove, recycler) with a cell, as a target record.
    virtual ViewTarget cube_prop_aim() = 0;
    // Along the camera's forward: the cell in front of a pod's hit face.
    virtual std::optional<BlockCell> pod_place_cell() = 0;
};
