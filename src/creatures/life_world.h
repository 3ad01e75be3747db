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

#include "creatures/chicken_host.h"
#include "creatures/mob_body.h"
#include "world/item_ids.h"
#include "planet/chunk_key.h"
#include "planet/terrain_stumps.h"

// An egg lying on the ground, for hatching.
struct EggSpot {
    glm::dvec3 pos{0.0};
    double age = 0.0;
    bool picked = false;
    uint64_t handle = 0;
};

class Chicken;
class Sparrow;
class Wolf;
class HostileWalker;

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
    virtual double planet_g() const = 0;
    // The top of a wild grass-biome column (face, global i, j), or none when
    // the column fails the terrain's tests (sea, height, biome).
    struct ColumnTop {
        glm::dvec3 point{0.0};  // on top of the surface block
        int layer = 0;
        int block = 0;
    };
    virtual std::optional<ColumnTop> grass_column(int face, int i, int j) const = 0;
    // The floor point of a plain town lawn cell at the column, or none.
    virtual std::optional<glm::dvec3> town_lawn_point(int face, int i, int j) const = 0;
    virtual bool town_on() const = 0;
    // The column lies in the spawn town's area (its margin included).
    virtual bool in_town(int face, int i, int j) const = 0;
    virtual std::unique_ptr<MobBody> make_body(const glm::dvec3& pos) = 0;
    virtual void drop(const glm::dvec3& at, ItemId item, int count, bool scatter) = 0;
    virtual int drops_within(const glm::dvec3& at, ItemId item, double radius) const = 0;
    // Terrain height (top block layer) of a column from the first noise set.
    virtual std::optional<int> terrain_height(int face, int i, int j) const = 0;
    virtual std::optional<StumpSpot> stump_spot(const ChunkKey& key) const = 0;
    virtual bool has_biomes() const = 0;
    // The sea layer, -1 on a planet without seas.
    virtual int sea_layer() const = 0;
    // Places a wild pickup (mushroom or apple) of one item.
    virtual void put_wild(const glm::dvec3& pos, ItemId item) = 0;
    virtual std::vector<EggSpot> eggs() const = 0;
    virtual void free_egg(uint64_t handle) = 0;
    virtual void hit_hero(int amount, const glm::dvec3& from) = 0;
    // A Kvarra spear strikes the local hero (its shield turns part of it).
    virtual void spear_hero(double damage, const glm::dvec3& from) = 0;
    // Online: the protected square around the landing point.
    virtual bool in_safe_spawn(const glm::dvec3& pos) const = 0;
    // The tangent way out of that square at up u; zero offline.
    virtual glm::dvec3 out_of_safe_spawn(const glm::dvec3& pos, const glm::dvec3& up) const = 0;
    // The animals' voices, played by the client's sound output.
    virtual void chicken_voice(const Chicken& c, ChickenVoice v) = 0;
    virtual void wolf_voice(const Wolf& w, int what) = 0;
    virtual void sparrow_voice(const Sparrow& s) = 0;
    virtual void zombie_voice(const HostileWalker& z) = 0;
    // The guard robots' and their bolts' sounds.
    virtual void robot_sound(const glm::dvec3& at, int what) = 0;
    // A burst of sparks (a hurt robot, a bolt striking), living `life` seconds.
    virtual void sparks(const glm::dvec3& at, int count, double life) = 0;
    // A block between two points (the World's ray cast); none: nothing in the way.
    virtual bool ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const = 0;
    // How far along that ray the first block lies; none: nothing in the way.
    virtual std::optional<double> ray_distance(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const = 0;
    // Where a player's body stands (peer 0: the local hero) and whether that
    // player's lit saber turns back a bolt from `from`.
    virtual std::optional<glm::dvec3> player_body(int peer) const = 0;
    virtual bool saber_blocks(int peer, const glm::dvec3& from) = 0;
    // The chunk holding pos is meshed (unknown chunks: not).
    virtual bool chunk_ready_at(const glm::dvec3& pos) const = 0;
    virtual bool has_sky() const = 0;
};
