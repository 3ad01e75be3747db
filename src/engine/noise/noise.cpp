/*
 * Builds one shuffled permutation table per octave from a seed and sums gradient noise over those
 * octaves. The constructor does all the random drawing; get2 and get3 then only read the tables,
 * raising the frequency and scaling the amplitude from octave to octave before normalising the
 * sum. The four static functions each compute a single octave: they find the lattice cell of the
 * point, hash its corners through the table to pick gradients, and blend the corner contributions.
 */
#include "engine/noise/noise.h"

#include <cmath>

#include "engine/core/rng.h"
#include "engine/noise/noise_math.h"

namespace engine {
using namespace noise_math;

// Octaves are held to 1..16 in the stored copy, so params() reports the number really used.
Noise::Noise(const NoiseParams& params) : _params(params) {
    if (_params.octaves < 1) _params.octaves = 1;
    if (_params.octaves > 16) _params.octaves = 16;
    // One generator serves all octaves, so each table continues from the draws of the one before.
    // Changing the number or order of draws changes the noise of every seed.
    Rng rng(params.seed);
    double amp = 1.0, sum = 0.0;
    for (int o = 0; o < _params.octaves; ++o) {
        Perm perm{};
        for (int i = 0; i < 256; ++i) perm[size_t(i)] = uint8_t(i);
        for (int i = 255; i > 0; --i) {  // Fisher-Yates with our own draws
            const int j = int(rng.randi_range(0, i));
            const uint8_t t = perm[size_t(i)];
            perm[size_t(i)] = perm[size_t(j)];
            perm[size_t(j)] = t;
        }
        // The second half repeats the first, so sums such as perm[jj + 1 + perm[kk + 1]] need no
        // wrapping: the largest index is 255 + 1 + 255 = 511.
        for (int i = 0; i < 256; ++i) perm[size_t(i + 256)] = perm[size_t(i)];
        _perms.push_back(perm);
        sum += amp;
        amp *= _params.gain;
    }
    // Three octaves with gain 0.5 sum to 1.75, so the total is scaled by about 0.571. A negative
    // gain can bring the sum to zero or below, and then no scaling is done.
    _norm = sum > 0.0 ? 1.0 / sum : 1.0;
}

double Noise::get3(double x, double y, double z) const {
    double freq = _params.frequency, amp = 1.0, total = 0.0;
    for (const Perm& perm : _perms) {
        const double v = _params.kind == NoiseKind::Simplex ? simplex3(perm.data(), x * freq, y * freq, z * freq)
                                                            : perlin3(perm.data(), x * freq, y * freq, z * freq);
        total += v * amp;
        // With frequency 0.01 and lacunarity 2 the octaves sample at 0.01, 0.02, 0.04 and so on.
        freq *= _params.lacunarity;
        amp *= _params.gain;
    }
    return total * _norm;
}

double Noise::get2(double x, double y) const {
    double freq = _params.frequency, amp = 1.0, total = 0.0;
    for (const Perm& perm : _perms) {
        const double v = _params.kind == NoiseKind::Simplex ? simplex2(perm.data(), x * freq, y * freq)
                                                            : perlin2(perm.data(), x * freq, y * freq);
        total += v * amp;
        freq *= _params.lacunarity;
        amp *= _params.gain;
    }
    return total * _norm;
}

// Skews space so that the simplex cells become cubes, floors to find the cube, then unskews to get
// the offset from its first corner.
double Noise::simplex3(const uint8_t* perm, double x, double y, double z) {
    constexpr double F3 = 1.0 / 3.0, G3 = 1.0 / 6.0;
    const double s = (x + y + z) * F3;
    const int i = fast_floor(x + s), j = fast_floor(y + s), k = fast_floor(z + s);
    const double t = (i + j + k) * G3;
    const double x0 = x - (i - t), y0 = y - (j - t), z0 = z - (k - t);
    int i1, j1, k1, i2, j2, k2;
    // Ranking the offsets tells which of the cube's six tetrahedra holds the point. The second
    // corner steps along the largest offset, the third along the two largest: (0.5, 0.2, 0.1)
    // gives steps (1,0,0) and (1,1,0).
    if (x0 >= y0) {
        if (y0 >= z0) { i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 1; k2 = 0; }
        else if (x0 >= z0) { i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 0; k2 = 1; }
        else { i1 = 0; j1 = 0; k1 = 1; i2 = 1; j2 = 0; k2 = 1; }
    } else {
        if (y0 < z0) { i1 = 0; j1 = 0; k1 = 1; i2 = 0; j2 = 1; k2 = 1; }
        else if (x0 < z0) { i1 = 0; j1 = 1; k1 = 0; i2 = 0; j2 = 1; k2 = 1; }
        else { i1 = 0; j1 = 1; k1 = 0; i2 = 1; j2 = 1; k2 = 0; }
    }
    const double x1 = x0 - i1 + G3, y1 = y0 - j1 + G3, z1 = z0 - k1 + G3;
    const double x2 = x0 - i2 + 2.0 * G3, y2 = y0 - j2 + 2.0 * G3, z2 = z0 - k2 + 2.0 * G3;
    const double x3 = x0 - 1.0 + 3.0 * G3, y3 = y0 - 1.0 + 3.0 * G3, z3 = z0 - 1.0 + 3.0 * G3;
    // The mask also wraps negative cells, -1 to 255, so the pattern repeats every 256 lattice
    // cells.
    const int ii = i & 255, jj = j & 255, kk = k & 255;
    const int g0 = perm[ii + perm[jj + perm[kk]]] % 12;
    const int g1 = perm[ii + i1 + perm[jj + j1 + perm[kk + k1]]] % 12;
    const int g2 = perm[ii + i2 + perm[jj + j2 + perm[kk + k2]]] % 12;
    const int g3 = perm[ii + 1 + perm[jj + 1 + perm[kk + 1]]] % 12;
    double n = 0.0;
    // A corner's weight is the fourth power of 0.6 minus the squared distance. For offset (0.5,
    // 0.2, 0.1) that is 0.3, giving 0.0081; corners too far away add nothing.
    double t0 = 0.6 - x0 * x0 - y0 * y0 - z0 * z0;
    if (t0 > 0) { t0 *= t0; n += t0 * t0 * dot3(GRAD3[g0], x0, y0, z0); }
    double t1 = 0.6 - x1 * x1 - y1 * y1 - z1 * z1;
    if (t1 > 0) { t1 *= t1; n += t1 * t1 * dot3(GRAD3[g1], x1, y1, z1); }
    double t2 = 0.6 - x2 * x2 - y2 * y2 - z2 * z2;
    if (t2 > 0) { t2 *= t2; n += t2 * t2 * dot3(GRAD3[g2], x2, y2, z2); }
    double t3 = 0.6 - x3 * x3 - y3 * y3 - z3 * z3;
    if (t3 > 0) { t3 *= t3; n += t3 * t3 * dot3(GRAD3[g3], x3, y3, z3); }
    return 32.0 * n;
}

double Noise::simplex2(const uint8_t* perm, double x, double y) {
    const double F2 = 0.5 * (std::sqrt(3.0) - 1.0), G2 = (3.0 - std::sqrt(3.0)) / 6.0;
    const double s = (x + y) * F2;
    const int i = fast_floor(x + s), j = fast_floor(y + s);
    const double t = (i + j) * G2;
    const double x0 = x - (i - t), y0 = y - (j - t);
    // The cell is split into two triangles, and the larger offset decides whether the middle
    // corner lies along x or y.
    const int i1 = x0 > y0 ? 1 : 0, j1 = x0 > y0 ? 0 : 1;
    const double x1 = x0 - i1 + G2, y1 = y0 - j1 + G2;
    const double x2 = x0 - 1.0 + 2.0 * G2, y2 = y0 - 1.0 + 2.0 * G2;
    const int ii = i & 255, jj = j & 255;
    const int g0 = perm[ii + perm[jj]] % 8;
    const int g1 = perm[ii + i1 + perm[jj + j1]] % 8;
    const int g2 = perm[ii + 1 + perm[jj + 1]] % 8;
    double n = 0.0;
    // The weight reaches zero at distance sqrt(0.5), the height of the triangle, so a corner fades
    // out before the point leaves its triangles.
    double t0 = 0.5 - x0 * x0 - y0 * y0;
    if (t0 > 0) { t0 *= t0; n += t0 * t0 * dot2(GRAD2[g0], x0, y0); }
    double t1 = 0.5 - x1 * x1 - y1 * y1;
    if (t1 > 0) { t1 *= t1; n += t1 * t1 * dot2(GRAD2[g1], x1, y1); }
    double t2 = 0.5 - x2 * x2 - y2 * y2;
    if (t2 > 0) { t2 *= t2; n += t2 * t2 * dot2(GRAD2[g2], x2, y2); }
    return 70.0 * n;
}

double Noise::perlin3(const uint8_t* perm, double x, double y, double z) {
    // A true floor keeps the fractions in 0..1 below zero too: x = -0.3 gives cell -1 and fraction
    // 0.7.
    const int xi = fast_floor(x), yi = fast_floor(y), zi = fast_floor(z);
    const double xf = x - xi, yf = y - yi, zf = z - zi;
    const int X = xi & 255, Y = yi & 255, Z = zi & 255;
    const double u = fade(xf), v = fade(yf), w = fade(zf);
    // A and B hash the two x sides of the cell; the second letter picks the y side, and + 1 on the
    // final index picks the far z side.
    const int A = perm[X] + Y, AA = perm[A] + Z, AB = perm[A + 1] + Z;
    const int B = perm[X + 1] + Y, BA = perm[B] + Z, BB = perm[B + 1] + Z;
    auto g = [&](int h, double dx, double dy, double dz) { return dot3(GRAD3[h % 12], dx, dy, dz); };
    const double r = lerp(
        lerp(lerp(g(perm[AA], xf, yf, zf), g(perm[BA], xf - 1, yf, zf), u),
             lerp(g(perm[AB], xf, yf - 1, zf), g(perm[BB], xf - 1, yf - 1, zf), u), v),
        lerp(lerp(g(perm[AA + 1], xf, yf, zf - 1), g(perm[BA + 1], xf - 1, yf, zf - 1), u),
             lerp(g(perm[AB + 1], xf, yf - 1, zf - 1), g(perm[BB + 1], xf - 1, yf - 1, zf - 1), u), v),
        w);
    return r;  // the 12 edge gradients keep |r| below about 1
}

double Noise::perlin2(const uint8_t* perm, double x, double y) {
    const int xi = fast_floor(x), yi = fast_floor(y);
    const double xf = x - xi, yf = y - yi;
    const int X = xi & 255, Y = yi & 255;
    const double u = fade(xf), v = fade(yf);
    auto g = [&](int h, double dx, double dy) { return dot2(GRAD2[h % 8], dx, dy); };
    const int aa = perm[perm[X] + Y], ab = perm[perm[X] + Y + 1];
    const int ba = perm[perm[X + 1] + Y], bb = perm[perm[X + 1] + Y + 1];
    const double r = lerp(lerp(g(aa, xf, yf), g(ba, xf - 1, yf), u), lerp(g(ab, xf, yf - 1), g(bb, xf - 1, yf - 1), u), v);
    // Unit gradients pointing at the cell's centre from all four corners give 0.7071 there, which
    // this factor brings to 1.
    return r * 1.41421356237309505;  // scale the 2D range up to about -1..1
}

}  // namespace engine
