#pragma once
// What crosses between the main thread and the pipeline's worker tasks. Each
// record is owned by value: a task never points into live chunk data.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/triangle_soup.h"
#include "planet/chunk_key.h"
#include "planet/flora.h"
#include "planet/gen_result.h"
#include "world/chunk_show.h"

struct MeshResult;

// A mesh task's input: its own copy of the 18 x 18 column border.
struct MeshJob {
    ChunkKey key;
    std::vector<uint8_t> border;
    int min_y = 0;
    int max_y = 0;
    glm::dvec3 origin{0.0};
};

// A mesh task's result. The pipeline's own tasks hand over `show`, made on
// the worker; a record with only `mesh` (a test's) is made ready on taking.
struct MeshRecord {
    ChunkKey key;
    std::shared_ptr<const MeshResult> mesh;  // null: nothing to show
    std::optional<ChunkShow> show = std::nullopt;
};

// A collision build's soup, search tree built. `serial` names the build; the
// chunk takes only the one it still waits for, so a soup of an older mesh is
// dropped.
struct CollisionRecord {
    ChunkKey key;
    uint64_t serial = 0;
    std::unique_ptr<engine::TriangleSoup> soup;  // null: no usable triangles
};

// A flora build's scatter of a chunk near the player. Like a collision
// build, `serial` names it and the chunk takes only the one it waits for.
struct FloraRecord {
    ChunkKey key;
    uint64_t serial = 0;
    FloraScatter scatter;
};

using PipelineRecord = std::variant<GenResult, MeshRecord, CollisionRecord, FloraRecord>;

inline ChunkKey record_key(const PipelineRecord& r) {
    return std::visit([](const auto& v) { return v.key; }, r);
}

// The work a task does, run on a worker thread. The World binds these to the
// terrain generator and the mesher; tests bind their own.
struct ChunkJobs {
    // slot: the generation task's own noise set (1..worker_count).
    std::function<GenResult(int slot, const ChunkKey& key)> generate;
    std::function<std::shared_ptr<const MeshResult>(const MeshJob& job)> mesh;
    // Makes a chunk's collision soup from its own copy of the collision
    // faces and builds its tree; unset: ChunkPipeline::build_collision_soup.
    std::function<std::unique_ptr<engine::TriangleSoup>(std::vector<glm::vec3> faces)> collision = nullptr;
};
