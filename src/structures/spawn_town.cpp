/*
 * Tells where the town's cells, props and beds lie, and serves as the hook that stamps the town
 * into generated ground. Town coordinates count from the centre column and the floor layer; adding
 * C and the layout's base turns them into face columns and layers. The row, bed and chest lookups
 * draw the shared layout on first use, while local_of, height_at and cell read the instance's
 * pointer and answer neutrally while it is null. That pointer is written without a lock, so
 * build() has to run before generation tasks use the instance.
 */
#include "structures/spawn_town.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <glm/geometric.hpp>

#include "engine/core/int_math.h"
#include "world/item_ids.h"
#include "planet/geom.h"

namespace {

// Tables, furnaces, cutters and stoves stand half a block down, the rest a little higher.
double sink_of(int item) {
    return item == Vox::TABLE || item == Vox::FURNACE || item == Vox::CUTTER || item == ItemIds::STOVE ? 0.5 : 0.45;
}

void push3(engine::Json& row, const glm::dvec3& v) {
    row.push_back(v.x);
    row.push_back(v.y);
    row.push_back(v.z);
}

glm::dvec3 east_at(const glm::dvec3& p) { return SpawnTown::axes_at(p)[0]; }

}  // namespace

const TownLayout& SpawnTown::layout() {
    // Built by the first caller; later callers (any thread) wait for it.
    static const TownLayout town = TownLayout::make(TownLayout::compute_base_layer());
    return town;
}

// The pointer is borrowed from a static that lives as long as the process, so calling this again
// changes nothing.
void SpawnTown::build() { _layout = &layout(); }

int SpawnTown::edge(int x, int z) {
    // Any column may be asked: wide arithmetic, so no value overflows.
    const int64_t X = x, Z = z;
    // The square is half-open: x = -HALF and x = HALF - 1 give 0, while x = -HALF - 1 and x = HALF
    // give 1.
    const int64_t e = std::max<int64_t>({-HALF - X, X - (HALF - 1), -HALF - Z, Z - (HALF - 1), 0});
    return int(std::min<int64_t>(e, INT32_MAX));
}

glm::dvec3 SpawnTown::cell_center(int x, int z, int a) { return Geom::block_center(FACE, C + x, C + z, layer() + a); }

// The radius where layer base + 1 begins is the floor's top face, so a lift of 0 lies exactly on
// it.
glm::dvec3 SpawnTown::floor_point(double x, double z, double lift) {
    return Geom::direction(FACE, C + x, C + z) * (Geom::layer_radius(layer() + 1) + lift);
}

// East is the y axis crossed with up, so p may be neither zero nor on the y axis. For up = (1, 0,
// 0), east is (0, 0, -1) and north (0, 1, 0).
std::array<glm::dvec3, 3> SpawnTown::axes_at(const glm::dvec3& p) {
    const glm::dvec3 up = glm::normalize(p);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0.0, 1.0, 0.0), up));
    return {east, glm::cross(up, east), up};
}

