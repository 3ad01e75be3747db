#pragma once
// What a chunk shows of one mesh record, made ready off the main thread: the
// drawn surfaces (materials are set when the chunk takes them) and, for a
// chunk near the player, the collision soup with its tree built. The record's
// collision triangles are not kept beside the surfaces: they are the solid
// triangles and the glass ones, so they are read back from the surfaces when
// a collision build needs them. The mesh task makes it on its worker, so taking a mesh costs
// the main thread a few pointer swaps instead of copying every array.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/triangle_soup.h"

struct MeshResult;

namespace engine {
class Mesh;
}

struct ChunkShow {
    std::shared_ptr<engine::Mesh> solid;  // null: no solid faces
    std::shared_ptr<engine::Mesh> water;  // null: no water or glass faces
    bool has_faces = false;  // the record has collision triangles: something to stand on
    // The soup was made (it may still be null when every face was degenerate).
    bool soup_built = false;
    std::unique_ptr<engine::TriangleSoup> soup;

    using SoupFn = std::function<std::unique_ptr<engine::TriangleSoup>(std::vector<glm::vec3> faces)>;
    // Surfaces and faces from a record (null: an empty show). With build_soup,
    // the soup is made from the faces as well, through soup_fn.
    static ChunkShow from_mesh(const MeshResult* r, bool build_soup = false, const SoupFn& soup_fn = {});
    // The record's collision triangles, three points each, read back from the
    // surfaces from_mesh made of it (either may be null): every solid
    // triangle in index order wound as the mesher wound it, then every glass
    // triangle of the water surface.
    static std::vector<glm::vec3> collision_faces(const engine::Mesh* solid, const engine::Mesh* water);
};
