/*
 * Joins the animals, zombies, robots, aliens, crash bodies, comet and derelict site to one World.
 * start wires callbacks into the life view and registers the frame steps, and the AnimalStep node
 * drives physics_step and then brings the looks up to date. prepare_planet settles the derelict
 * site for the terrain, chunk_meshed queues chunks, and a frame step gives them their life a few
 * at a time. The parts hold pointers to the life view, so start makes it first and stop takes it
 * away from them again.
 */
#include "creatures/turret.h"
#include "creatures/creatures_part.h"

#include <glm/geometric.hpp>

#include "creatures/alien_look.h"
#include "creatures/animal_voices.h"
#include "creatures/derelict_look.h"
#include "items/items_part.h"
#include "items/pickup_taker.h"
#include "structures/journal_texts.h"
#include "structures/log_note.h"
#include "creatures/flytrap.h"
#include "world/notice_sink.h"
#include "creatures/chicken_look.h"
#include "creatures/mob_ray.h"
#include "creatures/ruin_lookup.h"
#include "structures/ruins.h"
#include "creatures/sparrow_look.h"
#include "creatures/wolf_look.h"
#include "creatures/zombie_look.h"
#include "creatures/robot_look.h"
#include "creatures/sand_worm_look.h"
#include "creatures/watcher_look.h"
#include "creatures/mob_ids.h"
#include "world/crash_guards.h"
#include "world/block_ray.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world_blocks.h"
#include <cmath>
#include "creatures/water_fish.h"
#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "world/world.h"

namespace {

// Runs the animals in the scene's fixed physics step; the chickens' looks
// hang under it.
class AnimalStep final : public engine::Node3D {
public:
    AnimalStep(CreaturesPart& part, World& world) : engine::Node3D("AnimalStep"), _part(part), _world(world) {}

protected:
    void _physics_process(double delta) override {
        // The simulation runs before the looks are synced, so they show this step's state and not
        // the last one's. A server stops right after it.
        _part.physics_step(_world, delta);
        if (_world.platform().dedicated_server) return;
        if (!_models_read) {
            // Read on the first drawn step: a server never reads them.
            _models_read = true;
            _wolves.model = _part.models().get(WolfLooks::MODEL, WolfLooks::part_names()[WolfLooks::BODY]);
            _sparrows.model = _part.models().get(SparrowLooks::MODEL, SparrowLooks::part_names()[SparrowLooks::BODY]);
        }
        _looks.sync(*this, _part.animals().chickens());
        _wolves.sync(*this, _part.animals().wolves());
        // Stays empty without a hero or a camera, and the sparrows' look is then synced without an
        // eye.
        std::optional<glm::dvec3> eye;
        if (const CreatureHero* hero = _part.hero())
            if (const auto cam = hero->camera()) eye = cam->eye;
        _sparrows.sync(*this, _part.animals().sparrows().living(), eye);
        _zombies.sync(*this, _part.zombies().zombies());
        _robots.sync(*this, _part.zombies().robots(), _part.lying_bodies(), _part.zombies().bolts(), _part.ragdolls());
        _robots.sync_spiders(*this, _part.zombies().spiders());
        _worms.sync(*this, _part.aliens().worms());
        _worms.sync_spears(*this, _part.aliens().spears());
        _watcher.sync(*this, _part.watchers() ? _part.watchers()->current() : nullptr);
        _aliens.sync(*this, _part.aliens().aliens());
    }

private:
    CreaturesPart& _part;
    World& _world;
    bool _models_read = false;
    ChickenLooks _looks;
    WolfLooks _wolves;
    SparrowLooks _sparrows;
    ZombieLooks _zombies;
    RobotLooks _robots;
    SandWormLooks _worms;
    WatcherLook _watcher;
    AlienLooks _aliens;
};

}  // namespace

CreaturesPart::CreaturesPart() = default;
CreaturesPart::~CreaturesPart() = default;

void CreaturesPart::set_voices(Sfx* sfx, engine::AudioDevice* audio) {
    // Both the sounds and the device are needed; if either is null the voices are dropped and the
    // creatures go silent.
    _voices = sfx && audio ? std::make_unique<AnimalVoices>(*sfx, *audio) : nullptr;
}

