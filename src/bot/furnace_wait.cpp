/*
 * Sums the time left in queue order: jobs of 20 s and 60 s make the second due in 80.
 */
#include "bot/furnace_wait.h"

double FurnaceWait::due(const std::vector<PlacedProp::SmeltJob>& jobs, int out) {
    double t = 0.0;
    for (const PlacedProp::SmeltJob& j : jobs) {
        t += j.left;
        if (j.out == out) return t;
    }
    return jobs.empty() ? 0.0 : jobs.front().left;
}
