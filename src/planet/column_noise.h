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
#include <vector>

#include <glm/vec3.hpp>

#include "engine/noise/noise.h"

class ColumnNoise {
public:
    ColumnNoise() = default;
    // Perlin parameters (the kind is taken as Perlin).
    explicit ColumnNoise(const engine::NoiseParams& params);

    // out[y - y0] = the noise at dir * Geom::layer_radius(y), for y in y0..y1.
    void sample(const glm::dvec3& dir, int y0, int y1, double* out) const;

private:
    static constexpr int BLOCK = 128;
    void _sample_block(const glm::dvec3& dir, int y0, int y1, double* out) const;

    struct Octave {
        std::array<uint8_t, 512> perm;
        double freq;
        double amp;
    };
    std::vector<Octave> _octaves;
    double _norm = 1.0;
};
