#pragma once
// The guard a crashed pod brings: its body thrown out beside the wreck lies
// there until a player comes within 16 m, then rises as a live guard robot
// (armed in 45 % of crashes, by the crash's seed) that defends the wreck.
// A body still lying when the wreck is taken apart is left to a keeper; at
// the burn-down the body goes and every guard raised here burns. The guard
// creatures themselves come from the World's CrashGuards part; without it a
// wreck has no guard.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class CrashGuards;
class World;

class CrashGuard {
public:
    static constexpr double WAKE_DIST = 16.0;
    static constexpr double FIRST_TEST = 1.0;
    static constexpr double TEST_EVERY = 0.5;

    // Lays the body at the wreck (x: the wreck's side axis).
    // On the desert ("arida") a dormant spider stands guard instead.
    void start(World* world, const glm::dvec3& wreck, const glm::dvec3& side, const glm::dvec3& forward,
               int64_t crash_id, int64_t seed, bool spider = false);
    void frame(double delta);
    // The body rises as a live robot (nothing without a body or a World).
    void raise_body();
    std::optional<glm::dvec3> take_guard_away();
    void adopt(uint64_t guard) { _robots.push_back(guard); }
    // The wreck burned down.
    void burn_down();
    // The wreck was taken apart.
    void taken_apart();

    bool has_body() const { return _has_body; }
    const std::vector<uint64_t>& robots() const { return _robots; }
    uint64_t spider() const { return _spider; }
    // Once, when the thrown body has come to rest: where its torso lies.
    std::optional<glm::dvec3> take_rested_body();
    // Where the body lay when it last was read (it rose, or was taken away).
    glm::dvec3 body_at() const { return _body_at; }

private:
    CrashGuards* _guards() const;

    World* _world = nullptr;
    glm::dvec3 _wreck{0.0};
    glm::dvec3 _body_at{0.0};
    int64_t _crash_id = -1;
    int64_t _seed = 0;
    bool _has_body = false;
    bool _burned = false;
    bool _rest_told = false;
    uint64_t _body = 0;
    uint64_t _spider = 0;
    double _wake_left = FIRST_TEST;
    std::vector<uint64_t> _robots;
};
