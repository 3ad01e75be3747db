#pragma once
// The crash sites' guard robots, their lying bodies and the keepers of bodies
// left behind by a wreck taken apart, under the handles the wrecks hold. A
// body lies as a ragdoll that settles and freezes (a server keeps only its
// pose); a keeper raises its body as a guard once the hero comes near.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/robot_look.h"
#include "creatures/robot_ragdoll.h"

class MobRegistry;
class NightZombies;
class Robot;
class SpiderBot;
class World;
class WorldLife;

class CrashBodies {
public:
    static constexpr double KEEPER_WAKE = 14.0;
    static constexpr int RAGDOLL_GROUND = 8;   // ground columns each way the body may land on
    static constexpr double SETTLE_MAX = 20.0;  // a body still rolling then is frozen where it is

    CrashBodies(NightZombies& walkers, MobRegistry& mobs) : _walkers(walkers), _mobs(mobs) {}
    // The World in play and its life view; no World: no bodies fall, no guard rises.
    void attach(World* world, const WorldLife* life) {
        _world = world;
        _life_world = life;
    }

    uint64_t lay_body(const glm::dvec3& origin, const glm::dvec3& side, const glm::dvec3& forward, int64_t seed);
    void remove_body(uint64_t body) { _bodies.erase(body); }
    std::optional<glm::dvec3> body_position(uint64_t body) const;
    bool body_resting(uint64_t body) const;
    std::optional<glm::dvec3> body_head(uint64_t body) const;
    // The ragdolls of the lying bodies, by handle (none on a server).
    const RobotRagdoll* ragdoll(uint64_t body) const;
    std::vector<const RobotRagdoll*> ragdolls() const;
    std::vector<RobotLooks::LyingBody> lying_bodies() const;

    uint64_t raise_guard(const glm::dvec3& at, const glm::dvec3& post, int64_t crash_id, bool gunner,
                         std::optional<glm::dvec3> head = std::nullopt);
    Robot* guard(uint64_t handle) const;
    void burn_up(uint64_t guard);
    // A guard another client raised, shown here under a handle of its own.
    uint64_t adopt_guard(Robot* r);
    uint64_t place_spider(const glm::dvec3& at, int64_t crash_id);
    SpiderBot* spider(uint64_t handle) const;
    void remove_dormant_spider(uint64_t spider);
    std::optional<glm::dvec3> spider_position(uint64_t spider) const;

    void leave_fallen(uint64_t body, const glm::dvec3& post, int64_t crash_id, bool gunner);
    // The crash's keeper goes with its body, as another client's guard takes
    // over; where the body lay, none without a keeper.
    std::optional<glm::dvec3> take_keeper(int64_t crash_id);
    size_t keeper_count() const { return _keepers.size(); }
    size_t body_count() const { return _bodies.size(); }

    // The frame's keepers, then the physics step's fallen robots and settling bodies.
    void update_keepers(World& world, double delta);
    void ragdoll_the_dead();
    void settle(double delta);
    // Every body, guard, spider and keeper of the planet goes; handles are never reused.
    void clear();

private:
    struct Keeper {
        uint64_t body = 0;
        glm::dvec3 at{0.0};
        int64_t crash_id = -1;
        bool gunner = false;
        double wake_left = 0.5;
    };
    struct Body {
        RobotLooks::LyingBody pose;
        std::unique_ptr<RobotRagdoll> doll;
        double settle = 0.0;
    };
    std::unique_ptr<RobotRagdoll> _site_ragdoll(const glm::dvec3& spot) const;

    NightZombies& _walkers;
    MobRegistry& _mobs;
    World* _world = nullptr;
    const WorldLife* _life_world = nullptr;
    uint64_t _next_handle = 1;
    std::map<uint64_t, Body> _bodies;
    std::map<const Robot*, uint64_t> _fallen;  // dead robots and the ragdolls they lie as
    std::map<uint64_t, Robot*> _guards;
    std::map<uint64_t, SpiderBot*> _spiders;
    std::vector<Keeper> _keepers;
};
