#pragma once
// LandClaims: who owns a piece of land. A placed safe or a landed ship claims
// a square of 50 m around itself, in the tangent plane there, for its owner's
// account. The safes are kept in an index of their own, so a claim test costs
// the number of claims, not the number of objects on the planet.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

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

    // Safes by an id of the caller's choice (kept in placing order). Setting
    // an existing id moves or re-owns it.
    void set_safe(uint64_t id, const ClaimAnchor& anchor);
    void remove_safe(uint64_t id);
    void clear();
    int safe_count() const { return int(_safes.size()); }

    // The account claiming pos, or 0: safes first in placing order, then the
    // given ships (landed ones only: the caller leaves flying ships out).
    // With only != 0 just that account's claims count.
    int64_t owner_at(const glm::dvec3& pos, int64_t only, std::span<const ClaimAnchor> ships = {}) const;

private:
    struct Safe {
        uint64_t id;
        ClaimAnchor anchor;
    };
    std::vector<Safe> _safes;
    std::unordered_map<uint64_t, size_t> _slot_of;
};
