#pragma once
// The guards of crash sites, between the part that lays the wrecks and the
// part that makes the hostile creatures, so neither names the other. The
// creatures' part installs CrashGuards; a wreck that keeps a guard offers
// GuardedCrash through its entry in the World's crash table, where a guard
// arriving from the server finds it.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <glm/vec3.hpp>

class CrashGuards {
public:
    // Online mob id of a crash's guard: GUARD_BASE + crash id.
    static constexpr int64_t GUARD_BASE = 1900000000;
    static constexpr int KIND_ROBOT = 15;
    static constexpr int KIND_GUNNER = 16;
    static constexpr int KIND_SPIDER = 17;
    // 45 % of crashes arm their guard with a blaster; every peer gets the
    // same answer for one crash seed.
    static bool gunner_of(int64_t seed) { return std::llabs(seed * 7919) % 100 < 45; }

    virtual ~CrashGuards() = default;
    // The guard's body thrown out of the wreck from `origin` (side: the way
    // it flies, forward: the wreck's nose), where it tumbles to rest and lies
    // until it rises or is taken away; the seed draws the throw.
    virtual uint64_t lay_body(const glm::dvec3& origin, const glm::dvec3& side, const glm::dvec3& forward,
                              int64_t seed) = 0;
    virtual void remove_body(uint64_t body) = 0;
    // The desert crash's spider, dormant at `at` until a player comes near;
    // 0 when none could be placed. Removed only while still dormant.
    virtual uint64_t place_spider(const glm::dvec3& at, int64_t crash_id) = 0;
    virtual void remove_dormant_spider(uint64_t spider) = 0;
    virtual std::optional<glm::dvec3> spider_position(uint64_t spider) const = 0;
    // Where the body's torso and head lie now.
    virtual std::optional<glm::dvec3> body_position(uint64_t body) const = 0;
    virtual std::optional<glm::dvec3> body_head(uint64_t body) const = 0;
    // The thrown body has come to rest (its tumble is over and it lies
    // frozen); false for a body that never tumbled, as on the server.
    virtual bool body_resting(uint64_t body) const = 0;
    // A live guard robot standing at `at`, guarding the circle around `post`;
    // online it claims the crash's shared id. Answers a handle, 0 for none.
    // With `head`, it gets up from lying as the body lay (torso at `at`).
    virtual uint64_t raise_guard(const glm::dvec3& at, const glm::dvec3& post, int64_t crash_id, bool gunner,
                                 std::optional<glm::dvec3> head = std::nullopt) = 0;
    // The wreck burned down: its guards burn.
    virtual void burn_up(uint64_t guard) = 0;
    // The wreck was taken apart with the body still lying there: a keeper
    // stays with the body and raises it when a player comes near.
    virtual void leave_fallen(uint64_t body, const glm::dvec3& post, int64_t crash_id, bool gunner) = 0;
};

class GuardedCrash {
public:
    virtual ~GuardedCrash() = default;
    // Another client raised the guard: the local body goes and the wreck's
    // place becomes the guard point. None when no body waited here.
    virtual std::optional<glm::dvec3> take_guard_away() = 0;
    virtual glm::dvec3 guard_point() const = 0;
    // The shared guard belongs to this wreck, so it burns with it.
    virtual void adopt_guard(uint64_t guard) = 0;
};
