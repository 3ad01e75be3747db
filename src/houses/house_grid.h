#pragma once
// The cell rules of house life: cell keys and floor points, the house test
// that finds a house around a chest, the path between two cells of one house
// and the walking path over block cells that the cat takes everywhere. Pure
// functions over a block reader, so the client, the tests and the benches
// run them alike.
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "planet/block_cell.h"

namespace house_grid {

inline constexpr int DI[4] = {1, -1, 0, 0};
inline constexpr int DJ[4] = {0, 0, 1, -1};
inline constexpr int DIAG[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
inline constexpr int HOUSE_R = 7;
inline constexpr int ROOF_UP = 6;
inline constexpr int MAX_CELLS = 160;
inline constexpr int WALK_MAX_NODES = 6000;
inline constexpr int WALK_MARGIN = 12;
inline constexpr int WALK_FAR = 64;

// Reads one block; a column outside the face reads as stone.
using Blocks = std::function<int(int face, int i, int j, int y)>;
// A placed prop stands in the cell and blocks a walker (doors, gates and
// beds never do).
using PropBlocks = std::function<bool(const BlockCell& cell)>;

// [floor cell, side]: the wall block on that side may hold a burrow.
struct Candidate {
    BlockCell cell;
    int d = 0;
    bool operator==(const Candidate&) const = default;
};

struct HouseShape {
    std::unordered_set<BlockCell> cells;
    std::vector<BlockCell> list;  // fill order, the chest's cell first
    BlockCell c;
    std::vector<Candidate> cands;
    bool has(const BlockCell& cell) const { return cells.count(cell) != 0; }
};

std::string cell_key(const BlockCell& c);
std::optional<BlockCell> parse_key(const std::string& key);
// The cell of the point 0.3 m above pos along its up.
BlockCell cell_of(const glm::dvec3& pos);
// The floor at the middle of the cell.
glm::dvec3 floor_point(const BlockCell& c);
glm::dvec3 dir_vec(const BlockCell& c, int d);
glm::dvec3 edge_point(const BlockCell& c, int d);

// Reads a block with columns beyond the face as stone.
int block_or_edge(const Blocks& blocks, int face, int i, int j, int y);
bool roofed(const Blocks& blocks, int face, int i, int j, int y);
// The house test for a chest standing in cell c; none when it makes no house.
std::optional<HouseShape> analyze(const Blocks& blocks, const BlockCell& c);
// The floor points of the cells after `from` up to `to` inside one house.
std::vector<glm::dvec3> house_path(const HouseShape& shape, const BlockCell& from, const BlockCell& to);
// An A* walking way over block cells between two positions; empty when none.
std::vector<glm::dvec3> walk_path(const Blocks& blocks, const PropBlocks& props, const glm::dvec3& from,
                                  const glm::dvec3& to);
// A fixed hash of a text (the burrow picks start from it).
int64_t text_hash(const std::string& s);
// The index (s + k * 7919) mod n, taken in 0..n-1 also for a negative s.
int pick_index(int64_t s, int k, int n);

}  // namespace house_grid
