/*
 * Simulates a fixed pool of particles and turns the live ones into mesh instances. Each step first
 * ages and moves the particles, then emits new ones, then rebuilds the instance list, so a new
 * particle is first shown at age 0 where it was emitted. Slots are reused in a circle rather than
 * allocated per particle. Positions are kept in world space or node space depending on
 * local_coords, and emission and the rebuild must agree on which.
 */
#include "engine/render/cpu_particles_3d.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Points must be sorted by their first value; outside their range the end values hold. With (0,
// 0), (0.5, 1), (1, 0) and t = 0.75, the last segment gives 1 + (0 - 1) * 0.25 / 0.5 = 0.5.
float curve_at(const std::vector<std::pair<float, float>>& c, float t) {
    if (c.empty()) return 1.0f;
    if (t <= c.front().first) return c.front().second;
    for (size_t i = 1; i < c.size(); ++i)
        if (t <= c[i].first) {
            const float span = std::max(c[i].first - c[i - 1].first, 1e-6f);
            return c[i - 1].second + (c[i].second - c[i - 1].second) * (t - c[i - 1].first) / span;
        }
    return c.back().second;
}

glm::vec4 ramp_at(const std::vector<std::pair<float, glm::vec4>>& c, float t) {
    if (c.empty()) return glm::vec4(1.0f);
    if (t <= c.front().first) return c.front().second;
    for (size_t i = 1; i < c.size(); ++i)
        if (t <= c[i].first) {
            const float span = std::max(c[i].first - c[i - 1].first, 1e-6f);
            return c[i - 1].second + (c[i].second - c[i - 1].second) * ((t - c[i - 1].first) / span);
        }
    return c.back().second;
}

}  // namespace

CpuParticles3D::CpuParticles3D(std::string name, int64_t seed) : MultiMeshInstance3D(std::move(name)), _rng(seed) {
    multimesh = std::make_shared<MultiMesh>();
    cast_shadow = false;
}

// Kills the live particles and rearms the burst; the instances drawn change only at the next step.
void CpuParticles3D::restart() {
    for (Particle& p : _particles) p.alive = false;
    _emit_accumulator = 0;
    _cycle_time = 0;
    _burst_done = false;
    emitting = true;
}

int CpuParticles3D::active_count() const {
    return int(std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.alive; }));
}

void CpuParticles3D::emit_one(const glm::mat4& world) {
    if (_particles.empty()) return;
    // Takes the next slot in the circle whether or not its particle is still alive, so emission
    // never grows the pool.
    Particle& p = _particles[size_t(_next)];
    _next = (_next + 1) % int(_particles.size());
    glm::vec3 pos(0);
    if (emission_shape == EmissionShape::Sphere) {
        // Uniform in the ball: direction from a rejection draw, radius by cube root.
        glm::vec3 d;
        do {
            d = glm::vec3(_rng.randf_range(-1, 1), _rng.randf_range(-1, 1), _rng.randf_range(-1, 1));
        } while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-8f);
        pos = d * emission_sphere_radius;
    } else if (emission_shape == EmissionShape::Box) {
        pos = glm::vec3(_rng.randf_range(-1, 1), _rng.randf_range(-1, 1), _rng.randf_range(-1, 1)) * emission_box_extents;
    } else if (emission_shape == EmissionShape::Ring) {
        const float a = float(_rng.randf()) * 6.2831853f;
        pos = glm::vec3(std::cos(a), 0.0f, std::sin(a)) * emission_ring_radius;
    }
    // Direction within the spread cone around `direction`.
    const glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(1, 0, 0);
    const float spread = glm::radians(std::clamp(spread_degrees, 0.0f, 180.0f));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's solid
    // angle instead of crowding them at the axis. A spread of 180 degrees gives cosines from 1 to
    // -1, the whole sphere.
    const float cos_t = 1.0f - float(_rng.randf()) * (1.0f - std::cos(spread));
    const float sin_t = std::sqrt(std::max(0.0f, 1.0f - cos_t * cos_t));
    const float phi = float(_rng.randf()) * 6.2831853f;
    // The helper vector must not be parallel to the axis, or the cross product would be zero and
    // could not be normalized.
    const glm::vec3 ref = std::fabs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(ref, axis)), v = glm::cross(axis, u);
    const glm::vec3 dir = axis * cos_t + (u * std::cos(phi) + v * std::sin(phi)) * sin_t;
    // Raising the upper bound to at least the minimum keeps the range in order when only the
    // minimum was set.
    const float speed = _rng.randf_range(initial_velocity_min, std::max(initial_velocity_min, initial_velocity_max));
    p.velocity = dir * speed;
    p.position = pos;
    if (!local_coords) {
        p.position = glm::vec3(world * glm::vec4(pos, 1.0f));
        // The 3x3 part leaves out the node's translation, but its rotation and scale still act on
        // the velocity.
        p.velocity = glm::mat3(world) * p.velocity;
    }
    p.damping = _rng.randf_range(damping_min, std::max(damping_min, damping_max));
    p.scale = _rng.randf_range(scale_min, std::max(scale_min, scale_max));
    p.age = 0;
    p.alive = true;
}