void CreaturesPart::start(World& world) {
    // The callbacks below read _hero, _clock and _voices when they are called, not now, so these
    // may be linked, changed or taken away after start.
    _world = &world;
    _life_world = std::make_unique<WorldLife>(world);
    _crash.attach(&world, _life_world.get());
    _life_world->voices = [this]() { return _voices.get(); };
    // Without a clock the sun's height reads 1.0, as high as it goes, so nothing that waits for
    // the dark is set off.
    _life_world->sun = [this](const glm::dvec3& up) { return _clock ? _clock->sun_height(up) : 1.0; };
    _life_world->day_of = [this]() { return today(); };
    _life_world->hurt_hero = [this](int amount, const glm::dvec3& from) {
        if (_hero) _hero->hurt(amount, from);
    };
    _life_world->spear_hit_hero = [this](double damage, const glm::dvec3& from) {
        if (_hero) _hero->spear_hit(damage, from);
    };
    // Without a hero only peer 0 has a body, the World's own player position; peer 3, say, gives
    // none.
    _life_world->body_of_peer = [this](int peer) -> std::optional<glm::dvec3> {
        if (_hero) return _hero->player_body(peer);
        return peer == 0 && _world ? _world->player_position() : std::nullopt;
    };
    _life_world->saber_of_peer = [this](int peer, const glm::dvec3& from) { return _hero && _hero->saber_blocks(peer, from); };
    _animals.set_world(_life_world.get());
    _animals.net_mobs().net = net;
    // planet_index is a callback that may be unset, and the planet then counts as 0, as it does in
    // mob_planet.
    _animals.net_mobs().planet = [&world]() { return world.blocks().planet_index ? world.blocks().planet_index() : 0; };
    _animals.set_world_seed(world.world_seed);
    _zombies.set_world(_life_world.get());
    _zombies.set_seed(world.world_seed);
    // The worm spawner, the village and the watchers are built on the life view by reference, so
    // it has to exist before them and stay while they do.
    _worm_spawner = std::make_unique<WormSpawner>(_aliens, *_life_world);
    _worm_spawner->set_seed(world.world_seed);
    _village = std::make_unique<KvarraVillage>(_aliens, *_life_world);
    _village->set_seed(world.world_seed);
    _watchers = std::make_unique<Watchers>(*_life_world);
    _watchers->set_seed(world.world_seed);
    _watchers->camera_of = [this]() -> std::optional<WatcherHost::Camera> {
        return _hero ? _hero->camera() : std::nullopt;
    };
    _watchers->twig_snap = [this](const glm::dvec3& at, int64_t seed) {
        if (twig_snap) twig_snap(at, seed);
    };
    _aliens.set_world(_life_world.get());
    _aliens.set_seed(world.world_seed);
    // Many aliens die, but only the one _aliens.boss points at clears the site. The comparison is
    // by address, so both ways of getting a boss, spawned here or mirrored, must set that pointer.
    _aliens.on_died = [this, &world](Alien& a) {
        if (&a == _aliens.boss) derelict_boss_died(world, a.position());
    };
    _aliens.slow = [this](double s) {
        if (_hero) _hero->slow(s);
    };
    // Quiet boots and noise are known only for the local hero. Other peers read as not quiet and
    // with a noise of 0.
    _aliens.quiet = [this](int peer) { return peer == 0 && _hero && _hero->quiet(); };
    _aliens.noise = [this](int peer) { return peer == 0 && _hero ? _hero->noise() : 0.0; };
    _aliens.hurt_sound = [this](const Alien& a) {
        if (_voices)
            _voices->play(a.kind == AlienKind::BROOD ? AnimalSound::BIG_ALIEN_HURT : AnimalSound::ALIEN_HURT, a.position(),
                          a.spec->voice);
    };
    _comets.set_seed(world.world_seed);
    _water_fish = world.make_child<WaterFish>();
    // Scenery each client draws for itself: the server has no fish at all.
    _water_fish->setup(&world, world.platform().dedicated_server ? nullptr : _models.get(WaterFish::FISH_MODEL));
    engine::Node3D* step = world.make_child<AnimalStep>(*this, world);
    // The comet hangs under the animals' node; the server draws no sky.
    if (!world.platform().dedicated_server) _sky_node = step;
    // The night is watched first because _update_aliens reads _night in the same frame; moved
    // behind it, the aliens would learn of dusk and dawn one frame late.
    world.add_frame_step(FrameStep::NIGHT_ZOMBIES, [this, &world](double dt) {
        _watch_night(world, dt);
        _crash.update_keepers(world, dt);
        _update_comet(world, dt);
        _update_worms(world, dt);
        _update_watcher(world, dt);
        _update_aliens(world, dt);
        _update_derelict(world);
    });
    world.add_frame_step(FrameStep::CHICKEN_RESPAWN,
                         [this](double dt) { _animals.update_chicken_respawn(dt, _life_order); });
    world.add_frame_step(FrameStep::EGG_HATCHING, [this, &world](double dt) {
        _life_world->tick(dt);
        _animals.update_hatch(dt, world.platform().online_client || world.platform().dedicated_server);
    });
    world.add_frame_step(FrameStep::CHUNK_LIFE, [this, &world](double) { _place_queued_life(world); });
    world.add_frame_step(FrameStep::HELD_MOBS, [this](double dt) { _animals.update_held_mobs(dt); });
    world.add_frame_step(FrameStep::SPARROWS,
                         [this, &world](double dt) { _animals.update_sparrows(dt, world.space_mode); });
}

