#include "world/chunk_pipeline.h"

#include <algorithm>
#include <utility>

#include "engine/core/free_heap.h"
#include "engine/core/int_math.h"
#include "engine/core/log.h"
#include "planet/geom.h"
#include "planet/mesh_result.h"
#include "world/chunk.h"
#include "world/chunk_border.h"
#include "world/wanted_set.h"
#include "world/world.h"

ChunkPipeline::ChunkPipeline(World& world) : _world(world) {}

ChunkPipeline::~ChunkPipeline() { wait_all(); }

void ChunkPipeline::start(World& world) {
    world.add_frame_step(FrameStep::PLAYER_CHUNK, [this](double) { update_player_chunk(); });
    world.add_frame_step(FrameStep::REAP, [this](double) { reap(); });
    world.add_frame_step(FrameStep::APPLY, [this](double) { apply_some(); });
    world.add_frame_step(FrameStep::DISPATCH, [this](double) { dispatch(); });
}

void ChunkPipeline::reset_slots(int worker_count) {
    worker_count = std::max(worker_count, 1);
    _free_slots.clear();
    for (int s = 1; s <= worker_count; ++s) _free_slots.push_back(s);
    if (!_pool || _pool->worker_count() != worker_count) {
        wait_all();
        _pool = std::make_unique<engine::WorkerPool>(worker_count);
    }
}

void ChunkPipeline::wait_all() {
    if (_pool) _pool->wait_all();
    for (const auto& [id, job] : _jobs)
        if (job.slot > 0) _free_slots.push_back(job.slot);
    _jobs.clear();
    _collision_jobs.clear();
    _flora_jobs.clear();
    _in_flight.clear();
}

void ChunkPipeline::clear_planet(World&) {
    wait_all();
    {
        engine::MutexLock lock(_mutex);
        _results.clear();
    }
    _pending.clear();
    _gen_queue.clear();
    _mesh_queue.clear();
    _dirty.clear();
    _dirty_set.clear();
    free_all_chunks();
    _player_chunk = NO_CHUNK;
    _refresh_due = false;
}

void ChunkPipeline::stop(World&) {
    wait_all();
    _leaving.clear();
    engine::MutexLock lock(_mutex);
    _results.clear();
    _pending.clear();
}

void ChunkPipeline::free_all_chunks() {
    for (auto& [key, node] : _chunks) {
        std::unique_ptr<engine::Node> gone = _world.remove_child(node);
    }
    _chunks.clear();
    _leaving.clear();
}

void ChunkPipeline::_free_some_leaving() {
    for (int n = 0; n < FREES_PER_FRAME && !_leaving.empty(); ++n) {
        _leaving.pop_front();
        ++_frees_since_trim;
    }
}

void ChunkPipeline::_trim_heap_when_quiet() {
    // Counted where the nodes are freed, not where they leave the tree: a
    // trim asked for at the unload ran before the reap had freed anything,
    // and the holes of that row stayed resident. It waits for the row's
    // work to be done too: while it runs it holds each heap in turn, and
    // the frame's own frees and job hand-outs would wait on it.
    if (!_pool || _frees_since_trim < FREES_PER_HEAP_TRIM || !_leaving.empty() || !_jobs.empty() ||
        !_collision_jobs.empty() || !_flora_jobs.empty())
        return;
    // A walk frees chunks the workers built: their holes go back to the
    // system, or resident memory grows with the walk.
    _frees_since_trim = 0;
    _pool->submit("heap trim", engine::release_free_heap);
}

Chunk* ChunkPipeline::chunk(const ChunkKey& key) const {
    auto it = _chunks.find(key);
    return it == _chunks.end() ? nullptr : it->second;
}

bool ChunkPipeline::_has_data(const ChunkKey& key) const {
    const Chunk* c = chunk(key);
    return c && c->has_data;
}

int ChunkPipeline::pending_count() const {
    return int(_gen_queue.size() + _mesh_queue.size() + _dirty.size() + _jobs.size() + _collision_jobs.size() +
               _flora_jobs.size());
}

