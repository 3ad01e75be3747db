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
//
// Safes of one owner whose squares are the same prism (stacked in one column
// with one east, or heaped on one spot) are filed once, under their lowest
// id: a heap of them costs the test what one safe costs. Only a point within
// a millimetre of the prism's edge, which that safe does not claim, asks the
// others one by one.
#include <cstdint>
#include <array>
#include <map>
#include <optional>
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
    // The owner of the lowest-id anchor of another owner whose square
    // overlaps a's by more than a sliver (squares that only touch along an
    // edge do not); 0 for none. Each square is taken flat in a's tangent
    // plane, which is true to the metre for squares that can meet.
    int64_t other_overlap(const ClaimAnchor& a) const;

private:
    struct Entry {
        int64_t id;          // the lowest of its prism's
        double full_radius;  // every point of the cell up to here is claimed
        double part_radius;  // no point of the cell beyond here is
        glm::dvec3 east{0.0}, side{0.0};
        const std::vector<int64_t>* twins;  // the prism's ids, this one first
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
    // 1 when the entry's safe surely claims pos, 0 when neither it nor a
    // twin does, -1 when pos lies so near the edge that exact tests decide.
    static int quick_claims(const Entry& e, const glm::dvec3& pos);
    // Whether a twin of the entry under `best` claims pos (which the entry's
    // own safe does not); its id in `found`.
    bool twin_claims(const Entry& e, const glm::dvec3& pos, int64_t best, int64_t& found) const;
    // The lowest id under `best` in the cell that claims pos; best unchanged for none.
    void scan(const std::vector<Group>& groups, const glm::dvec3& pos, double radius, Who who, int64_t& best,
              int64_t& owner) const;

    // One owner's prism: its axes, rounded to TWIN_GRID.
    using PrismKey = std::array<int64_t, 7>;
    static std::optional<PrismKey> prism_of(const ClaimAnchor& a);
    void file(int64_t id, const ClaimAnchor& a, const std::vector<int64_t>* twins);
    void unfile(int64_t id, const ClaimAnchor& a);

    std::map<int64_t, ClaimAnchor> _anchors;  // id order, for the exact test and the deep walk
    std::map<PrismKey, std::vector<int64_t>> _prisms;  // the ids of each prism, in id order
    Cells _cells;
};
