#pragma once
// Output a job station puts into its own box: the client that runs a
// station's jobs sends it when a job ends, wherever its player stands by
// then. Such a put is the machine's work, not the player's hands, so the
// server takes it from farther than a hand reaches, but only for a job the
// sender has filed on that station that can turn out the item in that count.
// Pure rules over a decoded job.
#include <cstdint>

#include "machines/job_code.h"

class StationOutput {
public:
    // The four kinds of prop that run timed jobs into an output box.
    static bool is_station(int64_t kind);
    // A job of that station yields n of the item when it ends: its own
    // output and at most its count, made by one of the station's recipe rows
    // in at least n, or for the recycler one of the parts its item comes
    // apart into and at most the units it can yield.
    static bool yields(int64_t kind, const DecodedJob& job, int64_t item, int64_t n);
    // The most one job of that station turns out of its output: the largest
    // count of the station's rows that make it, or for the recycler the units
    // the item comes apart into; 0 when the station makes none.
    static int64_t most(int64_t kind, int64_t out);
};
