#pragma once
// Cell answers and aim solvers for the bot: whether a body stands in a cell,
// the floor point of a cell, and along which exact direction the hero must
// look so that its own view ray places a block into a cell, meets one face
// of it, or strikes a block. The answers march the same ray the hero does,
// so a direction found here is one the hero really uses.
#include <array>
#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"
#include "world/block_ray.h"

class BotPath;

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
