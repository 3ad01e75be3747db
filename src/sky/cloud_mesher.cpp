/*
 * Turns noise into the cloud mesh in two stages. build walks the coarse cells around the viewer,
 * enters each one in range into the far level or, split in four, into the near level, and takes
 * the heights from steps_at. An Emitter then goes over each finished level and appends walls,
 * merged tops and merged bottoms to the output. steps_at depends on nothing but its arguments and
 * the noise, so the Emitter can also ask it for neighbours that a level does not hold. Both levels
 * must be filled before the first one is emitted from, and they live only as long as one build.
 */
#include "sky/cloud_mesher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"

namespace {

engine::NoiseParams shape_params(int64_t seed) {
    engine::NoiseParams p;
    p.seed = seed + 4477;
    p.frequency = 0.0048;
    p.octaves = 3;
    return p;
}

engine::NoiseParams detail_params(int64_t seed) {
    engine::NoiseParams p;
    p.seed = seed + 9120;
    p.frequency = 0.035;
    return p;
}

// Halves go up for negative values too: 2.5 gives 3 and -0.5 gives 0, where std::round would give
// -1.
int round_half_up(double v) { return int(std::floor(v + 0.5)); }

// Indices count cells, not columns: cell i covers columns i * size up to (i + 1) * size, and may
// be negative.
struct CellKey {
    int i, j;
};

// The cells of one level of detail on a dense grid: -1 marks a cell that is
// not part of the level.
struct Level {
    int size = 8;
    bool coarse = false;
    // Index of the grid's first cell, then its width and height in cells.
    int i0 = 0, j0 = 0, w = 0, h = 0;
    std::vector<CellKey> order;  // in the order the heights were entered
    // 0 is clear sky inside the level, a positive value the thickness in steps.
    std::vector<int16_t> height;

    // Directions of the cell corners, filled on first use.
    mutable std::vector<glm::dvec3> corner;
    // Says which corners are computed. The cache is mutable so that const readers can fill it;
    // each build has its own levels, so no two threads share one.
    mutable std::vector<uint8_t> corner_done;

    // Corners need one more entry each way than cells: 3 cells in a row have 4 corners.
    void resize(int ilo, int jlo, int width, int rows) {
        i0 = ilo;
        j0 = jlo;
        w = width;
        h = rows;
        height.assign(size_t(w) * size_t(h), int16_t(-1));
        corner.assign(size_t(w + 1) * size_t(h + 1), glm::dvec3(0.0));
        corner_done.assign(corner.size(), 0);
    }
    // The direction of corner (ci, cj) in cell units on `face`.
    const glm::dvec3& corner_dir(int face, int ci, int cj) const {
        // There is no bounds check: ci may run from i0 to i0 + w inclusive, cj likewise from j0 to
        // j0 + h.
        const size_t k = size_t(cj - j0) * size_t(w + 1) + size_t(ci - i0);
        if (!corner_done[k]) {
            corner[k] = Geom::direction(face, double(ci) * size, double(cj) * size);
            corner_done[k] = 1;
        }
        return corner[k];
    }
    bool inside(int i, int j) const { return i >= i0 && j >= j0 && i < i0 + w && j < j0 + h; }
    size_t index(int i, int j) const { return size_t(j - j0) * size_t(w) + size_t(i - i0); }
    int at(int i, int j) const { return inside(i, j) ? height[index(i, j)] : -1; }
    // The cell must lie inside the grid and be entered once; a second call would list it twice in
    // order and double its walls.
    void put(int i, int j, int v) {
        height[index(i, j)] = int16_t(v);
        order.push_back({i, j});
    }
};

// Appends to the given CloudMeshData and keeps references to it and to the mesher, so both must
// outlive it.
class Emitter {
public:
    Emitter(const CloudMesher& m, int face, double cover, CloudMeshData& out)
        : _m(m), _face(face), _cover(cover), _out(out) {}

