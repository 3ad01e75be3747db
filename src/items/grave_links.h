#pragma once
// What a grave needs of the hero who opens it and of the network layer. The
// Player is a GraveVisitor; the Net (online) is a GraveNet. A test gives its
// own of each.
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "world/item_ids.h"

namespace engine {
class Node;
}

class GraveVisitor {
public:
    virtual ~GraveVisitor() = default;
    virtual void notify(std::string_view text) = 0;
    virtual int grave_bag_room(ItemId item) const = 0;
    virtual void grave_give(ItemId item, int count) = 0;
    virtual glm::dvec3 visitor_position() const = 0;
    // A HUD with the container panel; a hero without one opens nothing.
    virtual bool has_panel() const = 0;
    // What the container panel shows, null while it is closed.
    virtual const engine::Node* panel_object() const = 0;
    // Opens the panel on p when it is closed; closes it when it is open.
    virtual void toggle_pod_panel(engine::Node* p) = 0;
    virtual void refresh_panel() = 0;
    // A player bot breaks graves open instead of looking inside.
    virtual bool is_bot() const = 0;
};

class GraveNet {
public:
    virtual ~GraveNet() = default;
    virtual bool in_game() const = 0;
    virtual int64_t own_account() const = 0;
    virtual int planet() const = 0;
    virtual void ask_corpse_open(int planet, int64_t id) = 0;
    virtual void ask_corpse_take_item(int planet, int64_t id, ItemId item, int n) = 0;
    virtual void ask_corpse_take(int planet, int64_t id) = 0;
};
