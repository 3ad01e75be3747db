#pragma once
// The World's landing pods: every few minutes a burning supply shuttle may
// come down 70 to 160 m from the player. Offline at most one a game day
// falls at once; online the client only proposes a spot to the server, which
// decides for everyone and announces the crash to every player on the
// planet (spawn_net_crash mirrors it as a falling pod, or as a wreck already
// burning for a player who arrives late).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class FallingPod;
class ObjectNet;
class StructureSounds;
class StructuresHost;
class World;
struct NetCrashRow;

class LandingPods {
public:
    static constexpr double FIRST_WAIT = 120.0;
    static constexpr double WAIT_MIN = 180.0, WAIT_MAX = 420.0;
    static constexpr double PROBE_MIN = 70.0, PROBE_MAX = 160.0;
    static constexpr double NOTICE_RANGE = 400.0;
    static constexpr int64_t SEED_MAX = 100000;
    static constexpr const char* TEXT_FALLING = "В небе что-то горит и снижается";

    explicit LandingPods(int64_t seed = 1) : _rng(seed) {}
    // The draws of a world of its own (the World's seed at start).
    void reseed(int64_t seed) { _rng.set_seed(seed); }

    // The online layer; offline when null or not online.
    ObjectNet* net = nullptr;
    // The sky clock's time of day (no falls without a host or a sky), and
    // the falls' roar and boom (silent without); the structures part's.
    void link(const StructuresHost* host, StructureSounds* sounds) {
        _host = host;
        _sounds = sounds;
    }

    // One frame of the landing timer.
    void update(World& world, double delta_seconds);
    // Brings a pod down on `spot`: seed 0 lets the pod draw its own, crash
    // id -1 for an offline pod.
    FallingPod* spawn_falling_pod(World& world, const glm::dvec3& spot, const std::string& variant, int64_t seed,
                                  int64_t crash_id);
    // A checked crash of the server for the active planet.
    void spawn_net_crash(World& world, const NetCrashRow& row);

    int budget() const { return _budget; }
    double timer() const { return _timer; }
    // A player bot runs the day's landing draw itself just before this timer
    // would: when a landing is left today and at most `window_seconds`
    // remain, the landing is counted, the timer starts `next_wait_seconds`
    // anew and the answer is true.
    bool take_landing(double window_seconds, double next_wait_seconds);
    // Tests: the next landing falls due in this many seconds.
    void set_timer(double seconds) { _timer = seconds; }

private:
    const StructuresHost* _host = nullptr;
    StructureSounds* _sounds = nullptr;
    engine::Rng _rng;
    int _budget = 1;
    double _timer = FIRST_WAIT;
    double _last_tod = -1.0;
};
