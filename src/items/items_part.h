#pragma once
// Items and pickups as a part of the World: the pictures and the lit-sprite
// material of everything that lies on the planet, the hero who can take it,
// the online layer and the registers of mirrored drops and plants, the
// World's stack dropping (`_drop_at`), the hanging apples that fall, and the
// two spawners of the frame update: beach stones and wild potatoes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/scene/node_ref.h"
#include "items/grave_mirror.h"
#include "items/item_world.h"
#include "items/lit_sprite.h"
#include "items/pickup_pictures.h"
#include "items/wild_spawner.h"
#include "planet/block_cell.h"
#include "world/world_component.h"

class DropItem;
class ObjectNet;
class PickupTaker;

class ItemsPart final : public WorldComponent {
public:
    explicit ItemsPart(int64_t seed = 1);
    ~ItemsPart() override;

    std::string_view component_name() const override { return "items"; }
    void start(World& world) override;
    void leave_planet(World& world) override;
    void clear_planet(World& world) override { leave_planet(world); }

    // Set by the part list: the online layer (offline when null).
    ObjectNet* net = nullptr;
    // The rest of the game as the items see it, set once by the items link;
    // returns the one it replaces (a test keeps it to put back).
    std::unique_ptr<ItemWorld> set_item_world(std::unique_ptr<ItemWorld> links);
    // What the item world answers; without one no clock and no sound.
    std::optional<DayTime> day_clock() const { return _links ? _links->day_clock() : std::nullopt; }
    double unix_seconds() const { return _links ? _links->unix_seconds() : 0.0; }
    void twig_snap(const glm::dvec3& at, int64_t seed) const {
        if (_links) _links->twig_snap(at, seed);
    }
    void grave_crumble(const glm::dvec3& at, int seed) const {
        if (_links) _links->grave_crumble(at, seed);
    }
    void mushroom_picked(const glm::dvec3& at) const {
        if (_links) _links->mushroom_picked(at);
    }
    // The process clock in milliseconds (tests' own; unset, the steady clock).
    std::function<double()> clock_ms;

    World* world() const { return _world; }
    PickupPictures& pictures() { return *_pictures; }
    LitSprite& lit_sprite() { return _lit; }
    // The hero who can take things: the followed body when it takes them.
    PickupTaker* taker() const;
    double now_ms() const;
    int planet_index() const;
    bool online() const;

    // A stack near the point: 0.4 to 1.2 m away at a random angle, upright.
    DropItem* drop_at(const glm::dvec3& at, int item, int count);
    // Apples within reach of a vanished leaf fall onto the ground below.
    void drop_hanging_apples(const glm::dvec3& near);
    // The marker of a planted sapling, standing in its cell.
    engine::Node* make_sapling_marker(const BlockCell& cell);

    // Mirrored objects this client made, by network id.
    std::map<int64_t, engine::NodeRef> net_drops;
    std::map<int64_t, engine::NodeRef> net_plants;
    // The server refused a potato this client planted: the plant goes and
    // the potato comes back.
    void refuse_net_plant(int planet, int64_t id);
    // Mirrored graves (`net_corpses`).
    GraveMirror& graves() { return _graves; }

    WildSpawner& spawner() { return _spawner; }

private:
    World* _world = nullptr;
    std::unique_ptr<ItemWorld> _links;
    std::unique_ptr<PickupPictures> _pictures;
    LitSprite _lit;
    engine::Rng _rng;
    WildSpawner _spawner;
    GraveMirror _graves;
};
