#pragma once
// The local hero and the other players as the creatures meet them: whom a
// bite, a spear or a resin blow lands on, what the pale hear, where the
// watcher's eye is, and where a guard robot's bolt flies. The game scene
// implements it on its Player and the online layer's figures
// (app/scene_creature_hero.h); a bare World in a test has none, and then
// no blow reaches a hero and a bolt only finds the local player's body.
#include <optional>

#include <glm/vec3.hpp>

#include "creatures/watcher.h"

class CreatureHero {
public:
    virtual ~CreatureHero() = default;
    // A wolf's bite or a rooster's peck, from where the creature stands.
    virtual void hurt(int amount, const glm::dvec3& from) = 0;
    // A Kvarra spear, by the hero's own spear rule.
    virtual void spear_hit(double damage, const glm::dvec3& from) = 0;
    // A resin walker's blow slows the hero for the seconds given.
    virtual void slow(double seconds) = 0;
    // Quiet boots, and the noise the hero made lately.
    virtual bool quiet() const = 0;
    virtual double noise() const = 0;
    // Seated in a ship or aboard one.
    virtual bool in_ship() const = 0;
    // The hero's camera; none without a hero.
    virtual std::optional<WatcherHost::Camera> camera() const = 0;
    // A player's body by peer (0 the local hero); none when gone.
    virtual std::optional<glm::dvec3> player_body(int peer) const = 0;
    // The saber in that player's hand turns a bolt from `from`.
    virtual bool saber_blocks(int peer, const glm::dvec3& from) = 0;
};
