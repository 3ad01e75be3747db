#include "engine/physics/character_body.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_math.h"

namespace engine {

namespace {

constexpr double MIN_MOTION = 1e-9;           // metres: shorter motions are done
constexpr double PENETRATION_TOLERANCE = 1e-4;  // metres: float rounding at 3 km is about 2e-4 per coordinate
constexpr int DEPENETRATION_PASSES = 4;

// v without its parts into the planes, the newest plane last. When v still
// runs into an older plane, only its part along the crease of the two is
// kept; a third plane stops it.
glm::dvec3 clip_to_planes(glm::dvec3 v, const std::vector<glm::dvec3>& planes) {
    if (planes.empty()) return v;
    const glm::dvec3& n = planes.back();
    const double into = glm::dot(v, n);
    if (into < 0.0) v -= n * into;
    const size_t last = planes.size() - 1;
    for (size_t j = 0; j < last; ++j) {
        if (glm::dot(v, planes[j]) >= -1e-12) continue;
        const glm::dvec3 crease = glm::cross(n, planes[j]);
        const double len = glm::length(crease);
        if (len < 1e-6) return glm::dvec3(0.0);
        const glm::dvec3 along = crease / len;
        v = along * glm::dot(v, along);
        for (size_t k = 0; k < last; ++k)
            if (k != j && glm::dot(v, planes[k]) < -1e-12) return glm::dvec3(0.0);
        return v;
    }
    return v;
}

}  // namespace

CharacterBody::CharacterBody(PhysicsWorld& world, const CharacterDesc& desc)
    : _world(world),
      _radius(std::isfinite(desc.radius) && desc.radius > 0 ? desc.radius : 0.32),
      _height(std::isfinite(desc.height) ? std::max(desc.height, 2.0 * _radius) : 2.0 * _radius),
      _position(is_finite(desc.position) ? desc.position : glm::dvec3(0.0)),
      _up(normalized_or(desc.up, glm::dvec3(0.0, 1.0, 0.0))) {
    CharacterDesc own = desc;
    own.radius = _radius;
    own.height = _height;
    own.position = _position;
    own.up = _up;
    _id = _world.add_character(own);
}

CharacterBody::~CharacterBody() { _world.remove_body(_id); }

void CharacterBody::set_position(const glm::dvec3& position) {
    if (!is_finite(position)) return;
    _position = position;
    _place();
}

void CharacterBody::set_up(const glm::dvec3& up) {
    _up = normalized_or(up, _up);
    _place();
}

void CharacterBody::add_collision_exception(BodyId body) {
    auto& ex = _filter.exclude;
    if (std::find(ex.begin(), ex.end(), body) == ex.end()) ex.push_back(body);
}

void CharacterBody::remove_collision_exception(BodyId body) { std::erase(_filter.exclude, body); }

void CharacterBody::_place() { _world.set_placement(_id, {_position, basis_from_up(_up)}); }

CharacterBody::Surface CharacterBody::_classify(const glm::dvec3& normal) const {
    const double limit = std::cos(std::clamp(_settings.max_floor_angle, 0.0, 1.5707963267948966)) - 1e-9;
    const double along_up = glm::dot(normal, _up);
    if (along_up >= limit) return Surface::FLOOR;
    if (-along_up >= limit) return Surface::CEILING;
    return Surface::WALL;
}

std::optional<SweepHit> CharacterBody::_sweep(const glm::dvec3& motion) {
    ++_sweeps;
    return _world.sweep_body(_id, _position, _position + motion, _filter);
}

glm::dvec3 CharacterBody::move_and_slide(const glm::dvec3& velocity_in, const glm::dvec3& up, double dt) {
    glm::dvec3 velocity = is_finite(velocity_in) ? velocity_in : glm::dvec3(0.0);
    const double speed = glm::length(velocity);
    if (speed > _settings.max_speed) velocity *= std::max(0.0, _settings.max_speed) / speed;
    _up = normalized_or(up, _up);
    _filter.mask = _world.mask(_id);
    _sweeps = 0;
    _place();
    if (!std::isfinite(dt) || dt <= 0.0) return velocity;

    const bool was_on_floor = _on_floor;
    const bool moving_up = glm::dot(velocity, _up) > 0.0;
    _on_floor = _on_wall = _on_ceiling = false;
    _floor_normal = _wall_normal = glm::dvec3(0.0);

    _depenetrate();
    velocity = _slide(velocity, dt, was_on_floor, moving_up);
    // A separate sweep, not part of the slide: pressing the snap into the
    // motion would bend walking on slopes and lengthen every step.
    // The press of a body standing still may be shorter than the gap it keeps,
    // so even without a snap the floor is looked for within that gap.
    const double snap = std::max(_settings.floor_snap_length, 2.0 * _settings.safe_margin);
    if (was_on_floor && !_on_floor && !moving_up) _snap_to_floor(snap);
    _place();
    return velocity;
}

// Pushes the capsule out of what it overlaps, each contact only by what the
// pushes before it left, so that many triangles of one plane push once.
void CharacterBody::_depenetrate() {
    const double margin = _settings.safe_margin;
    for (int pass = 0; pass < DEPENETRATION_PASSES; ++pass) {
        glm::dvec3 push(0.0);
        for (const BodyContact& c : _world.body_contacts(_id, _filter)) {
            if (c.distance > -PENETRATION_TOLERANCE) continue;
            const double need = margin - c.distance - glm::dot(push, c.normal);
            if (need > 0.0) push += c.normal * need;
        }
        if (push == glm::dvec3(0.0)) return;
        _position += push;
        _place();
    }
}

glm::dvec3 CharacterBody::_slide(glm::dvec3 velocity, double dt, bool was_on_floor, bool moving_up) {
    const double margin = _settings.safe_margin;
    glm::dvec3 motion = velocity * dt;
    std::vector<glm::dvec3> planes;
    for (int i = 0; i < std::max(1, _settings.max_slides); ++i) {
        if (glm::length(motion) < MIN_MOTION) break;
        const std::optional<SweepHit> hit = _sweep(motion);
        if (!hit) {
            _position += motion;
            break;
        }
        const glm::dvec3 n = hit->normal;
        const glm::dvec3 touch = _position + motion * hit->fraction;
        glm::dvec3 remaining = motion * (1.0 - hit->fraction);
        glm::dvec3 slide_normal = n;
        switch (_classify(n)) {
        case Surface::FLOOR:
            _on_floor = true;
            _floor_normal = n;
            // Straight up from a floor: a push along a sloped normal would make
            // a body standing still creep downhill.
            _position = touch + _up * (margin / std::max(glm::dot(n, _up), 0.1));
            if (_settings.stop_on_slope && glm::length(normalized_or(velocity, glm::dvec3(0.0)) + _up) < 0.01)
                return glm::dvec3(0.0);
            break;
        case Surface::CEILING:
            _on_ceiling = true;
            _position = touch + n * margin;
            break;
        case Surface::WALL: {
            _on_wall = true;
            _wall_normal = n;
            const glm::dvec3 flat = reject(n, _up);
            if (_settings.block_on_wall && (was_on_floor || _on_floor) && !moving_up && glm::length(flat) > 1e-6) {
                // Standing on a floor, a steep slope stops the body flat, and
                // the floor holds it: no part of the motion climbs or sinks.
                slide_normal = glm::normalize(flat);
                remaining = reject(remaining, _up);
            }
            _position = touch + slide_normal * margin;
            break;
        }
        }
        planes.push_back(slide_normal);
        motion = clip_to_planes(remaining, planes);
        velocity = clip_to_planes(velocity, planes);
    }
    return velocity;
}

// Sweeps down by the snap length, sliding along walls on the way (over a
// step's edge the rounded bottom first meets the edge, not the floor below).
// The body moves only when a floor ends the sweep.
void CharacterBody::_snap_to_floor(double length) {
    const double margin = _settings.safe_margin;
    const glm::dvec3 start = _position;
    glm::dvec3 motion = -_up * length;
    std::vector<glm::dvec3> planes;
    for (int i = 0; i < std::max(1, _settings.max_slides); ++i) {
        if (glm::length(motion) < MIN_MOTION) break;
        const std::optional<SweepHit> hit = _sweep(motion);
        if (!hit) break;
        const glm::dvec3 n = hit->normal;
        const glm::dvec3 touch = _position + motion * hit->fraction;
        if (_classify(n) == Surface::FLOOR) {
            _position = touch + _up * (margin / std::max(glm::dot(n, _up), 0.1));
            _on_floor = true;
            _floor_normal = n;
            return;
        }
        _position = touch + n * margin;
        planes.push_back(n);
        motion = clip_to_planes(motion * (1.0 - hit->fraction), planes);
    }
    _position = start;
}

}  // namespace engine
