#pragma once
// The night's hostile walkers on the active planet: at night one zombie
// climbs out of the ground 50 to 60 m from the player every 12 s while fewer
// than 3 walkers are about, never inside the protected spawn zone and never
// on a planet whose own fauna roams it; at dawn every walker is told to
// burrow and the list is emptied. Online each zombie is claimed as a shared
// mob; zombies other clients claimed are mirrored here. The guard robots of
// crash sites walk in the same list (they count toward the cap and ignore
// the dawn), and their bolts fly here.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "creatures/life_world.h"
#include "creatures/mob_registry.h"
#include "creatures/robot.h"
#include "creatures/robot_bolt.h"
#include "creatures/spider_bot.h"
#include "creatures/zombie.h"
#include "engine/core/rng.h"

class NightZombies final : public ZombieHost {
public:
    static constexpr int MAX_ZOMBIES = 3;
    static constexpr double ZOMBIE_MIN_DIST = 50.0;
    static constexpr double ZOMBIE_MAX_DIST = 60.0;
    static constexpr double ZOMBIE_EVERY = 12.0;
    static constexpr int SPAWN_TRIES = 8;
    static constexpr double SPAWN_LIFT = 0.4;

    // What the frame knows of the planet the zombies would rise on.
    struct Planet {
        bool space_mode = false;
        bool fauna = false;  // the planet profile names a fauna of its own
        int render_distance = 8;
    };

    NightZombies(MobRegistry& net) : _net(net) {}

    void set_world(LifeWorld* w) { _world = w; }
    void set_seed(int64_t seed) { _rng.set_seed(seed * 31 + 0x2D0B); }

    // A frame at night or by day; `dawn` on the frame day returns.
    void update(double delta, bool night, bool dawn, const Planet& planet);
    // One zombie 50-60 m from the player, or none when no spot passed.
    Zombie* spawn_zombie(const Planet& planet);
    // A zombie standing at a point, on the night's list (the spawner's and the mirror's).
    Zombie* make_zombie(const glm::dvec3& at);
    // A zombie another client claimed.
    void spawn_net_zombie(int64_t id, const glm::dvec3& pos, bool mine);
    // A guard robot standing at a point, guarding `guard` (zero: anything).
    Robot* make_robot(const glm::dvec3& at, const glm::dvec3& guard, int64_t crash_id, bool gunner);
    // A crash's guard another client owns or claimed: shown here already
    // standing, under the shared id.
    Robot* mirror_guard(int64_t id, bool gunner, const glm::dvec3& pos, const glm::dvec3& post, int64_t crash_id,
                        bool mine);
    std::vector<Robot*> robots() const;
    // A desert crash's spider, crouching dormant where it was set down (not
    // on the night's list: it ignores the dawn and the cap).
    SpiderBot* make_spider(const glm::dvec3& at, int64_t crash_id, bool dormant);
    std::vector<SpiderBot*> spiders() const;
    const std::vector<RobotBolt>& bolts() const { return _bolts; }


    void physics_step(double delta);
    // Every walker burrows and the list empties.
    void burrow_all();
    void clear();

    const std::vector<HostileWalker*>& walkers() const { return _walkers; }
    const std::vector<HostileWalker*>& zombies() const { return _order; }
    double timer() const { return _timer; }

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
    bool online() const override { return _net.online(); }
    void report_hit(const NetMob& m, int amount, bool shot) override { _net.report_hit(m, amount, shot); }
    void release_claim(const NetMob& m) override { _net.release(m); }
    std::optional<ObjectNet::PlayerBody> nearest_body(const glm::dvec3& at) const override {
        return _net.nearest_body(at);
    }
    void attack_player(int peer, double damage, const glm::dvec3& from, int effect = 0) override {
        _net.attack_player(peer, damage, from, effect);
    }

    void zombie_hurt_sound(const HostileWalker& z) override {
        if (_world) _world->zombie_voice(z);
    }
    bool ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override {
        return _world && _world->ray_blocked(origin, dir, dist);
    }
    std::optional<glm::dvec3> body_of(int peer) const override {
        return _world ? _world->player_body(peer) : std::nullopt;
    }
    bool saber_blocks(int peer, const glm::dvec3& from) override { return _world && _world->saber_blocks(peer, from); }
    void launch_bolt(Robot& shooter, const glm::dvec3& from, const glm::dvec3& at, int peer, bool harmless) override;
    bool claim_guard(NetMob& m, int64_t id, int kind, int hp) override {
        if (!_net.online()) return true;
        return _net.claim_mob(m, id, kind, hp);
    }
    void robot_sound(const glm::dvec3& at, RobotSound s) override {
        if (_world) _world->robot_sound(at, int(s));
    }
    void sparks(const glm::dvec3& at, int count, double life) override {
        if (_world) _world->sparks(at, count, life);
    }
    // A spear is the Kvarra's; the night's walkers throw none, but the
    // World's answers stand for them too.
    void spear_hero(double damage, const glm::dvec3& from) override {
        if (_world) _world->spear_hero(damage, from);
    }
    std::optional<glm::dvec3> ground_point(const glm::dvec3& near) const override {
        return _world ? _world->ground_point(near) : std::nullopt;
    }
    std::optional<double> ray_distance(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override {
        return _world ? _world->ray_distance(origin, dir, dist) : std::nullopt;
    }

private:
    void _sweep();

    MobRegistry& _net;
    LifeWorld* _world = nullptr;
    engine::Rng _rng{0x2D0B};
    std::vector<std::unique_ptr<HostileWalker>> _all;
    std::vector<HostileWalker*> _order;    // every zombie of the planet, for the physics step and the aim
    std::vector<HostileWalker*> _walkers;  // the night's list: what the cap counts and dawn burrows
    std::vector<RobotBolt> _bolts;
    double _timer = 0.0;
};
