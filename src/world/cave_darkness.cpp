/*
 * Registers a frame step that turns the openness at the followed eye into light factors and sends
 * them out through the World. start has to create the tracker before the step can run, because
 * update uses it unchecked.
 */
#include "world/cave_darkness.h"

#include <glm/geometric.hpp>

#include "world/followed_body.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "world/world_look.h"

void CaveDarkness::start(World& world) {
    _open = std::make_unique<SkyOpenness>(world.blocks().access());
    world.add_frame_step(FrameStep::CAVE_DARKNESS, [this, &world](double delta) { update(world, delta); });
}

void CaveDarkness::clear_planet(World&) {
    if (_open) _open->reset();
}

void CaveDarkness::update(World& world, double delta) {
    const auto* body = dynamic_cast<const FollowedBody*>(world.player);
    double k = 1.0;
    if (world.space_mode || !body) {
        // Forgets the old surroundings, so measuring starts afresh when a body is followed again.
        _open->reset();
    } else {
        const glm::dvec3 eye = body->followed_eye();
        const double r = glm::length(eye);
        const glm::dvec3 up = r > 1.0 ? eye / r : glm::dvec3(0, 1, 0);
        k = _open->update(delta, eye, up, world.blocks().access().edit_serial());
    }
    world.notify_sky_dimmed(SkyOpenness::dimming(k, WorldLook::sun_shadows(world)));
}

bool CaveDarkness::ray_to_sky(const glm::dvec3& from, const glm::dvec3& dir) const {
    // Before start there is no tracker, and the sky counts as reachable.
    return !_open || _open->ray_to_sky(from, dir);
}
