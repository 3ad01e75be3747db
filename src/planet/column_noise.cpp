#include "planet/column_noise.h"

#include <algorithm>
#include <cmath>

#include "engine/noise/noise_math.h"
#include "planet/geom.h"

using namespace engine::noise_math;

// The sample loop is plain double arithmetic, so where the processor has the
// wider vector unit a second copy of it runs four lanes at a time instead of
// two. Adds, subtracts and multiplies round alike in every lane width, and
// nothing is fused (-ffp-contract=off), so both copies give the same doubles.
#if defined(__x86_64__) && defined(__GNUC__)
#define LV_WIDE_LANES __attribute__((target_clones("avx2", "default")))
#else
#define LV_WIDE_LANES
#endif

namespace {

// Along a column each scaled coordinate is (dir_c * r) * freq with the radius
// rising by one a sample; rounding never reverses an order, so every
// coordinate runs one way and the samples in one lattice cell follow each
// other. inv_step: one over a coordinate's mean step a sample, 0 where it
// stays put.
struct RayAxes {
    double inv_step[3] = {0.0, 0.0, 0.0};

    RayAxes(const double* xs, const double* ys, const double* zs, int count) {
        if (count < 2) return;
        const double* axes[3] = {xs, ys, zs};
        for (int a = 0; a < 3; ++a) {
            const double step = (axes[a][count - 1] - axes[a][0]) / (count - 1);
            if (step != 0.0) inv_step[a] = 1.0 / step;
        }
    }

    // The first sample after k outside the cell with corner f of sample k:
    // guessed from the steps, then settled on the coordinates themselves, so
    // the answer is the one a walk sample by sample gives.
    int cell_end(const double* xs, const double* ys, const double* zs, int k, int count, double fx, double fy,
                 double fz) const {
        const double at[3] = {xs[k], ys[k], zs[k]}, corner[3] = {fx, fy, fz};
        double steps = count;
        for (int a = 0; a < 3; ++a) {
            if (inv_step[a] == 0.0) continue;
            const double to_wall = inv_step[a] > 0.0 ? corner[a] + 1.0 - at[a] : corner[a] - at[a];
            const double s = to_wall * inv_step[a];
            if (s < steps) steps = s;  // also passes over a NaN
        }
        const auto inside = [&](int q) {
            return xs[q] >= fx && xs[q] < fx + 1.0 && ys[q] >= fy && ys[q] < fy + 1.0 && zs[q] >= fz &&
                   zs[q] < fz + 1.0;
        };
        int end = std::min(k + 1 + int(steps), count);
        while (end < count && inside(end)) ++end;
        while (end > k + 1 && !inside(end - 1)) --end;
        return end;
    }
};

}  // namespace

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
    for (; y1 - y0 + 1 > BLOCK; y0 += BLOCK, out += BLOCK) _sample_block(dir, y0, y0 + BLOCK - 1, nullptr, out);
    if (y1 >= y0) _sample_block(dir, y0, y1, nullptr, out);
}

namespace {

// The union of a block's span of samples (indices from its first layer y0)
// with the layers found so far.
void widen(ColumnNoise::LayerSpan& span, const ColumnNoise::LayerSpan& block, int y0) {
    if (block.first > block.last) return;
    span.first = std::min(span.first, y0 + block.first);
    span.last = std::max(span.last, y0 + block.last);
}

}  // namespace

ColumnNoise::LayerSpan ColumnNoise::sample_above(const glm::dvec3& dir, int y0, int y1, double threshold,
                                                 double* out) const {
    const Limits limits{&threshold, false};
    LayerSpan span;
    for (; y1 - y0 + 1 > BLOCK; y0 += BLOCK, out += BLOCK)
        widen(span, _sample_block(dir, y0, y0 + BLOCK - 1, &limits, out), y0);
    if (y1 >= y0) widen(span, _sample_block(dir, y0, y1, &limits, out), y0);
    return span;
}

