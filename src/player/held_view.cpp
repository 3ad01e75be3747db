/*
 * Gives the held item its shape, size and motion as plain numbers, without touching scene nodes.
 * HeldView is stateless: it builds a block's cube mesh and works out the scale and offset that
 * bring a model or picture to hand size. HeldBob carries a walk phase and two decaying shakes from
 * frame to frame, and step adds them up into offsets for the mesh and the hand.
 */
#include "player/held_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "items/items.h"
#include "planet/vox.h"

engine::SurfaceArrays HeldView::block_cube(int block) {
    static constexpr glm::vec3 NORMALS[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static constexpr int TILE_FACE[6] = {0, 0, 2, 3, 0, 0};
    // Half an atlas pixel is trimmed from each tile edge so that sampling at the border does not
    // pick up the neighbouring tile.
    const float inset = 0.5f / float(Vox::ATLAS_PX);
    engine::SurfaceArrays a;
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 n = NORMALS[f];
        const glm::vec3 c = n * 0.5f;
        // Rotating the components of an axis normal gives a perpendicular axis: (0, 1, 0) yields u
        // = (1, 0, 0) and v = (0, 0, -1). As u cross v equals n, the corners run counter-clockwise
        // seen from outside.
        const glm::vec3 u(n.y, n.z, n.x);
        const glm::vec3 v = glm::cross(n, u);
        const glm::ivec2 t = Vox::tile_coords(Vox::tile_for(BlockId(block), TILE_FACE[f]));
        const float left = float(t.x) / Vox::GRID + inset, right = float(t.x + 1) / Vox::GRID - inset;
        const float top = float(t.y) / Vox::GRID + inset, bottom = float(t.y + 1) / Vox::GRID - inset;
        const uint32_t base = uint32_t(a.vertices.size());
        a.vertices.insert(a.vertices.end(), {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f,
                                             c + u * 0.5f + v * 0.5f, c - u * 0.5f + v * 0.5f});
        a.uvs.insert(a.uvs.end(), {{left, bottom}, {right, bottom}, {right, top}, {left, top}});
        for (int k = 0; k < 4; ++k) a.normals.push_back(n);
        a.indices.insert(a.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return a;
}

double HeldView::held_size(int item) {
    if (item == Items::BLASTER) return 0.36;
    if (item == Items::RIFLE) return 0.7;
    if (Items::is_saber(item)) return 1.0;
    if (item == Items::SOUP || item == Items::MUSHROOM_SOUP || item == Items::CHICKEN_SOUP) return 0.24;
    return 0.26;
}

std::optional<HeldView::Fit> HeldView::fit(const engine::Aabb& box, double size) {
    if (!box.valid) return std::nullopt;
    const glm::vec3 d = box.max - box.min;
    const float longest = std::max({d.x, d.y, d.z});
    if (!(longest > 0.001f)) return std::nullopt;
    Fit f;
    f.scale = float(size) / longest;
    // Scaling moves the box centre too, so the scaled centre is subtracted to land it on MODEL_AT.
    // A box 2 long with its centre at y = 1, fitted to 0.26, gets scale 0.13 and y = -0.2 - 0.13 =
    // -0.33.
    f.position = MODEL_AT - box.centre() * f.scale;
    return f;
}

float HeldView::sprite_pixel_size(int texture_height) {
    return texture_height > 0 ? float(0.2 / texture_height / 0.62) : 0.01f;
}

HeldBob::Offsets HeldBob::step(double delta, bool moving) {
    eat_shake = std::max(eat_shake - EAT_FALL * delta, 0.0);
    glm::dvec3 chew(0.0);
    if (const double s = eat_shake; s > 0.0)
        chew = {std::sin(41.0 * s) * 0.045 * s, std::sin(33.0 * s + 1.7) * 0.038 * s - 0.03 * s * s,
                std::sin(27.0 * s + 0.6) * 0.03 * s};
    grab_shake = std::max(grab_shake - GRAB_FALL * delta, 0.0);
    glm::dvec3 grab(0.0);
    if (grab_shake > 0.0) {
        // Half a sine: a shake started at 1 begins and ends with no offset and dips deepest at
        // 0.5.
        const double g = std::sin(grab_shake * std::numbers::pi);
        grab = {0.0, -0.05 * g, -0.12 * g};
    }
    bob += (moving ? WALK_RATE : REST_RATE) * delta;
    const double amp = moving ? WALK_AMP : REST_AMP;
    const glm::dvec3 walk(std::sin(bob) * amp, std::abs(std::cos(bob)) * amp * 0.8, 0.0);
    const glm::dvec3 rest(HeldView::REST);
    return {rest + walk + chew + grab, rest + walk * 0.5 + grab + chew * 0.6};
}
