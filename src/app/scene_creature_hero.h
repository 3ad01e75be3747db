#pragma once
// The creatures' side of the game scene: the local Player as their prey and
// listener, and online the other players' figures for the guard robots'
// bolts and the sabers that turn them.
#include "creatures/creature_hero.h"
#include "engine/core/rng.h"

class Net;
class World;

class SceneCreatureHero final : public CreatureHero {
public:
    SceneCreatureHero(World& world, Net* net) : _world(world), _net(net) {}

    void hurt(int amount, const glm::dvec3& from) override;
    void spear_hit(double damage, const glm::dvec3& from) override;
    void slow(double seconds) override;
    bool quiet() const override;
    double noise() const override;
    bool in_ship() const override;
    std::optional<WatcherHost::Camera> camera() const override;
    std::optional<glm::dvec3> player_body(int peer) const override;
    bool saber_blocks(int peer, const glm::dvec3& from) override;

private:
    World& _world;
    Net* _net;
    // Another player's saber turns a bolt by chance; the roll is this
    // client's own, seeded the same every game.
    engine::Rng _roll{int64_t(0x5AB3)};
};
