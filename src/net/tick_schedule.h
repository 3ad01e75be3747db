#pragma once
// The periodic jobs of the server and client ticks: one row per job with its
// period and the countdown's start value. A job counts down by the tick step
// (nominal tick time, not the clock) and runs when it reaches 0, which sets
// it back to its full period; a start value of 0 runs on the first tick.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct PeriodicJob {
    std::string_view name;
    double period;
    double start;
};

enum class ServerJob : size_t { FLOOD_RESET, SAVE, CLOCK_BROADCAST, DROP_SWEEP, SAPLINGS, MOB_HAND, MUTE_CHECK, ONLINE_SAMPLE, COUNT };

inline constexpr PeriodicJob SERVER_JOBS[] = {
    {"flood counters", 1.0, 0.0},  {"autosave", 60.0, 60.0},    {"clock broadcast", 2.0, 0.0},
    {"drop sweep", 30.0, 30.0},    {"saplings and pots", 1.0, 1.0}, {"mob hand-off", 2.0, 2.0},
    {"silent players", 20.0, 20.0}, {"online sample", 60.0, 0.0},
};
static_assert(std::size(SERVER_JOBS) == size_t(ServerJob::COUNT), "one row per ServerJob");

enum class ClientJob : size_t { KIT_PUSH, COUNT };

inline constexpr PeriodicJob CLIENT_JOBS[] = {
    {"kit push", 30.0, 30.0},
};
static_assert(std::size(CLIENT_JOBS) == size_t(ClientJob::COUNT), "one row per ClientJob");

class Countdowns {
public:
    explicit Countdowns(std::span<const PeriodicJob> jobs) : _jobs(jobs), _left(jobs.size()), _runs(jobs.size()) {
        for (size_t i = 0; i < jobs.size(); ++i) _left[i] = jobs[i].start;
    }
    // Counts the job down by one step; true when it is due now.
    bool due(size_t job, double step) {
        _left[job] -= step;
        if (_left[job] > 1e-9) return false;
        _left[job] = _jobs[job].period;
        ++_runs[job];
        return true;
    }
    int64_t runs(size_t job) const { return _runs[job]; }

private:
    std::span<const PeriodicJob> _jobs;
    std::vector<double> _left;
    std::vector<int64_t> _runs;
};
