#pragma once
// Keeps the square of chunks around the player's chunk generated and meshed,
// and frees the chunks that fall out of it. Generation and meshing run as
// tasks on a worker pool; everything that touches chunk nodes runs here, on
// the main thread, in four frame steps: player chunk, reap, apply, dispatch.
//
// Threads: a task reads only its own inputs (its noise slot, its border copy,
// planet data the planet load prepared, for a collision build the faces the
// chunk read back for it) and appends one record to _results
// under _mutex, which guards _results and nothing else.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/pool/worker_pool.h"
#include "planet/chunk_key.h"
#include "world/chunk_records.h"
#include "world/world_component.h"

class Chunk;
class Flora;
namespace engine {
class Node;
}

class ChunkPipeline final : public WorldComponent {
public:
    static constexpr ChunkKey NO_CHUNK{-1, -1, -1};
    // Unloaded chunk nodes freed by each reap.
    static constexpr int FREES_PER_FRAME = 4;

    explicit ChunkPipeline(World& world);
    ~ChunkPipeline() override;
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    std::string_view component_name() const override { return "chunk_pipeline"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    void stop(World& world) override;

    // The work the tasks do (the World binds terrain and mesher).
    void set_jobs(ChunkJobs jobs) { _jobs_fn = std::move(jobs); }
    const ChunkJobs& jobs() const { return _jobs_fn; }
    // Worker noise slots 1..worker_count become free; the noise sets were
    // just built for them. Also sizes the worker pool.
    void reset_slots(int worker_count);

    // Frame step: the player's chunk; a change rebuilds the wanted set, and
    // the next frame's step refreshes grass and collision.
    void update_player_chunk();
    void rebuild_queues();
    void refresh_grass();
    void reap();
    void apply_some();
    void dispatch();

    Chunk* get_or_create(const ChunkKey& key);
    Chunk* chunk(const ChunkKey& key) const;
    const std::unordered_map<ChunkKey, Chunk*>& chunks() const { return _chunks; }
    // Frees every chunk node (planet load, a save that dropped edits).
    void free_all_chunks();

    int loaded_chunk_count() const { return int(_chunks.size()); }
    // Unloaded chunk nodes out of the tree, not yet freed.
    int leaving_count() const { return int(_leaving.size()); }
    int pending_count() const;
    // The block API's dirty marking: only chunks that exist, have data and
    // are not listed yet.
    bool mark_dirty(const ChunkKey& key);
    // Starts building a chunk's collision soup on a worker from the mesh's
    // collision faces, which the task owns. Returns the build's serial (never
    // 0), or 0 without a worker pool.
    uint64_t start_collision_build(const ChunkKey& key, std::vector<glm::vec3> faces);
    static std::unique_ptr<engine::TriangleSoup> build_collision_soup(std::vector<glm::vec3> faces);
    int collision_builds_running() const { return int(_collision_jobs.size()); }
    // Starts dressing a chunk with flora on a worker, from the task's own copy
    // of the chunk's blocks; `flora` outlives every task (the planet load waits
    // for them before it drops it). Returns the build's serial (never 0), or 0
    // without a worker pool.
    uint64_t start_flora_build(const ChunkKey& key, const Flora& flora, std::vector<uint8_t> data, int max_y);
    int flora_builds_running() const { return int(_flora_jobs.size()); }
    // The chunk that holds the column under pos (carried over seams).
    static ChunkKey chunk_key_at(const glm::dvec3& pos);
    // Blocks until every running task ended and forgets them all.
    void wait_all();
    // Blocks until every running task ended and keeps them: the next frame's
    // reap takes their records as usual. A caller that waits before each
    // frame sees the same frames whatever the workers' speed.
    void finish_running() {
        if (_pool) _pool->wait_all();
    }

    const ChunkKey& player_chunk() const { return _player_chunk; }
    void set_player_chunk(const ChunkKey& key) { _player_chunk = key; }
    bool in_flight(const ChunkKey& key) const { return _in_flight.count(key) != 0; }
    int running_count() const { return int(_jobs.size()); }
    const std::deque<ChunkKey>& gen_queue() const { return _gen_queue; }
    const std::deque<ChunkKey>& mesh_queue() const { return _mesh_queue; }
    const std::deque<ChunkKey>& dirty() const { return _dirty; }
    int free_slot_count() const { return int(_free_slots.size()); }
    size_t pending_records() const { return _pending.size(); }
    // Mesh tasks started while a neighbour still lacked data (its columns
    // read as air); the streaming tests watch this.
    int meshed_with_missing_neighbours() const { return _meshed_missing; }

    // Tests: hand a record over as a finished task would.
    void push_result_for_test(PipelineRecord record);

private:
    enum class JobKind { GEN, MESH };
    struct Job {
        JobKind kind;
        ChunkKey key;
        int slot;  // -1 for a mesh task
    };

    void _apply(PipelineRecord& record);
    bool _dispatch_dirty();
    bool _dispatch_mesh();
    bool _dispatch_gen();
    void _start_gen(const ChunkKey& key);
    bool _start_mesh(const ChunkKey& key);
    bool _neighbours_ready(const ChunkKey& key) const;
    bool _missing_neighbour_in_flight(const ChunkKey& key) const;
    bool _has_data(const ChunkKey& key) const;
    void _unload(const ChunkKey& key);
    void _free_some_leaving();
    void _trim_heap_when_quiet();
    void _append_result(PipelineRecord record);

    World& _world;
    std::unordered_map<ChunkKey, Chunk*> _chunks;
    std::deque<ChunkKey> _gen_queue;
    std::deque<ChunkKey> _mesh_queue;
    std::deque<ChunkKey> _dirty;
    std::unordered_set<ChunkKey> _dirty_set;
    ChunkKey _player_chunk = NO_CHUNK;
    bool _refresh_due = false;  // the last rebuild's grass refresh waits for the next frame
    std::vector<int> _free_slots;
    std::map<engine::TaskId, Job> _jobs;
    std::unordered_set<ChunkKey> _in_flight;
    // Collision builds: kept apart from _jobs, so they neither hold a chunk
    // in flight nor take a generation or mesh start's place.
    std::map<engine::TaskId, ChunkKey> _collision_jobs;
    std::map<engine::TaskId, ChunkKey> _flora_jobs;
    uint64_t _last_build_serial = 0;
    std::vector<PipelineRecord> _results;  // guarded by _mutex
    std::deque<PipelineRecord> _pending;
    int _meshed_missing = 0;
    // About one row of a chunk step: the walk frees its chunks' blocks on
    // the main thread into the workers' heaps, and each trim hands the whole
    // pages among them back before new chunks spread over fresh ones.
    static constexpr int FREES_PER_HEAP_TRIM = 16;
    int _frees_since_trim = 0;
    // Unloaded nodes wait here to be freed, FREES_PER_FRAME each reap.
    std::deque<std::unique_ptr<engine::Node>> _leaving;
    ChunkJobs _jobs_fn;
    engine::Mutex _mutex;
    // Declared last: destroyed first, so no task outlives _results or _mutex.
    std::unique_ptr<engine::WorkerPool> _pool;
};
