#pragma once
// The use action: whatever the selected belt item is for, in a fixed order
// of cases, ending with placing a plain block against the aimed face, a pod
// or a cube prop. Also the cell checks that block and prop placing share and
// the orientation of placed logs. Keeps no state between uses.
#include <optional>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"
#include "player/hand_effects.h"
#include "player/hand_hero.h"
#include "player/hand_reach.h"
#include "player/hand_world.h"
#include "player/use_actions.h"

class BlockPlacer {
public:
    static constexpr const char* TEXT_CELL_TAKEN = "Клетка занята постройкой";
    static constexpr const char* TEXT_ON_TABLE = "На столе: ";
    static constexpr double OVERLAP_UP = 1.35;       // metres along the hero's up
    static constexpr double OVERLAP_SIDE = 0.85;     // metres in the tangent plane

    struct Links {
        HandHero& hero;
        HandWorld& world;
        HandEffects& fx;
        HandReach& reach;
        UseActions& uses;
    };

    explicit BlockPlacer(Links links) : _l(links) {}

    // The use action (right button, the touch button "build").
    void place_block();

    // A cell whose centre lies within the hero's standing space.
    static bool overlaps_player(const BlockCell& cell, const glm::dvec3& hero_pos, const glm::dvec3& hero_up);
    // The log id lying along the chosen axis: beside the aimed block across
    // the face that differs, upright on an upright log, else along the look.
    static int log_orient(int log, const ViewTarget& target, const BlockCell& cell, const glm::dvec3& aim);

    // Why the use action would set no plain block of `item` into `cell`, the
    // cell before the aimed face, with the hero where it stands; the action
    // itself keeps this rule, so a caller may ask it before it aims. Taken
    // is a cell that holds a block other than air or water (or water for
    // water); the hero's own body in the cell refuses a solid block, and so
    // does a prop standing in or reaching into it (a door's upper half, the
    // ground about a bed).
    enum class Refusal { NONE, TAKEN, HERO_IN_CELL, PROP_IN_CELL };
    Refusal plain_refusal(const BlockCell& cell, int item) const;

    // A free spot for a bed's cell: air at pos, solid ground 1 m below it,
    // touchable, and no body or prop in the cell.
    bool bed_cell_free(const glm::dvec3& pos) const;

private:
    bool _overlaps_player(const BlockCell& cell) const;
    void _give_back_if_refused(BlockWrite write, const BlockCell& cell, int placed, int item);
    void _place_against_pod(int item, const BlockCell& cell);
    void _place_plain(int item);

    Links _l;
};
