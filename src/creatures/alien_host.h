#pragma once
// What an alien needs of the world beyond a zombie's needs: the ground
// under a burrower, the soil a worm may cross, the other aliens (screams,
// horns), new aliens (kids), the site boss's death, prey that hears or is
// slowed, and the spears the Kvarra throw. The alien pack answers from the
// World; tests answer from a small flat world.
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/zombie.h"

class Alien;

class AlienHost : public ZombieHost {
public:
    // The radius of the ground surface under a point; 0 where none is loaded.
    virtual double ground_radius_below(const glm::dvec3& pos) const = 0;
    // The top block under a point; -1 where its column is not loaded.
    virtual int top_block_below(const glm::dvec3& pos) const = 0;
    // A new alien of the kind standing at a point (online claimed as this
    // client's); null when none was made.
    virtual Alien* spawn_alien(int kind, const glm::dvec3& pos) = 0;
    // The living aliens of the active planet.
    virtual std::vector<Alien*> alien_list() const = 0;
    virtual void alien_died(Alien& a) = 0;
    // A blow on another player that the server passes on: effect 1 slows,
    // 2 is a spear's.
    virtual void attack_player_fx(int peer, double damage, const glm::dvec3& from, int effect) = 0;
    // The local hero's slow after a resin walker's blow.
    virtual void slow_hero(double seconds) = 0;
    // The prey's quiet boots and the noise it makes (peer 0: the local hero).
    virtual bool prey_quiet(int peer) const = 0;
    virtual double prey_noise(int peer) const = 0;
    // A spear leaves a Kvarra's hand toward a point; harmless replays hurt nobody.
    virtual void throw_spear(Alien& thrower, const glm::dvec3& at, int peer, bool harmless) = 0;
    virtual void alien_hurt_sound(const Alien& a) = 0;
};
