/*
 * Plans the training ground as a box of blocks on one planet face and answers questions about it.
 * Columns are x, z offsets from C, and heights are offsets from the floor layer that build()
 * chooses; build() must run first, since the lookups report nothing before it. The box is written
 * in passes, each overwriting the last, and cell() reads it back. SEQ gives the walking order of
 * the cells as row and column; gates, paths, zone contents and start points all derive from it, so
 * they must keep using the same index rules.
 */
#include "tutorial/tutorial_base.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/vox.h"

namespace {

// The box widened by BLEND columns on each side, the strip where height_at eases the floor into
// the natural ground.
constexpr int MARGIN_X0 = TutorialBase::X0 - TutorialBase::BLEND;
constexpr int MARGIN_X1 = TutorialBase::X1 + TutorialBase::BLEND;
constexpr int MARGIN_Z0 = TutorialBase::Z0 - TutorialBase::BLEND;
constexpr int MARGIN_Z1 = TutorialBase::Z1 + TutorialBase::BLEND;

// Rounds down where plain division rounds toward zero: floor_div(-1, 16) is -1 and floor_mod(-1,
// 16) is 15. The divisor must be positive.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

// One row of zone blocks: block b over zone-relative columns f0..f1 x s0..s1
// and offsets a0..a1. A tree row has b = -1 (trunk at f0, s0).
struct ZoneRow {
    int zone;
    BlockId b;
    int f0, f1, s0, s1, a0, a1;
};
constexpr int TREE = -1;
// Order matters, as later rows overwrite earlier ones: the house is first a solid block, then
// hollowed with air to walls one block thick, then roofed and given a doorway. The ore likewise
// replaces rock.
constexpr ZoneRow ZONE_ROWS[] = {
    {1, Vox::BRICK, -5, -5, 3, 4, 1, 1},        // first step, one high
    {1, Vox::BRICK, -4, -2, 3, 4, 1, 2},        // second step, two high
    {1, Vox::BRICK, 1, 3, 3, 4, 1, 2},          // landing across a two-column gap
    {1, Vox::STONE_BRICK, 2, 3, -4, -3, 1, 4},  // ladder tower
    {2, Vox::DIRT, -4, -2, 3, 5, 1, 1},         // dirt heap to dig
    {2, Vox::STONE_BRICK, -1, 3, -6, -3, 1, 2}, // ledge climbed by placing a block
    {3, TREE, 4, 4, -4, -4, 1, 7},              // tree to chop
    {4, TREE, 4, 4, -5, -5, 1, 7},              // apple tree
    {4, Vox::DIRT, -4, -1, 3, 4, 1, 1},         // garden bed to till
    {5, Vox::STONE, 1, 4, 3, 5, 1, 3},          // rock
    {5, Vox::IRON_ORE, 2, 2, 3, 3, 1, 1},       // ore in the rock's near face
    {5, Vox::IRON_ORE, 3, 3, 3, 3, 2, 2},
    {5, Vox::IRON_ORE, 4, 4, 3, 3, 1, 1},
    {6, Vox::STONE_BRICK, 1, 1, -3, -3, 1, 2},  // post for the lamp
    {7, Vox::PLANKS, 1, 5, 3, 7, 1, 3},         // house walls
    {7, Vox::AIR, 2, 4, 4, 6, 1, 3},            // house interior
    {7, Vox::PLANKS, 1, 5, 3, 7, 4, 4},         // roof
    {7, Vox::AIR, 3, 3, 3, 3, 1, 2},            // doorway
    {8, Vox::COBBLE, 2, 5, 2, 4, 0, 0},         // pad in the floor
};

// Centre column of gate g and whether its opening runs along z.
struct GateSpot {
    int x, z;
    bool along_z;
};
GateSpot gate_spot(int g) {
    const glm::ivec2 a = TutorialBase::SEQ[size_t(g)], b = TutorialBase::SEQ[size_t(g + 1)];
    if (a.x == b.x)  // same row: the wall line is an x line
        return {TutorialBase::X0 + TutorialBase::STEP * std::max(a.y, b.y), TutorialBase::cell_mid_z(a.x), true};
    return {TutorialBase::cell_mid_x(a.y), TutorialBase::Z0 + TutorialBase::STEP * std::max(a.x, b.x), false};
}

}  // namespace

// ---------------------------------------------------------------- build

