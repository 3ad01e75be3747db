/*
 * Derives the generators of a noise set from one world seed, so equal seeds give equal parameters;
 * the seed offsets and frequencies here shape the terrain.
 */
#include "planet/noise_set.h"

using engine::NoiseKind;
using engine::NoiseParams;

NoiseSet NoiseSet::make(int64_t world_seed) {
    const auto p = [](NoiseKind kind, int64_t seed, double frequency, int octaves) {
        return NoiseParams{kind, seed, frequency, octaves, 2.0, 0.5};
    };
    // Named because point and column generators must share these parameters to agree.
    const NoiseParams caves = p(NoiseKind::Perlin, world_seed + 517, 0.045, 2);
    const NoiseParams halls = p(NoiseKind::Perlin, world_seed + 4133, 0.021, 2);
    // Filled by position in member order: swapping two engine::Noise entries still compiles but
    // exchanges their roles.
    return NoiseSet{
        engine::Noise(p(NoiseKind::Simplex, world_seed, 0.006, 4)),
        engine::Noise(p(NoiseKind::Simplex, world_seed + 91, 0.035, 2)),
        engine::Noise(caves),
        engine::Noise(p(NoiseKind::Simplex, world_seed + 1301, 0.0016, 2)),
        engine::Noise(p(NoiseKind::Simplex, world_seed + 2609, 0.0021, 2)),
        engine::Noise(halls),
        ColumnNoise(caves),
        ColumnNoise(halls),
    };
}