void CreaturesPart::stop(World&) {
    // These three refer to the life view and the aliens, so they go before the aliens are emptied
    // and cut off from it.
    _worm_spawner.reset();
    _village.reset();
    _watchers.reset();
    // The nodes are children in the World's tree, so only the pointers to them are dropped here.
    _sky_node = nullptr;
    _derelict_node = nullptr;
    // An empty look replaces the old one, which would otherwise keep pointers to nodes under
    // _sky_node.
    _comet_look = CometLook();
    _zombies.clear();
    _zombies.set_world(nullptr);
    _aliens.clear();
    _aliens.set_world(nullptr);
    _animals.clear_registers();
    _animals.set_world(nullptr);
    _world = nullptr;
    _crash.attach(nullptr, _life_world.get());
}

std::vector<glm::dvec3> CreaturesPart::placed_ruins() const {
    std::vector<glm::dvec3> out;
    if (!_world) return out;
    // Looked up afresh on each call, so no list of ruins has to be kept in step with the World.
    // Ruins already queued for deletion no longer count.
    for (engine::Node* n : _world->children())
        if (const auto* r = dynamic_cast<const Ruins*>(n); r && !n->is_queued_for_deletion()) out.push_back(r->centre);
    return out;
}

double CreaturesPart::radiation_at(const glm::dvec3& pos) const { return RuinLookup::radiation_at(pos, placed_ruins()); }

std::optional<RuinSense::Found> CreaturesPart::nearest_ruins(const glm::dvec3& from, double max_dist) const {
    if (!_world) return std::nullopt;
    Terrain& t = _world->terrain();
    // The height callback below needs noise(0), so the noise is made on demand; if there is still
    // none, no ruins are reported.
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
    // A mob announced for another planet is dropped, as is any mob while the planet's index cannot
    // be told.
    if (!_world || !_world->blocks().planet_index || planet != _world->blocks().planet_index()) return;
    // One NaN or infinite coordinate would spread through every length and direction worked out
    // from the position, so it is refused at the door.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) return;
    if (kind == CrashGuards::KIND_ROBOT || kind == CrashGuards::KIND_GUNNER || kind == CrashGuards::KIND_SPIDER) {
        _mirror_guard(id, kind, pos, mine);
        return;
    }
    if (kind == MOB_ZOMBIE) {
        // A zombie already known by its id only changes owner; spawning it again would put two
        // bodies under one id.
        if (_animals.net_mobs().find(id)) _animals.net_mobs().set_mob_owner(id, mine);
        else _zombies.spawn_net_zombie(id, pos, mine);
        return;
    }
    if (is_alien_kind(kind)) {
        // Asked before the spawn, because afterwards the id is found whether the alien is new or
        // old. Only a new one may become the site's boss.
        const bool known = _animals.net_mobs().find(id) != nullptr;
        _aliens.spawn_net_alien(id, kind, pos, mine);
        // Another client's site boss is this client's site boss too.
        if (!known && !_derelict.empty() && kind == _derelict.def()->boss && id == boss_id(kind))
            if (auto* a = dynamic_cast<Alien*>(_animals.net_mobs().find(id))) {
                _aliens.boss = a;
                // Its home is the boss's place in the site, not pos, which is only where the alien
                // stood when it was announced.
                a->home = _derelict.to_world(_derelict.def()->boss_at);
            }
        return;
    }
    _animals.spawn_net_mob(id, kind, pos, mine);
}

