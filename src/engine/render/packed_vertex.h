#pragma once
// A vertex as the GPU reads it: 32 bytes where four float arrays take 48.
// With a software rasteriser the "GPU" copy lives in our own memory too, so a
// mesh kept in memory for a later join (every loaded chunk's surface) is kept
// in this form: packed once on the worker that made it, copied as it is into
// the joined buffer, and never unpacked for drawing.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct PackedVertex {
    glm::vec3 position;
    uint32_t normal;    // signed 10:10:10:2, normalised: ample for shading
    glm::vec2 uv;       // full floats: props repeat their textures far past 1
    uint16_t color[4];  // half floats: tints above 1 survive
};
static_assert(sizeof(PackedVertex) == 32, "no padding in the vertex the GPU reads");

PackedVertex pack_vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv, const glm::vec4& color);
// The colour as the GPU reads it back (each channel rounded to a half float).
glm::vec4 unpacked_color(const PackedVertex& v);

}  // namespace engine
