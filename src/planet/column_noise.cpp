#include "planet/column_noise.h"

#include <algorithm>

#include "engine/noise/noise_math.h"
#include "planet/geom.h"

using namespace engine::noise_math;

ColumnNoise::ColumnNoise(const engine::NoiseParams& params) {
    // The engine's own tables, so every sample is the double get3 gives.
    engine::NoiseParams perlin = params;
    perlin.kind = engine::NoiseKind::Perlin;
    const engine::Noise noise(perlin);
    double amp = 1.0, freq = noise.params().frequency;
    for (int o = 0; o < noise.octave_count(); ++o) {
        Octave oct{};
        std::copy_n(noise.octave_perm(o), oct.perm.size(), oct.perm.begin());
        oct.freq = freq;
        oct.amp = amp;
        _octaves.push_back(oct);
        amp *= noise.params().gain;
        freq *= noise.params().lacunarity;
    }
    _norm = noise.amplitude_norm();
}

void ColumnNoise::sample(const glm::dvec3& dir, int y0, int y1, double* out) const {
    // A long range goes in blocks of one column's height.
    for (; y1 - y0 + 1 > BLOCK; y0 += BLOCK, out += BLOCK) _sample_block(dir, y0, y0 + BLOCK - 1, out);
    if (y1 >= y0) _sample_block(dir, y0, y1, out);
}

void ColumnNoise::_sample_block(const glm::dvec3& dir, int y0, int y1, double* out) const {
    const int count = y1 - y0 + 1;
    for (int k = 0; k < count; ++k) out[k] = 0.0;
    // Scaled positions of the samples, then runs of samples that share a
    // lattice cell: inside a run the gradients are fixed, and the loop is plain
    // arithmetic that the compiler may spread over vector lanes.
    double xs[BLOCK], ys[BLOCK], zs[BLOCK];
    for (const Octave& oct : _octaves) {
        const uint8_t* perm = oct.perm.data();
        for (int k = 0; k < count; ++k) {
            const double r = Geom::layer_radius(y0 + k);
            xs[k] = dir.x * r * oct.freq;
            ys[k] = dir.y * r * oct.freq;
            zs[k] = dir.z * r * oct.freq;
        }
        int k = 0;
        while (k < count) {
            const int xi = fast_floor(xs[k]), yi = fast_floor(ys[k]), zi = fast_floor(zs[k]);
            int end = k + 1;
            while (end < count && fast_floor(xs[end]) == xi && fast_floor(ys[end]) == yi && fast_floor(zs[end]) == zi)
                ++end;
            const int X = xi & 255, Y = yi & 255, Z = zi & 255;
            const int A = perm[X] + Y, AA = perm[A] + Z, AB = perm[A + 1] + Z;
            const int B = perm[X + 1] + Y, BA = perm[B] + Z, BB = perm[B + 1] + Z;
            const double* g0 = GRAD3[perm[AA] % 12];
            const double* g1 = GRAD3[perm[BA] % 12];
            const double* g2 = GRAD3[perm[AB] % 12];
            const double* g3 = GRAD3[perm[BB] % 12];
            const double* g4 = GRAD3[perm[AA + 1] % 12];
            const double* g5 = GRAD3[perm[BA + 1] % 12];
            const double* g6 = GRAD3[perm[AB + 1] % 12];
            const double* g7 = GRAD3[perm[BB + 1] % 12];
            const double fx = xi, fy = yi, fz = zi;
            for (int q = k; q < end; ++q) {
                const double xf = xs[q] - fx, yf = ys[q] - fy, zf = zs[q] - fz;
                const double u = fade(xf), v = fade(yf), w = fade(zf);
                const double n = lerp(lerp(lerp(dot3(g0, xf, yf, zf), dot3(g1, xf - 1, yf, zf), u),
                                           lerp(dot3(g2, xf, yf - 1, zf), dot3(g3, xf - 1, yf - 1, zf), u), v),
                                      lerp(lerp(dot3(g4, xf, yf, zf - 1), dot3(g5, xf - 1, yf, zf - 1), u),
                                           lerp(dot3(g6, xf, yf - 1, zf - 1), dot3(g7, xf - 1, yf - 1, zf - 1), u),
                                           v),
                                      w);
                out[q] += n * oct.amp;
            }
            k = end;
        }
    }
    for (int q = 0; q < count; ++q) out[q] *= _norm;
}