bool CreaturesPart::shoot_mob_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range, double damage,
                                     const glm::dvec3& from) {
    // Shots search the mobs alone; the flytraps that mob_on_ray adds for hand strikes are not
    // among them.
    NetMob* m = mob_on_ray_of(origin, dir, range);
    if (!m) return false;
    m->take_shot(damage, from);
    return true;
}

std::optional<MobAim::ShotHit> CreaturesPart::shot_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range) {
    double at = 0.0;
    NetMob* m = mob_on_ray_of(origin, dir, range, &at);
    if (!m) return std::nullopt;
    // at holds the distance along the ray that the search wrote, from which the point of impact on
    // this mob is worked out.
    return ShotHit{m, mob_shot_point(*m, origin, dir, at)};
}

void CreaturesPart::each_creature(const std::function<void(const CreatureTag&)>& f) const {
    _animals.each_mob([&f](NetMob& m) {
        // A mob without a CreatureTag is passed over, as it has no label to give.
        if (const auto* c = dynamic_cast<const CreatureTag*>(&m)) f(*c);
    });
    for (const HostileWalker* z : _zombies.zombies())
        if (!z->removed()) f(*z);
    for (const Alien* a : _aliens.aliens())
        if (!a->mob_dead()) f(*a);
}

HandStrikeable* CreaturesPart::mob_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double reach) {
    double at = reach;
    HandStrikeable* best = mob_on_ray_of(origin, dir, reach, &at);
    // With no mob hit, at goes back to the full reach, so the flytraps below are measured against
    // that and not against whatever the search left in it.
    if (!best) at = reach;
    if (!_world) return best;
    // Flytraps are nodes of the World and not NetMobs, so they need a pass of their own.
    for (engine::Node* n : _world->children()) {
        auto* trap = dynamic_cast<Flytrap*>(n);
        if (!trap || trap->dead() || n->is_queued_for_deletion()) continue;
        const glm::dvec3 up = glm::normalize(trap->place);
        const MobBody::Capsule c{trap->place + up * Flytrap::CAPSULE_CENTRE, up, Flytrap::CAPSULE_RADIUS,
                                 Flytrap::CAPSULE_HEIGHT};
        const std::optional<double> d = ray_enters_capsule(origin, dir, c);
        // A trap must be at least as near as the best target so far, with no block before it. With
        // a mob at 3.0, a trap at 2.2 takes the strike and one at 3.5 is dropped. The block ray
        // comes last, so it is cast only for traps that pass the distance test.
        if (!d || *d > at || _world->raycast(origin, dir, *d).has_value()) continue;
        at = *d;
        best = trap;
    }
    return best;
}

// Gathers plain pointers for use at once; the list must not be kept across steps, as the mobs may
// be gone by then.
std::vector<NetMob*> CreaturesPart::_bodied_mobs() const {
    std::vector<NetMob*> mobs;
    _animals.each_mob([&](NetMob& m) { mobs.push_back(&m); });
    for (HostileWalker* z : _zombies.zombies())
        if (!z->removed()) mobs.push_back(z);
    // A burrowed alien has no body to strike.
    for (Alien* a : _aliens.aliens())
        if (!a->mob_dead() && !a->burrowed()) mobs.push_back(a);
    return mobs;
}

int CreaturesPart::strike_near(const glm::dvec3& at, double radius, double damage) {
    int struck = 0;
    for (NetMob* m : _bodied_mobs()) {
        // Death is checked again for each mob, since an earlier blow in this loop may have changed
        // things. The negated test also leaves out a distance that is NaN or exactly the radius:
        // with a radius of 4, a mob at 3.99 is struck and one at 4.0 is not.
        if (m->mob_dead() || !(glm::length(m->mob_position() - at) < radius)) continue;
        m->take_damage(damage, at);
        ++struck;
    }
    return struck;
}

NetMob* CreaturesPart::mob_on_ray_of(const glm::dvec3& origin, const glm::dvec3& dir, double reach, double* at) const {
    if (!_world) return nullptr;
    const std::vector<NetMob*> mobs = _bodied_mobs();
    const World& w = *_world;
    // The leading :: picks the free function; without it the member of the same name would hide
    // it.
    return ::mob_on_ray(mobs, origin, dir, reach, [&w](const glm::dvec3& o, const glm::dvec3& d, double dist) {
        // A block between the eye and the mob hides it.
        return w.raycast(o, d, dist).has_value();
    }, at);
}

