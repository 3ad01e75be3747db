#include "planet/column_noise.h"

#include <gtest/gtest.h>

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
