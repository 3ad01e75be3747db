#pragma once
// A dropped item lying on the ground, a child of the World. Until pickups are
// built it only keeps what lies there, so that nothing spilled is lost.
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "items/item_ids.h"

class DropItem : public engine::Node {
public:
    DropItem(ItemId item_id, int item_count, const glm::dvec3& where, std::string owner_text = {})
        : engine::Node("DropItem"), item(item_id), count(item_count), position(where), owner(std::move(owner_text)) {}

    ItemId item = 0;
    int count = 0;
    glm::dvec3 position{0.0};
    std::string owner;
};
