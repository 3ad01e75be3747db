#include "creatures/creatures_part.h"

#include <glm/geometric.hpp>

#include "creatures/animal_voices.h"
#include "creatures/chicken_look.h"
#include "creatures/mob_ray.h"
#include "creatures/ruin_lookup.h"
#include "structures/ruins.h"
#include "creatures/sparrow_look.h"
#include "creatures/wolf_look.h"
#include "creatures/zombie_look.h"
#include "world/block_ray.h"
#include "world/world_blocks.h"
#include <cmath>
#include "creatures/water_fish.h"
#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "world/world.h"

namespace {

// Runs the animals in the scene's fixed physics step; the chickens' looks
// hang under it.
class AnimalStep final : public engine::Node3D {
public:
    AnimalStep(CreaturesPart& part, World& world) : engine::Node3D("AnimalStep"), _part(part), _world(world) {}

protected:
    void _physics_process(double delta) override {
        _part.physics_step(_world, delta);
        if (_world.platform().dedicated_server) return;
        _looks.sync(*this, _part.animals().chickens());
        _wolves.sync(*this, _part.animals().wolves());
        _sparrows.sync(*this, _part.animals().sparrows().living());
        _zombies.sync(*this, _part.zombies().zombies());
    }

private:
    CreaturesPart& _part;
    World& _world;
    ChickenLooks _looks;
    WolfLooks _wolves;
    SparrowLooks _sparrows;
    ZombieLooks _zombies;
};

}  // namespace

CreaturesPart::CreaturesPart() = default;
CreaturesPart::~CreaturesPart() = default;

void CreaturesPart::set_voices(Sfx* sfx, engine::AudioDevice* audio) {
    _voices = sfx && audio ? std::make_unique<AnimalVoices>(*sfx, *audio) : nullptr;
}

void CreaturesPart::start(World& world) {
    _world = &world;
    _life_world = std::make_unique<WorldLife>(world);
    _life_world->voices = [this]() { return _voices.get(); };
    _life_world->sun = [this](const glm::dvec3& up) { return sun_height ? sun_height(up) : 1.0; };
    _life_world->day_of = [this]() { return day_number ? day_number() : int64_t(0); };
    _life_world->hurt_hero = [this](int amount, const glm::dvec3& from) {
        if (hurt_hero) hurt_hero(amount, from);
    };
    _animals.set_world(_life_world.get());
    _animals.net_mobs().net = net;
    _animals.net_mobs().planet = [&world]() { return world.blocks().planet_index ? world.blocks().planet_index() : 0; };
    _animals.set_world_seed(world.world_seed);
    _zombies.set_world(_life_world.get());
    _zombies.set_seed(world.world_seed);
    _water_fish = world.make_child<WaterFish>();
    _water_fish->setup(&world);
    world.make_child<AnimalStep>(*this, world);
    world.add_frame_step(FrameStep::NIGHT_ZOMBIES, [this, &world](double dt) { _watch_night(world, dt); });
    world.add_frame_step(FrameStep::CHICKEN_RESPAWN,
                         [this](double dt) { _animals._update_chicken_respawn(dt, _life_order); });
    world.add_frame_step(FrameStep::EGG_HATCHING, [this, &world](double dt) {
        _life_world->tick(dt);
        _animals._update_hatch(dt, world.platform().online_client || world.platform().dedicated_server);
    });
    world.add_frame_step(FrameStep::HELD_MOBS, [this](double dt) { _animals._update_held_mobs(dt); });
    world.add_frame_step(FrameStep::SPARROWS,
                         [this, &world](double dt) { _animals._update_sparrows(dt, world.space_mode); });
}

void CreaturesPart::stop(World&) {
    _zombies.clear();
    _zombies.set_world(nullptr);
    _animals.clear_registers();
    _animals.set_world(nullptr);
    _world = nullptr;
}

std::vector<glm::dvec3> CreaturesPart::placed_ruins() const {
    std::vector<glm::dvec3> out;
    if (!_world) return out;
    for (engine::Node* n : _world->children())
        if (const auto* r = dynamic_cast<const Ruins*>(n); r && !n->is_queued_for_deletion()) out.push_back(r->centre);
    return out;
}

double CreaturesPart::radiation_at(const glm::dvec3& pos) const { return RuinLookup::radiation_at(pos, placed_ruins()); }

std::optional<RuinSense::Found> CreaturesPart::nearest_ruins(const glm::dvec3& from, double max_dist) const {
    if (!_world) return std::nullopt;
    Terrain& t = _world->terrain();
    if (t.noise_count() == 0) t.init_noise();
    if (t.noise_count() == 0) return std::nullopt;
    const RuinLookup lookup([&t](int f, int i, int j) { return t.height(t.noise(0), Geom::direction(f, i + 0.5, j + 0.5)); },
                            _world->profile.sea_layer(), _world->world_seed);
    return lookup.nearest_ruins(from, max_dist, placed_ruins());
}

int CreaturesPart::mob_planet() const {
    return _world && _world->blocks().planet_index ? _world->blocks().planet_index() : 0;
}

