#pragma once
// The walking body a creature moves with: a capsule that slides on the
// planet's collision under its own up. The game gives each creature an
// engine character body; tests give a plain sphere floor.
#include <glm/vec3.hpp>

class MobBody {
public:
    virtual ~MobBody() = default;
    virtual glm::dvec3 position() const = 0;
    virtual void set_position(const glm::dvec3& p) = 0;
    // Moves by velocity × dt against the collision; returns the velocity left.
    virtual glm::dvec3 move_and_slide(const glm::dvec3& velocity, const glm::dvec3& up, double dt) = 0;
    virtual bool on_floor() const = 0;
    virtual bool on_wall() const = 0;
    // The capsule's size and the height of its centre above the feet.
    virtual void fit_capsule(double radius, double height, double centre) = 0;
    // Collision layer 1: off once the creature is dead.
    virtual void set_collides(bool on) = 0;
    virtual bool collides() const = 0;
};
