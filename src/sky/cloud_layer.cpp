/*
 * Each call of update drives the whole cycle: it takes in a finished build, sets the shell's
 * visibility and turn, and hands a new build to the single worker once the viewer has moved far
 * enough or the cover has changed. The mesh is built in the shell's own unturned frame, so between
 * builds the node's basis alone moves the clouds. The worker fills a shared Result, which _apply
 * moves into the mesh node on the calling thread. setup must come first, since update starts no
 * build without a mesher.
 */
#include "sky/cloud_layer.h"

#include <algorithm>
#include <chrono>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/shader_material.h"
#include "sky/cloud_shader.h"

CloudLayer::CloudLayer() : engine::Node3D("Clouds") {
    wall_clock = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
}

CloudLayer::~CloudLayer() {
    if (_pool) _pool->wait_all();
}

void CloudLayer::setup(int64_t seed) {
    _seed = seed;
    _mesher = std::make_shared<const CloudMesher>(seed);
    _mat = std::make_shared<engine::ShaderMaterial>(
        std::make_shared<engine::Shader>(engine::ShaderMode::Spatial, std::string(CloudShader::code())));
    _mat->state.cull = engine::CullMode::Back;
    _mat->state.transparency = engine::Transparency::AlphaBlend;
    _mat->state.depth_write = true;
    _mat->state.fog = false;
    _mat->state.specular = false;
    _mat->set_param("fade_start", float(FADE_START));
    _mat->set_param("fade_end", float(FADE_END));
    _mat->set_param("flash", 0.0f);
    // A second setup replaces the mesher and the material but keeps the one mesh node.
    if (!_mesh) {
        _mesh = make_child<engine::MeshInstance3D>("CloudMesh");
        _mesh->cast_shadow = false;
        _mesh->extra_cull_margin = 2000.0f;
        _mesh->visible = false;
    }
    _mesh->material_override = _mat;
    set_look(1.0);
}

void CloudLayer::set_cover(double cover) {
    if (!std::isfinite(cover)) return;
    // 0.34 becomes 0.3. With 0.6 in force, 0.63 snaps back to 0.6 and causes no rebuild.
    const double c = std::round(std::clamp(cover, 0.0, 1.0) * 10.0) / 10.0;
    if (std::abs(c - _cover) < 0.02) return;
    _cover = c;
    _dirty = true;
}

void CloudLayer::set_look(double whiteness) {
    _white = whiteness;
    if (!_mat) return;
    const glm::dvec3 grey(0.42, 0.43, 0.48);
    _mat->set_color("tint", glm::vec3(grey + (glm::dvec3(1.0) - grey) * whiteness));
}

void CloudLayer::set_scatter(const glm::dvec3& light) {
    // The sum is NaN or infinite as soon as one component is, so one test covers all three.
    if (!_mat || !std::isfinite(light.x + light.y + light.z)) return;
    _mat->set_param("scatter", glm::vec3(light));
}

void CloudLayer::set_flash(double f) {
    // The comparison is with the last value sent, so skipped small steps add up until they reach
    // 0.004.
    if (!_mat || std::abs(f - _flash) < 0.004) return;
    _flash = f;
    _mat->set_param("flash", float(f));
}

glm::dmat3 CloudLayer::rotation_at(double unix_seconds) {
    // 2.2 / 3300 is 1/1500 radian per second, a full turn in about 9425 s. fmod keeps the angle
    // small however large the Unix time is.
    const double angle = std::fmod(unix_seconds * WIND / CloudMesher::BASE_RADIUS, 2.0 * std::numbers::pi);
    return glm::dmat3(glm::rotate(glm::dmat4(1.0), angle, glm::normalize(WIND_AXIS)));
}

void CloudLayer::update(double /*delta_seconds*/, const glm::dvec3& viewer, bool visible_now) {
    if (_task >= 0 && _pool && _pool->is_completed(_task)) _apply();
    const bool has_mesh = _mesh && _mesh->mesh;
    if (_mesh) _mesh->visible = visible_now && _cover > 0.01 && has_mesh;
    const glm::dmat3 rot = rotation_at(wall_clock ? wall_clock() : 0.0);
    basis = glm::mat3(rot);
    position = glm::vec3(0.0f);
    // _dirty stays set when this returns, so a cover change made during a build is taken up after
    // it.
    if (!visible_now || _cover <= 0.01 || _task >= 0 || !_mesher) return;
    // The transpose of a rotation is its inverse. In the turning frame even a viewer who stands
    // still drifts, and so gets a new mesh in time.
    const glm::dvec3 local = glm::transpose(rot) * viewer;
    if (!_dirty && glm::length(local - _last_build) < REBUILD_DIST) return;
    _dirty = false;
    _last_build = local;
    ++_gen;
    ++_builds;
    if (!_pool) _pool = std::make_unique<engine::WorkerPool>(1);
    auto result = std::make_shared<Result>();
    _result = result;
    // The job holds its own reference, so setup may replace _mesher while it runs.
    const std::shared_ptr<const CloudMesher> mesher = _mesher;
    const double cover = _cover;
    const int64_t gen = _gen;
    const std::shared_ptr<std::mutex> lock = _result_lock;
    _task = _pool->submit("cloud_build", [mesher, local, cover, gen, result, lock] {
        CloudMeshData data = mesher->build(local, cover);
        const std::lock_guard<std::mutex> g(*lock);
        result->data = std::move(data);
        result->gen = gen;
        result->ready = true;
    });
}

void CloudLayer::finish_build() {
    if (_task < 0 || !_pool) return;
    _pool->wait(_task);
    _apply();
}

// Callers check _task and _pool first. The task id is cleared before the early returns, or no
// further build could start.
void CloudLayer::_apply() {
    _pool->wait(_task);
    _task = -1;
    std::shared_ptr<Result> r = std::move(_result);
    if (!r) return;
    CloudMeshData data;
    {
        const std::lock_guard<std::mutex> g(*_result_lock);
        if (!r->ready || r->gen != _gen) return;
        data = std::move(r->data);
    }
    if (!_mesh) return;
    if (data.positions.empty()) {
        // Without a mesh, has_mesh is false in update and the node stays hidden.
        _mesh->mesh.reset();
        _mesh->visible = false;
        return;
    }
    engine::SurfaceArrays a;
    a.vertices = std::move(data.positions);
    a.normals = std::move(data.normals);
    a.colors = std::move(data.colors);
    a.indices = std::move(data.indices);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->add_surface(std::move(a));
    _mesh->mesh = std::move(mesh);
}

void CloudLayer::_exit_tree() {
    // A build still running is waited for; its result is dropped.
    if (_task >= 0 && _pool) {
        _pool->wait(_task);
        _task = -1;
        _result.reset();
    }
}
