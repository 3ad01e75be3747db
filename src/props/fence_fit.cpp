/*
 * Pure geometry and text rules for fences on the curved grid. cell_fit() measures a cell, while
 * local_dir() and arm_key() turn a grid step into a side of the prop. arms() joins such sides into
 * a comma-separated signature, and split() takes it apart again.
 */
#include "props/fence_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "planet/geom.h"

FenceCellFit FenceFit::cell_fit(int f, int i, int j, int y, const glm::dvec3& x_axis) {
    const double r = Geom::layer_radius(y) + 0.5;
    const glm::dvec3 base = Geom::direction(f, i, j) * r;
    const glm::dvec3 ei = Geom::direction(f, i + 1, j) * r - base;
    const glm::dvec3 ej = Geom::direction(f, i, j + 1) * r - base;
    FenceCellFit out;
    const double li = glm::length(ei), lj = glm::length(ej);
    // The edge closer in line with the prop's x axis becomes the width, whichever way the axis
    // points; a tie goes to i. With edges of 1.1 along i and 0.9 along j and the prop facing along
    // j, width is 0.9 and depth 1.1.
    out.along_i = std::abs(glm::dot(ei / li, x_axis)) >= std::abs(glm::dot(ej / lj, x_axis));
    out.width = out.along_i ? li : lj;
    out.depth = out.along_i ? lj : li;
    out.floor_centre = Geom::direction(f, i + 0.5, j + 0.5) * Geom::layer_radius(y);
    return out;
}

// Height is ignored and a diagonal counts as x: (0.5, 0, -0.5) gives "+x".
std::string FenceFit::arm_key(const glm::dvec3& v) {
    if (std::abs(v.x) >= std::abs(v.z)) return v.x > 0 ? "+x" : "-x";
    return v.z > 0 ? "+z" : "-z";
}

glm::dvec3 FenceFit::local_dir(int f, int i, int j, const glm::dmat3& basis, int di, int dj) {
    const auto axes = Geom::grid_axes(f, i + 0.5, j + 0.5);
    // The basis is orthonormal: its inverse is its transpose.
    return glm::transpose(basis) * (axes[0] * double(di) + axes[1] * double(dj));
}

std::string FenceFit::arms(const std::vector<std::string>& neighbour_keys, const std::vector<std::string>& wall_keys) {
    bool want[4] = {false, false, false, false};
    // Repeated keys collapse into one flag and unknown keys are ignored.
    auto mark = [&want](const std::string& k) {
        for (int n = 0; n < 4; ++n)
            if (k == ARM_KEYS[n]) want[n] = true;
    };
    for (const std::string& k : neighbour_keys) mark(k);
    for (const std::string& k : wall_keys)
        if (k == "+x" || k == "-x") mark(k);
    const int count = int(std::count(std::begin(want), std::end(want), true));
    if (count <= 1) {
        // Fewer than two arms become a full line on the same axis: "+z" alone gives "+z,-z", and
        // no arms give "+x,-x". Two arms at a corner stay as they are.
        const bool z = want[2] || want[3];
        for (bool& w : want) w = false;
        want[z ? 2 : 0] = want[z ? 3 : 1] = true;
    }
    std::string sig;
    for (int n = 0; n < 4; ++n)
        if (want[n]) {
            if (!sig.empty()) sig += ',';
            sig += ARM_KEYS[n];
        }
    return sig;
}

// An empty signature gives no keys, and a trailing comma adds no empty one.
std::vector<std::string> FenceFit::split(const std::string& sig) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < sig.size()) {
        const size_t comma = sig.find(',', at);
        out.push_back(sig.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

std::vector<glm::dvec3> FenceFit::cell_corners(int face, int i, int j, int y) {
    std::vector<glm::dvec3> out(8);
    for (int k = 0; k < 8; ++k) {
        // For example k = 5, binary 101, is the corner at i + 1, j, y + 1.
        const int a = k & 1, b = (k >> 1) & 1, c = (k >> 2) & 1;
        out[size_t(k)] = Geom::direction(face, i + a, j + b) * Geom::layer_radius(y + c);
    }
    return out;
}
