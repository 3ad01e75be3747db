#include "creatures/creatures_part.h"

#include <glm/geometric.hpp>

#include "creatures/water_fish.h"
#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "world/world.h"

void CreaturesPart::start(World& world) {
    _water_fish = world.make_child<WaterFish>();
    _water_fish->setup(&world);
    world.add_frame_step(FrameStep::NIGHT_ZOMBIES, [this, &world](double) { _watch_night(world); });
}

void CreaturesPart::_watch_night(World& world) {
    if (!sun_height || !night_changed) return;
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p || glm::length(*p) < 1e-6) return;
    if (const std::optional<bool> night = _night.update(sun_height(glm::normalize(*p)))) night_changed(*night);
}

void CreaturesPart::clear_planet(World&) {
    _animals.clear_registers();
    _life_done.clear();
}

void CreaturesPart::prepare_planet(World& world) {
    _animals.set_world_seed(world.world_seed);
    _animals.set_arida_flora(world.profile.fauna == "arida");
    // Computed now, so that generation tasks find it in place.
    _derelict = DerelictSite::compute(world.profile);
    world.terrain().set_derelict(_derelict.empty() ? nullptr : &_derelict);
}

void CreaturesPart::chunk_meshed(World& world, const ChunkKey& key) { _maybe_spawn_life(world, key); }

void CreaturesPart::_maybe_spawn_life(World& world, const ChunkKey& key) {
    if (!world.has_player()) return;
    if (_animals.arida_flora()) {
        if (_life_done.insert(key).second) _animals._arida_life(key);
        return;
    }
    if (world.profile.trees <= 0) return;
    if (!_life_done.insert(key).second) return;
    engine::Rng rng(int64_t(engine::hash_ints({key.face, key.ci, key.cj})) + world.world_seed + 555);
    if (rng.randf() < 0.28) _animals._spawn_at_random_column(key, rng, "mushroom");
    _animals._mushroom_extra(key);
    if (rng.randf() < 0.3 && _animals._chicken_chunk(key)) _animals._spawn_at_random_column(key, rng, "chicken");
    _animals._town_chickens(key);
    _animals._maybe_wolf(key);
    _animals._hang_apples(key);
}
