/*
 * Grows webs, puddles, mushrooms, grass, moss and roots in the dug cells of one chunk. Each edited
 * cell is tested for age, depth and a roof, then its solid neighbours and hashed rolls decide what
 * grows there. The shapes are built in a frame local to the cell and gathered per surface, while
 * the cells and points of webs, puddles and bare floor go into lists beside them. The arrays of
 * the output are borrowed for the build and handed back at the end, so a reused output keeps its
 * room.
 */
#include "houses/cave_dressing.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "houses/cave_rnd.h"
#include "houses/cave_shapes.h"
#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Goes round the cell in order, so entries k and k + 1 are always adjacent walls; the corner
// search relies on this, and wall_dir follows the same order.
constexpr int SIDES[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr double TAU = 2.0 * std::numbers::pi;

glm::dvec3 unit(const glm::dvec3& v) {
    const double l = glm::length(v);
    return l > 1e-12 ? v / l : glm::dvec3(0.0);
}

// The whole part of 4 r as a scan start: 4 (r exactly 1) counts as 0.
int scan_start(double r) { return int(r * 4.0) % 4; }

// A cell and the frame its shapes are placed in.
struct CellFrame {
    GridCell cell;
    // side is at right angles to both up and ei, which ej need not be on a curved grid. Shapes are
    // laid out with ei and side, walls are reached through wall_dir.
    glm::dvec3 c, up, ei, ej, side;
    std::array<glm::dvec3, 4> wall_dir;
};

// The directions come from the centres of neighbouring cells, with the part along up removed, so
// they lie flat on the ground at this spot of the sphere.
CellFrame frame_of(const GridCell& cell) {
    CellFrame f;
    f.cell = cell;
    f.c = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    f.up = unit(f.c);
    auto along = [&](int di, int dj) {
        const glm::dvec3 d = Geom::block_center(cell.face, cell.i + di, cell.j + dj, cell.y) - f.c;
        return unit(d - glm::dot(d, f.up) * f.up);
    };
    f.ei = along(1, 0);
    f.ej = along(0, 1);
    f.side = glm::cross(f.up, f.ei);
    f.wall_dir = {f.ei, f.ej, -f.ei, -f.ej};
    return f;
}

class ChunkDresser {
public:
    // Builds into `out`, whose arrays start empty but keep their room.
    ChunkDresser(const CaveDressInput& in, CaveDressing& out) : _in(in), _out(out) {
        const ChunkKey& k = in.key;
        // The middle of the 16 by 16 chunk at the planet's radius: chunk index 2 gives cell
        // coordinate 2 * 16 + 8 = 40.
        _out.origin = Geom::direction(k.face, k.ci * 16 + 8.0, k.cj * 16 + 8.0) * Geom::RADIUS;
        _out.features = {};
        _out.webs.clear();
        _out.puddles.clear();
        _out.floors.clear();
        _out.puddle_points.clear();
        for (size_t s = 0; s < _shapes.size(); ++s) {
            // Takes over the old arrays for their room. They are away from the output until run
            // puts them back.
            _shapes[s] = CaveShapes(std::move(_out.surfaces[s]), s == size_t(CaveSurface::WEBS));
            _shapes[s].origin = _out.origin;
        }
    }

    // Works only on a temporary dresser, since finish moves the arrays out and a second run would
    // have nothing to build into.
    void run() && {
        if (_in.data && _in.edits) {
            // About what an aged cell grows on average (roots and stems lit,
            // caps and moss glowing), so the arrays seldom grow.
            const size_t cells = _in.edits->size();
            _shapes[size_t(CaveSurface::LIT)].reserve(cells * 10, cells * 12);
            _shapes[size_t(CaveSurface::GLOW)].reserve(cells * 20, cells * 14);
            for (const auto& [idx, blk] : *_in.edits) visit(idx, blk);
        }
        // A surface nothing grew on holds no triangles: its arrays go back empty.
        for (size_t s = 0; s < _shapes.size(); ++s) _out.surfaces[s] = std::move(_shapes[s]).finish();
    }

private:
    // Each choice has its own salt, and the ranges used in loops do not overlap (30 + m, 40 + m
    // and so on). A new feature needs unused salts, or its rolls will follow those of another.
    double rnd(const GridCell& c, int salt) const { return CaveRnd::of(c, salt); }

    // Takes both planet-wide and chunk-local coordinates. Cells inside the chunk are read from its
    // data, cells beyond its sides through the block callback; with no callback those count as
    // open, so nothing leans on them.
    bool solid_in(int i, int j, int y, int lx, int lj) const {
        if (lx >= 0 && lx < 16 && lj >= 0 && lj < 16) {
            if (y < 0 || y >= Geom::LAYERS) return false;
            return cave_solid(_in.data[Geom::cidx(lx, lj, y)]);
        }
        return _in.block && cave_solid(_in.block(_in.key.face, i, j, y));
    }

    // Asked once per column and remembered, as a dug shaft has many cells in one column. With no
    // callback the surface is 0, which makes the depth negative, so visit grows nothing.
    int surface_of(int column, int i, int j) {
        auto it = _surface.find(column);
        if (it != _surface.end()) return it->second;
        const int s = _in.surface_layer ? _in.surface_layer(Geom::direction(_in.key.face, i + 0.5, j + 0.5)) : 0;
        _surface.emplace(column, s);
        return s;
    }

    static std::optional<double> day_in(const CaveJournal::Cells* cells, const GridCell& c) {
        if (!cells) return std::nullopt;
        auto it = cells->find(c);
        return it == cells->end() ? std::nullopt : std::optional<double>(it->second);
    }

    // Only cells recorded as dug out and still air in the chunk's data are dressed.
    void visit(int idx, int blk) {
        if (blk != Vox::AIR || _in.data[idx] != Vox::AIR) return;
        // The index runs up the layers first, then lx, then lj: column 35 is lx 3, lj 2.
        const int y = idx % Geom::LAYERS, column = idx / Geom::LAYERS;
        if (y < 2) return;
        const int lx = column % 16, lj = column / 16;
        const int i = _in.key.ci * 16 + lx, j = _in.key.cj * 16 + lj;
        const GridCell cell{_in.key.face, i, j, y};
        // A freshly dug cell stays bare until AGE_DAYS have passed. A cell with no record of its
        // day counts as old.
        if (auto dug = day_in(_in.dug, cell); dug && _in.now - *dug < CaveDressing::AGE_DAYS) return;
        const int depth = surface_of(column, i, j) - y;
        if (depth < 2) return;
        auto solid = [&](int di, int dj, int dy) { return solid_in(i + di, j + dj, y + dy, lx + di, lj + dj); };
        // Needs a solid block within three above, so open pits and tall shafts stay bare.
        if (!solid(0, 0, 1) && !solid(0, 0, 2) && !solid(0, 0, 3)) return;

        const bool ceiling = solid(0, 0, 1), floor = solid(0, 0, -1);
        std::array<bool, 4> wall{};
        int walls = 0;
        for (int s = 0; s < 4; ++s) walls += (wall[size_t(s)] = solid(SIDES[s][0], SIDES[s][1], 0)) ? 1 : 0;
        const std::optional<double> torn = day_in(_in.torn, cell);
        // Holds back both kinds of web for AGE_DAYS after one was torn here; the other growths do
        // not look at it.
        const bool torn_lately = torn && _in.now - *torn < CaveDressing::AGE_DAYS;
        const CellFrame f = frame_of(cell);

        bool corner = false;
        if (ceiling && rnd(cell, 1) < 0.3 && !torn_lately) {
            // Starting the scan at a hashed wall keeps webs from favouring one side. With a start
            // of 3 the first pair tried is walls 3 and 0.
            const int s0 = scan_start(rnd(cell, 2));
            for (int k = 0; k < 4 && !corner; ++k) {
                const int a = (s0 + k) % 4, b = (a + 1) % 4;
                if (wall[size_t(a)] && wall[size_t(b)]) {
                    corner_web(f, f.wall_dir[size_t(a)], f.wall_dir[size_t(b)]);
                    corner = true;
                }
            }
        }
        // Tried only when no corner web was made, so a cell enters the web list at most once.
        if (ceiling && walls > 0 && !corner && rnd(cell, 11) < 0.14 && !torn_lately) {
            const int s0 = scan_start(rnd(cell, 12));
            for (int k = 0; k < 4; ++k) {
                const int w = (s0 + k) % 4;
                if (!wall[size_t(w)]) continue;
                edge_web(f, f.wall_dir[size_t(w)]);
                break;
            }
        }
        bool puddle = false;
        // Puddles favour dead ends: 55 in 100 with three or more walls, 6 in 100 with two. The
        // limit per chunk is used up in the order the edits are visited.
        if (floor && depth >= 5 && _puddles < CaveDressing::MAX_PUDDLES &&
            ((walls >= 3 && rnd(cell, 4) < 0.55) || (walls == 2 && rnd(cell, 4) < 0.06))) {
            make_puddle(f);
            puddle = true;
        }
        if (floor && !puddle) {
            const glm::dvec3 fp = f.c - 0.5 * f.up;
            // Each floor without a puddle is listed, whether or not something grows on it.
            _out.floors.push_back(fp);
            // One roll shared by both plants, so they never stand together: below 0.14 mushrooms,
            // from there to 0.22 a tuft, above that nothing.
            const double r5 = rnd(cell, 5);
            if (r5 < 0.14) mushrooms(f, fp);
            else if (r5 < 0.22) tuft(f, fp);
        }
        if (walls > 0 && rnd(cell, 6) < 0.16) {
            const int s0 = scan_start(rnd(cell, 7));
            for (int k = 0; k < 4; ++k) {
                const int w = (s0 + k) % 4;
                if (!wall[size_t(w)]) continue;
                moss(f, f.wall_dir[size_t(w)]);
                break;
            }
        }
        // Roots hang only down to depth 8, where the surface is still near.
        if (ceiling && depth <= 8 && rnd(cell, 8) < 0.35) roots(f);
    }

    CaveShapes& shape(CaveSurface s) {
        // Counts features, not triangles. Mushrooms ask for two surfaces and so add one to each.
        ++_out.features[size_t(s)];
        return _shapes[size_t(s)];
    }

    void corner_web(const CellFrame& f, const glm::dvec3& a, const glm::dvec3& b) {
        // Two triangles share the edge from p0 to p3 in the corner. p1 and p2 reach out along the
        // two walls just under the ceiling, and p3 hangs down the corner. The 0.49 offsets stay
        // just inside the block faces at 0.5.
        const double r = rnd(f.cell, 3), s = 0.42 + 0.08 * r;
        const glm::dvec3 p0 = f.c + s * (a + b) + 0.45 * f.up;
        const glm::dvec3 p1 = f.c + 0.49 * a - (0.15 + 0.25 * r) * b + 0.49 * f.up;
        const glm::dvec3 p2 = f.c + 0.49 * b - (0.15 + 0.25 * r) * a + 0.49 * f.up;
        const glm::dvec3 p3 = f.c + 0.49 * (a + b) - (0.2 + 0.3 * r) * f.up;
        CaveShapes& w = shape(CaveSurface::WEBS);
        const glm::vec3 white(1.0f);
        w.triangle(p0, p1, p3, white, {0, 0}, {1, 0}, {0, 1});
        w.triangle(p0, p3, p2, white, {0, 0}, {0, 1}, {1, 0});
        _out.webs.push_back(f.cell);
    }

    void edge_web(const CellFrame& f, const glm::dvec3& a) {
        const double r = rnd(f.cell, 13);
        const glm::dvec3 t = unit(glm::cross(f.up, a));
        // A slanted strip from the ceiling to the wall. With r = 0.5 it is 0.7 wide, leaves the
        // ceiling 0.125 beyond the cell's middle and meets the wall 0.175 below its centre.
        const double half = 0.25 + 0.2 * r, off = (r - 0.5) * 0.3;
        const glm::dvec3 q = f.c - (0.05 + 0.15 * r) * a + 0.49 * f.up + off * t;
        const glm::dvec3 p = f.c + 0.49 * a - (0.05 + 0.25 * r) * f.up + off * t;
        CaveShapes& w = shape(CaveSurface::WEBS);
        const glm::vec3 white(1.0f);
        w.triangle(q - half * t, q + half * t, p + half * t, white, {0, 0}, {1, 0}, {1, 1});
        w.triangle(q - half * t, p + half * t, p - half * t, white, {0, 0}, {1, 1}, {0, 1});
        _out.webs.push_back(f.cell);
    }

    void make_puddle(const CellFrame& f) {
        // The sheet lies 0.1 above the floor and is 0.94 wide, which leaves a 0.03 gap to each
        // wall.
        const glm::dvec3 p = f.c - 0.4 * f.up;
        const glm::dvec3 c1 = p - 0.47 * f.ei - 0.47 * f.side, c2 = p + 0.47 * f.ei - 0.47 * f.side;
        const glm::dvec3 c3 = p + 0.47 * f.ei + 0.47 * f.side, c4 = p - 0.47 * f.ei + 0.47 * f.side;
        CaveShapes& s = shape(CaveSurface::PUDDLES);
        s.triangle(c1, c3, c2, glm::vec3(1.0f));
        s.triangle(c1, c4, c3, glm::vec3(1.0f));
        ++_puddles;
        _out.puddles.push_back(f.cell);
        // The listed point is 0.02 above the water sheet.
        _out.puddle_points.push_back(f.c - 0.38 * f.up);
    }

    void mushrooms(const CellFrame& f, const glm::dvec3& fp) {
        static constexpr glm::vec3 CAPS[3] = {{0.42f, 0.78f, 0.85f}, {0.62f, 0.5f, 0.9f}, {0.85f, 0.82f, 0.62f}};
        const GridCell& c = f.cell;
        // The remainder keeps the index in range when the hash is exactly 1, as 3 then becomes 0.
        const glm::vec3 cap = CAPS[int(rnd(c, 20) * 3.0) % 3];
        const int count = 2 + int(rnd(c, 21) * 3.0);
        CaveShapes& lit = shape(CaveSurface::LIT);
        CaveShapes& glow = shape(CaveSurface::GLOW);
        for (int m = 0; m < count; ++m) {
            const double ox = (rnd(c, 30 + m) - 0.5) * 0.6, oz = (rnd(c, 40 + m) - 0.5) * 0.6;
            const double h = 0.1 + 0.22 * rnd(c, 50 + m), r = 0.018 + 0.015 * rnd(c, 60 + m);
            const double cr = r * (3.0 + 1.5 * rnd(c, 70 + m));
            const glm::dvec3 p = fp + ox * f.ei + oz * f.side;
            lit.cylinder(p, f.up, f.ei, f.side, r, 0.8 * r, h, 6, {0.86f, 0.84f, 0.78f});
            // The cap's rim starts 0.02 below the top of the stem and is 0.025 high, so it ends at
            // h + 0.005, where the cone begins with the same radius of 0.85 cr.
            glow.cylinder(p + (h - 0.02) * f.up, f.up, f.ei, f.side, cr, 0.85 * cr, 0.025, 8, cap * 0.8f);
            glow.cone(p + (h + 0.005) * f.up, f.up, f.ei, f.side, 0.85 * cr, 0.7 * cr, 8, cap);
        }
    }

    void tuft(const CellFrame& f, const glm::dvec3& fp) {
        const GridCell& c = f.cell;
        const int blades = 5 + int(rnd(c, 80) * 5.0);
        const glm::vec3 base(0.62f, 0.66f, 0.48f), pale(0.8f, 0.8f, 0.62f);
        CaveShapes& lit = shape(CaveSurface::LIT);
        for (int b = 0; b < blades; ++b) {
            const double angle = rnd(c, 90 + b) * TAU;
            const glm::dvec3 d = std::cos(angle) * f.ei + std::sin(angle) * f.side;
            const glm::dvec3 n = unit(glm::cross(f.up, d));
            const glm::dvec3 p = fp + (rnd(c, 110 + b) - 0.5) * 0.5 * f.ei + (rnd(c, 130 + b) - 0.5) * 0.5 * f.side;
            const double h = 0.14 + 0.22 * rnd(c, 150 + b);
            // The tip leans outward by 0.4 of the height: a blade 0.25 high leans 0.1.
            const glm::dvec3 tip = p + h * f.up + 0.4 * h * d;
            const float k = float(rnd(c, 170 + b));
            const glm::vec3 col = base + (pale - base) * k;
            // Each blade is drawn twice with opposite winding, so it shows from both sides.
            lit.triangle(p - 0.018 * n, p + 0.018 * n, tip, col);
            lit.triangle(p + 0.018 * n, p - 0.018 * n, tip, col);
        }
    }

    void moss(const CellFrame& f, const glm::dvec3& w) {
        const GridCell& c = f.cell;
        const glm::dvec3 nrm = -w, at = f.c + 0.49 * w;
        const glm::dvec3 ex = unit(glm::cross(f.up, nrm)), ey = unit(glm::cross(nrm, ex));
        // The patch sits 0.012 off the 0.49 plane, so 0.022 clear of the wall, and is shifted by
        // up to 0.2 each way along it.
        const glm::dvec3 centre = at + 0.012 * nrm + (rnd(c, 200) - 0.5) * 0.4 * ey + (rnd(c, 201) - 0.5) * 0.4 * ex;
        const glm::vec3 dark(0.05f, 0.2f, 0.15f), green(0.13f, 0.24f, 0.06f);
        const glm::vec3 col = dark + (green - dark) * float(rnd(c, 202));
        const double rad = 0.08 + 0.14 * rnd(c, 203);
        std::array<glm::dvec3, 7> rim;
        for (int k = 0; k < 7; ++k) {
            // Each rim point lies at 0.6 to 1 of the patch radius, which gives an uneven outline.
            const double a = TAU * k / 7.0, radius = rad * (0.6 + 0.4 * rnd(c, 210 + k));
            rim[size_t(k)] = centre + radius * (std::cos(a) * ex + std::sin(a) * ey);
        }
        CaveShapes& glow = shape(CaveSurface::GLOW);
        for (int k = 0; k < 7; ++k) {
            const glm::dvec3& p = rim[size_t(k)];
            // The remainder joins the last rim point to the first and closes the fan.
            const glm::dvec3& q = rim[size_t((k + 1) % 7)];
            glow.triangle(centre, p, q, k % 2 == 0 ? col * 1.25f : col);
            glow.triangle(centre, q, p, col);
        }
    }

    void roots(const CellFrame& f) {
        const GridCell& c = f.cell;
        // The roots start at the ceiling face, half a block above the centre.
        const glm::dvec3 q = f.c + 0.5 * f.up;
        const int count = 3 + int(rnd(c, 300) * 4.0);
        CaveShapes& lit = shape(CaveSurface::LIT);
        for (int k = 0; k < count; ++k) {
            const glm::dvec3 p = q + (rnd(c, 310 + k) - 0.5) * 0.8 * f.ei + (rnd(c, 320 + k) - 0.5) * 0.8 * f.side;
            const double length = 0.2 + 0.55 * rnd(c, 330 + k);
            const glm::dvec3 tilt = (rnd(c, 340 + k) - 0.5) * 0.25 * f.ei + (rnd(c, 350 + k) - 0.5) * 0.25 * f.side;
            // The tilt is at most 0.125 along each direction, so the axis always points mostly
            // down and its cross product with ei cannot vanish.
            const glm::dvec3 axis = unit(-f.up + tilt);
            const glm::dvec3 a2 = unit(glm::cross(axis, f.ei)), b2 = unit(glm::cross(axis, a2));
            lit.cylinder(p, axis, a2, b2, 0.022, 0.006, length, 4, {0.3f, 0.2f, 0.13f});
        }
    }

    // Both are references, so the input and the output must outlive the dresser.
    const CaveDressInput& _in;
    CaveDressing& _out;
    std::array<CaveShapes, size_t(CaveSurface::COUNT)> _shapes;
    std::unordered_map<int, int> _surface;
    int _puddles = 0;
};

}  // namespace

// Water and leaves do not count as walls, floors or roofs. CaveDread uses the same test for the
// roof over the hero, so a change here also alters when a scare can begin.
bool cave_solid(int block) { return block != Vox::AIR && block != Vox::WATER && block != Vox::LEAVES; }

CaveDressing build_cave_dressing(const CaveDressInput& in) {
    CaveDressing out;
    build_cave_dressing(in, out);
    return out;
}

// Overwrites what the output held but reuses its arrays, so one output can serve chunk after chunk
// with few new allocations.
void build_cave_dressing(const CaveDressInput& in, CaveDressing& out) { ChunkDresser(in, out).run(); }