void CreaturesPart::_clear_mobs() {
    // The watchers exist only between start and stop, while a planet may be cleared outside that
    // time.
    if (_watchers) _watchers->clear();
    // The crash tables go before the walkers, so no handle is left pointing at a robot or spider
    // being cleared.
    _crash.clear();
    _zombies.clear();
    _aliens.clear();
    _animals.clear_registers();
}

void CreaturesPart::leave_planet(World&) {
    // Unlike clear_planet this keeps _life_done, so chunks that already had their life are not
    // given it a second time. The site's node and its turrets are not touched either.
    _clear_mobs();
    _life_queue.clear();
    _life_queued.clear();
}

void CreaturesPart::physics_step(World& world, double delta) {
    // In space the whole simulation stands still, dolls included; nothing is cleared, so it goes
    // on from the same state later.
    if (world.space_mode) return;
    _animals.physics_step(delta);
    _zombies.physics_step(delta);
    _aliens.physics_step(delta);
    if (_watchers) _watchers->physics_step(delta);
    // Follows the walkers' step, so a robot that died in it gets its doll at once and settle
    // already moves that doll in the same step.
    _crash.ragdoll_the_dead();
    _crash.settle(delta);
}

void CreaturesPart::_watch_night(World& world, double delta) {
    if (!_clock) return;
    const std::optional<glm::dvec3> p = world.player_position();
    // At the planet's centre there is no up direction, and normalizing so short a vector would not
    // give a usable one.
    if (!p || glm::length(*p) < 1e-6) return;
    // Holds a value only when day and night change over, so the listener hears each change once.
    // It is told before the return below, and so on a server and in the tutorial too.
    const std::optional<bool> change = _night.update(_clock->sun_height(glm::normalize(*p)));
    if (change && _night_listener) _night_listener->night_changed(*change);
    // The server simulates no mob, and the tutorial keeps its nights quiet.
    if (world.platform().dedicated_server || world.tutorial_present) return;
    NightZombies::Planet planet;
    planet.space_mode = world.space_mode;
    planet.fauna = !world.profile.fauna.empty();
    planet.render_distance = world.render_distance;
    // The third argument is true only in the frame when the night ends: a change is present and
    // its new value is false.
    _zombies.update(delta, _night.night(), change && !*change, planet);
}

void CreaturesPart::_update_worms(World& world, double delta) {
    // Only the desert's dunes hold worms; the server and the training ground have none.
    if (!_worm_spawner || world.profile.fauna != "arida" || world.space_mode) return;
    if (world.platform().dedicated_server || world.tutorial_present) return;
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p || glm::length(*p) < 1e-6) return;
    WormSpawner::Frame f;
    f.player = *p;
    // Without a hero this is false, as though the player were on foot.
    f.in_ship = _hero && _hero->in_ship();
    f.day = today();
    if (_clock) f.day_length = _clock->day_length();
    const bool camp = !_derelict.empty() && _derelict.def() && _derelict.def()->kind == "camp";
    if (camp) f.camp = _derelict.origin();
    // The camp's village lives while the hero is near it; then the worms.
    if (camp && _village) _village->update(delta, _derelict, *p, f.in_ship);
    _worm_spawner->update(delta, f);
}

void CreaturesPart::_update_watcher(World& world, double delta) {
    if (!_watchers || world.platform().dedicated_server) return;
    const std::optional<glm::dvec3> p = world.player_position();
    Watchers::Frame f;
    // The watchers are updated even when this is false, so they learn that they should not be
    // active. The sun and the time are read only when it is true, since they need both a clock and
    // a position.
    f.active = p && glm::length(*p) > 1e-6 && _clock && !world.space_mode && !world.tutorial_present;
    if (f.active) {
        f.sun = _clock->sun_height(glm::normalize(*p));
        f.time_of_day = _clock->time_of_day();
    }
    _watchers->update(delta, f);
}

void CreaturesPart::clear_planet(World&) {
    if (_derelict_node) _derelict_node->queue_free();
    _derelict_node = nullptr;
    for (engine::NodeRef& r : _turrets)
        if (engine::Node* t = r.get()) t->queue_free();
    _turrets.clear();
    _clear_mobs();
    _life_done.clear();
    _life_order.clear();
    _life_queue.clear();
    _life_queued.clear();
}

