#pragma once
// Animals, hostile creatures and world events as a part of the World: the
// water fish made at start-up, the animal spawners with the life placed once
// on every chunk after its first mesh, and the derelict site laid out at each
// planet load before generation reads it; and the night watch, which tells
// the music when night begins or ends at the player and raises the night's
// zombies until dawn sends them back underground.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/alien_pack.h"
#include "creatures/animal_life.h"
#include "creatures/derelict_site.h"
#include "creatures/night_watch.h"
#include "creatures/comet_look.h"
#include "creatures/creature_clock.h"
#include "creatures/creature_hero.h"
#include "creatures/comet_sky.h"
#include "creatures/crash_bodies.h"
#include "creatures/night_zombies.h"
#include "creatures/robot_look.h"
#include "creatures/robot_ragdoll.h"
#include "creatures/world_life.h"
#include "creatures/kvarra_village.h"
#include "creatures/model_shelf.h"
#include "creatures/watchers.h"
#include "creatures/worm_spawner.h"
#include "engine/scene/node_ref.h"
#include "creatures/creature_sense.h"
#include "creatures/mob_aim.h"
#include "creatures/night_listener.h"
#include "creatures/ruin_sense.h"
#include "world/crash_guards.h"
#include "world/mob_link.h"
#include "world/world_component.h"

class AnimalVoices;
class Turret;
class ObjectNet;
class Sfx;
class WaterFish;
namespace engine {
class AudioDevice;
}

