#pragma once
// The game's hero as cave life sees it: the Player found under the World's
// scene, asked afresh on every call, so a hero printed anew is followed.
#include "houses/cave_hero.h"

class Player;
class World;

class CaveHeroLink final : public CaveHero {
public:
    explicit CaveHeroLink(World& world) : _world(world) {}

    // The hero the World follows now, or null (in a ship, dead, none yet).
    CaveHero* current();

    glm::dvec3 position() const override;
    glm::dvec3 up() const override;
    bool view(glm::dvec3& eye, glm::dvec3& forward) const override;
    void slow_at_least(double seconds) override;
    void sicken_at_least(double seconds) override;
    bool notify(std::string_view text) override;
    std::optional<double> torch_energy() const override;
    void set_torch_energy(double energy) override;
    void jolt() override;

private:
    World& _world;
    Player* _p = nullptr;
};
