#pragma once
// The claiming safes of one planet, indexed by direction from the planet's
// centre, so that the claim test of a point reads the few safes whose square
// can reach it instead of every safe.
//
// A safe's claim is a square prism along its own up line through the centre:
// a point lies in it exactly when its offsets along the safe's east and side
// axes are within half the claim's side, and those offsets are the point's
// radius times its direction's dot products with the two axes. So for a cell
// of directions a safe claims every point of the cell up to one radius, no
// point beyond a second one, and only between the two the exact test runs.
// Each safe is filed in every cell its square can touch at the planet's
// lowest layer and above; a point below that layer walks every safe.
//
// Answers equal a walk of the safes in id order: the lowest id that claims.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/geom.h"
#include "planet/land_claims.h"

class ClaimGrid {
public:
    // Cell side in unit-direction space: about 12 m on the ground.
    static constexpr double CELL = 0.004;
    // No block lies below the planet's layer 0.
    static constexpr double BASE_RADIUS = Geom::layer_radius(0);

    // Whose claims count: with `except` every owner but `owner`; otherwise
    // only `owner`, or everyone when it is 0.
    struct Who {
        int64_t owner = 0;
        bool except = false;
        bool keeps(int64_t o) const { return except ? o != owner : owner == 0 || o == owner; }
    };

    void put(int64_t id, const ClaimAnchor& a);
    void remove(int64_t id);
    bool empty() const { return _anchors.empty(); }
    size_t size() const { return _anchors.size(); }

    // The owner of the lowest-id anchor `who` keeps that claims pos; 0 for none.
    int64_t owner_at(const glm::dvec3& pos, Who who) const;

private:
    struct Entry {
        int64_t id;
        double full_radius;  // every point of the cell up to here is claimed
        double part_radius;  // no point of the cell beyond here is
    };
    struct Group {
        int64_t owner;
        double part_radius;          // the largest of its entries'
        std::vector<Entry> entries;  // in id order
    };
    using Cells = std::unordered_map<uint32_t, std::vector<Group>>;

    static uint32_t key_of(const glm::dvec3& unit);
    // Calls visit(key, entry radii) for every cell the anchor's square can touch.
    template <class Visit>
    static void each_cell(const ClaimAnchor& a, Visit visit);
    static void refresh(Group& g);
    // The lowest id under `best` in the cell that claims pos; best unchanged for none.
    void scan(const std::vector<Group>& groups, const glm::dvec3& pos, double radius, Who who, int64_t& best,
              int64_t& owner) const;

    std::map<int64_t, ClaimAnchor> _anchors;  // id order, for the exact test and the deep walk
    Cells _cells;
};
