// The World's shot drawing (shot_fx.h).
#include "world/shot_fx.h"
#include "world/world.h"

void World::draw_shot(const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour, bool hit) {
    ShotFx::draw(*this, from, to, colour, hit);
}
