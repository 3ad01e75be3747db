#pragma once
// The hands' view of the real World: block reads and the player's edits go to
// the World's block API, occupancy reads the World's placed props and its
// collision world; felling and leaf decay go to the World's trees part,
// dropped stacks to its items part, and a dug wall drops the ladders and
// controllers hanging on it.
#include <cstdint>

#include "engine/core/rng.h"
#include "engine/physics/physics_types.h"
#include "player/hand_world.h"
#include "world/prop_footprint.h"

class World;

class WorldHand final : public HandWorld {
public:
    static constexpr double BODY_BOX_EDGE = 0.8;
    static constexpr double BED_REACH = PropFootprint::BED_REACH;
    static constexpr int BODY_RESULTS = 8;

    explicit WorldHand(World& world, int64_t seed = 1) : _world(world), _rng(seed) {}

    // The hero's own body, which the box query never counts.
    void set_hero_body(engine::BodyId body) { _hero_body = body; }

    int get_block(const BlockCell& cell) const override;
    bool player_set_block(const BlockCell& cell, int blk) override;
    BlockWrite player_write_block(const BlockCell& cell, int blk) override;
    void await_server_edit(const BlockCell& cell, int blk, std::function<void(bool)> done) override;
    void water_disturb(const BlockCell& cell) override;
    void grass_disturb(const BlockCell& cell, bool had_grass) override;
    bool prop_occupies(const BlockCell& cell, bool ignore_wires) const override;
    bool body_in_cell(const glm::dvec3& centre) const override;
    bool wire_on_face(const BlockCell& cell, const glm::dvec3& mount) const override;
    bool may_touch(const glm::dvec3& pos) const override;
    std::string touch_refusal(const glm::dvec3& pos) const override;
    // A pickup 0.4 to 1.2 m from the point in a random direction around it.
    void drop_at(const glm::dvec3& at, int item, int count) override;
    int fell_tree(const BlockCell& cell) override;
    void queue_leaf_decay(const BlockCell& cell) override;
    void collapse_supported_by(const BlockCell& cell) override;

private:
    World& _world;
    engine::Rng _rng;
    engine::BodyId _hero_body = engine::NO_BODY;
};