    void level(const Level& lv) {
        // wall reads its corners through this pointer, so it is set before the loop.
        _lv = &lv;
        for (const CellKey& c : lv.order) {
            const int h = lv.at(c.i, c.j);
            if (h <= 0) continue;
            static constexpr int DIRS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (int d = 0; d < 4; ++d) {
                const CellKey n{c.i + DIRS[d][0], c.j + DIRS[d][1]};
                int hn = lv.at(n.i, n.j);
                // A neighbour outside the level is sampled from the noise at this level's own cell
                // size and detail. A cloud that runs on past the edge thus gets no full-height
                // wall there.
                if (hn < 0) hn = _m.steps_at(_face, (n.i + 0.5) * lv.size, (n.j + 0.5) * lv.size, _cover, lv.coarse);
                // The wall covers just the exposed part: with h = 5 and hn = 3 it spans 9 m to 15
                // m above the base, with hn = 0 it starts at the base.
                if (hn < h) wall(c, d, lv.size, hn, h);
            }
        }
        faces(lv, true);
        faces(lv, false);
    }

private:
    glm::dvec3 dir(double i, double j) const { return Geom::direction(_face, i, j); }

    void wall(const CellKey& c, int d, int s, int hn, int h) {
        const double i0 = double(c.i) * s, j0 = double(c.j) * s;
        auto cd = [&](int di, int dj) { return _lv->corner_dir(_face, c.i + di, c.j + dj); };
        glm::dvec3 e0, e1;
        // Walls facing +i and +j keep 0.92 of their shade, those facing -i and -j 0.84, so sides
        // of one block differ in tone.
        double k = 0.92;
        switch (d) {
        case 0: e0 = cd(1, 0); e1 = cd(1, 1); break;
        case 1: e0 = cd(0, 1); e1 = cd(0, 0); k = 0.84; break;
        case 2: e0 = cd(1, 1); e1 = cd(0, 1); break;
        default: e0 = cd(0, 0); e1 = cd(1, 0); k = 0.84; break;
        }
        const glm::dvec3 centre = dir(i0 + s * 0.5, j0 + s * 0.5);
        // From the cell's centre to the middle of the edge, hence pointing out of the cloud.
        const glm::dvec3 normal = glm::normalize((e0 + e1) * 0.5 - centre);
        const double r0 = CloudMesher::BASE_RADIUS + hn * CloudMesher::STEP;
        const double r1 = CloudMesher::BASE_RADIUS + h * CloudMesher::STEP;
        // The two lower corners come first, as quad gives its low shade to p[0] and p[1] and its
        // high shade to p[2] and p[3].
        quad({e0 * r0, e1 * r0, e1 * r1, e0 * r1}, normal, CloudMesher::shade(hn * CloudMesher::STEP) * k,
             CloudMesher::shade(h * CloudMesher::STEP) * k);
    }

    // Greedy merging: each free cell grows a rectangle first along i, then row by row along j.
    // Tops join at equal height only, bottoms join across heights, so each pass has its own taken
    // marks. A row with heights 2, 2, 3 gives two tops but one bottom.
    void faces(const Level& lv, bool tops) {
        // The level's cells by j, then i: the grid's own order.
        std::vector<uint8_t> taken(lv.height.size(), 0);
        auto usable = [&](int i, int j, int h) {
            if (!lv.inside(i, j) || taken[lv.index(i, j)]) return false;
            const int hk = lv.height[lv.index(i, j)];
            return hk > 0 && (!tops || hk == h);
        };
        for (int cj = lv.j0; cj < lv.j0 + lv.h; ++cj) {
            for (int ci = lv.i0; ci < lv.i0 + lv.w; ++ci) {
                const size_t at = lv.index(ci, cj);
                const int h = lv.height[at];
                if (h <= 0 || taken[at]) continue;
                int w = 1;
                while (w < CloudMesher::MERGE_MAX && usable(ci + w, cj, h)) ++w;
                int rows = 1;
                // A row joins only if all its w cells are usable, which keeps the shape a
                // rectangle. Quads are flat while the shell is curved, so MERGE_MAX also limits
                // how far a face cuts below the sphere.
                while (rows < CloudMesher::MERGE_MAX) {
                    bool ok = true;
                    for (int x = 0; x < w && ok; ++x) ok = usable(ci + x, cj + rows, h);
                    if (!ok) break;
                    ++rows;
                }
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < w; ++x) taken[lv.index(ci + x, cj + y)] = 1;
                const double s = lv.size;
                const double i0 = ci * s, i1 = (ci + w) * s, j0 = cj * s, j1 = (cj + rows) * s;
                const double r = tops ? CloudMesher::BASE_RADIUS + h * CloudMesher::STEP : CloudMesher::BASE_RADIUS;
                glm::dvec3 normal = dir((i0 + i1) * 0.5, (j0 + j1) * 0.5);
                if (!tops) normal = -normal;
                const double sh = tops ? CloudMesher::shade(h * CloudMesher::STEP) : 0.78;
                quad({lv.corner_dir(_face, ci, cj) * r, lv.corner_dir(_face, ci + w, cj) * r,
                      lv.corner_dir(_face, ci + w, cj + rows) * r, lv.corner_dir(_face, ci, cj + rows) * r},
                     normal, sh, sh);
            }
        }
    }