class CreaturesPart final : public WorldComponent,
                            public MobLink,
                            public MobAim,
                            public RuinSense,
                            public CreatureSense,
                            public CrashGuards {
public:
    CreaturesPart();
    ~CreaturesPart() override;
    std::string_view component_name() const override { return "creatures"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void prepare_planet(World& world) override;
    void chunk_meshed(World& world, const ChunkKey& key) override;
    int pending_work(const World& /*world*/) const override { return int(_life_queue.size()); }
    // A chunk's first mesh queues its life; the queue places LIFE_PER_FRAME
    // a frame, so a frame that applies meshes does not also pay for the
    // mushrooms, apples and animals of each.
    static constexpr int LIFE_PER_FRAME = 1;
    void stop(World& world) override;
    void leave_planet(World& world) override;

    AnimalLife& animals() { return _animals; }
    NightZombies& zombies() { return _zombies; }
    AlienPack& aliens() { return _aliens; }
    const AlienPack& aliens() const { return _aliens; }
    // The site boss's mob id, the same on every client.
    static int64_t boss_id(int kind) { return chunk_mob_id(ChunkKey{7, 7, 7}, kind); }
    // The chief's horn in the hero's hands: the owned Kvarra warriors within
    // range of the hero flee for the seconds given; answers how many.
    int scare_warriors(double range, double seconds);
    // The local hero and the other players' figures (the app links them
    // once, before the World starts); none in a bare test World.
    void set_hero(std::unique_ptr<CreatureHero> hero) { _hero = std::move(hero); }
    CreatureHero* hero() const { return _hero.get(); }
    // The sky clock (none without the sky part: no night watch, no comets)
    // and who hears of nightfall and dawn (the music; none without it).
    void set_clock(std::unique_ptr<CreatureClock> clock) { _clock = std::move(clock); }
    void set_night_listener(std::unique_ptr<NightListener> listener) { _night_listener = std::move(listener); }
    WaterFish* water_fish() const { return _water_fish; }
    const DerelictSite& derelict() const { return _derelict; }
    // The built site, once the player came within 160 m of it.
    engine::Node3D* derelict_node() const { return _derelict_node; }
    // Its perimeter turrets, one at each of two opposite corners of the
    // site's ground, TURRET_INSET in from its edge, while they stand.
    static constexpr double TURRET_INSET = 3.0;
    std::vector<Turret*> turrets() const;
    // The site's boss died where it stood: this planet's site counts as cleared
    // for good (the save keeps the mark), and a hero within 60 m with a HUD is
    // told so. The site's boss calls this from its death.
    static constexpr double CLEARED_NEAR = 60.0;
    void derelict_boss_died(World& world, const glm::dvec3& boss_at);
    // The chunk's life was placed on this planet.
    bool life_done(const ChunkKey& key) const { return _life_done.count(key) != 0; }

    const CometSky& comets() const { return _comets; }
    CometSky& comets() { return _comets; }
    const WormSpawner* worm_spawner() const { return _worm_spawner.get(); }
    const KvarraVillage* village() const { return _village.get(); }
    // The twig snap of the watcher's coming.
    std::function<void(const glm::dvec3& at, int64_t seed)> twig_snap;
    Watchers* watchers() const { return _watchers.get(); }
    // The sky clock's day, 0 without a clock.
    int64_t today() const { return _clock ? _clock->day_number() : int64_t(0); }
    // A wild mushroom was gathered at the point: its spot stays bare for the
    // regrowth days (the items part calls this).
    void mushroom_picked(const glm::dvec3& at) { _animals.mushrooms().mushroom_picked(at, today()); }
    // The online layer the mobs claim, report and release through; offline
    // none (set before the World starts).
    ObjectNet* net = nullptr;
    // The client's sound library and output for the animals' voices; a
    // server or a test without them has silent animals.
    void set_voices(Sfx* sfx, engine::AudioDevice* audio);
    AnimalVoices* voices() const { return _voices.get(); }
    // The creatures' model files, each read once for all of its kind.
    ModelShelf& models() { return _models; }

    // The one entry the weapons and hands call: the living mob nearest along
    // a ray within `reach` and not behind a block, or null. Strike it with
    // take_damage (blows) or take_shot (ranged); online the hit goes to the
    // server, offline the mob's hit points fall at once.
    NetMob* mob_on_ray_of(const glm::dvec3& origin, const glm::dvec3& dir, double reach, double* at = nullptr) const;
    // A blast at a point (a lightning strike): every living mob with a body
    // closer than the radius takes the damage from that point, as a blow
    // would (online the hit goes to the server); answers how many.
    int strike_near(const glm::dvec3& at, double radius, double damage);

    // The placed ruins (the World's Ruins children).
    std::vector<glm::dvec3> placed_ruins() const;

    // The crash sites' guard robots, their lying bodies and the keepers of
    // bodies left behind by a wreck taken apart.
    static constexpr double KEEPER_WAKE = CrashBodies::KEEPER_WAKE;
    static constexpr int RAGDOLL_GROUND = CrashBodies::RAGDOLL_GROUND;
    static constexpr double SETTLE_MAX = CrashBodies::SETTLE_MAX;
    SpiderBot* spider(uint64_t handle) const { return _crash.spider(handle); }
    // The ragdolls of the lying bodies, by handle (none on a server).
    const RobotRagdoll* ragdoll(uint64_t body) const { return _crash.ragdoll(body); }
    std::vector<const RobotRagdoll*> ragdolls() const { return _crash.ragdolls(); }
    Robot* guard(uint64_t handle) const { return _crash.guard(handle); }
    std::vector<RobotLooks::LyingBody> lying_bodies() const { return _crash.lying_bodies(); }
    size_t keeper_count() const { return _crash.keeper_count(); }
    size_t body_count() const { return _crash.body_count(); }
    // The animals' physics step (the scene's fixed step runs it).
    void physics_step(World& world, double delta);

private:
    // The seams the World's other parts and the network find this part by;
    // they reach these only through those interfaces.
    // MobAim.
    // The hands also strike the rooted flytraps of the desert.
    HandStrikeable* mob_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double reach) override;
    bool shoot_mob_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range, double damage,
                          const glm::dvec3& from) override;
    std::optional<ShotHit> shot_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range) override;

    // CreatureSense: the living animals, chickens first.
    void each_creature(const std::function<void(const CreatureTag&)>& f) const override;

    // RuinSense: the placed ruins and the terrain's ruin sites.
    double radiation_at(const glm::dvec3& pos) const override;
    std::vector<glm::dvec3> ruin_centres() const override { return placed_ruins(); }
    std::optional<Found> nearest_ruins(const glm::dvec3& from, double max_dist) const override;

    // MobLink: what Net applies when the server speaks.
    int mob_planet() const override;
    engine::NetDict collect_mob_states() override { return _animals.collect_mob_states(); }
    void apply_mob_sync(const engine::NetDict& batch) override { _animals.net_mobs().apply_mob_sync(batch); }
    void set_mob_owner(int64_t id, bool mine) override { _animals.net_mobs().set_mob_owner(id, mine); }
    void spawn_net_mob(int planet, int64_t id, int kind, const glm::dvec3& pos, bool mine) override;
    void remove_net_mob(int64_t id) override { _animals.net_mobs().remove_net_mob(id); }
    void mob_killed(int64_t id) override { _animals.net_mobs().mob_killed(id); }
    void mob_knock(int64_t id, const glm::dvec3& from) override { _animals.net_mobs().mob_knock(id, from); }

    // CrashGuards: the crash sites' guard robots, their lying bodies and the
    // keepers of bodies left behind by a wreck taken apart.
    uint64_t lay_body(const glm::dvec3& origin, const glm::dvec3& side, const glm::dvec3& forward,
                      int64_t seed) override {
        return _crash.lay_body(origin, side, forward, seed);
    }
    void remove_body(uint64_t body) override { _crash.remove_body(body); }
    std::optional<glm::dvec3> body_position(uint64_t body) const override { return _crash.body_position(body); }
    bool body_resting(uint64_t body) const override { return _crash.body_resting(body); }
    uint64_t place_spider(const glm::dvec3& at, int64_t crash_id) override { return _crash.place_spider(at, crash_id); }
    void remove_dormant_spider(uint64_t spider) override { _crash.remove_dormant_spider(spider); }
    std::optional<glm::dvec3> spider_position(uint64_t spider) const override { return _crash.spider_position(spider); }
    uint64_t raise_guard(const glm::dvec3& at, const glm::dvec3& post, int64_t crash_id, bool gunner,
                         std::optional<glm::dvec3> head = std::nullopt) override {
        return _crash.raise_guard(at, post, crash_id, gunner, head);
    }
    std::optional<glm::dvec3> body_head(uint64_t body) const override { return _crash.body_head(body); }
    void burn_up(uint64_t guard) override { _crash.burn_up(guard); }
    void leave_fallen(uint64_t body, const glm::dvec3& post, int64_t crash_id, bool gunner) override {
        _crash.leave_fallen(body, post, crash_id, gunner);
    }

    // Nightfall and dawn at the player: the music, the night's zombies.
    void _watch_night(World& world, double delta);
    void _maybe_spawn_life(World& world, const ChunkKey& key);
    // Every mob, body and keeper of the planet in play goes.
    void _clear_mobs();
    // The living animals, zombies (robots among them) and unburrowed aliens.
    std::vector<NetMob*> _bodied_mobs() const;
    void _update_comet(World& world, double delta);
    void _update_derelict(World& world);
    void _update_worms(World& world, double delta);
    std::unique_ptr<WormSpawner> _worm_spawner;
    std::unique_ptr<KvarraVillage> _village;
    std::unique_ptr<Watchers> _watchers;
    void _update_watcher(World& world, double delta);
    void _update_aliens(World& world, double delta);
    void _spawn_site_boss(World& world);
    void _place_derelict_notes(World& world);
    engine::Node3D* _derelict_node = nullptr;
    bool _derelict_warned = false;
    // The perimeter turrets guarding the built site (World children, freed
    // with the planet).
    std::vector<engine::NodeRef> _turrets;
    void _place_site_turrets(World& world);
    CometSky _comets;
    CometLook _comet_look;
    engine::Node3D* _sky_node = nullptr;
    // A guard another client raised, shown here already standing.
    void _mirror_guard(int64_t id, int kind, const glm::dvec3& pos, bool mine);

    AnimalLife _animals;
    NightZombies _zombies{_animals.net_mobs()};
    CrashBodies _crash{_zombies, _animals.net_mobs()};
    AlienPack _aliens{_animals.net_mobs()};
    DerelictSite _derelict;
    WaterFish* _water_fish = nullptr;
    std::unordered_set<ChunkKey> _life_done;
    std::vector<ChunkKey> _life_order;  // the same keys in the order they got their life
    std::deque<ChunkKey> _life_queue;   // meshed with a player, life not placed yet
    std::unordered_set<ChunkKey> _life_queued;
    void _place_queued_life(World& world);
    std::unique_ptr<WorldLife> _life_world;
    NightWatch _night;
    World* _world = nullptr;
    std::unique_ptr<CreatureHero> _hero;
    std::unique_ptr<CreatureClock> _clock;
    std::unique_ptr<NightListener> _night_listener;
    std::unique_ptr<AnimalVoices> _voices;
    ModelShelf _models;
};