bool ChunkPipeline::mark_dirty(const ChunkKey& key) {
    if (!_has_data(key) || _dirty_set.count(key)) return false;
    _dirty.push_back(key);
    _dirty_set.insert(key);
    return true;
}

void ChunkPipeline::update_player_chunk() {
    const std::optional<glm::dvec3> pos = _world.player_position();
    if (!pos) return;
    if (_refresh_due) {
        _refresh_due = false;
        refresh_grass();
    }
    const ChunkKey key = chunk_key_at(*pos);
    if (key == _player_chunk) return;
    _player_chunk = key;
    rebuild_queues();
    // Plants and collision follow in the next frame's step: the frame that
    // crosses a chunk border carries the rebuild alone.
    _refresh_due = true;
}

ChunkKey ChunkPipeline::chunk_key_at(const glm::dvec3& pos) {
    const BlockCell cell = Geom::block_at(pos);
    return Geom::wrap_chunk(cell.face, int(engine::floor_div(cell.i, Geom::CHUNK)),
                            int(engine::floor_div(cell.j, Geom::CHUNK)));
}

void ChunkPipeline::rebuild_queues() {
    _gen_queue.clear();
    _mesh_queue.clear();
    if (_player_chunk.face < 0) return;
    const std::vector<WantedChunk> wanted = WantedSet::build(_player_chunk, _world.render_distance);
    std::unordered_set<ChunkKey> wanted_keys;
    wanted_keys.reserve(wanted.size());
    for (const WantedChunk& w : wanted) {
        wanted_keys.insert(w.key);
        const Chunk* c = chunk(w.key);
        if (!c || !c->has_data) _gen_queue.push_back(w.key);
        if (w.inner && (!c || !c->is_meshed)) _mesh_queue.push_back(w.key);
    }
    std::vector<ChunkKey> gone;
    for (const auto& [key, node] : _chunks)
        if (!wanted_keys.count(key) && !_in_flight.count(key)) gone.push_back(key);
    for (const ChunkKey& key : gone) _unload(key);
}

void ChunkPipeline::_unload(const ChunkKey& key) {
    _world.notify_chunk_unloaded(key);
    Chunk* node = chunk(key);
    _chunks.erase(key);
    // Out of the tree now (its plants, thorns and bodies go as it leaves);
    // the node itself with its meshes is freed a few a frame by the reap, as
    // freeing a whole row of them at once made a step's frame the walk's worst.
    if (node) _leaving.push_back(_world.remove_child(node));
}

void ChunkPipeline::refresh_grass() {
    // Most of the square is far and bare: one look at where the player is
    // passes over those instead of asking for the player twice a chunk.
    const std::optional<glm::dvec3> player = _world.player_position();
    for (const auto& [key, node] : _chunks) {
        if (!node->is_meshed || (player && node->idle_beyond(*player))) continue;
        node->build_grass();
        node->refresh_collision();
    }
}

void ChunkPipeline::reap() {
    _free_some_leaving();
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        if (!_pool->is_completed(it->first)) {
            ++it;
            continue;
        }
        _pool->wait(it->first);
        if (it->second.slot > 0) _free_slots.push_back(it->second.slot);
        _in_flight.erase(it->second.key);
        it = _jobs.erase(it);
    }
    for (std::map<engine::TaskId, ChunkKey>* side : {&_collision_jobs, &_flora_jobs})
        for (auto it = side->begin(); it != side->end();) {
            if (!_pool->is_completed(it->first)) {
                ++it;
                continue;
            }
            _pool->wait(it->first);
            it = side->erase(it);
        }
    std::vector<PipelineRecord> taken;
    {
        engine::MutexLock lock(_mutex);
        taken.swap(_results);
    }
    for (PipelineRecord& r : taken) _pending.push_back(std::move(r));
    _trim_heap_when_quiet();
}

void ChunkPipeline::apply_some() {
    int meshes = 0;
    while (!_pending.empty()) {
        const bool is_mesh = std::holds_alternative<MeshRecord>(_pending.front());
        if (is_mesh) {
            // The first mesh record over the budget ends the pass and keeps
            // everything behind it, generation records too, for next frame.
            if (meshes >= _world.mesh_applies_per_frame) break;
            ++meshes;
        }
        PipelineRecord r = std::move(_pending.front());
        _pending.pop_front();
        _apply(r);
    }
}

