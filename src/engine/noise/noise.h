#pragma once
// Coherent noise: seeded simplex and Perlin gradient noise in 2D and 3D, summed
// over fractal octaves. Output is about -1..1. Pure double arithmetic with our
// own seeded permutation tables, so every peer samples the same values.
//
// A generator is immutable after construction and safe to read from several
// threads; the planet still gives each worker its own set (cheap to build).
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class NoiseKind { Simplex, Perlin };

struct NoiseParams {
    NoiseKind kind = NoiseKind::Simplex;
    int64_t seed = 0;
    double frequency = 0.01;  // per unit of the sampled space (metres on a planet)
    int octaves = 1;
    double lacunarity = 2.0;  // frequency factor from one octave to the next
    double gain = 0.5;        // amplitude factor from one octave to the next
};

class Noise {
public:
    explicit Noise(const NoiseParams& params = {});

    const NoiseParams& params() const { return _params; }

    double get3(double x, double y, double z) const;
    double get3(const glm::dvec3& p) const { return get3(p.x, p.y, p.z); }
    double get2(double x, double y) const;
    double get2(const glm::dvec2& p) const { return get2(p.x, p.y); }

    // One octave of the raw gradient noise at unit frequency, about -1..1.
    static double simplex3(const uint8_t* perm, double x, double y, double z);
    static double simplex2(const uint8_t* perm, double x, double y);
    static double perlin3(const uint8_t* perm, double x, double y, double z);
    static double perlin2(const uint8_t* perm, double x, double y);

    // The shuffled table and the amplitude of octave o (0-based), and the
    // factor that scales the octave sum back to about -1..1: for samplers
    // that walk a lattice themselves and must agree with get3 to the bit.
    int octave_count() const { return int(_perms.size()); }
    const uint8_t* octave_perm(int o) const { return _perms[size_t(o)].data(); }
    double amplitude_norm() const { return _norm; }

private:
    using Perm = std::array<uint8_t, 512>;
    NoiseParams _params;
    std::vector<Perm> _perms;  // one shuffled table per octave
    double _norm = 1.0;        // 1 / sum of octave amplitudes
};

}  // namespace engine
