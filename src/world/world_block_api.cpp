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
bool World::set_block_at(const glm::dvec3& pos, int blk) { return _blocks->access().set_block_at(pos, blk); }
double World::ground_radius_below(const glm::dvec3& pos) const { return _blocks->access().ground_radius_below(pos); }
int World::top_block_below(const glm::dvec3& pos) const { return _blocks->access().top_block_below(pos); }
bool World::player_set_block(int face, int i, int j, int y, int blk) {
    return _blocks->player_set_block(face, i, j, y, blk);
}
bool World::apply_net_block(int planet, int face, int i, int j, int y, int blk) {
    return _blocks->apply_net_block(planet, face, i, j, y, blk);
}
void World::cave_note(int face, int i, int j, int y) { _blocks->cave_note(face, i, j, y); }
bool World::may_touch(const glm::dvec3& pos) const { return _blocks->may_touch(pos); }
const char* World::touch_refusal(const glm::dvec3& pos) const { return _blocks->touch_refusal(pos); }
int64_t World::claim_owner_at(const glm::dvec3& pos, int64_t only) const { return _blocks->claim_owner_at(pos, only); }
bool World::_in_square(const glm::dvec3& pos, const glm::dvec3& at, const glm::dvec3& east_hint, double half) {
    return LandClaims::in_square(pos, at, east_hint, half);
}
void World::_mark_dirty(const ChunkKey& key) { _pipeline->mark_dirty(key); }
void World::_mark_dirty_wrapped(int face, int i, int j) {
    const ColumnRef w = Geom::wrap_column(face, i, j);
    _mark_dirty(ChunkKey{w.face, int(engine::floor_div(w.i, CHUNK)), int(engine::floor_div(w.j, CHUNK))});
}
void World::_mark_plants_dirty(int face, int i, int j) { _blocks->mark_plants_dirty(face, i, j); }
int64_t World::edit_serial() const { return _blocks->access().edit_serial(); }
EditJournal& World::edits() { return _blocks->journal(); }
std::optional<BlockRayHit> World::raycast(const glm::dvec3& origin, const glm::dvec3& dir, double max_dist) const {
    const BlockAccess& blocks = _blocks->access();
    return BlockRay::cast(origin, dir, max_dist,
                          [&blocks](int face, int i, int j, int y) { return blocks.get_block_ijy(face, i, j, y); });
}

bool World::_chunk_ready_at(const glm::dvec3& pos) const {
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

void World::water_disturb(int face, int i, int j, int y) { _water->water_disturb(face, i, j, y); }
void World::grass_spread_disturb(int face, int i, int j, int y) { _water->grass_spread_disturb(face, i, j, y); }
