#pragma once
// A kinematic capsule that walks on any surface under a per-step up
// direction: on a planet "up" points away from the centre and changes
// everywhere, so every move takes its own up.
//
// move_and_slide() runs, in order: push out of anything the capsule overlaps
// (a block placed into it, terrain streamed in around it); a slide loop of up
// to max_slides sweeps, each clipping the motion and the velocity against the
// surface hit; then, when the body stood on a floor before this move, lost it
// and is not moving up, a separate downward sweep of floor_snap_length that
// puts it back on the floor. That sweep is at least twice the safe margin
// long, so a body resting on a floor reads as on it every step. A surface is a floor when its normal is within
// max_floor_angle of up, a ceiling within that angle of -up, else a wall.
// The same inputs on the same world always give the same result.
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace engine {

struct CharacterSettings {
    double max_floor_angle = 0.7853981633974483;  // radians, 45°
    double floor_snap_length = 0.1;                // metres; 0 keeps only contact within twice the margin
    int max_slides = 4;
    double safe_margin = 0.002;  // gap kept to surfaces; well above float rounding at planet scale
    bool stop_on_slope = true;   // a body pressed straight down onto a floor does not creep down it
    bool block_on_wall = true;   // on a floor, a wall is slid along flat: no climbing steep slopes
    double max_speed = 1000.0;   // m/s; faster velocities are cut to it (a sweep of kilometres misses thin walls)
};

class CharacterBody {
public:
    // The world must outlive the body.
    CharacterBody(PhysicsWorld& world, const CharacterDesc& desc);
    ~CharacterBody();
    CharacterBody(const CharacterBody&) = delete;
    CharacterBody& operator=(const CharacterBody&) = delete;

    BodyId id() const { return _id; }
    CharacterSettings& settings() { return _settings; }
    const CharacterSettings& settings() const { return _settings; }
    double radius() const { return _radius; }
    double height() const { return _height; }

    glm::dvec3 position() const { return _position; }
    // Teleports (no sweep); a non-finite position is ignored.
    void set_position(const glm::dvec3& position);
    glm::dvec3 up() const { return _up; }
    // Turns the capsule to a new up; a zero or non-finite up is ignored.
    void set_up(const glm::dvec3& up);

    // Moves by velocity × dt and returns the velocity after sliding (the parts
    // into the surfaces hit are removed). A zero or non-finite up keeps the last
    // up; a non-finite velocity counts as zero, one above max_speed is cut to
    // it; dt ≤ 0 or not finite moves nothing.
    glm::dvec3 move_and_slide(const glm::dvec3& velocity, const glm::dvec3& up, double dt);

    bool is_on_floor() const { return _on_floor; }
    bool is_on_wall() const { return _on_wall; }
    bool is_on_ceiling() const { return _on_ceiling; }
    glm::dvec3 floor_normal() const { return _floor_normal; }  // zero when not on a floor
    glm::dvec3 wall_normal() const { return _wall_normal; }    // zero when not on a wall
    // Sweeps the last move used (slide and snap), for measurements.
    int last_sweep_count() const { return _sweeps; }

    // Bodies this character passes through (its own moves only).
    void add_collision_exception(BodyId body);
    void remove_collision_exception(BodyId body);
    const std::vector<BodyId>& collision_exceptions() const { return _filter.exclude; }

private:
    enum class Surface { FLOOR, WALL, CEILING };
    Surface _classify(const glm::dvec3& normal) const;
    void _place();
    void _depenetrate();
    glm::dvec3 _slide(glm::dvec3 velocity, double dt, bool was_on_floor, bool moving_up);
    void _snap_to_floor(double length);
    std::optional<SweepHit> _sweep(const glm::dvec3& motion);

    PhysicsWorld& _world;
    BodyId _id = NO_BODY;
    CharacterSettings _settings;
    QueryFilter _filter;
    double _radius;
    double _height;
    glm::dvec3 _position;
    glm::dvec3 _up{0.0, 1.0, 0.0};
    bool _on_floor = false;
    bool _on_wall = false;
    bool _on_ceiling = false;
    glm::dvec3 _floor_normal{0.0};
    glm::dvec3 _wall_normal{0.0};
    int _sweeps = 0;
};

}  // namespace engine
