#pragma once
// What the animals ask of the World they live in: blocks, ground and chunk
// state, the hero, the sky clock, the terrain's column tests, drops, and the
// walking bodies they move with. The creatures part answers from the World;
// tests answer from a small flat world.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/mob_body.h"
#include "items/item_ids.h"
#include "planet/chunk_key.h"

// An egg lying on the ground, for hatching.
struct EggSpot {
    glm::dvec3 pos{0.0};
    double age = 0.0;
    bool picked = false;
    uint64_t handle = 0;
};

enum GroundState : int { GROUND_NONE = 0, GROUND_SOFT = 1, GROUND_SOLID = 2 };

class LifeWorld {
public:
    virtual ~LifeWorld() = default;
    virtual int block_ijy(int face, int i, int j, int y) const = 0;
    virtual int block_at(const glm::dvec3& pos) const = 0;
    virtual GroundState ground_state(const glm::dvec3& pos) const = 0;
    virtual bool chunk_has_data(const ChunkKey& key) const = 0;
    // The top of the highest loaded block near a position; none where nothing is.
    virtual std::optional<glm::dvec3> ground_point(const glm::dvec3& near) const = 0;
    virtual std::optional<glm::dvec3> hero() const = 0;
    // Below -0.05: night. No clock: day.
    virtual double sun_height(const glm::dvec3& up) const = 0;
    virtual int64_t day() const = 0;
    virtual double planet_g() const { return 1.0; }
    // The spawn point on top of a wild grass column (face, global i, j), or
    // none when the column fails the terrain's tests (sea, height, biome).
    virtual std::optional<glm::dvec3> grass_column_point(int face, int i, int j) const = 0;
    // The floor point of a plain town lawn cell at the column, or none.
    virtual std::optional<glm::dvec3> town_lawn_point(int /*face*/, int /*i*/, int /*j*/) const { return std::nullopt; }
    virtual bool town_on() const { return false; }
    virtual std::unique_ptr<MobBody> make_body(const glm::dvec3& pos) = 0;
    virtual void drop(const glm::dvec3& at, ItemId item, int count, bool scatter) = 0;
    virtual int drops_within(const glm::dvec3& at, ItemId item, double radius) const = 0;
    virtual std::vector<EggSpot> eggs() const { return {}; }
    virtual void free_egg(uint64_t /*handle*/) {}
    virtual void hit_hero(int /*amount*/, const glm::dvec3& /*from*/) {}
};
