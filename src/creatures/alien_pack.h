#pragma once
// The aliens of the active planet: every alien is made here (fauna around
// the player, kids, site bosses, mirrors of other clients' aliens), runs its
// physics step here, and leaves the list when it dies or is released. Each
// frame with a player about, owned aliens farther than 120 m are released,
// and every 9..16 s a pack of the planet's fauna may spawn 22..34 m away
// while fewer than 6 aliens are within 80 m, never inside the protected
// spawn zone. Online each new alien is claimed as this client's mob.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/alien.h"
#include "creatures/kvarra_spear.h"
#include "creatures/sand_worm.h"
#include "creatures/life_world.h"
#include "creatures/mob_registry.h"
#include "engine/core/rng.h"

class AlienPack final : public AlienHost {
public:
    static constexpr int MAX_ALIENS = 6;
    static constexpr double ALIEN_NEAR = 80.0;
    static constexpr double ALIEN_FAR = 120.0;
    static constexpr int SPAWN_TRIES = 8;

    // What the frame knows of the planet and the player.
    struct Planet {
        std::string fauna;  // the profile's fauna rule; empty: no aliens
        bool space_mode = false;
        bool night = false;
        bool in_ship = false;  // seated in a ship or aboard one
    };

    explicit AlienPack(MobRegistry& net) : _net(net) {}
    void set_world(LifeWorld* w) { _world = w; }
    void set_seed(int64_t seed) { _rng.set_seed(seed * 37 + 0xA11E); }

    // One alien of the kind standing at a point, on the list; claims nothing.
    Alien* make_alien(int kind, const glm::dvec3& pos);
    // The same, claimed online under `id` (a fresh id when negative); null
    // when the claim failed.
    Alien* spawn_alien_as(int kind, const glm::dvec3& pos, int64_t id);
    // An alien another client claimed.
    void spawn_net_alien(int64_t id, int kind, const glm::dvec3& pos, bool mine);
    // The per-frame list keeping and fauna spawning.
    void update(double delta, const Planet& planet);
    void physics_step(double delta);
    void clear();

    const std::vector<Alien*>& aliens() const { return _order; }
    double timer() const { return _timer; }
    // The site boss: never released for distance, never counted as near.
    Alien* boss = nullptr;
    // The centre of the planet's Kvarra camp, when it has one: the village of its warriors.
    std::optional<glm::dvec3> camp;
    // Hooks of the game (the creatures part sets them from the player).
    std::function<void(Alien&)> on_died;
    std::function<void(double seconds)> slow;
    std::function<bool(int peer)> quiet;
    std::function<double(int peer)> noise;
    std::function<void(const Alien&)> hurt_sound;

    // AlienHost.
    Alien* spawn_alien(int kind, const glm::dvec3& pos) override { return spawn_alien_as(kind, pos, -1); }
    std::vector<Alien*> alien_list() const override { return _order; }
    void alien_died(Alien& a) override;
    double ground_radius_below(const glm::dvec3& pos) const override;
    int top_block_below(const glm::dvec3& pos) const override;
    void attack_player_fx(int peer, double damage, const glm::dvec3& from, int effect) override {
        _net.attack_player(peer, damage, from, effect);
    }
    void slow_hero(double seconds) override {
        if (slow) slow(seconds);
    }
    bool prey_quiet(int peer) const override { return quiet && quiet(peer); }
    double prey_noise(int peer) const override { return noise ? noise(peer) : 0.0; }
    void alien_hurt_sound(const Alien& a) override {
        if (hurt_sound) hurt_sound(a);
    }
    // ZombieHost.
    bool has_world() const override { return _world != nullptr; }
    int block_at(const glm::dvec3& pos) const override { return _world ? _world->block_at(pos) : 0; }
    std::optional<glm::dvec3> hero_position() const override { return _world ? _world->hero() : std::nullopt; }
    double planet_g() const override { return _world ? _world->planet_g() : 1.0; }
    double uniform() override { return _rng.randf(); }
    bool in_safe_spawn(const glm::dvec3& pos) const override { return _world && _world->in_safe_spawn(pos); }
    glm::dvec3 out_of_safe_spawn(const glm::dvec3& pos, const glm::dvec3& up) const override {
        return _world ? _world->out_of_safe_spawn(pos, up) : glm::dvec3(0.0);
    }
    bool hold_zombie(HostileWalker& z) override;
    void hit_hero(int amount, const glm::dvec3& from) override {
        if (_world) _world->hit_hero(amount, from);
    }
    void drop(const glm::dvec3& at, ItemId item, int count) override {
        if (_world) _world->drop(at, item, count, false);
    }
    void remove_zombie(HostileWalker& z) override { z.mark_removed(); }
    void sparks(const glm::dvec3& at, int count, double life) override {
        if (_world) _world->sparks(at, count, life);
    }
    // The robots' side of the walkers' host: no alien is a guard robot, so
    // none claims a guard's id (offline it stays local), fires a bolt or
    // makes a robot's sound; a hurt alien cries through alien_hurt_sound,
    // and no saber turns a blow of theirs.
    void zombie_hurt_sound(const HostileWalker& /*z*/) override {}
    bool saber_blocks(int /*peer*/, const glm::dvec3& /*from*/) override { return false; }
    void launch_bolt(Robot& /*shooter*/, const glm::dvec3& /*from*/, const glm::dvec3& /*at*/, int /*peer*/,
                     bool /*harmless*/) override {}
    void robot_sound(const glm::dvec3& /*at*/, RobotSound /*s*/) override {}
    bool claim_guard(NetMob& /*m*/, int64_t /*id*/, int /*kind*/, int /*hp*/) override { return true; }
    bool online() const override { return _net.online(); }
    void report_hit(const NetMob& m, int amount, bool shot) override { _net.report_hit(m, amount, shot); }
    void release_claim(const NetMob& m) override { _net.release(m); }
    std::optional<ObjectNet::PlayerBody> nearest_body(const glm::dvec3& at) const override {
        return _net.nearest_body(at);
    }
    void attack_player(int peer, double damage, const glm::dvec3& from, int effect = 0) override {
        _net.attack_player(peer, damage, from, effect);
    }
    // The Kvarra's spears: thrown from the hand at a point, stepped with the aliens.
    void throw_spear(Alien& thrower, const glm::dvec3& at, int peer, bool harmless) override;
    const std::vector<KvarraSpear>& spears() const { return _spears; }
    void spear_hero(double damage, const glm::dvec3& from) override {
        if (_world) _world->spear_hero(damage, from);
    }
    std::optional<double> ray_distance(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override {
        return _world ? _world->ray_distance(origin, dir, dist) : std::nullopt;
    }
    bool ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override {
        return _world && _world->ray_blocked(origin, dir, dist);
    }
    std::optional<glm::dvec3> ground_point(const glm::dvec3& near) const override {
        return _world ? _world->ground_point(near) : std::nullopt;
    }
    std::optional<glm::dvec3> body_of(int peer) const override {
        return _world ? _world->player_body(peer) : std::nullopt;
    }
    // The sand worms of the list.
    std::vector<SandWorm*> worms() const;

private:
    void _sweep();
    void _spawn_fauna(const Planet& planet, int near);

    MobRegistry& _net;
    LifeWorld* _world = nullptr;
    engine::Rng _rng{0xA11E};
    std::vector<std::unique_ptr<Alien>> _all;
    std::vector<Alien*> _order;
    std::vector<KvarraSpear> _spears;
    double _timer = 8.0;
};
