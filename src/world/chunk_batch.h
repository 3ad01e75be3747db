#pragma once
// One draw for a layer (solid or water) of every loaded chunk in a square of
// REGION x REGION chunks on one cube face. A chunk's own surface costs a draw
// and a shadow draw of its own, and a software rasteriser pays for each; the
// batch joins the members' arrays into one GPU-only mesh, rebuilt right
// before the frame that first draws it after a member changed, so an edit
// shows in the same frame as the chunk's new mesh. Each member stays a part
// of the mesh, culled on its own, so the batch draws no more triangles than
// its chunks would apart.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh_instance_3d.h"
#include "planet/chunk_key.h"

class ChunkPipeline;

class ChunkBatch final : public engine::MeshInstance3D {
public:
    static constexpr int REGION = 4;  // chunks along each side of a batch's square
    enum class Layer { SOLID, WATER };

    // The square's key: its face and the floored chunk coordinates / REGION.
    struct Region {
        int face = 0;
        int ri = 0;
        int rj = 0;
        bool operator<(const Region& o) const {
            return face != o.face ? face < o.face : ri != o.ri ? ri < o.ri : rj < o.rj;
        }
    };
    static Region region_of(const ChunkKey& key);
    // The batch's origin: the square's centre on the ground layer. Fixed for
    // the batch's life, so a rebuild never moves the node under the frame.
    static glm::dvec3 origin_of(const Region& region);

    ChunkBatch(const Region& region, Layer layer, const ChunkPipeline& chunks);

    // Membership by key: the chunks are looked up at the rebuild, so one
    // freed meanwhile is never read.
    void add(const ChunkKey& key);
    void remove(const ChunkKey& key);
    void mark_dirty() { _dirty = true; }
    bool empty() const { return _members.empty(); }
    int member_count() const { return int(_members.size()); }

    void sync_for_draw() override;

private:
    void _rebuild();

    glm::dvec3 _origin{0.0};
    Layer _layer;
    const ChunkPipeline& _chunks;
    std::vector<ChunkKey> _members;
    bool _dirty = false;
};
