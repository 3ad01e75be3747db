#pragma once
// FurnaceWait: whether a bot that wants an output of its furnace rests by
// it or goes about other work. The furnace smelts its jobs one after another,
// so what the bot waits for is due once every job ahead of it is done.
#include <vector>

#include "props/placed_prop.h"

class FurnaceWait {
public:
    // Rest by the furnace only for an output due within a fresh job of the
    // slower house output (a brick's 60 s) and a little.
    static constexpr double WAIT_DUE = 75.0;

    // Seconds until the first job with output `out` is done; with no such
    // job, until the first job is done (a queue slot frees); 0 for an idle
    // furnace.
    static double due(const std::vector<PlacedProp::SmeltJob>& jobs, int out);
    static bool worth_waiting(double due) { return due <= WAIT_DUE; }
};
