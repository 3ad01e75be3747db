#pragma once
// The cloud shell 300 m above the ground: blocky clouds meshed around the
// viewer on a worker (one build at a time), applied on the main thread, the
// whole shell turning slowly about a tilted axis by the wall clock so every
// player sees the same clouds at the same moment. Toward the edge of the
// meshed area they thin into the sky instead of ending at a hard rim.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/pool/worker_pool.h"
#include "engine/render/node_3d.h"
#include "sky/cloud_mesher.h"

namespace engine {
class MeshInstance3D;
class ShaderMaterial;
}  // namespace engine

class CloudLayer final : public engine::Node3D {
public:
    static constexpr double ALTITUDE = CloudMesher::ALTITUDE;
    static constexpr double REBUILD_DIST = 220.0;
    static constexpr double WIND = 2.2;
    static constexpr double FADE_START = 900.0;
    static constexpr double FADE_END = 1400.0;
    static constexpr glm::dvec3 WIND_AXIS{0.2, 1.0, 0.1};

    CloudLayer();
    ~CloudLayer() override;

    void setup(int64_t seed);
    // Clamped to 0..1 and snapped to steps of 0.1; a change under 0.02 is none.
    void set_cover(double cover);
    void set_look(double whiteness);
    // The linear light the cloud body scatters (the sky's fill): without it a
    // storm's underside, turned from the sun, would show black.
    void set_scatter(const glm::dvec3& light);
    void set_flash(double f);
    void update(double delta_seconds, const glm::dvec3& viewer, bool visible_now);

    double cover() const { return _cover; }
    int64_t seed() const { return _seed; }
    double whiteness() const { return _white; }
    double flash() const { return _flash; }
    bool building() const { return _task >= 0; }
    int64_t generation() const { return _gen; }
    int builds_started() const { return _builds; }
    engine::MeshInstance3D* mesh_node() const { return _mesh; }
    const std::shared_ptr<engine::ShaderMaterial>& material() const { return _mat; }
    // The shell's turn at a wall-clock time (Unix seconds).
    static glm::dmat3 rotation_at(double unix_seconds);
    // Waits for a running build and applies it (tests and leaving the scene).
    void finish_build();

    // Unix seconds; tests replace it.
    std::function<double()> wall_clock;

protected:
    void _exit_tree() override;

private:
    struct Result {
        CloudMeshData data;
        int64_t gen = 0;
        bool ready = false;
    };
    void _apply();

    int64_t _seed = 0;
    double _cover = 0.55;
    double _white = 1.0;
    double _flash = 0.0;
    bool _dirty = true;
    glm::dvec3 _last_build{1e12, 1e12, 1e12};
    int64_t _gen = 0;
    engine::TaskId _task = -1;
    int _builds = 0;
    std::shared_ptr<const CloudMesher> _mesher;
    std::shared_ptr<Result> _result;
    std::shared_ptr<std::mutex> _result_lock = std::make_shared<std::mutex>();
    std::unique_ptr<engine::WorkerPool> _pool;
    engine::MeshInstance3D* _mesh = nullptr;
    std::shared_ptr<engine::ShaderMaterial> _mat;
};
