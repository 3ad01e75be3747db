#pragma once
// Animals, hostile creatures and world events as a part of the World: the
// water fish made at start-up, the animal spawners with the life placed once
// on every chunk after its first mesh, and the derelict site laid out at each
// planet load before generation reads it; and the night watch, which tells
// the music when night begins or ends at the player.
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/animal_life.h"
#include "creatures/derelict_site.h"
#include "creatures/night_watch.h"
#include "creatures/world_life.h"
#include "world/world_component.h"

class WaterFish;

class CreaturesPart final : public WorldComponent {
public:
    std::string_view component_name() const override { return "creatures"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void prepare_planet(World& world) override;
    void chunk_meshed(World& world, const ChunkKey& key) override;
    void stop(World& world) override;
    void leave_planet(World& world) override;

    AnimalLife& animals() { return _animals; }
    WaterFish* water_fish() const { return _water_fish; }
    const DerelictSite& derelict() const { return _derelict; }
    // The chunk's life was placed on this planet.
    bool life_done(const ChunkKey& key) const { return _life_done.count(key) != 0; }

    // The sun's height at a local up (the app wires the sky clock here), and
    // who hears of nightfall and dawn (the music). Either missing: no watch.
    std::function<double(const glm::dvec3& up)> sun_height;
    std::function<void(bool night)> night_changed;
    // The sky clock's day number and a rooster's peck at the hero.
    std::function<int64_t()> day_number;
    std::function<void(int amount, const glm::dvec3& from)> hurt_hero;
    // The animals' physics step (the scene's fixed step runs it).
    void physics_step(World& world, double delta);
    void _watch_night(World& world);

private:
    void _maybe_spawn_life(World& world, const ChunkKey& key);

    AnimalLife _animals;
    DerelictSite _derelict;
    WaterFish* _water_fish = nullptr;
    std::unordered_set<ChunkKey> _life_done;
    std::vector<ChunkKey> _life_order;  // the same keys in the order they got their life
    std::unique_ptr<WorldLife> _life_world;
    NightWatch _night;
};