// A prop's id is ID0 plus its index in the layout, so reordering the props changes their ids. The
// row's 22 fields are the item, position, x axis, y axis and mount (three each), its own cell and
// its support cell (four each), and a closing 0.
std::vector<std::pair<int64_t, engine::Json>> SpawnTown::rows() {
    const TownLayout& t = layout();
    std::vector<std::pair<int64_t, engine::Json>> out;
    out.reserve(t.props.size());
    for (size_t k = 0; k < t.props.size(); ++k) {
        const TownProp& p = t.props[k];
        const int x = p.cell.x, z = p.cell.y, a = p.cell.z;
        const glm::dvec3 spot = cell_center(x, z, a);
        const auto [east, north, up] = axes_at(spot);
        glm::dvec3 pos, bx, by, mount(0.0);
        bool support = false;
        switch (p.kind) {
            case TownProp::Kind::CEILING_LAMP:
                // The mount direction points from the cell above down to the lamp, so stepping
                // back half a unit puts the lamp against the ceiling, its y axis hanging down.
                mount = glm::normalize(spot - cell_center(x, z, a + 1));
                pos = spot - mount * 0.5;
                bx = east_at(pos);
                by = mount;
                support = true;
                break;
            case TownProp::Kind::POT: {
                // Half a unit down and then one unit out ends half a unit above the centre of the
                // block below: the pot stands on its top.
                const glm::dvec3 s = cell_center(x, z, a - 1) - up * 0.5;
                pos = s + glm::normalize(s) * 1.0;
                bx = east_at(pos);
                by = glm::normalize(pos);
                break;
            }
            case TownProp::Kind::BED:
                pos = spot - up * 0.5 + east * 0.5;
                bx = east;
                by = up;
                break;
            case TownProp::Kind::FRONT: {
                pos = spot - up * sink_of(p.item);
                const glm::dvec3 f = glm::normalize(east * double(p.front.x) + north * double(p.front.y));
                // With x = up cross f and y = up, the third axis comes out as f, so the prop's z
                // faces its front. A front of (1, 0) makes f east and x north.
                bx = glm::cross(up, f);
                by = up;
                break;
            }
        }
        engine::Json row = engine::Json::array();
        row.push_back(p.item);
        push3(row, pos);
        push3(row, bx);
        push3(row, by);
        push3(row, mount);
        for (const int v : {FACE, C + x, C + z, t.base + a}) row.push_back(v);
        // Only ceiling lamps name a support cell, the one above them; other props carry -1 in
        // place of the face.
        if (support)
            for (const int v : {FACE, C + x, C + z, t.base + a + 1}) row.push_back(v);
        else
            for (const int v : {-1, 0, 0, 0}) row.push_back(v);
        row.push_back(0);
        out.emplace_back(ID0 + int64_t(k), std::move(row));
    }
    return out;
}

std::vector<int64_t> SpawnTown::chest_ids() {
    const TownLayout& t = layout();
    std::vector<int64_t> ids;
    ids.reserve(t.beds.size());
    // The second number of a bed is its chest's index among the props, counted as in rows(), so
    // the ids match.
    for (const auto& bed : t.beds) ids.push_back(ID0 + bed[1]);
    return ids;
}

glm::dvec3 SpawnTown::bed_point(int k) {
    const TownLayout& t = layout();
    const int bed = t.beds[size_t(std::clamp(k, 0, int(t.beds.size()) - 1))][0];
    // Fields 1 to 3 hold the position. Reading it from the row keeps this point and the placed bed
    // the same, at the cost of building the whole table.
    const engine::Json row = rows()[size_t(bed)].second;
    return {row[1].get<double>(), row[2].get<double>(), row[3].get<double>()};
}

glm::ivec2 SpawnTown::local_of(int face, int i, int j) const {
    if (!_layout || face != FACE) return OUT;
    // The subtraction is wide so that no column overflows. Columns in the blend ring are accepted
    // too, since height_at still shapes them.
    const int64_t x = int64_t(i) - C, z = int64_t(j) - C;
    if (x < -HALF - BLEND || x >= HALF + BLEND || z < -HALF - BLEND || z >= HALF + BLEND) return OUT;
    return {int(x), int(z)};
}

bool SpawnTown::inside(int x, int z) const { return x >= -HALF && x < HALF && z >= -HALF && z < HALF; }

int SpawnTown::height_at(int x, int z, int natural) const {
    if (!_layout) return natural;
    const int e = edge(x, z);
    if (e <= 0) return _layout->base;
    const double t = std::clamp(e / double(BLEND), 0.0, 1.0);
    // Smoothstep has no slope at either end, so the ground meets floor and terrain without a kink.
    // With base 100 and natural 120, a quarter of the way out gives s = 0.156 and height 103.
    const double s = t * t * (3.0 - 2.0 * t);
    return int(engine::round_half_away(_layout->base + (natural - _layout->base) * s));
}

// Negative offsets wrap to huge unsigned values: x = -HALF - 1 becomes 4294967295 and fails the
// test. The grid stores block ids plus one, so a stored 0 gives -1, the same answer as outside the
// town.
BlockId SpawnTown::cell(int x, int z, int a) const {
    // Generation asks this 14 times a column: one unsigned compare per axis.
    if (!_layout || uint32_t(x) + uint32_t(HALF) >= uint32_t(2 * HALF) ||
        uint32_t(z) + uint32_t(HALF) >= uint32_t(2 * HALF) || uint32_t(a) >= uint32_t(H))
        return -1;
    return BlockId(int(_layout->grid[TownLayout::index(x, z, a)]) - 1);
}
