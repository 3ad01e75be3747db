#include "structures/falling_pod.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/hash.h"
#include "engine/scene/node_ref.h"
#include "engine/render/cpu_particles_3d.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "planet/terrain.h"
#include "structures/crashed_pod.h"
#include "structures/falling_bit.h"
#include "structures/shuttle_model.h"
#include "structures/soft_puffs.h"
#include "structures/surface_frame.h"
#include "world/world.h"

namespace {

constexpr double TAU = 6.283185307179586;
constexpr int ROAR_KINDS = 3;

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

FallingPod::FallingPod() : engine::Node3D(NODE_NAME) {}
FallingPod::~FallingPod() = default;

glm::dvec3 FallingPod::start_point(const glm::dvec3& target, int64_t seed) {
    const SurfaceFrame f = SurfaceFrame::at(target);
    engine::Rng rng(int64_t(uint64_t(seed) + 4242u));  // wraps, never overflows
    const double a = rng.randf_range(0.0, TAU);
    return target + f.up * START_ALT + f.along(a) * (START_ALT * SLANT);
}

double FallingPod::fall_time() {
    const double side = START_ALT * SLANT;
    return std::sqrt(START_ALT * START_ALT + side * side) / SPEED;
}

void FallingPod::_enter_tree() {
    if (_built) return;
    _built = true;
    _build();
}

void FallingPod::_build() {
    _model = ShuttleModel::build(*this, variant, _heat, /*fogged=*/false);
    _puff = SoftPuffs::texture();
    for (const auto& m : _heat) m->emission_energy = float(4.0 * 0.3);
    // Fire streams off the hull and hangs along the line it fell, bright
    // enough to be seen from far away.
    _trail = make_child<engine::CpuParticles3D>("Trail", 113);
    _trail->amount = 110;
    _trail->lifetime = 1.3;
    _trail->direction = {0.0f, 0.0f, 1.0f};  // the tail
    _trail->spread_degrees = 10.0f;
    _trail->initial_velocity_min = 2.0f;
    _trail->initial_velocity_max = 7.0f;
    _trail->gravity = glm::vec3(0.0f);
    _trail->scale_min = 0.7f;
    _trail->scale_max = 2.6f;
    _trail->color_ramp = {{0.0f, {1.0f, 0.9f, 0.5f, 1.0f}}, {1.0f, {0.8f, 0.15f, 0.02f, 1.0f}}};
    _trail->position = {0.0f, 0.0f, 1.8f};
    _trail->visibility_aabb = {{-200.0f, -200.0f, -200.0f}, {200.0f, 200.0f, 200.0f}, true};
    SoftPuffs::apply(*_trail, _puff, /*fire=*/true);
    _trail->emitting = false;
    // Smoke billows out behind it and hangs along the line it fell.
    _smoke = make_child<engine::CpuParticles3D>("Smoke", 71);
    _smoke->amount = 70;
    _smoke->lifetime = 4.5;
    _smoke->direction = {0.0f, 0.0f, 1.0f};  // the tail: the pod's +z points back along the fall
    _smoke->spread_degrees = 14.0f;
    _smoke->initial_velocity_min = 0.5f;
    _smoke->initial_velocity_max = 2.0f;
    _smoke->gravity = glm::vec3(0.0f);
    _smoke->scale_min = 1.6f;
    _smoke->scale_max = 3.6f;
    _smoke->color_ramp = {{0.0f, {0.35f, 0.32f, 0.3f, 0.9f}}, {1.0f, {0.55f, 0.55f, 0.55f, 0.0f}}};
    _smoke->position = {0.0f, 0.0f, 2.4f};
    _smoke->visibility_aabb = {{-200.0f, -200.0f, -200.0f}, {200.0f, 200.0f, 200.0f}, true};
    SoftPuffs::apply(*_smoke, _puff, /*fire=*/false);
    _smoke->emitting = false;  // from the first frame of the fall
    _light = make_child<engine::OmniLight3D>("FallLight");
    _light->color = {1.0f, 0.55f, 0.2f};
    _light->energy = 1.0f;
    _light->range = 70.0f;
    _light->attenuation = 1.2f;
    _light->position = {0.0f, 0.0f, 2.5f};  // behind the hull, where the fire trails
}

void FallingPod::_begin() {
    _began = true;
    // A pod given no seed picks one from where it falls.
    _seed = seed_val != 0 ? seed_val
                          : std::abs(int64_t(engine::hash_ints({int64_t(std::llround(target.x * 100.0)),
                                                                 int64_t(std::llround(target.y * 100.0)),
                                                                 int64_t(std::llround(target.z * 100.0))}))) % 100000;
    // Drawn in a fixed order, so that one seed rolls the pod alike everywhere.
    _rng.set_seed(_seed);
    _roar_kind = int(_rng.next_u32() % ROAR_KINDS);
    if (_roar_kind == 2) {
        _roll_speed = _rng.randf_range(1.5, 3.0);
        if (_rng.randf() >= 0.5) _roll_speed = -_roll_speed;
    } else {
        _roll_speed = _rng.randf_range(-0.5, 0.5);
    }
    _boom_drawn = _rng.randf() < 0.5;
    // The tear plan: one or two of the loose parts, each at a share of the fall.
    std::vector<std::string> names(std::begin(TEAR_NAMES), std::end(TEAR_NAMES));
    for (size_t i = 0; i < 3; ++i) std::swap(names[i], names[i + size_t(_rng.next_u32() % uint32_t(4 - i))]);
    const int count = int(_rng.randi_range(1, 2));
    for (int k = 0; k < count; ++k) _tears.push_back({_rng.randf_range(0.35, 0.8), names[size_t(k)]});
    _start = start_point(target, _seed);
    const glm::dvec3 line = target - _start;
    _length = glm::length(line);
    _dir = _length > 1e-9 ? line / _length : -SurfaceFrame::at(target).up;
    _dist = 0.0;
    position = glm::vec3(_start);
    if (_smoke) _smoke->emitting = true;
    if (_trail) _trail->emitting = true;
    _start_sounds();
}

void FallingPod::_start_sounds() {
    if (!sounds) return;
    if (_boom_drawn) {
        _boom = sounds->make_positional_player();
        if (_boom) {
            _boom->set_positional(true);
            _boom->set_unit_size(120.0);
            _boom->set_max_db(6.0);
            _boom->set_max_distance(800.0);
            _boom->set_position(_start);
            _boom->set_stream(sounds->sonic_boom(_seed));
            _boom->play();
        }
    }
    _roar = sounds->make_positional_player();
    if (!_roar) return;
    _roar->set_positional(true);
    _roar->set_unit_size(60.0);
    _roar->set_max_db(6.0);
    _roar->set_max_distance(500.0);
    _roar->set_position(_start);
    // The answer may come after the pod has landed or gone: then it is dropped.
    engine::NodeRef self(this);
    sounds->request_roar(_seed, _length / SPEED + 0.3, _roar_kind, [self](engine::PcmStreamPtr s) {
        if (auto* pod = static_cast<FallingPod*>(self.get())) pod->_roar_arrived(std::move(s));
    });
}

void FallingPod::_roar_arrived(engine::PcmStreamPtr s) {
    if (_done || !_roar || !s) return;
    // In step with the fall however late the sound comes.
    const double late = std::clamp(_dist / SPEED, 0.0, std::max(s->length_seconds() - 0.5, 0.0));
    _roar->set_stream(std::move(s));
    _roar->set_position(glm::dvec3(position));
    _roar->play(late);
}

void FallingPod::frame(double dt) {
    if (_done || glm::dot(target, target) <= 0.0) return;
    if (!_began) _begin();
    _dist = std::min(_dist + SPEED * dt, _length);
    const double k = _length > 0.0 ? _dist / _length : 1.0;
    const glm::dvec3 at = _start + _dir * _dist;
    position = glm::vec3(at);
    if (_roar) _roar->set_position(at);

    // Nose along the fall line, the radial up turned by the roll, shaken more
    // as the pod falls.
    _roll += _roll_speed * dt;
    const glm::dvec3 z = -_dir;
    glm::dvec3 up = SurfaceFrame::at(at).up;
    up -= _dir * glm::dot(up, _dir);
    if (glm::dot(up, up) < 1e-8) up = SurfaceFrame::at(at).east;
    up = glm::normalize(up);
    const glm::dvec3 side = glm::cross(up, z);
    const double shake = 0.012 * k;
    const double roll = _roll + _rng.randf_range(-shake, shake);
    const glm::dvec3 y = up * std::cos(roll) + side * std::sin(roll);
    const glm::dvec3 x = glm::cross(y, z);
    glm::dmat3 b(x, y, z);
    const glm::dmat4 wobble = glm::rotate(glm::rotate(glm::dmat4(1.0), _rng.randf_range(-shake, shake), glm::dvec3(1, 0, 0)),
                                          _rng.randf_range(-shake, shake), glm::dvec3(0, 1, 0));
    basis = glm::mat3(b * glm::dmat3(wobble));

    const double glow = smoothstep(0.0, 0.4, k);
    for (const auto& m : _heat) m->emission_energy = float(4.0 * (0.3 + 0.9 * glow));
    if (_light) _light->energy = float((2.0 + 6.0 * glow) * _rng.randf_range(0.85, 1.15));

    for (const Tear& tear : _tears)
        if (tear.at <= k && std::find(_lost.begin(), _lost.end(), tear.part) == _lost.end()) _tear_off(tear.part);

    if (_dist >= _length) {
        _done = true;
        _land();
    }
}

void FallingPod::_tear_off(const std::string& name) {
    // The wreck lies without it, whether or not the model has such a part.
    _lost.push_back(name);
    engine::Node* holder = parent();
    auto* part = _model ? dynamic_cast<engine::Node3D*>(_model->find_child(name)) : nullptr;
    if (!part || !holder) return;
    const glm::mat4 g = part->global_matrix();
    std::unique_ptr<engine::Node> owned = _model->remove_child(part);
    part->position = glm::vec3(0.0f);
    part->basis = glm::mat3(1.0f);
    auto made = std::make_unique<FallingBit>();
    made->position = glm::vec3(g[3]);
    made->basis = glm::mat3(g);
    const glm::dvec3 up = SurfaceFrame::at(glm::dvec3(g[3])).up;
    made->velocity = _dir * (SPEED * 0.8) + up * _rng.randf_range(4.0, 9.0) +
                     glm::dvec3(_rng.randf_range(-5.0, 5.0), _rng.randf_range(-5.0, 5.0), _rng.randf_range(-5.0, 5.0));
    made->spin = glm::dvec3(_rng.randf_range(-7.0, 7.0), _rng.randf_range(-7.0, 7.0), _rng.randf_range(-7.0, 7.0));
    made->add_child(std::move(owned));
    auto* bit = static_cast<FallingBit*>(holder->add_child(std::move(made)));
    bit->burn(_seed + int64_t(_lost.size()));
    // A clank where it broke away, higher and quieter than the impact.
    if (sounds) bit->clank(*sounds, _seed + int64_t(_lost.size()));
}

void FallingPod::_land() {
    if (world) {
        glm::dvec3 spot = Terrain::ground_point(
            target, [w = world](int f, int i, int j, int y) { return w->get_block_ijy(f, i, j, y); });
        if (glm::dot(spot, spot) <= 0.0) spot = target;
        auto wreck = std::make_unique<CrashedPod>();
        wreck->world = world;
        wreck->variant = variant;
        wreck->crash_id = crash_id;
        wreck->net = net;
        wreck->sounds = sounds;
        auto* pod = static_cast<CrashedPod*>(world->add_child(std::move(wreck)));
        pod->start(spot, _dir, _lost, _seed);
        // The wreck takes the fall's place in the crash table.
        if (crash_id >= 0) world->net_crashes[crash_id] = engine::NodeRef(pod);
    }
    queue_free();
}
