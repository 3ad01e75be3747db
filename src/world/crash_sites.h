#pragma once
// The World's shared crash sites: crash rows from the server are checked at
// the World's boundary and handed to the part that brings pods down and lays
// wrecks (the structures subsystem), so the World names no subsystem. The
// World keeps the table crash id -> the node that stands for the crash.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

class World;

// One crash as the server announced it, checked.
struct NetCrashRow {
    // Crash ids are a counter from 1; anything beyond this is no id.
    static constexpr int64_t ID_MAX = int64_t(1) << 52;
    // Pods draw their seeds from 1..100000; a seed beyond this is no seed.
    static constexpr int64_t SEED_MAX = 0x7FFFFFFF;
    int planet = 0;
    int64_t id = 0;
    glm::dvec3 spot{0.0};
    int64_t seed = 0;
    std::string variant;  // "arida" or empty
    double age = 0.0;     // seconds since the pod began to fall

    // None for a planet outside 0..5, an id outside 1..ID_MAX, a seed
    // outside 0..SEED_MAX, a spot that
    // is not finite or not near a planet's surface, or an age that is not a
    // finite number of seconds at least 0. Any variant but "arida" is empty.
    static std::optional<NetCrashRow> parse(int64_t planet, int64_t id, const glm::dvec3& spot, int64_t seed,
                                            std::string_view variant, double age);
};

// Installed by the subsystem that makes the pods (a World part).
class CrashSites {
public:
    virtual ~CrashSites() = default;
    // A checked crash of the active planet whose id the table does not hold:
    // a falling pod, a wreck already on the ground, or nothing, by its age.
    virtual void spawn_net_crash(World& world, const NetCrashRow& row) = 0;
};

// A node of the crash table that ends when the server says the wreck was
// opened (a crashed pod); nodes without it ignore the word.
class NetCrashEnd {
public:
    virtual ~NetCrashEnd() = default;
    // `mine`: the local player opened it.
    virtual void net_done(bool mine) = 0;
};
