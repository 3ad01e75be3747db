#include "sky/rain_mask.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "grid_blocks.h"

namespace {

// A player standing on layer 64 of a face's middle, feet in layer 65.
struct Site {
    glm::dvec3 player = Geom::block_center(4, 2176, 2176, 65);
    glm::dvec3 up = glm::normalize(Geom::block_center(4, 2176, 2176, 65));
};

int full_rebuild(RainMask& m, const Site& s, const GridBlocks& g) {
    int frames = 1;
    while (!m.step(s.player, s.up, 0.016, g)) ++frames;
    return frames;
}

}  // namespace

TEST(RainMask, a_rebuild_spreads_over_frames_within_the_budget) {
    GridBlocks g;
    Site s;
    RainMask m;
    int frames = 0;
    for (;;) {
        ++frames;
        const bool done = m.step(s.player, s.up, 0.016, g);
        // A texel once begun is finished: at most one texel's reads over.
        EXPECT_LE(m.last_reads(), RainMask::LOOKUPS + RainMask::ABOVE + RainMask::BELOW + 1);
        if (done) break;
        EXPECT_FALSE(m.ready());
    }
    // Open sky everywhere: 47 reads a texel, 32 texels a frame (the last one
    // begun under budget is finished), 1600 texels.
    EXPECT_EQ(frames, 50);
    EXPECT_TRUE(m.ready());
    EXPECT_EQ(m.at(0, 0), RainMask::OPEN);
}

TEST(RainMask, a_roof_two_layers_up_shelters_one_seventeen_up_does_not) {
    struct Row {
        int roof_layer;
        bool shelters;
    };
    for (const Row& r : {Row{67, true}, Row{81, true}, Row{82, false}}) {
        GridBlocks g;
        Site s;
        const BlockCell at = Geom::block_at(s.player);
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) g.put(at.face, at.i + di, at.j + dj, r.roof_layer, Vox::PLANKS);
        RainMask m;
        full_rebuild(m, s, g);
        const float v = m.at(20, 20);
        if (!r.shelters) {
            EXPECT_EQ(v, RainMask::OPEN) << r.roof_layer;
            continue;
        }
        EXPECT_NEAR(v, double(r.roof_layer + 1 - at.y), 1e-4) << r.roof_layer;
        // A drop above the player but below the roof falls in a discarded spot.
        const double drop_height = Geom::layer_radius(r.roof_layer) - 0.5 - m.finished().base_radius;
        EXPECT_LT(drop_height, v);
        EXPECT_GT(Geom::layer_radius(r.roof_layer + 2) - m.finished().base_radius, v);
    }
}

TEST(RainMask, rebuilds_every_four_seconds_or_four_metres) {
    GridBlocks g;
    Site s;
    RainMask m;
    full_rebuild(m, s, g);
    // Standing still: the next one begins once 4 s have passed.
    double t = 0.0;
    while (!m.busy() && t < 10.0) {
        m.step(s.player, s.up, 0.1, g);
        t += 0.1;
    }
    EXPECT_NEAR(t, 4.0, 0.11);
    full_rebuild(m, s, g);
    // Walking 4 m starts one at once.
    Site moved = s;
    moved.player += Geom::grid_axes(4, 2176, 2176)[0] * 4.01;
    m.step(moved.player, moved.up, 0.016, g);
    EXPECT_TRUE(m.busy());
    // The shader keeps the old placement until the new mask is whole.
    EXPECT_LT(glm::length(m.finished().origin - (s.player - 20.0 * m.finished().east - 20.0 * m.finished().north)),
              1e-6);
}
