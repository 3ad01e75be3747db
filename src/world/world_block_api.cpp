// The World's block operations under the names the rest of the game calls;
// the work is in WorldBlocks.
#include "engine/core/int_math.h"
#include "planet/geom.h"
#include "planet/land_claims.h"
#include "world/block_ray.h"
#include "world/burst.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "world/world_water.h"

int World::get_block_ijy(int face, int i, int j, int y) const { return _blocks->access().get_block_ijy(face, i, j, y); }
int World::get_block_at(const glm::dvec3& pos) const { return _blocks->access().get_block_at(pos); }
bool World::set_block_ijy(int face, int i, int j, int y, int blk) {
    return _blocks->access().set_block_ijy(face, i, j, y, blk);
}
double World::ground_radius_below(const glm::dvec3& pos) const { return _blocks->access().ground_radius_below(pos); }
bool World::may_touch(const glm::dvec3& pos) const { return _blocks->may_touch(pos); }
int64_t World::claim_owner_at(const glm::dvec3& pos, int64_t only) const { return _blocks->claim_owner_at(pos, only); }
std::optional<BlockRayHit> World::raycast(const glm::dvec3& origin, const glm::dvec3& dir, double max_dist) const {
    const BlockAccess& blocks = _blocks->access();
    return BlockRay::cast(origin, dir, max_dist,
                          [&blocks](int face, int i, int j, int y) { return blocks.get_block_ijy(face, i, j, y); });
}

bool World::chunk_ready_at(const glm::dvec3& pos) const {
    const BlockCell b = Geom::block_at(pos);
    const ColumnRef w = Geom::wrap_column(b.face, b.i, b.j);
    const Chunk* c =
        _pipeline->chunk(ChunkKey{w.face, int(engine::floor_div(w.i, CHUNK)), int(engine::floor_div(w.j, CHUNK))});
    // A chunk whose first collision is still being built would let what
    // stands on it fall through: not ready until the soup is in.
    return c && c->is_meshed && !c->waits_for_collision();
}

void World::burst(const glm::dvec3& at, const glm::dvec3& col, int amount, double size, double speed) {
    if (!_burst_mesh) _burst_mesh = Burst::make_cube();
    add_child(std::make_unique<Burst>(at, col, amount, size, speed, _burst_mesh));
}

