#include "planet/noise_set.h"

using engine::NoiseKind;
using engine::NoiseParams;

NoiseSet NoiseSet::make(int64_t world_seed) {
    const auto p = [](NoiseKind kind, int64_t seed, double frequency, int octaves) {
        return engine::Noise(NoiseParams{kind, seed, frequency, octaves, 2.0, 0.5});
    };
    return NoiseSet{
        p(NoiseKind::Simplex, world_seed, 0.006, 4),
        p(NoiseKind::Simplex, world_seed + 91, 0.035, 2),
        p(NoiseKind::Perlin, world_seed + 517, 0.045, 2),
        p(NoiseKind::Simplex, world_seed + 1301, 0.0016, 2),
        p(NoiseKind::Simplex, world_seed + 2609, 0.0021, 2),
        p(NoiseKind::Perlin, world_seed + 4133, 0.021, 2),
    };
}
