/*
 * Holds Noise to three kinds of promise: range, spread and mean over many points, small change
 * over a small step, and exact values. The exact values are the strictest. Reordering
 * floating-point operations can leave range and smoothness as they were and still change the last
 * bits, which only the pinned tests notice.
 */
#include "engine/noise/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using engine::Noise;
using engine::NoiseKind;
using engine::NoiseParams;

TEST(Noise, deterministic_seeded_and_in_range) {
    const NoiseKind kinds[] = {NoiseKind::Simplex, NoiseKind::Perlin};
    for (NoiseKind kind : kinds) {
        for (int octaves : {1, 3, 5}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " octaves " << octaves);
            const NoiseParams p{kind, 1337, 0.045, octaves, 2.0, 0.5};
            // Two objects built from equal parameters must agree exactly, so a sample may depend
            // on nothing but the parameters and the point.
            const Noise a(p), b(p);
            NoiseParams q = p;
            q.seed = 1338;
            const Noise c(q);
            double lo = 1e9, hi = -1e9, sum = 0.0;
            int differ = 0;
            const int n = 20000;
            // The points follow a spiral: each turns by the golden ratio's fraction of a circle
            // while z steps evenly down, which covers the sphere without clusters. The half step
            // keeps z inside -1 to 1, so the square root stays real: for i = 0, z is 1 - 1 / 20000
            // = 0.99995.
            for (int i = 0; i < n; ++i) {
                // Points on a 3000 m sphere, as the planet samples them.
                const double t = i * 0.61803398875, z = 1.0 - 2.0 * (i + 0.5) / n, r = std::sqrt(1.0 - z * z);
                const double x = std::cos(t * 6.283185307) * r * 3000.0, y = std::sin(t * 6.283185307) * r * 3000.0;
                const double v = a.get3(x, y, z * 3000.0);
                ASSERT_EQ(v, b.get3(x, y, z * 3000.0));
                if (v != c.get3(x, y, z * 3000.0)) ++differ;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                sum += v;
                const double v2 = a.get2(x, y);
                ASSERT_LE(std::abs(v2), 1.05);
            }
            // A seed one higher must change more than 18000 of the 20000 samples, so neighbouring
            // seeds do not give nearly the same field.
            EXPECT_GT(differ, n * 9 / 10);
            EXPECT_GE(lo, -1.05);
            EXPECT_LE(hi, 1.05);
            EXPECT_LT(lo, -0.3);  // it actually varies
            EXPECT_GT(hi, 0.3);
            EXPECT_LT(std::abs(sum / n), 0.1);
        }
    }
}

TEST(Noise, golden_samples) {
    // Pins the algorithm: a change here changes every planet.
    const Noise s({NoiseKind::Simplex, 1337, 0.006, 4, 2.0, 0.5});
    const Noise p({NoiseKind::Perlin, 1854, 0.045, 2, 2.0, 0.5});
    // EXPECT_DOUBLE_EQ lets the last few bits differ (4 units in the last place); the digest test
    // below does not.
    EXPECT_DOUBLE_EQ(s.get3(2987.3, 151.9, -40.2), -0.080501917130681652);
    EXPECT_DOUBLE_EQ(s.get3(-1234.5, 2500.25, 77.0), 0.1624998288844286);
    EXPECT_DOUBLE_EQ(p.get3(3000.0, 10.0, -5.0), 0.43459756558455498);
    EXPECT_DOUBLE_EQ(p.get3(-17.0, -2999.0, 3.5), -0.27479245819031339);
}

TEST(Noise, continuous) {
    const Noise s({NoiseKind::Simplex, 5, 0.035, 2, 2.0, 0.5});
    for (int i = 0; i < 200; ++i) {
        const double x = i * 13.7;
        // At frequency 0.035 a step of 0.01 covers 0.00035 of a lattice cell in the first octave,
        // so a larger change than this would mean a jump, such as one at a cell wall.
        EXPECT_LT(std::abs(s.get3(x, 5.0, 9.0) - s.get3(x + 0.01, 5.0, 9.0)), 0.02);
    }
}

// Every bit of every sample is pinned, over points spread through many
// lattice cells of each kind and the cells' corners themselves (where the
// gradient noises' case choices meet): a planet's blocks follow from them.
TEST(Noise, samples_pinned_to_the_last_bit) {
    struct Case { NoiseKind kind; int64_t seed; double frequency; int octaves; uint64_t digest; };
    const Case cases[] = {
        {NoiseKind::Simplex, 1337, 0.006, 4, 15107621768294232058ull},
        {NoiseKind::Simplex, 1337 + 91, 0.035, 2, 17608314626914920275ull},
        {NoiseKind::Simplex, -77, 1.0, 1, 2468491659805211571ull},
        {NoiseKind::Perlin, 1337 + 517, 0.045, 2, 3513059153782549272ull},
    };
    for (const Case& c : cases) {
        const Noise noise({c.kind, c.seed, c.frequency, c.octaves, 2.0, 0.5});
        uint64_t digest = 1469598103934665603ull;  // FNV-1a over the doubles' bits
        const auto mix = [&](double v) {
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            // The bytes are taken from low to high by shifting, so the digest does not depend on
            // the machine's byte order. Each step builds on the one before, so the order of the
            // samples is part of the pinned value. Even a zero that changes its sign gives another
            // digest.
            for (int b = 0; b < 8; ++b) digest = (digest ^ ((bits >> (8 * b)) & 0xff)) * 1099511628211ull;
        };
        for (int i = 0; i < 4000; ++i) {
            const double t = i * 0.61803398875, z = 1.0 - 2.0 * (i + 0.5) / 4000, r = std::sqrt(1.0 - z * z);
            mix(noise.get3(std::cos(t * 6.283185307) * r * 3000.0, std::sin(t * 6.283185307) * r * 3000.0, z * 3000.0));
        }
        // Whole and half lattice steps, where a point sits on cell walls.
        for (int x = -4; x <= 4; ++x)
            for (int y = -4; y <= 4; ++y)
                for (int z = -4; z <= 4; ++z)
                    mix(noise.get3(x * 0.5 / c.frequency, y * 0.5 / c.frequency, z / c.frequency));
        // The lattice loops add 9 * 9 * 9 = 729 samples to the 4000 on the sphere. Dividing by the
        // frequency there undoes the scaling, so x = 3 lands on 1.5 lattice steps at any
        // frequency.
        EXPECT_EQ(digest, c.digest) << "seed " << c.seed;
    }
}
