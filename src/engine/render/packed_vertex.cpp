#include "engine/render/packed_vertex.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/packing.hpp>

namespace engine {

namespace {

// A component of a unit vector as a signed 10-bit field; what is not a
// number packs as 0 (the cast of a NaN would be undefined).
uint32_t snorm10(float c) {
    if (!(c == c)) c = 0.0f;
    const float clamped = std::clamp(c, -1.0f, 1.0f);
    return uint32_t(int32_t(std::lround(clamped * 511.0f))) & 0x3FFu;
}

}  // namespace

PackedVertex pack_vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv, const glm::vec4& color) {
    PackedVertex v;
    v.position = position;
    v.normal = snorm10(normal.x) | snorm10(normal.y) << 10 | snorm10(normal.z) << 20;
    v.uv = uv;
    const uint64_t halves = glm::packHalf4x16(color);
    for (int k = 0; k < 4; ++k) v.color[k] = uint16_t(halves >> (16 * k));
    return v;
}

glm::vec4 unpacked_color(const PackedVertex& v) {
    uint64_t halves = 0;
    for (int k = 0; k < 4; ++k) halves |= uint64_t(v.color[k]) << (16 * k);
    return glm::unpackHalf4x16(halves);
}

}  // namespace engine
