#pragma once
// What the structures read of the game around them: the hero's pod at the
// crash site, the server's welcome and kit online, the sky clock for the
// town's lights and the landing pods' days, the monotonic clock and the other
// players' figures at the town's door. The game links one to its structures
// part (app/scene_structures_host.h); a World installed without it lays no
// pod and reads every player as a starter offline.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class World;

class StructuresHost {
public:
    virtual ~StructuresHost() = default;
    // Makes the crash site's open bioprinter pod standing at `at` with its
    // long side along `along` (the pod is the hero's).
    virtual void place_pod(World& world, const glm::dvec3& at, const glm::dvec3& along) = 0;
    // Online: the server did not know the account when it welcomed us, and
    // the server's copy of the bag has arrived with something in it. Offline
    // both are false (the hero is a starter and keeps no server kit).
    virtual bool fresh_account() const = 0;
    virtual bool server_kit_kept() const = 0;
    // The sun's height (sine of its elevation) at an up vector, and the time
    // of day [0, 1) of the sky clock; none without a sky.
    virtual std::optional<double> sun_height(const glm::dvec3& up) const = 0;
    virtual std::optional<double> time_of_day() const = 0;
    // The monotonic clock in milliseconds.
    virtual double clock_ms() const = 0;
    // Where the other players' figures stand (none offline).
    virtual std::vector<glm::dvec3> other_players() const = 0;
};
