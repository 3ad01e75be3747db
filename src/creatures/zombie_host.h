#pragma once
// What a hostile walker needs of the world: blocks, the players, the shared
// mob claims and the effects its blows and bolts leave. The night's walkers,
// the alien packs and the crash guards each answer it for their own creatures.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "world/item_ids.h"
#include "world/object_net.h"

class HostileWalker;
class NetMob;
class Robot;

// What the blaster's bolts and their effects need of the host.
enum class RobotSound { WAKE, BEEP, SERVO, BLASTER, ZAP, PUNCH, CRASH, CLASH, WHIZZ };

class ZombieHost {
public:
    virtual ~ZombieHost() = default;
    // No world: every way ahead counts as blocked and no water or zone test runs.
    virtual bool has_world() const = 0;
    virtual int block_at(const glm::dvec3& pos) const = 0;
    virtual std::optional<glm::dvec3> hero_position() const = 0;
    virtual double planet_g() const = 0;
    virtual double uniform() = 0;
    virtual bool in_safe_spawn(const glm::dvec3& pos) const = 0;
    // The tangent way out of the zone at up u; zero where there is none.
    virtual glm::dvec3 out_of_safe_spawn(const glm::dvec3& pos, const glm::dvec3& up) const = 0;
    // Frozen while its ground has no collision; true when it did nothing else.
    virtual bool hold_zombie(HostileWalker& z) = 0;
    virtual void hit_hero(int amount, const glm::dvec3& from) = 0;
    virtual void drop(const glm::dvec3& at, ItemId item, int count) = 0;
    virtual void remove_zombie(HostileWalker& z) = 0;
    virtual bool online() const = 0;
    virtual void report_hit(const NetMob& m, int amount, bool shot) = 0;
    virtual void release_claim(const NetMob& m) = 0;
    virtual std::optional<ObjectNet::PlayerBody> nearest_body(const glm::dvec3& at) const = 0;
    // A blow on another player, passed on by the server; effect 1 slows, 2 is a spear's.
    static constexpr int EFFECT_SPEAR = 2;
    virtual void attack_player(int peer, double damage, const glm::dvec3& from, int effect = 0) = 0;
    // A spear strikes the local hero: its shield may turn part of it.
    virtual void spear_hero(double damage, const glm::dvec3& from) = 0;
    virtual void zombie_hurt_sound(const HostileWalker& z) = 0;
    // A block between two points; without a World ray cast nothing is in the way.
    virtual bool ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const = 0;
    // The top of the highest loaded block of the column near a point; none unloaded.
    virtual std::optional<glm::dvec3> ground_point(const glm::dvec3& near) const = 0;
    // How far along a ray the first solid block lies; none: nothing in the way.
    virtual std::optional<double> ray_distance(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const = 0;
    // Where a player's body stands (peer 0: the local hero); none when gone.
    virtual std::optional<glm::dvec3> body_of(int peer) const = 0;
    // That player's lit saber turns a bolt from `from` back.
    virtual bool saber_blocks(int peer, const glm::dvec3& from) = 0;
    // A bolt leaves a robot's muzzle toward a point; harmless replays hurt nobody.
    virtual void launch_bolt(Robot& shooter, const glm::dvec3& from, const glm::dvec3& at, int peer,
                             bool harmless) = 0;
    virtual void robot_sound(const glm::dvec3& at, RobotSound s) = 0;
    virtual void sparks(const glm::dvec3& at, int count, double life) = 0;
    // A crash's guard claims its shared id when it wakes; offline it stays local.
    virtual bool claim_guard(NetMob& m, int64_t id, int kind, int hp) = 0;
};