void TutorialBase::build(const Sampler& natural, int sea_layer, int zone_done) {
    // Only a change of zone_done causes a rebuild; a different sampler or sea layer alone does
    // not.
    if (_built && _last_done == zone_done) return;
    _built = true;
    _last_done = zone_done;
    double sum = 0.0;
    int n = 0;
    // Averages 11 by 7 = 77 samples, 8 columns apart, taken at column centres.
    for (int x = X0; x <= X0 + 80; x += 8)
        for (int z = Z0; z <= Z0 + 48; z += 8) {
            sum += natural ? natural(Geom::direction(FACE, C + x + 0.5, C + z + 0.5)) : 0;
            ++n;
        }
    // The floor lies at least two layers above the sea: with a mean of 30.4 and the sea at 32 it
    // becomes 34. A negative sea layer counts as 0.
    _layer = std::max(int(std::lround(sum / n)), std::max(sea_layer, 0) + 2);

    // Zero marks a cell the plan leaves alone.
    _grid.assign(size_t(W) * D * H, 0);
    _fill(X0, X1, Z0, Z1, 0, 0, Vox::GRASS);
    // One more line than there are cells, as neighbours share a wall. Outer lines get the fence
    // height; where lines of different height cross, the taller one stays.
    for (int c = 0; c <= NCOL; ++c) {
        const int x = X0 + c * STEP;
        const int top = (c == 0 || c == NCOL) ? FENCE_H : WALL_H;
        _fill(x, x, Z0, Z1, 1, 2, Vox::STONE_BRICK);
        _fill(x, x, Z0, Z1, 3, top, Vox::GLASS);
    }
    for (int r = 0; r <= NROW; ++r) {
        const int z = Z0 + r * STEP;
        const int top = (r == 0 || r == NROW) ? FENCE_H : WALL_H;
        _fill(X0, X1, z, z, 1, 2, Vox::STONE_BRICK);
        _fill(X0, X1, z, z, 3, top, Vox::GLASS);
    }
    // Gates are cut into finished walls, and the zone blocks come last so that they replace floor
    // and paths.
    for (int g = 0; g < GATES; ++g) _gate(g, gate_open_at_start(g, zone_done));
    for (int k = 0; k < SEQ_LEN; ++k) _paths(k);
    _zone_blocks();
}

// Stores the block plus one, so that air put here on purpose differs from an untouched cell.
// Writes outside the box are dropped, which lets callers fill without clipping.
void TutorialBase::_put(int x, int z, int a, BlockId b) {
    if (!inside(x, z) || a < 0 || a >= H) return;
    _grid[(size_t(x - X0) + size_t(z - Z0) * W) * H + size_t(a)] = uint8_t(b + 1);
}

void TutorialBase::_fill(int x0, int x1, int z0, int z1, int a0, int a1, BlockId b) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        for (int z = std::min(z0, z1); z <= std::max(z0, z1); ++z)
            for (int a = a0; a <= a1; ++a) _put(x, z, a, b);
}

// Five columns wide: posts at -2 and 2, an opening three wide and three high between them, and a
// lintel at height 4. The opening must match gate_blocks, which is used to clear it later.
void TutorialBase::_gate(int g, bool open) {
    const GateSpot s = gate_spot(g);
    for (int o = -2; o <= 2; ++o) {
        const int x = s.along_z ? s.x : s.x + o;
        const int z = s.along_z ? s.z + o : s.z;
        if (o == -2 || o == 2) {
            _fill(x, x, z, z, 1, 4, Vox::STONE_BRICK);
            continue;
        }
        _put(x, z, 0, Vox::COBBLE);
        _fill(x, x, z, z, 1, 3, open ? Vox::AIR : Vox::GLASS);
        _put(x, z, 4, Vox::STONE_BRICK);
    }
}

// Lays a strip three wide from each of the cell's gates to its centre. A gate sits on the cell's
// middle line, so the second fill is a 3 by 3 patch there, which closes the corner where the path
// turns. The first and last cells have one gate only.
void TutorialBase::_paths(int k) {
    const int mx = cell_mid_x(SEQ[size_t(k)].y), mz = cell_mid_z(SEQ[size_t(k)].x);
    for (int g : {k - 1, k}) {
        if (g < 0 || g >= GATES) continue;
        const GateSpot s = gate_spot(g);
        if (s.along_z) {
            _fill(s.x, mx, s.z - 1, s.z + 1, 0, 0, Vox::COBBLE);
            _fill(mx - 1, mx + 1, std::min(s.z, mz) - 1, std::max(s.z, mz) + 1, 0, 0, Vox::COBBLE);
        } else {
            _fill(s.x - 1, s.x + 1, s.z, mz, 0, 0, Vox::COBBLE);
            _fill(std::min(s.x, mx) - 1, std::max(s.x, mx) + 1, mz - 1, mz + 1, 0, 0, Vox::COBBLE);
        }
    }
}

