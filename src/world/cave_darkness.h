#pragma once
// Underground the daylight goes out: every frame, right after the sky clock
// has set its lights, the World measures from the followed body's eye how
// open the sky is and tells every part the factors for the sky's lights
// (`sky_dimmed`); the World's look applies them to the sun, the moon, the
// ambient light, the background, the reflections and the fog. In space or
// without a player nothing is dimmed.
#include <memory>

#include "planet/sky_openness.h"
#include "world/world_component.h"

class CaveDarkness final : public WorldComponent {
public:
    std::string_view component_name() const override { return "cave_darkness"; }
    void start(World& world) override;
    void clear_planet(World& world) override;

    void update(World& world, double delta);
    SkyOpenness* openness() const { return _open.get(); }
    // Whether a ray of 32 m from `from` along the unit `dir` reaches the sky.
    bool ray_to_sky(const glm::dvec3& from, const glm::dvec3& dir) const;

private:
    std::unique_ptr<SkyOpenness> _open;
};
