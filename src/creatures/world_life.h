#pragma once
// The animals' view of the World: blocks, chunk ground states, the hero, the
// sky clock handed in by the app, terrain column tests, drops on the ground
// and character bodies on the World's collision.
#include <functional>
#include <unordered_map>

#include "creatures/life_world.h"

class AnimalVoices;
class World;
class DropItem;

class WorldLife final : public LifeWorld {
public:
    explicit WorldLife(World& world) : _world(world) {}

    std::function<double(const glm::dvec3& up)> sun;
    std::function<int64_t()> day_of;
    std::function<void(int amount, const glm::dvec3& from)> hurt_hero;

    int block_ijy(int face, int i, int j, int y) const override;
    int block_at(const glm::dvec3& pos) const override;
    GroundState ground_state(const glm::dvec3& pos) const override;
    bool chunk_has_data(const ChunkKey& key) const override;
    std::optional<glm::dvec3> ground_point(const glm::dvec3& near) const override;
    std::optional<glm::dvec3> hero() const override;
    double sun_height(const glm::dvec3& up) const override { return sun ? sun(up) : 1.0; }
    int64_t day() const override { return day_of ? day_of() : 0; }
    double planet_g() const override;
    std::optional<ColumnTop> grass_column(int face, int i, int j) const override;
    std::optional<int> terrain_height(int face, int i, int j) const override;
    std::optional<StumpSpot> stump_spot(const ChunkKey& key) const override;
    bool has_biomes() const override;
    int sea_layer() const override;
    bool town_on() const override;
    bool in_town(int face, int i, int j) const override;
    std::optional<glm::dvec3> town_lawn_point(int face, int i, int j) const override;
    void put_wild(const glm::dvec3& pos, ItemId item) override;
    std::unique_ptr<MobBody> make_body(const glm::dvec3& pos) override;
    void drop(const glm::dvec3& at, ItemId item, int count, bool scatter) override;
    int drops_within(const glm::dvec3& at, ItemId item, double radius) const override;
    std::vector<EggSpot> eggs() const override;
    void free_egg(uint64_t handle) override;
    void hit_hero(int amount, const glm::dvec3& from) override {
        if (hurt_hero) hurt_hero(amount, from);
    }
    std::function<void(double damage, const glm::dvec3& from)> spear_hit_hero;
    void spear_hero(double damage, const glm::dvec3& from) override {
        if (spear_hit_hero) spear_hit_hero(damage, from);
        else hit_hero(int(damage + 0.5), from);  // without the shield rule: a plain blow
    }
    // The animals' voices, when the client has a sound output.
    std::function<AnimalVoices*()> voices;
    bool in_safe_spawn(const glm::dvec3& pos) const override;
    glm::dvec3 out_of_safe_spawn(const glm::dvec3& pos, const glm::dvec3& up) const override;
    void zombie_voice(const HostileWalker& z) override;
    void robot_sound(const glm::dvec3& at, int what) override;
    void sparks(const glm::dvec3& at, int count, double life) override;
    bool ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override;
    std::optional<double> ray_distance(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override;
    // The other players' bodies and sabers come from the online layer (the
    // app sets these); the local hero answers for peer 0 without them.
    std::function<std::optional<glm::dvec3>(int peer)> body_of_peer;
    std::function<bool(int peer, const glm::dvec3& from)> saber_of_peer;
    std::optional<glm::dvec3> player_body(int peer) const override;
    bool saber_blocks(int peer, const glm::dvec3& from) override;
    void chicken_voice(const Chicken& c, ChickenVoice v) override;
    void wolf_voice(const Wolf& w, int what) override;
    void sparrow_voice(const Sparrow& s) override;
    bool chunk_ready_at(const glm::dvec3& pos) const override;
    bool has_sky() const override { return bool(sun); }
    // Egg ages count from when the animals first saw the egg.
    void tick(double delta);

private:
    World& _world;
    double _clock = 0.0;
    int64_t _sparks_made = 0;  // each burst's particles seeded apart
    mutable std::unordered_map<const DropItem*, double> _egg_seen;
};
