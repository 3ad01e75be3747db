/*
 * Joins the first surface of each usable member chunk's solid or water mesh into one mesh whose
 * vertices are relative to the square's centre. Membership changes only set a flag; sync_for_draw
 * clears it and runs the rebuild, so several changes between two draws cost one join. The rebuild
 * gathers surface pointers and totals first, then copies vertices, indices and one part per
 * surface, and keeps no pointer to a chunk or its mesh afterwards.
 */
#include "world/chunk_batch.h"

#include <algorithm>

#include "engine/core/int_math.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/packed_vertex.h"
#include "planet/geom.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"

static_assert(Geom::CHUNKS_PER_SIDE % ChunkBatch::REGION == 0, "squares tile a face: none spans two faces");
static_assert(ChunkBatch::REGION * ChunkBatch::REGION <= engine::MAX_MESH_PARTS, "every member a part of its own");

ChunkBatch::Region ChunkBatch::region_of(const ChunkKey& key) {
    // With REGION 4, chunk (5, 3) gives square (1, 0), which covers ci 4 to 7 and cj 0 to 3.
    return {key.face, int(engine::floor_div(key.ci, REGION)), int(engine::floor_div(key.cj, REGION))};
}

glm::dvec3 ChunkBatch::origin_of(const Region& r) {
    const double side = double(REGION * Geom::CHUNK);
    // In columns: with 16 to a chunk a side is 64, so square index 1 spans 64 to 127 and its
    // centre is 64 + 32 = 96.
    return Geom::direction(r.face, r.ri * side + side * 0.5, r.rj * side + side * 0.5) * Geom::layer_radius(Geom::GROUND);
}

ChunkBatch::ChunkBatch(const Region& region, Layer layer, const ChunkPipeline& chunks)
    : engine::MeshInstance3D(engine::strf("%s%d_%d_%d", layer == Layer::SOLID ? "Solid" : "Water", region.face,
                                          region.ri, region.rj)),
      _origin(origin_of(region)), _layer(layer), _chunks(chunks) {
    position = glm::vec3(_origin);
    // Water is seen through and drawn with its waves: it shades nothing.
    cast_shadow = layer == Layer::SOLID;
}

void ChunkBatch::add(const ChunkKey& key) {
    // A chunk meshed again is added again: a second entry would draw it twice, yet the flag must
    // be set, as its surface has changed.
    if (std::find(_members.begin(), _members.end(), key) == _members.end()) _members.push_back(key);
    _dirty = true;
}

void ChunkBatch::remove(const ChunkKey& key) {
    std::erase(_members, key);
    _dirty = true;
}

void ChunkBatch::sync_for_draw() {
    if (!_dirty) return;
    _dirty = false;
    _rebuild();
}

void ChunkBatch::_rebuild() {
    struct Part {
        const engine::MeshSurface* surface;
        glm::vec3 shift;  // from the chunk's origin to the batch's
    };
    std::vector<Part> parts;
    size_t vertex_total = 0, index_total = 0;
    std::shared_ptr<engine::Material> material;
    for (const ChunkKey& key : _members) {
        const Chunk* c = _chunks.chunk(key);
        const engine::MeshInstance3D* shown = !c ? nullptr : _layer == Layer::SOLID ? c->solid() : c->water();
        // A member skipped here stays a member, so a later rebuild picks it up once it has
        // something to show.
        if (!shown || !shown->mesh || shown->mesh->surface_count() == 0) continue;
        const engine::MeshSurface& s = shown->mesh->surface(0);
        if (s.arrays.vertex_count() == 0) continue;
        // Subtracted in double, then narrowed: the two points lie thousands of metres from the
        // planet's centre but only tens of metres apart, so float keeps the small difference
        // precise.
        parts.push_back({&s, glm::vec3(c->position_d() - _origin)});
        vertex_total += s.arrays.vertex_count();
        index_total += s.arrays.indices.size();
        // One surface takes one material, so the first part's serves the whole batch.
        if (!material) material = s.material;
    }
    if (parts.empty()) {
        mesh = nullptr;
        return;
    }
    // Members are packed as the GPU reads them (their own meshes keep
    // nothing else): joined as they are, only moved to the batch's origin,
    // so the upload copies them without packing again.
    engine::SurfaceArrays merged;
    merged.packed.reserve(vertex_total);
    merged.indices.reserve(index_total);
    std::vector<engine::MeshPart> pieces;
    pieces.reserve(parts.size());
    for (const Part& p : parts) {
        const engine::SurfaceArrays& a = p.surface->arrays;
        engine::MeshPart piece;
        piece.first_index = uint32_t(merged.indices.size());
        piece.aabb.min = p.surface->aabb.min + p.shift;
        piece.aabb.max = p.surface->aabb.max + p.shift;
        piece.aabb.valid = p.surface->aabb.valid;
        const size_t n = a.vertex_count();
        // Taken before this part's vertices go in: with 100 vertices already merged, the part's
        // index 7 becomes 107.
        const uint32_t base = uint32_t(merged.packed.size());
        if (a.packed.empty()) {
            // A member in float arrays: packed here, a missing one read as
            // the upload would fill it.
            for (size_t v = 0; v < n; ++v)
                merged.packed.push_back(engine::pack_vertex(a.vertices[v] + p.shift,
                                                            a.normals.size() == n ? a.normals[v] : glm::vec3(0, 1, 0),
                                                            a.uvs.size() == n ? a.uvs[v] : glm::vec2(0),
                                                            a.colors.size() == n ? a.colors[v] : glm::vec4(1)));
        } else {
            for (engine::PackedVertex v : a.packed) {
                v.position += p.shift;
                merged.packed.push_back(v);
            }
        }
        // A surface without indices gets running ones; index_total did not count them, so the
        // vector may grow past its reserve.
        if (a.indices.empty())
            for (uint32_t i = 0; i < uint32_t(n); ++i) merged.indices.push_back(base + i);
        else
            for (uint32_t i : a.indices) merged.indices.push_back(base + i);
        piece.index_count = uint32_t(merged.indices.size()) - piece.first_index;
        pieces.push_back(piece);
    }
    auto joined = std::make_shared<engine::Mesh>();
    joined->set_gpu_only(true);
    // One part a chunk: culled chunk by chunk, drawn as one.
    if (joined->add_surface(std::move(merged), std::move(material)) < 0 || !joined->set_surface_parts(0, std::move(pieces))) {
        mesh = nullptr;
        return;
    }
    mesh = std::move(joined);
}
