/*
 * What the hero holds is checked as plain data, without a renderer: the textured cube built for a
 * block, the scale and offset that fit a loaded model into the hand, and the offsets of the
 * bobbing and shaking. The cube test maps texture coordinates back to atlas tiles to see which
 * picture each face shows. The motion tests step HeldBob at fixed time steps, as its phase and
 * shakes build up from step to step.
 */
#include "player/held_view.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "items/items.h"
#include "planet/vox.h"

namespace {
// The atlas tile a face's texture coordinates lie in.
int tile_of_face(const engine::SurfaceArrays& a, int face) {
    // The middle of the four corners is used because the corners sit close to the tile's borders,
    // where rounding could pick a neighbour.
    glm::vec2 mid(0.0f);
    for (int k = 0; k < 4; ++k) mid += a.uvs[size_t(face * 4 + k)];
    mid /= 4.0f;
    const int tx = int(mid.x * Vox::GRID), ty = int(mid.y * Vox::GRID);
    for (int t = 0; t < Vox::GRID * Vox::GRID; ++t)
        if (Vox::tile_coords(t) == glm::ivec2(tx, ty)) return t;
    // No tile has these coordinates, so a comparison with a wanted tile fails.
    return -1;
}
}  // namespace

TEST(HeldView, grass_cube_takes_top_bottom_and_side_tiles_with_the_inset) {
    const engine::SurfaceArrays a = HeldView::block_cube(Vox::GRASS);
    // Corners are not shared between faces, since each face needs its own normal and texture
    // coordinates: 6 faces of 4 corners, and 6 of 2 triangles with 3 indices each.
    ASSERT_EQ(a.vertices.size(), 24u);
    ASSERT_EQ(a.indices.size(), 36u);
    // Face 0 stands for all four sides; 2 is the top and 3 the bottom.
    const int side = Vox::tile_for(Vox::GRASS, 0), top = Vox::tile_for(Vox::GRASS, 2),
              bottom = Vox::tile_for(Vox::GRASS, 3);
    const int want[6] = {side, side, top, bottom, side, side};  // +x, -x, +y, -y, +z, -z
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(tile_of_face(a, f), want[f]);
        // Every corner lies on the face, half a unit out along its normal.
        const glm::vec3 n = a.normals[size_t(f * 4)];
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(glm::dot(a.vertices[size_t(f * 4 + k)], n), 0.5f);
        // The triangles wind outwards.
        const glm::vec3 v0 = a.vertices[a.indices[size_t(f * 6)]], v1 = a.vertices[a.indices[size_t(f * 6 + 1)]],
                        v2 = a.vertices[a.indices[size_t(f * 6 + 2)]];
        EXPECT_GT(glm::dot(glm::cross(v1 - v0, v2 - v0), n), 0.0f);
    }
    const glm::ivec2 t = Vox::tile_coords(top);
    // Half an atlas pixel is kept free at the tile's edge, so filtering does not blend in the
    // neighbouring tile.
    const float inset = 0.5f / Vox::ATLAS_PX;
    float min_u = 1.0f;
    // Corners 8 to 11 belong to face 2, the top.
    for (int k = 8; k < 12; ++k) min_u = std::min(min_u, a.uvs[size_t(k)].x);
    EXPECT_FLOAT_EQ(min_u, float(t.x) / Vox::GRID + inset);
}

TEST(HeldView, models_are_fitted_to_their_size_whatever_the_file_scale) {
    struct Case {
        int item;
        double size;
    };
    const Case cases[] = {{Items::RIFLE, 0.7}, {Items::BLASTER, 0.36}, {Items::SABER_GREEN, 1.0},
                          {Items::SOUP, 0.24}, {Items::BUCKET, 0.26}};
    for (const Case& c : cases) {
        for (float file_scale : {0.01f, 1.0f, 250.0f}) {
            SCOPED_TRACE(testing::Message() << c.item << " at " << file_scale);
            EXPECT_DOUBLE_EQ(HeldView::held_size(c.item), c.size);
            engine::Aabb box;
            // The box is 4 by 0.5 by 0.8 before scaling and lies off the origin. The longest side
            // sets the scale: a rifle of 0.7 at file scale 0.01 is 0.04 long and gets 17.5. The
            // offset must then bring the scaled centre to MODEL_AT.
            box.expand(glm::vec3(-1.0f, 0.0f, 2.0f) * file_scale);
            box.expand(glm::vec3(3.0f, 0.5f, 2.8f) * file_scale);
            const auto fit = HeldView::fit(box, HeldView::held_size(c.item));
            ASSERT_TRUE(fit);
            EXPECT_NEAR(4.0f * file_scale * fit->scale, c.size, 1e-5);
            const glm::vec3 centre = box.centre() * fit->scale + fit->position;
            EXPECT_NEAR(glm::distance(centre, HeldView::MODEL_AT), 0.0f, 1e-5f);
        }
    }
    engine::Aabb flat;
    flat.expand(glm::vec3(0.0f));
    flat.expand(glm::vec3(0.0005f));
    EXPECT_FALSE(HeldView::fit(flat, 0.5)) << "a degenerate box keeps the model as it is";
    // A box that was never expanded has no size to divide by, so there is no fit either.
    EXPECT_FALSE(HeldView::fit(engine::Aabb{}, 0.5));
}

TEST(HeldView, sways_slowly_at_rest_and_bobs_walking_and_shakes_fade) {
    HeldBob bob;
    double max_x = 0.0;
    // Ten seconds of frames let the sway reach its full 0.005 around x = 0.6, while the phase runs
    // at 1.5 per second. Walking makes it four times as wide and runs the phase at 7 per second.
    for (int k = 0; k < 600; ++k) max_x = std::max(max_x, bob.step(1.0 / 60.0, false).mesh.x - 0.6);
    EXPECT_NEAR(max_x, 0.005, 1e-4);
    EXPECT_NEAR(bob.bob, 1.5 * 10.0, 1e-9);
    HeldBob walk;
    max_x = 0.0;
    for (int k = 0; k < 600; ++k) max_x = std::max(max_x, walk.step(1.0 / 60.0, true).mesh.x - 0.6);
    EXPECT_NEAR(max_x, 0.02, 1e-4);
    EXPECT_NEAR(walk.bob, 70.0, 1e-9);

    HeldBob grab;
    grab.grab_shake = 1.0;
    double t = 0.0;
    // Steps of 1 ms keep the measured time within the tolerance, and the 1 s cap ends the loop if
    // a shake never fades. A grab fades at 4 per second, chewing at 2.6.
    while (grab.grab_shake > 0.0 && t < 1.0) {
        grab.step(0.001, false);
        t += 0.001;
    }
    EXPECT_NEAR(t, 0.25, 0.002);
    HeldBob chew;
    chew.eat_shake = 1.0;
    t = 0.0;
    while (chew.eat_shake > 0.0 && t < 1.0) {
        chew.step(0.001, false);
        t += 0.001;
    }
    EXPECT_NEAR(t, 1.0 / 2.6, 0.002);
}
