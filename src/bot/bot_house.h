#pragma once
// Cell answers and aim solvers for the bot: whether a body stands in a cell,
// the floor point of a cell, and along which exact direction the hero must
// look so that its own view ray places a block into a cell, meets one face
// of it, or strikes a block. The answers march the same ray the hero does,
// so a direction found here is one the hero really uses.
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"
#include "world/block_ray.h"

class BotPath;

// What the earthwork check needs of a house plan: the layers it needs, its
// footprint, whether it is a big house, and its columns as (a, b) offsets
// from the corner: all it occupies or reserves (ground), those whose ground
// must lie exactly one layer below the floor (strict), and tilled garden.
struct SiteBlueprint {
    int height = 5;
    int w = 5;
    int d = 5;
    bool big = false;
    std::vector<std::pair<int, int>> ground;
    std::vector<std::pair<int, int>> strict;
    std::vector<std::pair<int, int>> till;
};

// The earthwork of a usable site: cells to empty and cells to fill.
struct SiteEarth {
    std::vector<GridCell> dig;
    std::vector<GridCell> fill;
};

class BotHouse {
public:
    using BlockReader = BlockRay::BlockReader;

    // Feet and head cells not solid, the cell below solid (water is no footing here).
    static bool stand(const BotPath& cells, const GridCell& c);
    static bool stand(const BlockReader& read, const GridCell& c);
    // The centre's direction scaled to the radius of the cell's layer.
    static glm::dvec3 floor_point(const GridCell& c);
    static bool same(const std::optional<BlockRayHit>& hit, const GridCell& c, bool block_side);
    // +i, -i, +j, -j, down, up; on the same face, no wrap.
    static std::array<GridCell, 6> neighbors(const GridCell& c);
    // Five points on the face that t shares with n, just inside n.
    static std::array<glm::dvec3, 5> face_points(const GridCell& t, const GridCell& n);

    // May the player touch this point (the spawn guard, others' land claims)?
    using TouchTest = std::function<bool(const glm::dvec3&)>;
    static constexpr int EDGE = 4;  // columns a site keeps from a face edge
    // Whether a corner cell is a usable site for the plan, and its earthwork;
    // nothing when it is not. `avoid`: homes the site's middle keeps `spread`
    // metres from; `trees`: trees and some water allowed (the colony);
    // `relax` 0..3 raises the earth limit of big houses; `cut_limit`: the
    // most log and leaf cells cut out of the way when trees are allowed.
    static constexpr int CUT_LIMIT = 90;
    static std::optional<SiteEarth> site_plan(const BlockReader& read, const TouchTest& may_touch,
                                              const SiteBlueprint& plan, const GridCell& site,
                                              const std::vector<glm::dvec3>& avoid = {}, bool trees = false,
                                              double spread = 16.0, int relax = 0, int cut_limit = CUT_LIMIT);
    // The middle of a site's ground: the point that keeps `spread` from others' homes.
    static glm::dvec3 site_middle(const SiteBlueprint& plan, const GridCell& site);

    // Whether the player can look from `eye` along the unit `dir`: its view
    // pitches at most the player's pitch limit up or down. Every aim below
    // gives only such directions.
    static bool lookable(const glm::dvec3& eye, const glm::dvec3& dir);
    static std::optional<glm::dvec3> aim_place(const BlockReader& read, const glm::dvec3& eye, const GridCell& t,
                                               double reach);
    static std::optional<glm::dvec3> aim_face(const BlockReader& read, const glm::dvec3& eye, const GridCell& t,
                                              const GridCell& n, double reach);
    static std::optional<glm::dvec3> aim_hit(const BlockReader& read, const glm::dvec3& eye, const GridCell& b,
                                             double reach);

private:
    // Steps 2 and 3 of placing: the face between t and n, when the eye lies
    // on t's side of it; the hit must name t as "prev" (and n as "block"
    // when `need_n`).
    static std::optional<glm::dvec3> _aim_through(const BlockReader& read, const glm::dvec3& eye, const GridCell& t,
                                                  const GridCell& n, double reach, bool need_n);
};
