#include "sky/cloud_mesher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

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

int round_half_up(double v) { return int(std::floor(v + 0.5)); }

struct CellKey {
    int i, j;
    friend bool operator==(const CellKey&, const CellKey&) = default;
};
struct CellKeyHash {
    size_t operator()(const CellKey& k) const noexcept {
        return size_t(uint64_t(uint32_t(k.i)) * 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(k.j)));
    }
};

struct Level {
    int size = 8;
    bool coarse = false;
    std::vector<CellKey> order;  // in the order the heights were entered
    std::unordered_map<CellKey, int, CellKeyHash> height;
};

class Emitter {
public:
    Emitter(const CloudMesher& m, int face, double cover, CloudMeshData& out)
        : _m(m), _face(face), _cover(cover), _out(out) {}

    void level(const Level& lv) {
        for (const CellKey& c : lv.order) {
            const int h = lv.height.at(c);
            if (h <= 0) continue;
            static constexpr int DIRS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (int d = 0; d < 4; ++d) {
                const CellKey n{c.i + DIRS[d][0], c.j + DIRS[d][1]};
                const auto it = lv.height.find(n);
                const int hn = it != lv.height.end()
                                   ? it->second
                                   : _m.steps_at(_face, (n.i + 0.5) * lv.size, (n.j + 0.5) * lv.size, _cover, lv.coarse);
                if (hn < h) wall(c, d, lv.size, hn, h);
            }
        }
        faces(lv, true);
        faces(lv, false);
    }

private:
    glm::dvec3 dir(double i, double j) const { return Geom::direction(_face, i, j); }

    void wall(const CellKey& c, int d, int s, int hn, int h) {
        const double i0 = double(c.i) * s, i1 = i0 + s, j0 = double(c.j) * s, j1 = j0 + s;
        glm::dvec3 e0, e1;
        double k = 0.92;
        switch (d) {
        case 0: e0 = dir(i1, j0); e1 = dir(i1, j1); break;
        case 1: e0 = dir(i0, j1); e1 = dir(i0, j0); k = 0.84; break;
        case 2: e0 = dir(i1, j1); e1 = dir(i0, j1); break;
        default: e0 = dir(i0, j0); e1 = dir(i1, j0); k = 0.84; break;
        }
        const glm::dvec3 centre = dir(i0 + s * 0.5, j0 + s * 0.5);
        const glm::dvec3 normal = glm::normalize((e0 + e1) * 0.5 - centre);
        const double r0 = CloudMesher::BASE_RADIUS + hn * CloudMesher::STEP;
        const double r1 = CloudMesher::BASE_RADIUS + h * CloudMesher::STEP;
        quad({e0 * r0, e1 * r0, e1 * r1, e0 * r1}, normal, CloudMesher::shade(hn * CloudMesher::STEP) * k,
             CloudMesher::shade(h * CloudMesher::STEP) * k);
    }

