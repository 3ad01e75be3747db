#pragma once
// LandClaims: who owns a piece of land. A placed safe or a landed ship claims
// a square of 50 m around itself, in the tangent plane there, for its owner's
// account. The server checks its stored rows with the same square, so a
// client's refusal and the server's agree.
#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

// One claiming anchor: where it stands, its own east axis (any vector whose
// tangent part gives east) and the owner's account (0 claims nothing).
struct ClaimAnchor {
    glm::dvec3 at{0.0};
    glm::dvec3 east_hint{1.0, 0.0, 0.0};
    int64_t owner = 0;
};

class LandClaims {
public:
    static constexpr double CLAIM_SIDE = 50.0;
    static constexpr double HALF_SIDE = CLAIM_SIDE / 2.0;

    // pos lies in the square of half side `half` around `at` (edges inside).
    // An east hint with no tangent part makes no square.
    static bool in_square(const glm::dvec3& pos, const glm::dvec3& at, const glm::dvec3& east_hint, double half);

    // The anchor claims pos: it has an owner, the owner is `only` when only
    // is not 0, and pos lies in its square.
    static bool claims(const ClaimAnchor& a, const glm::dvec3& pos, int64_t only) {
        return a.owner != 0 && (only == 0 || a.owner == only) && near_enough(pos, a.at, HALF_SIDE) &&
               in_square(pos, a.at, a.east_hint, HALF_SIDE);
    }
    // Cheap test without roots: the tangent distance of pos from `at` is at
    // most the square's half diagonal. Every point of the square passes.
    static bool near_enough(const glm::dvec3& pos, const glm::dvec3& at, double half);

    // The first anchor in order that claims pos, its owner; else 0.
    static int64_t owner_at(const glm::dvec3& pos, int64_t only, std::span<const ClaimAnchor> anchors);
};
