#pragma once
// The checks every mirrored object from the server passes before the World
// builds anything of it: a planet index of the system, a point that is a
// finite place near a planet (at least 1 m from its centre, which gives no
// up to stand by), a basis whose axes can be normalised and are
// not parallel, a block cell (or the empty cell, face -1) on the grid, an
// item count one message may carry. A value that fails is dropped whole by
// the caller, which warns through World::_warn_net_row.
#include <cstdint>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "planet/block_cell.h"

class MirrorCheck {
public:
    static constexpr int PLANETS = 6;
    // Every place on or around a planet lies well inside this (metres).
    static constexpr double FAR = 1.0e5;
    static constexpr double MIN_AXIS = 1e-6;
    static constexpr int64_t COUNT_MAX = 9999;

    static bool planet(int64_t index) { return index >= 0 && index < PLANETS; }
    static bool finite(double v);
    static bool finite(const glm::dvec3& v);
    static bool point(const glm::dvec3& p);
    static bool count(int64_t n) { return n >= 1 && n <= COUNT_MAX; }
    // x, y normalised and z = x × y; none for a short, non-finite or
    // parallel pair (a degenerate frame would draw the object flat).
    static std::optional<glm::dmat3> basis(const glm::dvec3& bx, const glm::dvec3& by);
    // Face 0..5 with indices on the grid; with `none_ok` also the empty
    // cell, face -1 (its other values are not read).
    static bool cell(int64_t face, int64_t i, int64_t j, int64_t y, bool none_ok);
    // A real that is a whole number in the range, as the integers of a row.
    static bool whole(double v, double lo, double hi);
};
