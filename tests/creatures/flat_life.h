#pragma once
// A small world for animal tests: ground of stone up to one layer on every
// face, air above, single cells overridable, a hero anywhere, a sky that is
// day or night, and bodies that stand on the sphere of the ground's top.
#include <map>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "creatures/life_world.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "fake_mob_body.h"

class FlatLife : public LifeWorld {
public:
    static constexpr int TOP = 64;  // top solid layer
    static double floor_r() { return Geom::layer_radius(TOP + 1); }
    // A point on the ground of face 4 at column (i, j).
    static glm::dvec3 ground(double i, double j) { return Geom::direction(4, i, j) * floor_r(); }

    std::map<std::tuple<int, int, int, int>, int> cells;
    std::optional<glm::dvec3> hero_at;
    double sun = 1.0;
    int64_t today = 3;
    GroundState ground_is = GROUND_SOLID;
    std::vector<std::pair<glm::dvec3, ItemId>> drops;
    int eggs_near = 0;
    std::vector<EggSpot> egg_list;
    std::vector<uint64_t> freed_eggs;
    int sparks_shown = 0;

    void sparks(const glm::dvec3&, int count, double) override { sparks_shown += count; }
    int block_ijy(int f, int i, int j, int y) const override {
        const auto it = cells.find({f, i, j, y});
        if (it != cells.end()) return it->second;
        return y <= TOP ? Vox::STONE : Vox::AIR;
    }
    int block_at(const glm::dvec3& pos) const override {
        const BlockCell c = Geom::block_at(pos);
        return block_ijy(c.face, c.i, c.j, c.y);
    }
    GroundState ground_state(const glm::dvec3&) const override { return ground_is; }
    bool chunk_has_data(const ChunkKey&) const override { return ground_is != GROUND_NONE; }
    std::optional<glm::dvec3> ground_point(const glm::dvec3& near) const override {
        return glm::normalize(near) * floor_r();
    }
    std::optional<glm::dvec3> hero() const override { return hero_at; }
    double sun_height(const glm::dvec3&) const override { return sun; }
    int64_t day() const override { return today; }
    std::optional<ColumnTop> grass_column(int face, int i, int j) const override {
        return ColumnTop{Geom::direction(face, i + 0.5, j + 0.5) * floor_r(), TOP, block_ijy(face, i, j, TOP)};
    }
    std::optional<int> terrain_height(int, int, int) const override { return TOP; }
    std::vector<std::pair<glm::dvec3, ItemId>> wild;
    void put_wild(const glm::dvec3& pos, ItemId item) override { wild.push_back({pos, item}); }
    std::unique_ptr<MobBody> make_body(const glm::dvec3& pos) override {
        return std::make_unique<FakeMobBody>(floor_r(), pos);
    }
    void drop(const glm::dvec3& at, ItemId item, int, bool) override { drops.push_back({at, item}); }
    int drops_within(const glm::dvec3&, ItemId, double) const override { return eggs_near; }
    std::vector<EggSpot> eggs() const override { return egg_list; }
    void free_egg(uint64_t h) override { freed_eggs.push_back(h); }
    std::vector<int> hero_hits;
    void hit_hero(int amount, const glm::dvec3&) override { hero_hits.push_back(amount); }
    // The interface's answers this fake keeps as they are.
    double planet_g() const override { return 1.0; }
    std::optional<glm::dvec3> town_lawn_point(int /*face*/, int /*i*/, int /*j*/) const override { return std::nullopt; }
    bool town_on() const override { return false; }
    bool in_town(int /*face*/, int /*i*/, int /*j*/) const override { return false; }
    std::optional<StumpSpot> stump_spot(const ChunkKey& /*key*/) const override { return std::nullopt; }
    bool has_biomes() const override { return true; }
    int sea_layer() const override { return -1; }
    void spear_hero(double damage, const glm::dvec3& from) override { hit_hero(int(damage + 0.5), from); }
    bool in_safe_spawn(const glm::dvec3& /*pos*/) const override { return false; }
    glm::dvec3 out_of_safe_spawn(const glm::dvec3& /*pos*/, const glm::dvec3& /*up*/) const override { return glm::dvec3(0.0); }
    void chicken_voice(const Chicken& /*c*/, ChickenVoice /*v*/) override {}
    void wolf_voice(const Wolf& /*w*/, int /*what*/) override {}
    void sparrow_voice(const Sparrow& /*s*/) override {}
    void zombie_voice(const HostileWalker& /*z*/) override {}
    void robot_sound(const glm::dvec3& /*at*/, int /*what*/) override {}
    bool ray_blocked(const glm::dvec3& /*origin*/, const glm::dvec3& /*dir*/, double /*dist*/) const override { return false; }
    std::optional<double> ray_distance(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override { return ray_blocked(origin, dir, dist) ? std::optional<double>(dist) : std::nullopt; }
    std::optional<glm::dvec3> player_body(int peer) const override { return peer == 0 ? hero() : std::nullopt; }
    bool saber_blocks(int /*peer*/, const glm::dvec3& /*from*/) override { return false; }
    bool chunk_ready_at(const glm::dvec3& /*pos*/) const override { return true; }
    bool has_sky() const override { return true; }
};
