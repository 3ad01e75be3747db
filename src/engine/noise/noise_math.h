#pragma once
// The building blocks of the gradient noises: the gradient sets, the fade
// curve, lerp and a floor that truncates like the lattice expects. Shared by
// engine::Noise and by samplers that walk many points of one lattice cell, so
// that both give the same doubles.
namespace engine::noise_math {

inline constexpr double GRAD3[12][3] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
    {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
};
inline constexpr double GRAD2[8][2] = {
    {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.70710678118654752, 0.70710678118654752},
    {-0.70710678118654752, 0.70710678118654752}, {0.70710678118654752, -0.70710678118654752},
    {-0.70710678118654752, -0.70710678118654752},
};

inline int fast_floor(double v) {
    const int i = int(v);
    return v < i ? i - 1 : i;
}
inline double dot3(const double* g, double x, double y, double z) { return g[0] * x + g[1] * y + g[2] * z; }
inline double dot2(const double* g, double x, double y) { return g[0] * x + g[1] * y; }
inline double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
inline double lerp(double a, double b, double t) { return a + t * (b - a); }

}  // namespace engine::noise_math
