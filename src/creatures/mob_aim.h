#pragma once
// How the hero's hands and weapons find a creature to strike: the living mob
// nearest along a ray within a reach, not behind a block. The creatures part
// of the World implements it; World::part<MobAim>() finds it, and without it
// nothing is found.
//
//   MobAim* aim = world.part<MobAim>();
//   if (HandStrikeable* mob = aim ? aim->mob_on_ray(eye, forward, 3.0) : nullptr)
//       mob->take_damage(4.0, hero_position);           // a blow
//   aim->shoot_mob_on_ray(muzzle, dir, 110.0, 12.0, shooter_position);  // a shot
//
// Online the mob only shows the hit and asks the server, which keeps the hit
// points and gives the loot to the killer alone; offline it loses them at once.
#include <optional>

#include <glm/vec3.hpp>

class HandStrikeable;
class ShotTarget;

class MobAim {
public:
    virtual ~MobAim() = default;
    virtual HandStrikeable* mob_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double reach) = 0;
    // What a shot along the ray strikes first among the creatures, with the
    // point where it enters; none within `range`.
    struct ShotHit {
        ShotTarget* target = nullptr;
        glm::dvec3 point{0.0};
    };
    virtual std::optional<ShotHit> shot_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range) = 0;
    // A ranged hit on the mob along the ray; false when none is there.
    virtual bool shoot_mob_on_ray(const glm::dvec3& origin, const glm::dvec3& dir, double range, double damage,
                                  const glm::dvec3& from) = 0;
};
