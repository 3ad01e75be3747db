#pragma once
// What the rest of the planet reads of a ship without knowing the ship: its
// flight phase (0 standing), whether it flies, its place, the east axis its
// land claim is squared to and its owner. Launch pads, land claims and landing
// checks look for it among the World's children and the group "ships".
#include <cstdint>

#include <glm/vec3.hpp>

class ShipMarker {
public:
    static constexpr const char* GROUP = "ships";
    virtual ~ShipMarker() = default;
    virtual int ship_phase() const = 0;
    virtual bool ship_flying() const = 0;
    virtual glm::dvec3 marker_position() const = 0;
    virtual glm::dvec3 marker_east() const = 0;
    virtual int64_t ship_owner() const = 0;  // 0: nobody's
};