void CreaturesPart::prepare_planet(World& world) {
    _animals.set_world_seed(world.world_seed);
    _animals.set_arida_flora(world.profile.fauna == "arida");
    _animals.set_planet_has_trees(world.profile.trees > 0);
    // Computed now, so that generation tasks find it in place.
    Terrain& terrain = world.terrain();
    // The noise is made before the site is computed, because the site is chosen with the terrain's
    // heights when they can be had. With no noise it is computed from the profile alone.
    if (terrain.noise_count() == 0) terrain.init_noise();
    if (terrain.noise_count() > 0) {
        _derelict = DerelictSite::compute(world.profile, world.get_spawn_position(), [&terrain](const glm::dvec3& dir) {
            return terrain.height(terrain.noise(0), dir);
        });
    } else {
        _derelict = DerelictSite::compute(world.profile);
    }
    _derelict_node = nullptr;
    _derelict_warned = false;
    _turrets.clear();
    // The terrain is handed the address of the member itself, so _derelict has to be complete
    // before this call. A planet without a site passes null, which also drops the last planet's
    // site.
    world.terrain().set_derelict(_derelict.empty() ? nullptr : &_derelict);
    // The camp's warriors belong to the village about its centre.
    const bool camp = !_derelict.empty() && _derelict.def() && _derelict.def()->kind == "camp";
    _aliens.camp = camp ? std::optional<glm::dvec3>(_derelict.origin()) : std::nullopt;
}

void CreaturesPart::chunk_meshed(World& world, const ChunkKey& key) {
    // A chunk may be meshed many times. It is queued only if its life is not done and the insert
    // shows it is not waiting already.
    if (!world.player || _life_done.count(key) || !_life_queued.insert(key).second) return;
    _life_queue.push_back(key);
}

void CreaturesPart::_place_queued_life(World& world) {
    // Only chunks that really get life count against LIFE_PER_FRAME: three unloaded keys followed
    // by a loaded one use up a single place.
    for (int placed = 0; placed < LIFE_PER_FRAME && !_life_queue.empty();) {
        const ChunkKey key = _life_queue.front();
        _life_queue.pop_front();
        // Taken out of the set before the chunk is checked, or an unloaded chunk would be held as
        // queued and chunk_meshed would refuse it for good.
        _life_queued.erase(key);
        // Unloaded meanwhile: its life waits for the chunk's next first mesh.
        const Chunk* c = world.pipeline().chunk(key);
        if (!c || !c->is_meshed) continue;
        _maybe_spawn_life(world, key);
        ++placed;
    }
}