void ChunkPipeline::_apply(PipelineRecord& record) {
    Chunk* c = chunk(record_key(record));
    if (!c) return;  // unloaded meanwhile
    if (CollisionRecord* col = std::get_if<CollisionRecord>(&record)) {
        c->take_collision(col->serial, std::move(col->soup));
        return;
    }
    if (FloraRecord* fl = std::get_if<FloraRecord>(&record)) {
        c->take_flora(fl->serial, std::move(fl->scatter));
        return;
    }
    if (GenResult* g = std::get_if<GenResult>(&record)) {
        // A generator that gave no cells leaves the chunk without data.
        if (c->has_data || g->data.size() != size_t(Geom::CHUNK_CELLS)) return;
        c->data = std::move(g->data);
        c->min_y = g->min_y;
        c->max_y = g->max_y;
        c->has_data = true;
        _world.notify_chunk_has_data(*c);
        return;
    }
    MeshRecord& m = std::get<MeshRecord>(record);
    if (m.show) c->apply_show(std::move(*m.show));
    else c->apply_mesh(std::move(m.mesh));
    _world.notify_chunk_meshed(m.key);
}

void ChunkPipeline::dispatch() {
    if (!_pool) return;
    bool mesh_started = false;
    while (int(_jobs.size()) < _world.worker_count) {
        if (!mesh_started && _dispatch_dirty()) {
            mesh_started = true;
            continue;
        }
        if (!mesh_started && _dispatch_mesh()) {
            mesh_started = true;
            continue;
        }
        if (_dispatch_gen()) continue;
        break;
    }
}

bool ChunkPipeline::_dispatch_dirty() {
    while (!_dirty.empty()) {
        const ChunkKey head = _dirty.front();
        if (_in_flight.count(head)) return false;
        _dirty.pop_front();
        _dirty_set.erase(head);
        if (!_has_data(head)) continue;
        if (_start_mesh(head)) return true;
    }
    return false;
}

bool ChunkPipeline::_dispatch_mesh() {
    if (_mesh_queue.empty()) return false;
    const ChunkKey head = _mesh_queue.front();
    if (_in_flight.count(head)) return false;
    if (!_neighbours_ready(head)) {
        if (!_gen_queue.empty()) return false;
        // A neighbour whose generation still runs will have data in a moment:
        // meshing now would leave a seam of air that no later mesh mends.
        if (_missing_neighbour_in_flight(head)) return false;
        if (!_has_data(head)) {
            _mesh_queue.pop_front();
            return true;  // uses up this frame's mesh start
        }
        ++_meshed_missing;
    }
    _mesh_queue.pop_front();
    _start_mesh(head);
    return true;
}

bool ChunkPipeline::_dispatch_gen() {
    while (!_gen_queue.empty()) {
        const ChunkKey head = _gen_queue.front();
        if (_has_data(head)) {
            _gen_queue.pop_front();
            continue;
        }
        if (_in_flight.count(head) || _free_slots.empty()) return false;
        _gen_queue.pop_front();
        _start_gen(head);
        return true;
    }
    return false;
}

bool ChunkPipeline::_neighbours_ready(const ChunkKey& key) const {
    if (!_has_data(key)) return false;
    for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di)
            if ((di || dj) && !_has_data(Geom::wrap_chunk(key.face, key.ci + di, key.cj + dj))) return false;
    return true;
}

bool ChunkPipeline::_missing_neighbour_in_flight(const ChunkKey& key) const {
    for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) {
            const ChunkKey k = (di || dj) ? Geom::wrap_chunk(key.face, key.ci + di, key.cj + dj) : key;
            if (!_has_data(k) && _in_flight.count(k)) return true;
        }
    return false;
}