void TutorialBase::_zone_blocks() {
    for (const ZoneRow& r : ZONE_ROWS) {
        if (r.b == TREE) {
            _tree(r.zone, r.f0, r.s0);
            continue;
        }
        for (int f = r.f0; f <= r.f1; ++f)
            for (int s = r.s0; s <= r.s1; ++s) {
                // Turned to the cell's walking direction, so one table serves cells entered from
                // different sides.
                const glm::ivec2 c = zone_col(r.zone, f, s);
                for (int a = r.a0; a <= r.a1; ++a) _put(c.x, c.y, a, r.b);
            }
    }
    for (int k = 0; k < HALL_STANDS; ++k) {
        const glm::ivec2 c = hall_col(k);
        _put(c.x, c.y, 1, Vox::STONE_BRICK);
    }
}

// Leaves reach two columns out at heights 4 and 5 and one at 6 and 7, where the middle is leaves
// too and covers the trunk's top.
void TutorialBase::_tree(int zone, int f, int s) {
    const glm::ivec2 t = zone_col(zone, f, s);
    for (int a = 4; a <= 7; ++a) {
        const int r = a <= 5 ? 2 : 1;
        for (int dx = -r; dx <= r; ++dx)
            for (int dz = -r; dz <= r; ++dz) {
                if (std::abs(dx) == r && std::abs(dz) == r) continue;  // corners stay open
                if (a <= 5 && dx == 0 && dz == 0) continue;            // the trunk
                _put(t.x + dx, t.y + dz, a, Vox::LEAVES);
            }
    }
    for (int a = 1; a <= 5; ++a) _put(t.x, t.y, a, Vox::LOG);
}

// ---------------------------------------------------------------- overlay

glm::ivec2 TutorialBase::local_of(int face, int i, int j) const {
    // The result may lie in the blend strip, so callers that mean the box itself also test
    // inside().
    if (!_built || face != FACE) return OUT;
    const int x = i - C, z = j - C;
    if (x < MARGIN_X0 || x > MARGIN_X1 || z < MARGIN_Z0 || z > MARGIN_Z1) return OUT;
    return {x, z};
}

bool TutorialBase::inside(int x, int z) const { return x >= X0 && x <= X1 && z >= Z0 && z <= Z1; }

// Distance in columns to the box along the farther axis, 0 within it: 3 past one side and 5 past
// another gives 5.
int TutorialBase::edge(int x, int z) { return std::max({X0 - x, x - X1, Z0 - z, z - Z1, 0}); }

// Smoothstep from floor to natural height, flat at both ends so no ledge forms. Halfway out, a
// floor of 40 and ground of 48 give 44.
int TutorialBase::height_at(int x, int z, int natural) const {
    const int e = edge(x, z);
    if (e <= 0) return _layer;
    const double t = std::min(double(e) / BLEND, 1.0);
    const double s = t * t * (3.0 - 2.0 * t);
    return int(std::lround(_layer + (natural - _layer) * s));
}

// Undoes the plus one of _put, so -1 means the plan has no block here, as distinct from air.
BlockId TutorialBase::cell(int x, int z, int a) const {
    if (!_built || !inside(x, z) || a < 0 || a >= H) return -1;
    return BlockId(_grid[(size_t(x - X0) + size_t(z - Z0) * W) * H + size_t(a)]) - 1;
}

bool TutorialBase::wall_column(int x, int z) { return floor_mod(x - X0, STEP) == 0 || floor_mod(z - Z0, STEP) == 0; }

// ---------------------------------------------------------------- positions

glm::dvec3 TutorialBase::floor_point(double x, double z, double lift) const {
    // The lower face of layer _layer + 1 is the surface walked on; lift is measured outward from
    // it.
    return Geom::direction(FACE, C + x, C + z) * (Geom::layer_radius(_layer + 1) + lift);
}

glm::dvec3 TutorialBase::seq_point(int k, double dx, double dz, double lift) const {
    const glm::ivec2 rc = SEQ[size_t(std::clamp(k, 0, SEQ_LEN - 1))];
    // The added 0.5 moves from the column's edge to its centre.
    return floor_point(cell_mid_x(rc.y) + 0.5 + dx, cell_mid_z(rc.x) + 0.5 + dz, lift);
}

// The step from the previous cell, as x (column change) and z (row change). The first cell has no
// predecessor and uses +x.
glm::dvec2 TutorialBase::seq_forward(int k) {
    if (k <= 0 || k >= SEQ_LEN) return {1.0, 0.0};
    const glm::ivec2 a = SEQ[size_t(k - 1)], b = SEQ[size_t(k)];
    return {double(b.y - a.y), double(b.x - a.x)};
}

