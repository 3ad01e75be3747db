#pragma once
// The vocabulary of the physics layer: body ids, collision layers, query
// filters and the records that queries and areas hand back. Positions are
// doubles at this boundary; the collision world stores floats, which is
// precise to a fraction of a millimetre within a few kilometres of the origin.
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

// 0 is never a body.
using BodyId = uint32_t;
inline constexpr BodyId NO_BODY = 0;

// Layers and masks are 32-bit sets. Layer number n (1..32) is the bit 1 << (n - 1).
using LayerBits = uint32_t;
inline constexpr LayerBits ALL_LAYERS = 0xFFFFFFFFu;
constexpr LayerBits layer_bit(int layer_number) {
    return (layer_number >= 1 && layer_number <= 32) ? (LayerBits(1) << (layer_number - 1)) : 0;
}

enum class BodyKind : uint8_t {
    STATIC,     // triangle soup or box, never moves by itself
    CHARACTER,  // a capsule moved by CharacterBody
    AREA,       // a trigger zone: hit by queries that ask for areas, never blocks
};

// Which bodies a ray or shape query sees: those whose layer shares a bit with
// `mask`, that are not in `exclude`, of the kinds asked for.
struct QueryFilter {
    LayerBits mask = ALL_LAYERS;
    std::vector<BodyId> exclude{};
    bool hit_bodies = true;
    bool hit_areas = false;
};

struct RayHit {
    BodyId body = NO_BODY;
    BodyKind kind = BodyKind::STATIC;
    void* user = nullptr;
    glm::dvec3 position{0.0};
    glm::dvec3 normal{0.0};  // unit, facing the ray's start
    double distance = 0.0;   // from the ray's start
};

struct OverlapHit {
    BodyId body = NO_BODY;
    BodyKind kind = BodyKind::STATIC;
    void* user = nullptr;
};

struct AreaEvent {
    BodyId area = NO_BODY;
    BodyId body = NO_BODY;
    bool entered = false;  // false: exited
};

// Where a box or area sits: centre and an orthonormal basis (columns x, y, z).
struct Placement {
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
};

struct BoxBodyDesc {
    Placement placement;
    glm::dvec3 half_extents{0.5};
    LayerBits layer = layer_bit(1);
    void* user = nullptr;
};

// A static triangle soup. Vertices are relative to `origin` (a chunk keeps its
// mesh in its own frame); three per triangle unless `indices` is given.
struct TriangleSoupDesc {
    glm::dvec3 origin{0.0};
    std::vector<glm::vec3> vertices{};
    std::vector<int32_t> indices{};
    LayerBits layer = layer_bit(1);
    void* user = nullptr;
    bool enabled = false;  // the search tree is built on the first enable
};

// A trigger area: reports bodies whose layer shares a bit with `mask`
// (mask 0: a zone that rays can hit but that watches nothing).
struct AreaDesc {
    Placement placement;
    enum class Shape : uint8_t { SPHERE, BOX } shape = Shape::SPHERE;
    double radius = 0.5;              // SPHERE
    glm::dvec3 half_extents{0.5};     // BOX
    LayerBits layer = layer_bit(1);
    LayerBits mask = layer_bit(1);
    void* user = nullptr;
};

struct CharacterDesc {
    glm::dvec3 position{0.0};         // centre of the capsule
    glm::dvec3 up{0.0, 1.0, 0.0};
    double radius = 0.32;
    double height = 1.8;              // total, both caps included
    LayerBits layer = layer_bit(1);
    LayerBits mask = layer_bit(1);    // what the body collides with
    void* user = nullptr;
};

}  // namespace engine