void CreaturesPart::_maybe_spawn_life(World& world, const ChunkKey& key) {
    if (!world.player) return;
    if (_animals.arida_flora()) {
        if (_life_done.insert(key).second) {
            // The order is kept beside the set because the chicken respawn step is handed this
            // list.
            _life_order.push_back(key);
            _animals.arida_life(key);
        }
        return;
    }
    if (world.profile.trees <= 0) return;
    if (!_life_done.insert(key).second) return;
    _life_order.push_back(key);
    // Seeded from the chunk and the world seed, so a chunk rolls the same life whenever it is
    // reached. Each draw shifts those after it, so adding, dropping or reordering one changes the
    // life of existing worlds.
    engine::Rng rng(int64_t(engine::hash_ints({key.face, key.ci, key.cj})) + world.world_seed + 555);
    if (rng.randf() < 0.28) _animals.spawn_at_random_column(key, rng, "mushroom");
    _animals.mushroom_extra(key);
    if (rng.randf() < 0.3) {
        if (_animals.chicken_chunk(key)) {
            _animals.spawn_at_random_column(key, rng, "chicken");
        } else {
            // Two column draws are taken and dropped, so the sequence moves on even though no
            // chicken may live in this chunk.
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
    // These take only the key and not rng, so they cannot disturb the rolls above.
    _animals.town_chickens(key);
    _animals.maybe_wolf(key);
    _animals.hang_apples(key);
}

// --- crash guards -------------------------------------------------------------

void CreaturesPart::_mirror_guard(int64_t id, int kind, const glm::dvec3& pos, bool mine) {
    // The guard is already here under this id, so only its owner changes; the wreck and the keeper
    // are left as they are.
    if (_animals.net_mobs().find(id)) {
        _animals.net_mobs().set_mob_owner(id, mine);
        return;
    }
    if (!_world || glm::length(pos) < 1.0) return;
    // Undoes the sum made when a guard is claimed: GUARD_BASE + 7 gives crash 7. An id below the
    // base comes out negative and is refused.
    const int64_t crash_id = id - GUARD_BASE;
    if (crash_id < 0) return;
    glm::dvec3 post = pos;
    GuardedCrash* site = nullptr;
    if (const auto it = _world->net_crashes.find(crash_id); it != _world->net_crashes.end())
        site = dynamic_cast<GuardedCrash*>(it->second.get());
    if (site) {
        // The local guard leaves before the mirrored one is made, so the wreck never has two.
        site->take_guard_away();
        post = site->guard_point();
    }
    // The keeper's place comes last and so wins over the wreck's guard point, which in turn wins
    // over pos. Taking the keeper also removes its lying body, so it cannot raise a second guard
    // later.
    if (const auto kept = _crash.take_keeper(crash_id)) post = *kept;
    if (kind == KIND_SPIDER) {
        // Shown awake; the local dormant one went with take_guard_away.
        if (SpiderBot* s = _zombies.make_spider(pos, crash_id, false)) _animals.net_mobs().add_mirrored(*s, id, mine);
        return;
    }
    Robot* r = _zombies.mirror_guard(id, kind == KIND_GUNNER, pos, post, crash_id, mine);
    if (!r) return;
    // The wreck gets a handle to the mirrored robot just as it would to a guard raised here, so it
    // can reach both in the same way.
    const uint64_t h = _crash.adopt_guard(r);
    if (site) site->adopt_guard(h);
}

// --- the night's comet ----------------------------------------------------------

void CreaturesPart::_update_comet(World& world, double delta) {
    // The server draws no sky; the tutorial and space have no comets, and in
    // space a comet already flying stands still until the landing.
    if (!_sky_node || !_clock || world.tutorial_present || world.space_mode) return;
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p || glm::length(*p) < 1e-6) return;
    _comets.update(delta, *p, _clock->sun_height(glm::normalize(*p)));
    // Synced even when no comet flies, as that is how the node of a finished one gets removed.
    _comet_look.sync(*_sky_node, _comets.comet(), _clock->sun_dir());
}

// --- the derelict site ---------------------------------------------------------

void CreaturesPart::_update_derelict(World& world) {
    if (_derelict.empty() || world.platform().dedicated_server || world.tutorial_present) return;
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p) return;
    const double dist = glm::length(*p - _derelict.origin());
    // Once the site stands, all that is left to do is the warning, given once. The flag is set
    // only when a HUD was found, so without one the next frame tries again.
    if (_derelict_node) {
        if (!_derelict_warned && dist <= DerelictSite::WARN_NEAR) {
            engine::Node* scene = world.parent();
            if (auto* hud = scene ? dynamic_cast<NoticeSink*>(scene->find_child("HUD")) : nullptr) {
                _derelict_warned = true;
                hud->notify(_derelict.def()->warn);
            }
        }
        return;
    }
    // Built when the player comes near and the ground under it is loaded.
    if (dist > DerelictSite::BUILD_NEAR || !_life_world) return;
    // Looks one and a half blocks below the origin; air there means there is no ground yet, and
    // the next frame asks again.
    if (_life_world->block_at(_derelict.origin() - _derelict.dir() * 1.5) == Vox::AIR) return;
    // Setting this node is what keeps the next frame from building the site, its notes, boss and
    // turrets again.
    _derelict_node = DerelictLook::build(world, _derelict, _models.get(std::string(_derelict.def()->model)));
    _place_derelict_notes(world);
    _spawn_site_boss(world);
    _place_site_turrets(world);
}

void CreaturesPart::_place_site_turrets(World& world) {
    // A cleared site stays quiet: its guardians went with its boss.
    if (world.derelict_cleared.count(world.planet_name())) return;
    const DerelictSite::Def& def = *_derelict.def();
    // The inset draws the turrets in from the edge. With half sizes of 10 and 8 and an inset of 1
    // they would stand at (9, -7) and (-9, 7), two opposite corners.
    const double x = def.half_x - TURRET_INSET, z = def.half_z - TURRET_INSET;
    for (const glm::dvec3 corner : {glm::dvec3(x, 0.0, -z), glm::dvec3(-x, 0.0, z)}) {
        const glm::dvec3 at = _derelict.to_world(corner);
        const std::optional<glm::dvec3> ground = _life_world ? _life_world->ground_point(at) : std::nullopt;
        // Set up before it enters the World: its body is made on entering.
        auto made = std::make_unique<Turret>();
        // The World takes ownership when the turret is added, so the plain pointer serves for the
        // set-up and _turrets keeps a reference that can tell when the node is gone.
        Turret* t = made.get();
        t->world = &world;
        t->physics = &world.physics();
        // It aims at the hero, whatever body the World follows.
        engine::Node* scene = world.parent();
        t->player = scene ? scene->find_child("Player") : nullptr;
        t->set_place(ground.value_or(at));
        t->align_to_surface();
        world.add_child(std::move(made));
        _turrets.emplace_back(t);
    }
}

