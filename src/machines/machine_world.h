#pragma once
// What the machines need of the game scene they run in: the local player as
// a prop user, the sky's storm and day length, the hero's tech tree and open
// panels, and the camera. The game's machines link implements it (app/);
// without one (a tool's or a test's own context) every machine runs as on a
// server: no hero, no sky, no camera.
#include <optional>

#include <glm/vec3.hpp>

class PlacedProp;
class PropUser;

struct MachineWorld {
    virtual ~MachineWorld() = default;
    // The local player as a prop user, or null (no hero yet).
    virtual PropUser* local_player() = 0;
    // The sky: storm amount 0..1 and the day's length in seconds (0: no sky).
    virtual double storm() const = 0;
    virtual double day_length() const = 0;
    // Tech tree: an item was made.
    virtual void mark_crafted(int item) = 0;
    // The crafting panel is open: redraw its station output box.
    virtual void refresh_station_out() = 0;
    // The local container panel shows this prop.
    virtual bool pod_shows(const PlacedProp& prop) const = 0;
    // The camera's position, when a 3D camera is active.
    virtual std::optional<glm::dvec3> camera_position() const = 0;
};
