#pragma once
// The Kvarra village of the desert camp: while the player is within 220 m of
// the camp's centre it keeps seven warriors within 130 m of it (other
// players' puppets count too). The first approach fills it with up to four at
// the tents in order; then one more comes at a random tent every 25 to 45 s
// (the first after 20 to 35 s). Leaving beyond 220 m lets it fill again on
// the next approach. Nothing comes while the player sits in or rides a ship.
#include <array>

#include <glm/vec3.hpp>

#include "creatures/alien_pack.h"
#include "creatures/derelict_site.h"
#include "creatures/life_world.h"
#include "engine/core/rng.h"

class KvarraVillage {
public:
    static constexpr int POP = 7;
    static constexpr int FIRST_FILL = 4;
    static constexpr double NEAR = 220.0;
    static constexpr double COUNT_R = 130.0;
    // The tents, in the camp's frame (x east, y up, z south).
    static constexpr std::array<glm::dvec3, 5> TENTS = {
        glm::dvec3{-4.2, 0.4, -3.6}, glm::dvec3{0.9, 0.4, -5.4}, glm::dvec3{4.5, 0.4, -3.4},
        glm::dvec3{-5.2, 0.4, 2.0}, glm::dvec3{4.2, 0.4, 3.5}};

    KvarraVillage(AlienPack& aliens, LifeWorld& world) : _aliens(aliens), _world(world) {}
    void set_seed(int64_t seed) { _rng.set_seed(seed * 41 + 0x7E47); }

    // One frame with the player at `player`; `site` is the camp.
    void update(double delta, const DerelictSite& site, const glm::dvec3& player, bool in_ship);
    // A warrior at tent t (modulo the five), on the ground by it.
    Alien* spawn_at_tent(const DerelictSite& site, int tent);

    bool filled() const { return _filled; }
    double timer() const { return _timer; }
    int living(const DerelictSite& site) const;

private:
    AlienPack& _aliens;
    LifeWorld& _world;
    engine::Rng _rng{0x7E47};
    bool _filled = false;
    double _timer = 0.0;
};