std::vector<Turret*> CreaturesPart::turrets() const {
    std::vector<Turret*> out;
    // The static cast holds because _place_site_turrets alone fills this list, and only with
    // turrets.
    for (const engine::NodeRef& r : _turrets)
        if (auto* t = static_cast<Turret*>(r.get()); t && !t->is_queued_for_deletion()) out.push_back(t);
    return out;
}

void CreaturesPart::_spawn_site_boss(World& world) {
    const int kind = _derelict.def()->boss;
    // A boss may already be here, mirrored from another client before this one built the site, and
    // then no second one is spawned.
    if (!is_alien_kind(kind) || world.derelict_cleared.count(world.planet_name()) || _aliens.boss) return;
    const glm::dvec3 nest = _derelict.to_world(_derelict.def()->boss_at);
    // Online the first client to build the site owns it; the others hold its puppet.
    if (Alien* a = _aliens.spawn_alien_as(kind, nest, boss_id(kind))) _aliens.boss = a;
}

// --- the aliens ------------------------------------------------------------------

void CreaturesPart::_update_aliens(World& world, double delta) {
    // The server simulates no mob, and the training ground has no aliens.
    if (world.platform().dedicated_server || world.tutorial_present) return;
    AlienPack::Planet planet;
    planet.fauna = world.profile.fauna;
    planet.space_mode = world.space_mode;
    planet.night = _night.night();
    planet.in_ship = _hero && _hero->in_ship();
    _aliens.update(delta, planet);
}

int CreaturesPart::scare_warriors(double range, double seconds) {
    const std::optional<glm::dvec3> p = _world ? _world->player_position() : std::nullopt;
    if (!p) return 0;
    int n = 0;
    for (Alien* a : _aliens.aliens()) {
        // Only those closer than the range: one standing exactly at it stays.
        if (a->dead() || a->net_puppet || a->kind != AlienKind::KVARRA || !(glm::length(a->position() - *p) < range))
            continue;
        // The time is set and not added, so a second scare starts it afresh: 5 seconds given with
        // 3 left make 5, not 8. Puppets were left out above, since another client moves them.
        a->flee = seconds;
        a->rage = 0.0;
        ++n;
    }
    return n;
}

void CreaturesPart::_place_derelict_notes(World& world) {
    const DerelictSite::Def& def = *_derelict.def();
    const std::vector<std::string> texts = JournalTexts::shared().section(std::string(def.logs));
    const ItemsPart* items = world.part<ItemsPart>();
    // Without a taker nothing is known to have been read, so all the notes are laid.
    const PickupTaker* hero = items ? items->taker() : nullptr;
    for (size_t i = 0; i < def.notes.size(); ++i) {
        // The texts repeat when there are more places than texts: five notes with three texts get
        // numbers 0, 1, 2, 0, 1.
        const std::string& text = texts[i % texts.size()];
        if (hero && hero->has_journal_text(text)) continue;  // read already: not laid again
        auto* note = static_cast<LogNote*>(world.add_child(std::make_unique<LogNote>()));
        note->custom_text = text;
        note->set_place(_derelict.to_world(def.notes[i]));
        note->align_to_surface();
    }
}

void CreaturesPart::derelict_boss_died(World& world, const glm::dvec3& boss_at) {
    // Recorded before any check of distance, so the site counts as cleared even when the player is
    // far off or absent. The next build then places neither boss nor turrets; only the notice
    // needs the player near.
    world.derelict_cleared.insert(world.planet_name());
    if (_derelict.empty()) return;
    const std::optional<glm::dvec3> p = world.player_position();
    if (!p || glm::length(*p - boss_at) > CLEARED_NEAR) return;
    engine::Node* scene = world.parent();
    if (auto* hud = scene ? dynamic_cast<NoticeSink*>(scene->find_child("HUD")) : nullptr)
        hud->notify(_derelict.def()->cleared);
}