ColumnNoise::LayerSpan ColumnNoise::sample_above(const glm::dvec3& dir, int y0, int y1, const double* thresholds,
                                                 double* out) const {
    LayerSpan span;
    for (; y1 - y0 + 1 > BLOCK; y0 += BLOCK, out += BLOCK, thresholds += BLOCK) {
        const Limits limits{thresholds, true};
        widen(span, _sample_block(dir, y0, y0 + BLOCK - 1, &limits, out), y0);
    }
    const Limits limits{thresholds, true};
    if (y1 >= y0) widen(span, _sample_block(dir, y0, y1, &limits, out), y0);
    return span;
}

// Why a run can be skipped exactly. Inside one lattice cell an octave's value
// is three levels of lerps of its eight corner terms dot(g_i, p - c_i), with
// the fade weights u, v, w in [0, 1]. Along a run the points lie on one ray
// out of the planet, so each corner term is linear in the radius and stays
// below the larger of its values at the run's two ends, and each weight moves
// one way, between its values at the two ends. The lerps of those largest
// terms, each taken at the worse end of its weight's range, bound the value
// at every point of the run (rounding, in the points and in the arithmetic,
// is far below ROUNDING_SLACK). With `top` the largest sum so far in the run,
// every sum still to come is at most top + bound * amp + OCTAVE_MAX * amp_k of
// each later octave; the additions and the final scaling are the very
// operations of the full sum in the same order, and rounding never reverses
// an order, so when that bound ends at or below the threshold so does the
// noise of every point of the run.
LV_WIDE_LANES
ColumnNoise::LayerSpan ColumnNoise::_sample_block(const glm::dvec3& dir, int y0, int y1, const Limits* limits,
                                                  double* out) const {
    const int count = y1 - y0 + 1;
    LayerSpan worked;
    for (int k = 0; k < count; ++k) out[k] = 0.0;
    // Scaled positions of the samples, then runs of samples that share a
    // lattice cell: inside a run the gradients are fixed, and the loop is plain
    // arithmetic that the compiler may spread over vector lanes.
    // The loop over a run goes on to a whole number of LANES samples (the
    // positions run on past the block for it), so that no lane is left to a
    // slower tail; the values past the run's end are worked out and dropped.
    double xs[BLOCK + LANES], ys[BLOCK + LANES], zs[BLOCK + LANES], noise[BLOCK + LANES];
    for (size_t o = 0; o < _octaves.size(); ++o) {
        const Octave& oct = _octaves[o];
        const uint8_t* perm = oct.perm.data();
        // The first octave has no partial sums to bound from.
        const bool may_skip = limits && o > 0;
        for (int k = 0; k < count + LANES; ++k) {
            const double r = Geom::layer_radius(y0 + k);
            xs[k] = dir.x * r * oct.freq;
            ys[k] = dir.y * r * oct.freq;
            zs[k] = dir.z * r * oct.freq;
        }
        const RayAxes axes(xs, ys, zs, count);
        int k = 0;
        while (k < count) {
            const int xi = fast_floor(xs[k]), yi = fast_floor(ys[k]), zi = fast_floor(zs[k]);
            const double fx = xi, fy = yi, fz = zi;
            // The same cell: every coordinate in [floor, floor + 1).
            const int end = axes.cell_end(xs, ys, zs, k, count, fx, fy, fz);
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
            if (may_skip && _run_cannot_pass(g0, g1, g2, g3, g4, g5, g6, g7, xs, ys, zs, fx, fy, fz, k, end, o, out,
                                             *limits)) {
                for (int q = k; q < end; ++q) out[q] = -HUGE_VAL;
                k = end;
                continue;
            }
            if (o + 1 == _octaves.size()) {
                worked.first = std::min(worked.first, k);
                worked.last = end - 1;
            }
            const int lanes_end = k + (end - k + LANES - 1) / LANES * LANES;
            for (int q = k; q < lanes_end; ++q) {
                const double xf = xs[q] - fx, yf = ys[q] - fy, zf = zs[q] - fz;
                const double u = fade(xf), v = fade(yf), w = fade(zf);
                const double n = lerp(lerp(lerp(dot3(g0, xf, yf, zf), dot3(g1, xf - 1, yf, zf), u),
                                           lerp(dot3(g2, xf, yf - 1, zf), dot3(g3, xf - 1, yf - 1, zf), u), v),
                                      lerp(lerp(dot3(g4, xf, yf, zf - 1), dot3(g5, xf - 1, yf, zf - 1), u),
                                           lerp(dot3(g6, xf, yf - 1, zf - 1), dot3(g7, xf - 1, yf - 1, zf - 1), u),
                                           v),
                                      w);
                noise[q] = n;
            }
            for (int q = k; q < end; ++q) out[q] += noise[q] * oct.amp;
            k = end;
        }
    }
    for (int q = 0; q < count; ++q) out[q] *= _norm;
    return worked;
}

