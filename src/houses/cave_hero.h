#pragma once
// What cave life needs of the local hero: where it is and looks, and the few
// things the caves do to it (a slow, a sickness, a notice, the torch, a jolt).
// The game's hero implements it (app/cave_hero_link.h); a test hero fakes it.
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

class CaveHero {
public:
    virtual ~CaveHero() = default;
    // The body's centre (feet 0.9 m below it) and its up.
    virtual glm::dvec3 position() const = 0;
    virtual glm::dvec3 up() const = 0;
    // The view's eye and unit forward; false without a camera.
    virtual bool view(glm::dvec3& eye, glm::dvec3& forward) const = 0;
    // Moves at the slowed pace for at least this long; no notice.
    virtual void slow_at_least(double seconds) = 0;
    // Sick (health draining) for at least this long.
    virtual void sicken_at_least(double seconds) = 0;
    // Shows a notice; false when the hero has no HUD to show it on.
    virtual bool notify(std::string_view text) = 0;
    // The torch's light energy; nothing while the hero has no torch light.
    virtual std::optional<double> torch_energy() const = 0;
    virtual void set_torch_energy(double energy) = 0;
    // The held view's start, as of a hard grab.
    virtual void jolt() = 0;
};
