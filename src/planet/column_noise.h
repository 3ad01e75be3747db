#pragma once
// The engine's fractal Perlin noise sampled down one column of the planet.
//
// The column fill asks the cave and hall noises at every layer of a column:
// the points dir * layer radius of consecutive layers share their lattice cell
// for several layers, so the cell's gradient lookups are made once per cell
// instead of once per sample. The arithmetic is the engine's own, operation
// for operation, so every value is the same double that engine::Noise::get3
// gives for the same parameters; a test holds the two together.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/noise/noise.h"

class ColumnNoise {
public:
    ColumnNoise() = default;
    // Perlin parameters (the kind is taken as Perlin).
    explicit ColumnNoise(const engine::NoiseParams& params);

    // Layers first..last of a sampled range; empty (first > last) by default.
    struct LayerSpan {
        int first = std::numeric_limits<int>::max();
        int last = std::numeric_limits<int>::min();
    };

    // out[y - y0] = the noise at dir * Geom::layer_radius(y), for y in y0..y1.
    void sample(const glm::dvec3& dir, int y0, int y1, double* out) const;
    // The same where the noise may lie above `threshold`; elsewhere -infinity.
    // Compared with the threshold, every out value answers exactly as the
    // noise does, but runs of samples that cannot pass it are not worked out.
    // Returns the layers outside of which every value is -infinity, so that a
    // caller need look no further for one that passes.
    LayerSpan sample_above(const glm::dvec3& dir, int y0, int y1, double threshold, double* out) const;
    // The same with a threshold of each sample: thresholds[k] for out[k].
    LayerSpan sample_above(const glm::dvec3& dir, int y0, int y1, const double* thresholds, double* out) const;

    // What one octave's value can exceed the largest of its eight corner
    // terms by through rounding (far above the few ulps it can be), and a
    // bound of any octave's value anywhere.
    static constexpr double ROUNDING_SLACK = 1e-9;
    static constexpr double OCTAVE_MAX = 2.0 + ROUNDING_SLACK;

private:
    static constexpr int BLOCK = 128;
    // Samples the sample loop works on at once in the widest vector unit.
    static constexpr int LANES = 4;
    // The thresholds of a block: one for all samples, or one a sample.
    struct Limits {
        const double* at;
        bool each;
    };
    // limits: nullptr to sample every point. Returns the span of the samples
    // (indices from y0) the last octave was worked out on.
    LayerSpan _sample_block(const glm::dvec3& dir, int y0, int y1, const Limits* limits, double* out) const;
    // Whether no point first..end-1 of a run in one lattice cell (corner
    // gradients g0..g7, cell corner fx, fy, fz) can end above its threshold,
    // given the sums of the octaves before `octave`.
    bool _run_cannot_pass(const double* g0, const double* g1, const double* g2, const double* g3, const double* g4,
                          const double* g5, const double* g6, const double* g7, const double* xs, const double* ys,
                          const double* zs, double fx, double fy, double fz, int first, int end, size_t octave,
                          const double* sums, const Limits& limits) const;

    struct Octave {
        std::array<uint8_t, 512> perm;
        double freq;
        double amp;
    };
    std::vector<Octave> _octaves;
    double _norm = 1.0;
};
