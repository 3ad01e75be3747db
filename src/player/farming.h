#pragma once
// The hero's farming acts, reached through the use action with the matching
// item in hand: the hoe turns dirt or grass into farmland, a potato aimed at
// farmland is planted as a potato plant, and a sapling is planted in the
// cell above grass or dirt to grow into a tree. One press each, with no
// cooldown and no wear.
#include "player/hand_hero.h"
#include "player/hand_world.h"

class World;

class Farming {
public:
    static constexpr double POTATO_GAP = 0.8;
    static constexpr const char* TEXT_HOE = "Тяпкой рыхлят землю или дёрн";
    static constexpr const char* TEXT_TILLED = "Земля вскопана - можно сажать картошку";
    static constexpr const char* TEXT_POTATO_TAKEN = "Здесь уже растёт картошка";
    static constexpr const char* TEXT_POTATO_PLANTED = "Картошка посажена. Созреет через пять минут";
    static constexpr const char* TEXT_SAPLING_SOIL = "Росток сажают в траву или землю";
    static constexpr const char* TEXT_SAPLING_PLANTED = "Росток посажен - дереву нужно время";

    Farming(HandHero& hero, HandWorld& hands_world, World& world) : _hero(hero), _hw(hands_world), _world(world) {}

    bool aiming_at_farmland() const;
    void till_soil();
    void plant_potato();
    void plant_sapling();

private:
    // A potato plant among the World's children, not being freed, stands
    // within 0.8 m of the spot.
    bool _potato_at(const glm::dvec3& spot) const;

    HandHero& _hero;
    HandWorld& _hw;
    World& _world;
};
