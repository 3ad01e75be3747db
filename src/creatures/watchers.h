#pragma once
// The World's watchers: at most one at a time, placed by day (three a game
// day, 120 to 220 s apart) or at dusk (one, 40 to 90 s after the last try),
// never at night. A watcher stands half a metre beyond a plain log trunk
// 20 to 40 m from the player and 0.9 m to one side, in clear view of the
// camera but outside its view cone when placed. A failed placement uses no
// budget. The scheduler is off in space and in the tutorial (the caller's
// frame says so).
#include <functional>
#include <memory>
#include <optional>

#include "creatures/life_world.h"
#include "creatures/watcher.h"
#include "engine/core/rng.h"

class Watchers final : public WatcherHost {
public:
    static constexpr int DAY_BUDGET = 3;
    static constexpr int DUSK_BUDGET = 1;
    static constexpr double DUSK_LOW = -0.3, DUSK_HIGH = 0.12;
    static constexpr int TRIES = 24;
    static constexpr double RING_MIN = 20.0, RING_MAX = 40.0;

    explicit Watchers(LifeWorld& world) : _world(world) {}
    void set_seed(int64_t seed) { _rng.set_seed(seed * 43 + 0x3A7C); }

    // The player's camera (the app reads the hero's); none: no sight.
    std::function<std::optional<Camera>()> camera_of;
    // The twig that snaps where a watcher appears.
    std::function<void(const glm::dvec3& at, int64_t seed)> twig_snap;

    struct Frame {
        bool active = true;  // a player, a sky clock, not in space nor in the tutorial
        double sun = 1.0;    // the sun's height at the player
        double time_of_day = 0.0;
    };
    void update(double delta, const Frame& f);
    // One placement of up to 24 attempts; the new current watcher or none.
    Watcher* spawn();
    void physics_step(double delta);
    void clear() { _watcher.reset(); }

    Watcher* current() const { return _watcher.get(); }
    int day_budget() const { return _day_left; }
    int dusk_budget() const { return _dusk_left; }
    double timer() const { return _timer; }

    // WatcherHost.
    std::optional<glm::dvec3> hero() const override { return _world.hero(); }
    std::optional<Camera> camera() const override { return camera_of ? camera_of() : std::nullopt; }
    bool ray_blocked(const glm::dvec3& origin, const glm::dvec3& dir, double dist) const override {
        return _world.ray_blocked(origin, dir, dist);
    }

private:
    std::optional<glm::dvec3> _foot_by_trunk(const glm::dvec3& at, int near_layer) const;

    LifeWorld& _world;
    engine::Rng _rng{0x3A7C};
    std::unique_ptr<Watcher> _watcher;
    double _timer = 0.0;
    int _day_left = DAY_BUDGET;
    int _dusk_left = DUSK_BUDGET;
    double _last_t = -1.0;
};
