#pragma once
// What the items need of the rest of the game: the sky's day clock (wild
// potatoes come up by night), the Unix clock the beach stones keep their
// times by, the sounds of a gathered mushroom's twig and a crumbling grave,
// and the creatures' regrowth of a gathered mushroom's spot. The game's items
// link implements it (app/); a server or a scene without sound or sky
// answers with silence and no clock, as the link does for a missing part.
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "items/wild_spawner.h"

struct ItemWorld {
    virtual ~ItemWorld() = default;
    // None without a sky clock.
    virtual std::optional<DayTime> day_clock() const = 0;
    virtual double unix_seconds() const = 0;
    virtual void twig_snap(const glm::dvec3& at, int64_t seed) = 0;
    virtual void grave_crumble(const glm::dvec3& at, int seed) = 0;
    // A mushroom was gathered here (the spot stays bare for a while).
    virtual void mushroom_picked(const glm::dvec3& at) = 0;
};
