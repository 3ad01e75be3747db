#pragma once
// The walking body a creature moves with: a capsule that slides on the
// planet's collision under its own up. The game gives each creature an
// engine character body; tests give a plain sphere floor.
#include <optional>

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

    // The collision capsule where it stands now: centre, its own axis (the
    // up it was last moved under), radius and full height. A body without a
    // collision shape has none, and no part of it counts as its head.
    struct Capsule {
        glm::dvec3 centre{0.0};
        glm::dvec3 axis{0.0, 1.0, 0.0};
        double radius = 0.0;
        double height = 0.0;
    };
    virtual std::optional<Capsule> capsule() const = 0;
};
