#pragma once
// WalkAhead: how far along a planned way the body may walk in a straight
// line. The path finder steps to the four side neighbours only, so a way
// across the grid comes out as a staircase of one-metre legs; walked from
// cell centre to cell centre the body turns a right angle at every cell,
// lets go of the forward key in each turn and never sprints. Over level
// open ground the corners can be cut: the body heads for the farthest
// waypoint a straight walk reaches over the same cells' kind of ground
// (standable, dry, no furniture, no zone the path keeps out of), at the same layer, with room for
// the body's width on both sides. A line may go down one layer on the way,
// onto ground it keeps to from there on: a drop of one metre lands at half
// the speed a fall starts to hurt at, and the body sails over it with its
// forward speed. Steps up (a jump) and deeper drops are walked as planned.
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_path.h"

class WalkAhead {
public:
    // Waypoints looked ahead of the one being walked to.
    static constexpr size_t LOOK = 10;
    // Metres between the tests along the line.
    static constexpr double SAMPLE = 0.25;
    // Half the body's width with a margin: the room a line needs beside it.
    static constexpr double HALF_WIDTH = 0.45;
    // Layers a straight line may go down.
    static constexpr int DROP_LAYERS = 1;

    // The index of the farthest waypoint in [from, until] (and at most LOOK
    // past `from`) that the body at `me` reaches by a straight level walk;
    // `from` itself when none beyond it is.
    static size_t farthest(const BotPath& cells, const glm::dvec3& me, const std::vector<glm::dvec3>& path,
                           size_t from, size_t until);

private:
    // From the ground at layer `from` to the ground at `to` (the same or
    // DROP_LAYERS lower), never back up once down.
    static bool clear_line(const BotPath& cells, const glm::dvec3& a, const glm::dvec3& b, int from, int to);
    static bool ground_at(const BotPath& cells, const glm::dvec3& p, int layer);
    // Room for a body that walks off an edge at `from` over ground at `layer`
    // below: the cells it passes through before it lands are open too.
    static bool room_over(const BotPath& cells, const glm::dvec3& p, int layer, int from);
    // Inside (or within the body's width of) a zone the path keeps out of;
    // as for the path, a zone the walk starts in does not count.
    static bool kept_out(const BotPath& cells, const glm::dvec3& p, const glm::dvec3& start);
    static bool room_at(const BotPath& cells, const glm::dvec3& p, int layer);
};