void CpuParticles3D::step(double dt) {
    const int count = std::max(0, amount);
    // A changed amount drops all live particles, and the write index restarts so that it stays
    // inside the new pool.
    if (int(_particles.size()) != count) {
        _particles.assign(size_t(count), Particle{});
        _next = 0;
    }
    const glm::mat4 world = global_matrix();
    const double life = std::max(lifetime, 1e-3);
    for (Particle& p : _particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= life) {
            p.alive = false;
            continue;
        }
        p.velocity += gravity * float(dt);
        if (p.damping > 0.0f) {
            const float speed = glm::length(p.velocity);
            // Damping is speed lost per second: speed 3 with damping 2 over 0.5 s leaves 2.
            // Stopping at zero keeps a particle from being pushed backwards.
            const float slowed = std::max(0.0f, speed - p.damping * float(dt));
            if (speed > 1e-6f) p.velocity *= slowed / speed;
        }
        p.position += p.velocity * float(dt);
    }
    const int wanted = int(std::lround(float(count) * std::clamp(amount_ratio, 0.0f, 1.0f)));
    if (emitting && wanted > 0) {
        // A burst releases everything in one step, then waits a lifetime. After that a one-shot
        // emitter switches itself off, while the other kind rearms and bursts again on the next
        // step.
        if (one_shot || explosiveness >= 1.0f) {
            if (!_burst_done) {
                for (int i = 0; i < wanted; ++i) emit_one(world);
                _burst_done = true;
                _cycle_time = 0;
            }
            _cycle_time += dt;
            if (_cycle_time >= life) {
                if (one_shot) emitting = false;
                else _burst_done = false;
            }
        } else {
            // Carries fractions between steps: 8 particles per 1 s at 0.1 s steps add 0.8 each
            // time, so the first step emits none and the second emits one and keeps 0.6.
            _emit_accumulator += dt * double(wanted) / life;
            while (_emit_accumulator >= 1.0) {
                emit_one(world);
                _emit_accumulator -= 1.0;
            }
        }
    }
    rebuild_instances(world);
}

void CpuParticles3D::rebuild_instances(const glm::mat4& world) {
    multimesh->mesh = draw_mesh;
    std::vector<glm::mat4> ts;
    std::vector<glm::vec4> cs;
    ts.reserve(_particles.size());
    cs.reserve(_particles.size());
    // Instances are given in node space, so world-space particles go through the inverse node
    // matrix, which cancels the node's own movement.
    const glm::mat4 to_local = local_coords ? glm::mat4(1.0f) : glm::inverse(world);
    const double life = std::max(lifetime, 1e-3);
    for (const Particle& p : _particles) {
        if (!p.alive) continue;
        const float t = float(p.age / life);
        const float s = p.scale * curve_at(scale_curve, t);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position) * glm::scale(glm::mat4(1.0f), glm::vec3(s));
        ts.push_back(to_local * m);
        cs.push_back(color * ramp_at(color_ramp, t));
    }
    multimesh->set_instances(std::move(ts), std::move(cs));
}

}  // namespace engine
