#include "planet/column_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/rng.h"
#include "planet/geom.h"

// The column sampler must give the engine's values to the last bit: chunk
// bytes of every peer depend on it.
TEST(ColumnNoise, equals_the_engine_noise_bit_for_bit) {
    struct Case { int64_t seed; double frequency; int octaves; };
    const Case cases[] = {{1337 + 517, 0.045, 2}, {24071 + 4133, 0.021, 2}, {-5, 0.3, 3}, {9, 0.045, 1}};
    engine::Rng rng(77);
    for (const Case& c : cases) {
        const engine::NoiseParams params{engine::NoiseKind::Perlin, c.seed, c.frequency, c.octaves, 2.0, 0.5};
        const engine::Noise noise(params);
        const ColumnNoise column(params);
        for (int n = 0; n < 300; ++n) {
            const int face = int(rng.randi_range(0, 5));
            const glm::dvec3 dir = Geom::direction(face, rng.randf() * Geom::COLS, rng.randf() * Geom::COLS);
            double out[Geom::LAYERS];
            column.sample(dir, 1, 127, out + 1);
            for (int y = 1; y <= 127; ++y)
                ASSERT_EQ(out[y], noise.get3(dir * Geom::layer_radius(y))) << "seed " << c.seed << " y " << y;
        }
    }
}

// The cells along a column are found from the coordinates' steps: rays along
// an axis (two coordinates stay put, one of them at -0), along a diagonal,
// and lattices from coarse to finer than one cell a layer.
TEST(ColumnNoise, finds_every_cell_on_any_ray_and_lattice) {
    const double diagonal = 1.0 / std::sqrt(3.0);
    const glm::dvec3 dirs[] = {{0, 0, 1},
                               {-1, 0, 0},
                               {0, -1, -0.0},
                               {diagonal, diagonal, -diagonal},
                               Geom::direction(1, 0.5, 271.5),
                               Geom::direction(5, 136.25, 3.75)};
    // At 0.5 a ray along an axis meets every other lattice wall exactly.
    for (const double frequency : {0.0045, 0.045, 0.37, 0.5, 1.0, 2.5}) {
        const engine::NoiseParams params{engine::NoiseKind::Perlin, 41, frequency, 2, 2.0, 0.5};
        const engine::Noise noise(params);
        const ColumnNoise column(params);
        for (const glm::dvec3& dir : dirs) {
            double out[Geom::LAYERS];
            column.sample(dir, 1, 127, out + 1);
            for (int y = 1; y <= 127; ++y)
                ASSERT_EQ(out[y], noise.get3(dir * Geom::layer_radius(y))) << "frequency " << frequency << " y " << y;
        }
    }
}

TEST(ColumnNoise, long_ranges_go_in_blocks) {
    const engine::NoiseParams params{engine::NoiseKind::Perlin, 3, 0.045, 2, 2.0, 0.5};
    const engine::Noise noise(params);
    const ColumnNoise column(params);
    const glm::dvec3 dir = Geom::direction(2, 100.5, 3000.5);
    std::vector<double> out(400);
    column.sample(dir, -50, 349, out.data());
    for (int y = -50; y < 350; ++y) ASSERT_EQ(out[size_t(y + 50)], noise.get3(dir * Geom::layer_radius(y))) << y;
}

TEST(ColumnNoise, empty_range_writes_nothing) {
    const ColumnNoise column(engine::NoiseParams{engine::NoiseKind::Perlin, 1, 0.045, 2, 2.0, 0.5});
    double out[2] = {7.0, 7.0};
    column.sample(glm::dvec3(0, 0, 1), 5, 4, out);
    EXPECT_EQ(out[0], 7.0);
}

// Skipping runs that cannot pass a threshold changes no comparison with it:
// above it every value is the full noise, bit for bit; below it the noise
// really is below; and no sample that passes lies outside the layers the
// sampler names. Thresholds from the caves' own to one most samples pass.
TEST(ColumnNoise, sampling_above_a_threshold_answers_every_comparison_exactly) {
    struct Case { int64_t seed; double frequency; int octaves; double threshold; bool skips; };
    const Case cases[] = {{1337 + 517, 0.045, 2, 0.56, true}, {24071 + 517, 0.045, 2, 0.3, true},
                          {-5, 0.3, 3, 0.2, true},            {9, 0.045, 2, -0.2, false},
                          {9, 0.045, 1, 0.56, false}};  // one octave: no sums to bound from
    engine::Rng rng(78);
    for (const Case& c : cases) {
        size_t skipped = 0, total = 0;
        const ColumnNoise column(engine::NoiseParams{engine::NoiseKind::Perlin, c.seed, c.frequency, c.octaves, 2.0, 0.5});
        for (int n = 0; n < 400; ++n) {
            const int face = int(rng.randi_range(0, 5));
            const glm::dvec3 dir = Geom::direction(face, rng.randf() * Geom::COLS, rng.randf() * Geom::COLS);
            double full[Geom::LAYERS], above[Geom::LAYERS];
            column.sample(dir, 1, 127, full + 1);
            const ColumnNoise::LayerSpan reach = column.sample_above(dir, 1, 127, c.threshold, above + 1);
            for (int y = 1; y <= 127; ++y) {
                ASSERT_EQ(above[y] > c.threshold, full[y] > c.threshold) << "seed " << c.seed << " y " << y;
                if (y < reach.first || y > reach.last) {
                    ASSERT_EQ(above[y], -HUGE_VAL) << "seed " << c.seed << " y " << y;
                }
                if (above[y] != full[y]) {
                    ASSERT_EQ(above[y], -HUGE_VAL);
                    ++skipped;
                }
                ++total;
            }
        }
        // The path under test was taken (or, with one octave, cannot be).
        if (c.skips) {
            EXPECT_GT(skipped, total / 10) << "seed " << c.seed;
        } else if (c.octaves == 1) {
            EXPECT_EQ(skipped, 0u);
        }
    }
}

// A threshold of each sample (the halls' one changes with depth): each
// comparison answers as the full noise does, the range split in blocks too.
TEST(ColumnNoise, sampling_above_thresholds_of_each_sample_answers_every_comparison) {
    const ColumnNoise column(engine::NoiseParams{engine::NoiseKind::Perlin, 24071 + 4133, 0.021, 2, 2.0, 0.5});
    std::vector<double> thresholds(300);
    for (size_t k = 0; k < thresholds.size(); ++k) thresholds[k] = 0.1 + 0.4 * std::abs(std::sin(double(k) * 0.05));
    engine::Rng rng(79);
    size_t skipped = 0;
    for (int n = 0; n < 200; ++n) {
        const int face = int(rng.randi_range(0, 5));
        const glm::dvec3 dir = Geom::direction(face, rng.randf() * Geom::COLS, rng.randf() * Geom::COLS);
        std::vector<double> full(300), above(300);
        column.sample(dir, -100, 199, full.data());
        const ColumnNoise::LayerSpan reach = column.sample_above(dir, -100, 199, thresholds.data(), above.data());
        for (size_t k = 0; k < full.size(); ++k) {
            ASSERT_EQ(above[k] > thresholds[k], full[k] > thresholds[k]) << k;
            const int y = int(k) - 100;
            if (y < reach.first || y > reach.last) {
                ASSERT_EQ(above[k], -HUGE_VAL) << k;
            }
            if (above[k] != full[k]) {
                ASSERT_EQ(above[k], -HUGE_VAL);
                ++skipped;
            }
        }
    }
    EXPECT_GT(skipped, 0u);
}
