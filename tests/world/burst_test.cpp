// The World's puff of cubes: what a burst draws in the game's scene, where
// it goes, and that it frees itself.
#include "world/burst.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/multi_mesh.h"
#include "world/world_fixture.h"

namespace {

std::vector<Burst*> bursts(World& w) {
    std::vector<Burst*> out;
    for (engine::Node* c : w.children())
        if (auto* b = dynamic_cast<Burst*>(c); b && !b->is_queued_for_deletion()) out.push_back(b);
    return out;
}

}  // namespace

TEST(Burst, a_puff_draws_its_cubes_in_its_colour_rising_and_falling_back_then_goes) {
    WorldScene s({}, WorldPartsSetup{.only = std::vector<WorldPart>{}});
    World& w = *s.world;
    // One puff on the planet's +x side and one near the pole of z, where the
    // emitter's frame takes its other reference axis.
    const glm::dvec3 at(3000.0, 0.0, 0.0), pole(0.0, 1.0, 3000.0);
    const glm::dvec3 leaf(0.25, 0.45, 0.18);
    w.burst(at, leaf, 5, 0.08, 1.2);
    w.burst(pole, {0.3, 0.24, 0.18}, 30, 0.14, 6.0);
    std::vector<Burst*> made = bursts(w);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->draw_mesh, made[1]->draw_mesh);  // one cube for all
    ASSERT_NE(made[0]->draw_mesh, nullptr);

    s.frame();
    const struct {
        Burst* b;
        int amount;
        double size;
    } cases[] = {{made[0], 5, 0.08}, {made[1], 30, 0.14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const engine::MultiMesh& mm = *c.b->multimesh;
        ASSERT_EQ(mm.instance_count(), c.amount);  // all at once
        for (int k = 0; k < mm.instance_count(); ++k) {
            const glm::mat4& t = mm.instance_transform(k);
            const double scale = glm::length(glm::vec3(t[0]));
            EXPECT_GE(scale, c.size * 0.6 - 1e-4);
            EXPECT_LE(scale, c.size * 1.2 + 1e-4);
            // Born in the 0.35 m box around the spot (in the puff's own frame).
            EXPECT_LT(glm::length(glm::vec3(t[3])), 0.35 * std::sqrt(3.0) + 0.1);
            EXPECT_GT(mm.instance_color(k).a, 0.9f);
        }
    }
    const glm::vec4 first = made[0]->multimesh->instance_color(0);
    EXPECT_NEAR(first.r, 0.25, 0.01);
    EXPECT_NEAR(first.g, 0.45, 0.01);
    EXPECT_NEAR(first.b, 0.18, 0.01);

    // Along the local up at first, back toward the centre later, fading out.
    const auto mean_height = [](Burst* b) {
        const engine::MultiMesh& mm = *b->multimesh;
        double h = 0.0;
        for (int k = 0; k < mm.instance_count(); ++k) h += double(mm.instance_transform(k)[3].y);
        return mm.instance_count() ? h / mm.instance_count() : 0.0;
    };
    const double h0 = mean_height(made[1]);
    for (int k = 0; k < 9; ++k) s.frame();
    const double h_rise = mean_height(made[1]);
    EXPECT_GT(h_rise, h0);
    for (int k = 0; k < 30; ++k) s.frame();
    EXPECT_LT(mean_height(made[1]), h_rise);
    EXPECT_LT(made[1]->multimesh->instance_color(0).a, 0.6f);
    for (int k = 0; k < 40; ++k) s.frame();  // 1.3 s in all
    EXPECT_TRUE(bursts(w).empty());
}
