#pragma once
// The triangles of one static body and their search tree. The tree is built
// on the first call to shape() or build(), so a chunk far from every character
// costs only its copied arrays. A soup touches nothing outside itself: a
// worker task may make and build one and hand it to the world's set_triangles.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class TriangleSoup {
public:
    // Triangles with an index out of range, a vertex that is not finite or no
    // area are dropped. Without indices, every three vertices make a triangle.
    TriangleSoup(std::vector<glm::vec3> vertices, std::vector<int32_t> indices);
    ~TriangleSoup();
    TriangleSoup(const TriangleSoup&) = delete;
    TriangleSoup& operator=(const TriangleSoup&) = delete;

    int triangle_count() const { return int(_indices.size() / 3); }
    bool is_built() const { return _shape != nullptr; }
    // Builds the tree on first use; nullptr when there are no triangles.
    btBvhTriangleMeshShape* shape();
    void build() { shape(); }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<int32_t> _indices;
    std::unique_ptr<btTriangleIndexVertexArray> _mesh;
    std::unique_ptr<btBvhTriangleMeshShape> _shape;
};

}  // namespace engine
