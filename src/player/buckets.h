#pragma once
// The hero's buckets: an empty bucket is filled from water within reach
// (by the use action, or every 0.6 s while the mine control is held over
// water), and a full one is poured into the air cell in front of the aimed
// face. Filling never changes the water body; pouring writes one water
// block, which the World may refuse with its own notice.
#include <functional>

#include "player/hand_effects.h"
#include "player/hand_hero.h"
#include "player/hand_world.h"

class Buckets {
public:
    static constexpr double MARCH_FROM = 0.2;
    static constexpr double MARCH_STEP = 0.1;
    static constexpr const char* TEXT_AIM_POUR = "Прицелься, куда вылить";
    static constexpr const char* TEXT_POURED = "Вода вылита";
    static constexpr const char* TEXT_NO_WATER = "Ведро наполняют из водоёма: подойди к воде и ударь по ней";
    static constexpr const char* TEXT_FILLED = "Ведро полное - можно нести в кастрюлю";

    struct Links {
        HandHero& hero;
        HandWorld& world;
        HandEffects& fx;
    };

    explicit Buckets(Links links) : _l(links) {}

    // How far the hands reach (the hero's reach); 0 reaches nothing.
    std::function<double()> reach;
    // The hand's swing starts (the mining step owns it).
    std::function<void()> swing;

    // The use action with a bucket: an empty one fills, a full one pours.
    void use(int item);
    // From the eye along the view, 0.2 m to the reach in 0.1 m steps: true at
    // the first water, false at the first other non-air block or the end.
    bool water_in_reach() const;
    // One empty bucket becomes a full one; false without an empty bucket or
    // without water in reach.
    bool fill();
    void pour();

private:
    Links _l;
};