void CreaturesPart::spawn_net_mob(int planet, int64_t id, int kind, const glm::dvec3& pos, bool mine) {
    if (!_world || !_world->blocks().planet_index || planet != _world->blocks().planet_index()) return;
    if (kind == MOB_ZOMBIE) {
        if (_animals.net_mobs().find(id)) _animals.net_mobs().set_mob_owner(id, mine);
        else _zombies.spawn_net_zombie(id, pos, mine);
        return;
    }
    _animals.spawn_net_mob(id, kind, pos, mine);
}

bool CreaturesPart::shoot_mob_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range, double damage,
                                     const glm::dvec3& from) {
    NetMob* m = mob_on_ray_of(origin, dir, range);
    if (!m) return false;
    m->take_shot(damage, from);
    return true;
}

std::optional<MobAim::ShotHit> CreaturesPart::shot_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range) {
    double at = 0.0;
    NetMob* m = mob_on_ray_of(origin, dir, range, &at);
    if (!m) return std::nullopt;
    return ShotHit{m, mob_shot_point(*m, origin, dir, at)};
}

void CreaturesPart::each_creature(const std::function<void(const CreatureTag&)>& f) const {
    _animals.each_mob([&f](NetMob& m) {
        if (const auto* c = dynamic_cast<const CreatureTag*>(&m)) f(*c);
    });
    for (const Zombie* z : _zombies.zombies())
        if (!z->removed()) f(*z);
}

NetMob* CreaturesPart::mob_on_ray_of(const glm::dvec3& origin, const glm::dvec3& dir, double reach, double* at) const {
    if (!_world) return nullptr;
    std::vector<NetMob*> mobs;
    _animals.each_mob([&](NetMob& m) { mobs.push_back(&m); });
    for (Zombie* z : _zombies.zombies())
        if (!z->removed()) mobs.push_back(z);
    const World& w = *_world;
    return ::mob_on_ray(mobs, origin, dir, reach, [&w](const glm::dvec3& o, const glm::dvec3& d, double dist) {
        // A block between the eye and the mob hides it.
        return w.raycast(o, d, dist).has_value();
    }, at);
}

void CreaturesPart::leave_planet(World&) {
    _zombies.clear();
    _animals.clear_registers();
}

void CreaturesPart::physics_step(World& world, double delta) {
    if (world.space_mode) return;
    _animals.physics_step(delta);
    _zombies.physics_step(delta);
}

void CreaturesPart::_watch_night(World& world, double delta) {
    if (!sun_height) return;
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p || glm::length(*p) < 1e-6) return;
    const std::optional<bool> change = _night.update(sun_height(glm::normalize(*p)));
    if (change && night_changed) night_changed(*change);
    // The server simulates no mob, and the tutorial keeps its nights quiet.
    if (world.platform().dedicated_server || world.tutorial_present) return;
    NightZombies::Planet planet;
    planet.space_mode = world.space_mode;
    planet.fauna = !world.profile.fauna.empty();
    planet.render_distance = world.render_distance;
    _zombies.update(delta, _night.night(), change && !*change, planet);
}

void CreaturesPart::clear_planet(World&) {
    _zombies.clear();
    _animals.clear_registers();
    _life_done.clear();
    _life_order.clear();
}

void CreaturesPart::prepare_planet(World& world) {
    _animals.set_world_seed(world.world_seed);
    _animals.set_arida_flora(world.profile.fauna == "arida");
    _animals.set_planet_has_trees(world.profile.trees > 0);
    // Computed now, so that generation tasks find it in place.
    _derelict = DerelictSite::compute(world.profile);
    world.terrain().set_derelict(_derelict.empty() ? nullptr : &_derelict);
}

void CreaturesPart::chunk_meshed(World& world, const ChunkKey& key) { _maybe_spawn_life(world, key); }

void CreaturesPart::_maybe_spawn_life(World& world, const ChunkKey& key) {
    if (!world.has_player()) return;
    if (_animals.arida_flora()) {
        if (_life_done.insert(key).second) {
            _life_order.push_back(key);
            _animals._arida_life(key);
        }
        return;
    }
    if (world.profile.trees <= 0) return;
    if (!_life_done.insert(key).second) return;
    _life_order.push_back(key);
    engine::Rng rng(int64_t(engine::hash_ints({key.face, key.ci, key.cj})) + world.world_seed + 555);
    if (rng.randf() < 0.28) _animals._spawn_at_random_column(key, rng, "mushroom");
    _animals._mushroom_extra(key);
    if (rng.randf() < 0.3) {
        if (_animals._chicken_chunk(key)) {
            _animals._spawn_at_random_column(key, rng, "chicken");
        } else {
            rng.randi_range(2, 13);
            rng.randi_range(2, 13);
        }
    }
    if (rng.randf() < 0.05) {
        // The cow column roll of the life sequence: nothing lives there yet,
        // the draws are kept so the chunk's sequence stays the same.
        rng.randi_range(2, 13);
        rng.randi_range(2, 13);
    }
    _animals._town_chickens(key);
    _animals._maybe_wolf(key);
    _animals._hang_apples(key);
}
