#pragma once
// What a camera sees of the blocks themselves, found by marching a ray per
// pixel through the block grid: no mesh and no renderer stand in between.
// Tops, sides across i and sides across j each get a flat colour of their
// own, sand lighter than other blocks, the sky blue. Set beside the rendered
// frame of the same camera, it tells a shape that stands in the blocks from
// one that the mesh or the renderer made.
#include <functional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/image.h"

struct SightCamera {
    glm::dvec3 pos{0.0};
    glm::dmat3 basis{1.0};  // right, up, backwards (the camera looks along -z)
    double fov_y_degrees = 70.0;
    glm::ivec2 frame{1280, 720};  // the rendered frame's size in pixels
};

// The block id of a cell (face, i, j, layer); air where nothing is loaded.
using SightBlockAt = std::function<int(int face, int i, int j, int y)>;

// The frame's pixels from `corner` over `size` (one ray a pixel), out to
// range_m metres.
engine::Image draw_block_sight(const SightCamera& cam, const SightBlockAt& block_at, glm::ivec2 corner,
                               glm::ivec2 size, double range_m);