    // Our renderer draws the side where a triangle runs counter-clockwise;
    // every cloud triangle is wound that way as seen along its normal.
    void quad(std::array<glm::dvec3, 4> p, const glm::dvec3& normal, double low, double high) {
        // Moving each corner outward makes neighbouring quads overlap, which covers hairline gaps
        // where rectangles of different sizes meet. The corners must come in order around the
        // quad.
        const glm::dvec3 mid = (p[0] + p[1] + p[2] + p[3]) * 0.25;
        for (glm::dvec3& q : p) {
            const glm::dvec3 out = q - mid;
            const double len = glm::length(out);
            if (len > 1e-9) q += out / len * CloudMesher::QUAD_PAD;
        }
        std::array<glm::dvec3, 4> v;
        std::array<double, 4> s;
        // If the corners run clockwise seen along the normal, the order is reversed, and the
        // shades are reordered with them so that p[0] and p[1] stay the low ones.
        if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) > 0.0) {
            v = {p[0], p[1], p[2], p[3]};
            s = {low, low, high, high};
        } else {
            v = {p[0], p[3], p[2], p[1]};
            s = {low, high, high, low};
        }
        // Quads share no vertices, since each has its own normal and shades; the indices count
        // from the first of its four.
        const uint32_t base = uint32_t(_out.positions.size());
        for (int k = 0; k < 4; ++k) {
            _out.positions.emplace_back(v[size_t(k)]);
            _out.normals.emplace_back(normal);
            const float sk = float(s[size_t(k)]);
            _out.colors.emplace_back(sk, sk, 1.02f * sk, 1.0f);
        }
        _out.indices.insert(_out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    const CloudMesher& _m;
    const Level* _lv = nullptr;
    int _face;
    double _cover;
    CloudMeshData& _out;
};

}  // namespace

CloudMesher::CloudMesher(int64_t seed) : _noise(shape_params(seed)), _detail(detail_params(seed)) {}

// Rises from 0.74 at the base to 1 at 32.2 m and stays there; 9 m gives about 0.81.
double CloudMesher::shade(double y) { return 0.74 + (1.0 - 0.74) * std::clamp(y / (0.7 * MAX_THICK), 0.0, 1.0); }

// Noise above the threshold becomes thickness by a square root, so clouds rise steeply at their
// rims. With cover 0.5 the threshold is 0.55; n = 0.73 gives t = 0.4 and about 33.1 m, which is 11
// steps when the detail noise is 0, or 12 when coarse. Coarse heights are even and skip the detail
// noise. Any cell over the threshold gets at least one step, so 0 means clear sky.
int CloudMesher::steps_at(int face, double i, double j, double cover, bool coarse) const {
    const glm::dvec3 p = Geom::direction(face, i, j) * Geom::RADIUS;
    const double n = _noise.get3(p) * 0.5 + 0.5;
    const double thr = noise_threshold(cover);
    if (n <= thr) return 0;
    const double t = (n - thr) / (1.0 - thr);
    double th = 4.0 + std::sqrt(t) * MAX_THICK;
    if (coarse) return std::max(2 * round_half_up(th / 6.0), 2);
    th += _detail.get3(p * 3.0);
    return std::max(round_half_up(th / 3.0), 1);
}