// Zone z is cell z + 1. Forward f and side s are rotated with the walking direction: heading +x,
// (2, 3) shifts by x 2, z 3; heading +z, by x -3, z 2.
glm::ivec2 TutorialBase::zone_col(int zone, int f, int s) {
    const int k = std::clamp(zone + 1, 0, SEQ_LEN - 1);
    const glm::dvec2 fw = seq_forward(k);
    const int fx = int(fw.x), fz = int(fw.y);
    const glm::ivec2 rc = SEQ[size_t(k)];
    return {cell_mid_x(rc.y) + fx * f - fz * s, cell_mid_z(rc.x) + fz * f + fx * s};
}

// The same rotation as zone_col for fractional offsets; the two must agree, or points drift from
// their blocks.
glm::dvec3 TutorialBase::zone_point(int zone, double fwd, double side, double lift) const {
    const glm::dvec2 f = seq_forward(zone + 1);
    return seq_point(zone + 1, f.x * fwd - f.y * side, f.y * fwd + f.x * side, lift);
}

// Zone 0 starts in the cell before its own. Later zones start 5.5 columns back from the centre, on
// the side the hero enters from.
glm::dvec3 TutorialBase::zone_start(int zone) const {
    if (zone <= 0) return seq_point(0, 0.0, 0.0, 1.0);
    const glm::dvec2 f = seq_forward(zone + 1);
    return seq_point(zone + 1, -5.5 * f.x, -5.5 * f.y, 1.0);
}

// Seven stands to a row, two columns apart: k = 0 is at (11, 30), and k = 9 is at (15, 38).
glm::ivec2 TutorialBase::hall_col(int k) { return {17 + (-6 + 2 * (k % 7)), 34 + (k < 7 ? -4 : 4)}; }

glm::dvec3 TutorialBase::hall_point(int k, double lift) const {
    const glm::ivec2 c = hall_col(k);
    // The extra 1.0 clears the stand, which is one block high.
    return floor_point(c.x + 0.5, c.y + 0.5, 1.0 + lift);
}

// ---------------------------------------------------------------- queries

glm::ivec2 TutorialBase::_local_at(const glm::dvec3& p) const {
    const BlockCell b = Geom::block_at(p);
    return local_of(b.face, b.i, b.j);
}

// Gives -1 outside the box, in wall columns including gateways, and in cells the walking order
// does not use.
int TutorialBase::seq_at(const glm::dvec3& p) const {
    const glm::ivec2 l = _local_at(p);
    if (l == OUT || !inside(l.x, l.y) || wall_column(l.x, l.y)) return -1;
    const int row = floor_div(l.y - Z0, STEP), col = floor_div(l.x - X0, STEP);
    for (int k = 0; k < SEQ_LEN; ++k)
        if (SEQ[size_t(k)] == glm::ivec2(row, col)) return k;
    return -1;
}

bool TutorialBase::on_wall_line(const glm::dvec3& p) const {
    const glm::ivec2 l = _local_at(p);
    return l != OUT && inside(l.x, l.y) && wall_column(l.x, l.y);
}

// Zero on the floor's surface, negative below it.
double TutorialBase::height_above_floor(const glm::dvec3& p) const {
    return glm::length(p) - Geom::layer_radius(_layer + 1);
}

// Stricter than inside(): the outer fence columns themselves do not count.
bool TutorialBase::contains(const glm::dvec3& p) const {
    const glm::ivec2 l = _local_at(p);
    return l != OUT && l.x > X0 && l.x < X1 && l.y > Z0 && l.y < Z1;
}

// Floor, everything below it and wall columns are locked for digging and placing alike. From
// FENCE_TOP up only placing is refused, and outside the box nothing is locked.
bool TutorialBase::locked(int face, int i, int j, int y, bool placing) const {
    const glm::ivec2 l = local_of(face, i, j);
    if (l == OUT || !inside(l.x, l.y)) return false;
    const int a = y - _layer;
    if (a <= 0) return true;
    if (placing && a >= FENCE_TOP) return true;
    return wall_column(l.x, l.y);
}

// The first and last gates start open. Gate g leads out of zone g - 1, so three finished zones
// open gates 1 to 3.
bool TutorialBase::gate_open_at_start(int g, int zone_done) {
    if (g == 0 || g == GATES - 1) return true;
    return g > 0 && g < GATES && zone_done >= g;
}

// The nine blocks of the opening as x, z and height, whether the gate is open or not; an invalid
// gate gives an empty list.
std::vector<glm::ivec3> TutorialBase::gate_blocks(int g) {
    std::vector<glm::ivec3> out;
    if (g < 0 || g >= GATES) return out;
    const GateSpot s = gate_spot(g);
    for (int o = -1; o <= 1; ++o)
        for (int a = 1; a <= 3; ++a) out.push_back({s.along_z ? s.x : s.x + o, s.along_z ? s.z + o : s.z, a});
    return out;
}
