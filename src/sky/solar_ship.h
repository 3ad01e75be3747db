#pragma once
// What the solar system asks of a ship when a planet captures it or when a
// network ship carries the player to another planet. The ship implements it
// alongside its node; a node without it is left where it is.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class SolarShip {
public:
    virtual ~SolarShip() = default;
    virtual glm::dvec3 ship_position() const = 0;
    virtual void set_ship_position(const glm::dvec3& p) = 0;
    virtual glm::dvec3 ship_velocity() const = 0;
    virtual void set_ship_velocity(const glm::dvec3& v) = 0;
    // A landing spot on planet i, or the zero vector.
    virtual glm::dvec3 pick_landing(int planet) = 0;
    virtual void set_land_target(const glm::dvec3& spot) = 0;
    virtual void align_to_surface() = 0;
    virtual void begin_descent() = 0;
    // The local player stands inside, and whether this client pilots it.
    virtual bool local_inside() const = 0;
    virtual bool piloted_here() const = 0;
    virtual glm::dmat4 ship_transform() const = 0;
    virtual void set_ship_transform(const glm::dmat4& xf) = 0;
    // Forget the last frame's motion, so a jump is not carried onto passengers.
    virtual void reset_carry() = 0;
};