CloudMeshData CloudMesher::build(const glm::dvec3& viewer, double cover) const {
    CloudMeshData out;
    const GeomLocation at = Geom::locate(viewer);
    // A viewer at the planet's centre has no direction, and normalizing would divide by zero.
    const glm::dvec3 cdir = glm::length(viewer) > 1e-9 ? glm::normalize(viewer) : glm::dvec3(0, 0, 1);
    // floor, not a plain cast, which would put column -3 into cell 0 instead of cell -1.
    const int fi0 = int(std::floor(at.i / CELL_FAR)), fj0 = int(std::floor(at.j / CELL_FAR));
    const int span = int(std::ceil(FAR_R / (CELL_FAR * 0.85)));
    // Arc length over radius is the angle. A larger cosine means nearer, so the tests below run
    // the opposite way to distances.
    const double COS_FAR = std::cos(FAR_R / BASE_RADIUS), COS_NEAR = std::cos(NEAR_R / BASE_RADIUS);
    Level near_lv, far_lv;
    near_lv.size = CELL;
    far_lv.size = CELL_FAR;
    far_lv.coarse = true;
    constexpr int SPLIT = CELL_FAR / CELL;
    far_lv.resize(fi0 - span, fj0 - span, 2 * span + 1, 2 * span + 1);
    // The near ring spans far fewer cells; its grid is kept to that (with a
    // wide margin for the smaller cells toward a face's corners).
    const int near_span = std::min(span, int(std::ceil(NEAR_R / (CELL_FAR * 0.6))));
    near_lv.resize((fi0 - near_span) * SPLIT, (fj0 - near_span) * SPLIT, (2 * near_span + 1) * SPLIT,
                   (2 * near_span + 1) * SPLIT);
    for (int fj = fj0 - span; fj <= fj0 + span; ++fj) {
        for (int fi = fi0 - span; fi <= fi0 + span; ++fi) {
            const glm::dvec3 d = Geom::direction(at.face, (fi + 0.5) * CELL_FAR, (fj + 0.5) * CELL_FAR);
            // Distances along the base shell, compared as cosines of the angle.
            const double c = glm::dot(cdir, d);
            if (c < COS_FAR) continue;
            // The index limits keep put inside the smaller near grid; a cell beyond them goes to
            // the far level instead. Each cell in range lands in exactly one level.
            if (c > COS_NEAR && std::abs(fi - fi0) <= near_span && std::abs(fj - fj0) <= near_span) {
                for (int b = 0; b < SPLIT; ++b) {
                    for (int a = 0; a < SPLIT; ++a) {
                        const int ni = fi * SPLIT + a, nj = fj * SPLIT + b;
                        near_lv.put(ni, nj, steps_at(at.face, (ni + 0.5) * CELL, (nj + 0.5) * CELL, cover, false));
                    }
                }
            } else {
                far_lv.put(fi, fj, steps_at(at.face, (fi + 0.5) * CELL_FAR, (fj + 0.5) * CELL_FAR, cover, true));
            }
        }
    }
    // These sizes are estimates that save reallocations; the vectors may still grow past them.
    const size_t cells = near_lv.order.size() + far_lv.order.size();
    out.positions.reserve(cells * 6);
    out.normals.reserve(cells * 6);
    out.colors.reserve(cells * 6);
    out.indices.reserve(cells * 9);
    Emitter e(*this, at.face, cover, out);
    e.level(near_lv);
    e.level(far_lv);
    for (const Level* lv : {&near_lv, &far_lv})
        for (const CellKey& k : lv->order) out.filled += lv->at(k.i, k.j) > 0 ? 1 : 0;
    return out;
}
