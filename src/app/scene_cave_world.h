#pragma once
// Cave life's side of the game scene: the World's followed Player as the
// cave hero, the sky part's clock (day 0 in a World without one) and the key
// the app gives this world in the age file.
#include <functional>
#include <string>

#include "app/cave_hero_link.h"
#include "houses/cave_world.h"

class World;

class SceneCaveWorld final : public CaveWorld {
public:
    // An empty key function keeps no age file (a scene that saves nothing).
    SceneCaveWorld(World& world, std::function<std::string()> world_key)
        : _world(world), _hero(world), _world_key(std::move(world_key)) {}

    double game_day() const override;
    CaveHero* hero() override { return _hero.current(); }
    std::string world_key() const override { return _world_key ? _world_key() : std::string(); }

private:
    World& _world;
    CaveHeroLink _hero;
    std::function<std::string()> _world_key;
};