__attribute__((always_inline)) inline
bool ColumnNoise::_run_cannot_pass(const double* g0, const double* g1, const double* g2, const double* g3,
                                   const double* g4, const double* g5, const double* g6, const double* g7,
                                   const double* xs, const double* ys, const double* zs, double fx, double fy,
                                   double fz, int first, int end, size_t octave, const double* sums,
                                   const Limits& limits) const {
    // Each corner term's largest value and each blend weight's range over the
    // run, from its two ends. The lerps go two at a time in the two lanes of
    // a vector: corners 0 and 2 (and 1 and 3, 4 and 6, 5 and 7) share a
    // lerp's place one level up. (The bound only has to hold, not to match
    // anything bit for bit.)
    using Pair = double __attribute__((vector_size(16)));
    const double xa = xs[first] - fx, xb = xs[end - 1] - fx;
    const double ya = ys[first] - fy, yb = ys[end - 1] - fy;
    const double za = zs[first] - fz, zb = zs[end - 1] - fz;
    // The terms of corners c and d, both ends: the offsets of c's lanes from
    // the cell corner differ from d's in y only (d lies one step up in y).
    const auto highest = [&](const double* gc, const double* gd, double dx, double dz) {
        const Pair gx = {gc[0], gd[0]}, gy = {gc[1], gd[1]}, gz = {gc[2], gd[2]};
        const auto term = [&](double x, double y, double z) {
            const Pair px = {x - dx, x - dx}, py = {y, y - 1.0}, pz = {z - dz, z - dz};
            return gx * px + gy * py + gz * pz;
        };
        const Pair at_a = term(xa, ya, za), at_b = term(xb, yb, zb);
        return at_a > at_b ? at_a : at_b;
    };
    const Pair h02 = highest(g0, g2, 0.0, 0.0), h13 = highest(g1, g3, 1.0, 0.0);
    const Pair h46 = highest(g4, g6, 0.0, 1.0), h57 = highest(g5, g7, 1.0, 1.0);
    const auto weight = [](double t) {
        const double f = t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
        return f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
    };
    // a + t (b - a) with a, b at most A, B is at most (1 - t) A + t B, which
    // is linear in t: largest at one end of t's range.
    const auto up = [](Pair a, Pair b, double ta, double tb) {
        const Pair d = b - a;
        const Pair at_a = a + ta * d, at_b = a + tb * d;
        return at_a > at_b ? at_a : at_b;
    };
    const double ua = weight(xa), ub = weight(xb), va = weight(ya), vb = weight(yb);
    const Pair l0 = up(h02, h13, ua, ub);  // {lerp of corners 0, 1; of 2, 3}
    const Pair l1 = up(h46, h57, ua, ub);  // {of 4, 5; of 6, 7}
    const Pair m = up(Pair{l0[0], l1[0]}, Pair{l0[1], l1[1]}, va, vb);
    const double wa = weight(za), wb = weight(zb);
    const double bound = std::max(m[0] + wa * (m[1] - m[0]), m[0] + wb * (m[1] - m[0])) + ROUNDING_SLACK;
    double top = sums[first];
    for (int q = first + 1; q < end; ++q) top = std::max(top, sums[q]);
    double total = top + bound * _octaves[octave].amp;
    for (size_t o = octave + 1; o < _octaves.size(); ++o) total += OCTAVE_MAX * _octaves[o].amp;
    // Below the lowest threshold of the run is below each sample's own.
    const double lowest = limits.each ? *std::min_element(limits.at + first, limits.at + end) : *limits.at;
    return total * _norm <= lowest;
}
