#pragma once
// The node of one loaded chunk: its block data, its solid and water meshes,
// its collision near the player and (later) its plant scatter. Placed at the
// centre column of its chunk at 3000 m and never rotated; every mesh vertex is
// relative to that point.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/render/node_3d.h"
#include "planet/chunk_key.h"

class World;
struct MeshResult;
struct ChunkShow;
struct FloraScatter;

namespace engine {
class Node;
class MeshInstance3D;
class TriangleSoup;
}

class Chunk : public engine::Node3D {
public:
    static constexpr int GRASS_CHUNKS = 4;
    static constexpr double PROP_CLEAR_M = 1.1;  // no plant this near a placed prop's foot              // the scatter exists within 64 m
    static constexpr double COLLISION_RANGE = 3 * 16.0;  // metres
    // A switched-off soup is kept this near, so a walk back and forth over
    // the range's edge builds nothing again; beyond, it is let go, or every
    // chunk ever walked past keeps its tree for as long as it stays loaded.
    static constexpr double SOUP_KEEP_RANGE = COLLISION_RANGE + 2 * 16.0;  // metres

    Chunk(const ChunkKey& key, World* world);
    ~Chunk() override;

    int face = 0;
    int ci = 0;
    int cj = 0;
    World* world = nullptr;
    std::vector<uint8_t> data;  // 32768 block ids once generated, else empty
    int min_y = 0;
    int max_y = 0;
    bool has_data = false;
    bool is_meshed = false;

    ChunkKey key() const { return ChunkKey{face, ci, cj}; }
    // Planet-space position in double precision (the node's own is float).
    const glm::dvec3& position_d() const { return _position; }

    // Shows a mesh record (null shows nothing) and builds the scatter.
    void apply_mesh(std::shared_ptr<const MeshResult> r);
    // Shows what a mesh task made ready (surfaces, faces, maybe the soup).
    void apply_show(ChunkShow&& show);
    // Near the player, dresses the chunk with its scatter: on a worker when
    // the pipeline has one (shown when the build lands), else at once. Far,
    // drops it.
    void build_grass();
    // After an edit: the new scatter at once, so no plant blinks out.
    void rebuild_grass();
    bool grass_built() const { return _grass_built; }
    // A flora build for this chunk runs and its result is still wanted.
    bool flora_pending() const { return _flora_serial != 0; }
    // Hands over a flora build's scatter; a serial other than the one the
    // chunk waits for is stale: dropped, false.
    bool take_flora(uint64_t serial, FloraScatter&& scatter);
    // The instanced plant children and the cactus colliders of the scatter.
    const std::vector<engine::Node*>& plant_nodes() const { return _plant_nodes; }
    const std::vector<engine::BodyId>& flora_colliders() const { return _flora_bodies; }
    // Applies the 48 m rule. The first switch-on starts a collision build on
    // a worker (the chunk the player stands in builds at once); until the
    // soup is in, the chunk does not collide. Beyond SOUP_KEEP_RANGE the
    // soup and any build for it are dropped.
    void refresh_collision();
    bool collides() const;
    // Shows no plants, waits for none, does not collide and holds no soup,
    // and is too far from a player at `player` for either to change: a
    // refresh may skip it.
    bool idle_beyond(const glm::dvec3& player) const;
    // Within the collision range plus `margin` metres of the player (false
    // without one): a mesh started now is likely switched on when it lands.
    bool near_collision_range(double margin) const;
    // A collision build for this chunk runs and its result is still wanted.
    bool collision_pending() const { return _build_serial != 0; }
    // Switched on with no shape in place yet: what stands on it would fall.
    // (A re-mesh keeps the old shape meanwhile, so it is not waiting.)
    bool waits_for_collision() const { return _build_serial != 0 && _body == engine::NO_BODY; }
    // Hands over a build's soup (null: no usable triangles). A serial other
    // than the one the chunk waits for is stale: dropped, false.
    bool take_collision(uint64_t serial, std::unique_ptr<engine::TriangleSoup> soup);

    // The collision triangles of the shown mesh, three points each (empty:
    // nothing to stand on), read back from its surfaces: the mesh record
    // lives on only in them, and a chunk far from the player never needs its
    // triangles, so none is kept beside the surfaces.
    std::vector<glm::vec3> collision_faces() const;
    // The chunk's triangle-soup body ("Collision"); NO_BODY without faces.
    engine::BodyId collision_body() const { return _body; }
    bool collision_on() const { return _collision_on; }
    engine::MeshInstance3D* solid() const { return _solid; }
    engine::MeshInstance3D* water() const { return _water; }
    int mesh_count() const { return _mesh_count; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    bool _near_player() const;

    glm::dvec3 _position{0.0};
    engine::MeshInstance3D* _solid = nullptr;
    engine::MeshInstance3D* _water = nullptr;
    bool _has_faces = false;  // the shown mesh has collision triangles
    int _mesh_count = 0;
    bool _grass_built = false;
    std::vector<engine::Node*> _plant_nodes;
    std::vector<engine::BodyId> _flora_bodies;
    void _drop_plants();
    void _show_flora(FloraScatter&& s);
    // Where the placed props near the chunk stand (none grows under them).
    std::vector<glm::dvec3> _props_standing_here() const;
    uint64_t _flora_serial = 0;  // the flora build waited for; 0: none
    void _drop_body();

    void _start_collision_build();
    void _install_soup(std::unique_ptr<engine::TriangleSoup> soup);

    engine::BodyId _body = engine::NO_BODY;
    bool _collision_on = false;
    // The body's soup was made from the current mesh (or the mesh has none).
    bool _soup_current = false;
    uint64_t _build_serial = 0;  // the build waited for; 0: none
};
