#pragma once
// One set of the six terrain noises. Each worker slot owns a set, so a set is
// only ever read by one thread at a time.
#include <cstdint>

#include "engine/noise/noise.h"
#include "planet/column_noise.h"

struct NoiseSet {
    engine::Noise h;  // terrain height
    engine::Noise d;  // height detail
    engine::Noise c;  // caves
    engine::Noise t;  // temperature
    engine::Noise m;  // humidity
    engine::Noise v;  // halls
    // The cave and hall noises again, for whole columns at a time: the same
    // values, computed with fewer lookups.
    ColumnNoise c_column;
    ColumnNoise v_column;

    // The set of a world seed; every noise seed is an offset of it.
    static NoiseSet make(int64_t world_seed);
};
