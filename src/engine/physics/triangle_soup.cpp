/*
 * Filters a triangle list down to the usable triangles and builds a Bullet search tree over them
 * on demand. The constructor keeps the whole vertex array and drops only index triples, so the
 * surviving indices need no renumbering. shape() gives Bullet raw pointers into both arrays, which
 * must not be resized or freed while the shape exists.
 */
#include "engine/physics/triangle_soup.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <glm/geometric.hpp>

namespace engine {

static_assert(sizeof(glm::vec3) == 3 * sizeof(btScalar), "the mesh is shared with the float build without a copy");

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool usable(const std::vector<glm::vec3>& vertices, int32_t a, int32_t b, int32_t c) {
    const auto n = int64_t(vertices.size());
    // The range test comes first because the lines below index the array with these values.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return false;
    const glm::vec3 &pa = vertices[size_t(a)], &pb = vertices[size_t(b)], &pc = vertices[size_t(c)];
    if (!finite(pa) || !finite(pb) || !finite(pc)) return false;
    const glm::dvec3 e1 = glm::dvec3(pb) - glm::dvec3(pa), e2 = glm::dvec3(pc) - glm::dvec3(pa);
    // The cross product's length is twice the area. Edges of 0.001 at a right angle give 1e-6 and
    // pass; edges of 1e-7 give 1e-14 and are dropped.
    return glm::length(glm::cross(e1, e2)) > 1e-12;
}

}  // namespace

TriangleSoup::TriangleSoup(std::vector<glm::vec3> vertices, std::vector<int32_t> indices)
    : _vertices(std::move(vertices)) {
    const bool indexed = !indices.empty();
    // Integer division ignores an incomplete last triple: 7 indices make 2 triangles.
    const size_t count = indexed ? indices.size() / 3 : _vertices.size() / 3;
    _indices.reserve(count * 3);
    for (size_t t = 0; t < count; ++t) {
        const int32_t a = indexed ? indices[t * 3] : int32_t(t * 3);
        const int32_t b = indexed ? indices[t * 3 + 1] : int32_t(t * 3 + 1);
        const int32_t c = indexed ? indices[t * 3 + 2] : int32_t(t * 3 + 2);
        if (!usable(_vertices, a, b, c)) continue;
        _indices.insert(_indices.end(), {a, b, c});
    }
}

// Defined here because the header only forward-declares the Bullet types. Members die in reverse
// order: shape, mesh, then the arrays they point into.
TriangleSoup::~TriangleSoup() = default;

btBvhTriangleMeshShape* TriangleSoup::shape() {
    if (_shape || _indices.empty()) return _shape.get();
    _mesh = std::make_unique<btTriangleIndexVertexArray>(
        triangle_count(), _indices.data(), int(3 * sizeof(int32_t)), int(_vertices.size()),
        reinterpret_cast<btScalar*>(_vertices.data()), int(sizeof(glm::vec3)));
    // Unquantized: it builds faster, and a chunk's tree is small either way.
    _shape = std::make_unique<btBvhTriangleMeshShape>(_mesh.get(), /*useQuantizedAabbCompression=*/false);
    return _shape.get();
}

}  // namespace engine