    void faces(const Level& lv, bool tops) {
        std::vector<CellKey> cells = lv.order;
        std::sort(cells.begin(), cells.end(),
                  [](const CellKey& a, const CellKey& b) { return a.j != b.j ? a.j < b.j : a.i < b.i; });
        std::unordered_map<CellKey, bool, CellKeyHash> taken;
        auto height_of = [&lv](const CellKey& k) {
            const auto it = lv.height.find(k);
            return it == lv.height.end() ? 0 : it->second;
        };
        auto usable = [&](const CellKey& k, int h) {
            if (taken.count(k)) return false;
            const int hk = height_of(k);
            return hk > 0 && (!tops || hk == h);
        };
        for (const CellKey& c : cells) {
            const int h = height_of(c);
            if (h <= 0 || taken.count(c)) continue;
            int w = 1;
            while (w < CloudMesher::MERGE_MAX && usable({c.i + w, c.j}, h)) ++w;
            int rows = 1;
            while (rows < CloudMesher::MERGE_MAX) {
                bool ok = true;
                for (int x = 0; x < w && ok; ++x) ok = usable({c.i + x, c.j + rows}, h);
                if (!ok) break;
                ++rows;
            }
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < w; ++x) taken[{c.i + x, c.j + y}] = true;
            const double s = lv.size;
            const double i0 = c.i * s, i1 = (c.i + w) * s, j0 = c.j * s, j1 = (c.j + rows) * s;
            const double r = tops ? CloudMesher::BASE_RADIUS + h * CloudMesher::STEP : CloudMesher::BASE_RADIUS;
            glm::dvec3 normal = dir((i0 + i1) * 0.5, (j0 + j1) * 0.5);
            if (!tops) normal = -normal;
            const double sh = tops ? CloudMesher::shade(h * CloudMesher::STEP) : 0.78;
            quad({dir(i0, j0) * r, dir(i1, j0) * r, dir(i1, j1) * r, dir(i0, j1) * r}, normal, sh, sh);
        }
    }

    // Our renderer draws the side where a triangle runs counter-clockwise;
    // every cloud triangle is wound that way as seen along its normal.
    void quad(std::array<glm::dvec3, 4> p, const glm::dvec3& normal, double low, double high) {
        const glm::dvec3 mid = (p[0] + p[1] + p[2] + p[3]) * 0.25;
        for (glm::dvec3& q : p) {
            const glm::dvec3 out = q - mid;
            const double len = glm::length(out);
            if (len > 1e-9) q += out / len * CloudMesher::QUAD_PAD;
        }
        std::array<glm::dvec3, 4> v;
        std::array<double, 4> s;
        if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) > 0.0) {
            v = {p[0], p[1], p[2], p[3]};
            s = {low, low, high, high};
        } else {
            v = {p[0], p[3], p[2], p[1]};
            s = {low, high, high, low};
        }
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
    int _face;
    double _cover;
    CloudMeshData& _out;
};

}  // namespace

CloudMesher::CloudMesher(int64_t seed) : _noise(shape_params(seed)), _detail(detail_params(seed)) {}

double CloudMesher::shade(double y) { return 0.74 + (1.0 - 0.74) * std::clamp(y / (0.7 * MAX_THICK), 0.0, 1.0); }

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
    const glm::dvec3 cdir = glm::length(viewer) > 1e-9 ? glm::normalize(viewer) : glm::dvec3(0, 0, 1);
    const int fi0 = int(std::floor(at.i / CELL_FAR)), fj0 = int(std::floor(at.j / CELL_FAR));
    const int span = int(std::ceil(FAR_R / (CELL_FAR * 0.85)));
    Level near_lv, far_lv;
    near_lv.size = CELL;
    far_lv.size = CELL_FAR;
    far_lv.coarse = true;
    constexpr int SPLIT = CELL_FAR / CELL;
    for (int fj = fj0 - span; fj <= fj0 + span; ++fj) {
        for (int fi = fi0 - span; fi <= fi0 + span; ++fi) {
            const glm::dvec3 d = Geom::direction(at.face, (fi + 0.5) * CELL_FAR, (fj + 0.5) * CELL_FAR);
            const double dist = std::acos(std::clamp(glm::dot(cdir, d), -1.0, 1.0)) * BASE_RADIUS;
            if (dist > FAR_R) continue;
            if (dist < NEAR_R) {
                for (int b = 0; b < SPLIT; ++b) {
                    for (int a = 0; a < SPLIT; ++a) {
                        const CellKey k{fi * SPLIT + a, fj * SPLIT + b};
                        near_lv.order.push_back(k);
                        near_lv.height[k] = steps_at(at.face, (k.i + 0.5) * CELL, (k.j + 0.5) * CELL, cover, false);
                    }
                }
            } else {
                const CellKey k{fi, fj};
                far_lv.order.push_back(k);
                far_lv.height[k] = steps_at(at.face, (fi + 0.5) * CELL_FAR, (fj + 0.5) * CELL_FAR, cover, true);
            }
        }
    }
    Emitter e(*this, at.face, cover, out);
    e.level(near_lv);
    e.level(far_lv);
    for (const Level* lv : {&near_lv, &far_lv})
        for (const auto& [k, h] : lv->height) out.filled += h > 0 ? 1 : 0;
    return out;
}