void ChunkPipeline::_start_gen(const ChunkKey& key) {
    get_or_create(key);
    const int slot = _free_slots.back();
    _free_slots.pop_back();
    _in_flight.insert(key);
    auto fn = _jobs_fn.generate;
    const engine::TaskId id = _pool->submit("planet_gen", [this, fn, key, slot] {
        GenResult r = fn ? fn(slot, key) : GenResult{};
        r.key = key;
        _append_result(std::move(r));
    });
    _jobs.emplace(id, Job{JobKind::GEN, key, slot});
}

bool ChunkPipeline::_start_mesh(const ChunkKey& key) {
    Chunk* c = chunk(key);
    if (!c || !c->has_data) return false;
    MeshJob job;
    job.key = key;
    job.border = ChunkBorder::build(key, [this](const ChunkKey& k) -> const uint8_t* {
        const Chunk* n = chunk(k);
        return n && n->has_data ? n->data.data() : nullptr;
    });
    job.min_y = c->min_y;
    job.max_y = c->max_y;
    job.origin = c->position_d();
    _in_flight.insert(key);
    auto fn = _jobs_fn.mesh;
    // A chunk the 48 m rule will switch on gets its soup from this task too,
    // so the ground near the player never waits for a tree on the main thread.
    const bool near = c->near_collision_range(Geom::CHUNK);
    ChunkShow::SoupFn soup_fn = _jobs_fn.collision ? _jobs_fn.collision : ChunkShow::SoupFn(&build_collision_soup);
    const engine::TaskId id = _pool->submit("planet_mesh", [this, fn, near, soup_fn, job = std::move(job)] {
        std::shared_ptr<const MeshResult> mesh = fn ? fn(job) : nullptr;
        MeshRecord r{job.key, nullptr, ChunkShow::from_mesh(mesh.get(), near, soup_fn)};
        mesh.reset();  // back to the mesher's pool from here, not from the main thread
        _append_result(std::move(r));
    });
    _jobs.emplace(id, Job{JobKind::MESH, key, -1});
    return true;
}

uint64_t ChunkPipeline::start_collision_build(const ChunkKey& key, std::vector<glm::vec3> faces) {
    if (!_pool) return 0;
    const uint64_t serial = ++_last_build_serial;
    auto fn = _jobs_fn.collision;
    const engine::TaskId id = _pool->submit("chunk_collision", [this, fn, key, serial, faces = std::move(faces)]() mutable {
        CollisionRecord r{key, serial, fn ? fn(std::move(faces)) : build_collision_soup(std::move(faces))};
        _append_result(std::move(r));
    });
    _collision_jobs.emplace(id, key);
    return serial;
}

uint64_t ChunkPipeline::start_flora_build(const ChunkKey& key, const Flora& flora, std::vector<uint8_t> data,
                                          int max_y) {
    if (!_pool) return 0;
    const uint64_t serial = ++_last_build_serial;
    const Flora* f = &flora;
    const engine::TaskId id = _pool->submit("chunk_flora", [this, f, key, serial, max_y, data = std::move(data)] {
        FloraRecord r{key, serial, f->dress(key, data.data(), max_y)};
        _append_result(std::move(r));
    });
    _flora_jobs.emplace(id, key);
    return serial;
}

std::unique_ptr<engine::TriangleSoup> ChunkPipeline::build_collision_soup(std::vector<glm::vec3> faces) {
    auto soup = std::make_unique<engine::TriangleSoup>(std::move(faces), std::vector<int32_t>{});
    if (soup->triangle_count() == 0) return nullptr;
    soup->build();
    return soup;
}

void ChunkPipeline::_append_result(PipelineRecord record) {
    engine::MutexLock lock(_mutex);
    _results.push_back(std::move(record));
}

void ChunkPipeline::push_result_for_test(PipelineRecord record) { _append_result(std::move(record)); }

Chunk* ChunkPipeline::get_or_create(const ChunkKey& key) {
    if (Chunk* c = chunk(key)) return c;
    auto node = std::make_unique<Chunk>(key, &_world);
    Chunk* c = node.get();
    _world.add_child(std::move(node));
    _chunks.emplace(key, c);
    return c;
}
