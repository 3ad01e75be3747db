#include "planet/mesher.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

constexpr int L = Mesher::LAYERS;
constexpr int STEP_I = L;                // one border column along i
constexpr int STEP_J = Mesher::B * L;    // one border column along j

struct Offset {
    int dlx, dlj, dy;
};

// For each face and corner: the cells s1, s2 and c of the occlusion rule, as
// offsets from the block. They lie in the layer of cells in front of the face,
// s1 and s2 touching the corner along the face's two in-plane axes and c
// diagonally between them.
struct AoCells {
    Offset cell[6][4][3];
};

constexpr AoCells make_ao_cells() {
    AoCells t{};
    for (int f = 0; f < 6; ++f) {
        int axis = 0;
        for (int a = 0; a < 3; ++a)
            if (Mesher::NEIGH[f][a] != 0) axis = a;
        int e[2] = {0, 0};
        for (int a = 0, n = 0; a < 3; ++a)
            if (a != axis) e[n++] = a;
        for (int k = 0; k < 4; ++k) {
            int s1[3] = {Mesher::NEIGH[f][0], Mesher::NEIGH[f][1], Mesher::NEIGH[f][2]};
            int s2[3] = {s1[0], s1[1], s1[2]};
            int c[3] = {s1[0], s1[1], s1[2]};
            const int sign1 = Mesher::CORNER_OFS[f][k][e[0]] ? 1 : -1;
            const int sign2 = Mesher::CORNER_OFS[f][k][e[1]] ? 1 : -1;
            s1[e[0]] += sign1;
            s2[e[1]] += sign2;
            c[e[0]] += sign1;
            c[e[1]] += sign2;
            t.cell[f][k][0] = {s1[0], s1[1], s1[2]};
            t.cell[f][k][1] = {s2[0], s2[1], s2[2]};
            t.cell[f][k][2] = {c[0], c[1], c[2]};
        }
    }
    return t;
}

constexpr AoCells AO_CELLS = make_ao_cells();

glm::vec3 to_vec3(const glm::dvec3& p) { return glm::vec3(float(p.x), float(p.y), float(p.z)); }

}  // namespace

const std::array<Mesher::Look, 256>& Mesher::_looks() {
    // Built once from Vox and never changed: a constant table, read by every
    // mesh task at once. Ids outside the block table draw with the fallback
    // tile and count as opaque solid blocks, as Vox answers for them.
    static const std::array<Look, 256> table = [] {
        std::array<Look, 256> t{};
        for (int b = 0; b < 256; ++b) {
            Look& look = t[size_t(b)];
            look.opaque = Vox::is_opaque(b);
            look.solid = Vox::is_solid(b);
            look.log = Vox::is_log(b);
            look.leaves = Vox::is_leaves(b);
            const bool lying = Vox::log_axis(b) != 0;
            for (int f = 0; f < 6; ++f) {
                const glm::ivec2 tile = lying ? Vox::log_face(b, f) : glm::ivec2(Vox::tile_for(b, f), 0);
                look.tile[f] = uint8_t(tile.x);
                look.turned[f] = tile.y != 0;
            }
        }
        return t;
    }();
    return table;
}

uint8_t Mesher::_cell(int bx, int bj, int y) const {
    if (y < 0) return uint8_t(Vox::BEDROCK);
    if (y >= L) return uint8_t(Vox::AIR);
    return _border[size_t(border_index(bx, bj, y))];
}

double Mesher::_corner_h(int lx, int lj, int y, int ci, int cj) const {
    int non_air = 0;
    for (int dj = cj - 1; dj <= cj; ++dj) {
        for (int di = ci - 1; di <= ci; ++di) {
            const int bx = lx + di + 1, bj = lj + dj + 1;
            // Water standing one layer up at this node pulls the corner to the
            // full height, so a surface meets the water column beside it.
            if (_cell(bx, bj, y + 1) == Vox::WATER) return 1.0;
            if (_cell(bx, bj, y) != Vox::AIR) ++non_air;
        }
    }
    return 0.3 + 0.7 * non_air / 4.0;
}

int Mesher::_ao_level(int lx, int lj, int y, int f, int k) const {
    const Offset* cells = AO_CELLS.cell[f][k];
    bool solid[3];
    for (int s = 0; s < 3; ++s)
        solid[s] = (*_look)[_cell(lx + 1 + cells[s].dlx, lj + 1 + cells[s].dlj, y + cells[s].dy)].solid;
    if (solid[0] && solid[1]) return 0;
    return 3 - int(solid[0]) - int(solid[1]) - int(solid[2]);
}

bool Mesher::_pinned(int lx, int lj, int y, int f, int k) const {
    const int* o = CORNER_OFS[f][k];
    for (int dy = o[2] - 1; dy <= o[2]; ++dy)
        for (int dj = o[1] - 1; dj <= o[1]; ++dj)
            for (int di = o[0] - 1; di <= o[0]; ++di)
                if ((*_look)[_cell(lx + 1 + di, lj + 1 + dj, y + dy)].log) return true;
    return false;
}

void Mesher::_emit(uint8_t b, int lx, int lj, int y, int f, bool lower_water) {
    const Look& look = (*_look)[b];
    const bool water = b == Vox::WATER;
    const bool glass = b == Vox::GLASS;

    double top_h[2][2] = {{1.0, 1.0}, {1.0, 1.0}};
    if (lower_water)
        for (int cj = 0; cj < 2; ++cj)
            for (int ci = 0; ci < 2; ++ci) top_h[ci][cj] = _corner_h(lx, lj, y, ci, cj);

    glm::dvec3 p[4];
    for (int k = 0; k < 4; ++k) {
        const int* o = CORNER_OFS[f][k];
        const glm::dvec3& dir = _dirs[size_t((lx + o[0]) + (lj + o[1]) * NODES)];
        const double r = lower_water && o[2] == 1 ? Geom::layer_radius(y) + top_h[o[0]][o[1]]
                                                  : Geom::layer_radius(y + o[2]);
        p[k] = dir * r - _origin;
    }
    const glm::vec3 normal = to_vec3(-glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0])));

    int level[4] = {3, 3, 3, 3};
    if (!water && !glass)
        for (int k = 0; k < 4; ++k) level[k] = _ao_level(lx, lj, y, f, k);

    float alpha[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (glass) {
        std::fill(alpha, alpha + 4, 0.0f);
    } else if (look.leaves) {
        for (int k = 0; k < 4; ++k) alpha[k] = _pinned(lx, lj, y, f, k) ? float(LEAF_PIN) : 0.0f;
    }

    // Half an atlas pixel inside the tile on every side, so that filtering
    // never picks up the neighbouring tile.
    const int tile = look.tile[f];
    const double tx = tile % 8, ty = tile / 8;
    const float left = float(tx / 8.0 + 1.0 / 256.0), right = float((tx + 1.0) / 8.0 - 1.0 / 256.0);
    const float top = float(ty / 8.0 + 1.0 / 256.0), bottom = float((ty + 1.0) / 8.0 - 1.0 / 256.0);
    const bool turned = look.turned[f] && !water && !glass;
    const std::array<glm::vec2, 4> uv = turned ? std::array<glm::vec2, 4>{{{left, top}, {left, bottom}, {right, bottom}, {right, top}}}
                                   : std::array<glm::vec2, 4>{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};

    const bool translucent = water || glass;
    std::vector<glm::vec3>& vs = translucent ? _out.wv : _out.v;
    std::vector<glm::vec3>& ns = translucent ? _out.wn : _out.n;
    std::vector<glm::vec2>& uvs = translucent ? _out.wuv : _out.uv;
    std::vector<glm::vec4>& cs = translucent ? _out.wc : _out.c;
    std::vector<int32_t>& is = translucent ? _out.wi : _out.i;

    const int32_t base = int32_t(vs.size());
    for (int k = 0; k < 4; ++k) {
        vs.push_back(to_vec3(p[k]));
        ns.push_back(normal);
        uvs.push_back(uv[size_t(k)]);
        const float grey = float(FACE_LIGHT[f] * AO_LEVELS[level[k]]);
        cs.emplace_back(grey, grey, grey, alpha[k]);
    }

    // Split along the diagonal whose corners are brighter, so occlusion
    // shades smoothly instead of creasing across the quad.
    static constexpr int32_t SPLIT_02[6] = {0, 1, 2, 0, 2, 3};
    static constexpr int32_t SPLIT_13[6] = {1, 2, 3, 1, 3, 0};
    const int32_t* order = (!translucent && level[0] + level[2] < level[1] + level[3]) ? SPLIT_13 : SPLIT_02;
    for (int t = 0; t < 6; ++t) is.push_back(base + order[t]);

    if (glass)
        for (int t = 0; t < 6; ++t) _glass_faces.push_back(to_vec3(p[SPLIT_02[t]]));
}

MeshResult Mesher::build(std::span<const uint8_t> border, int face, int ci, int cj, int min_y, int max_y,
                         const glm::dvec3& origin) {
    _out = MeshResult{};
    _out.key = ChunkKey{face, ci, cj};
    if (border.size() != BORDER_CELLS || !Geom::valid_face(face)) return std::move(_out);
    _border = border;
    _origin = origin;
    _look = &_looks();
    _glass_faces.clear();

    for (int nj = 0; nj < NODES; ++nj)
        for (int ni = 0; ni < NODES; ++ni)
            _dirs[size_t(ni + nj * NODES)] = Geom::direction(face, ci * CHUNK + ni, cj * CHUNK + nj);

    const int lo = std::max(min_y - 1, 0);
    const int hi = std::min(max_y + 1, L - 1);

    // Opaque floor of every border column: the count of opaque cells from
    // layer 0 up to the first that is not. Below it nothing can be seen.
    std::array<int, B * B> floor{};
    for (int col = 0; col < B * B; ++col) {
        const uint8_t* cells = border.data() + size_t(col) * L;
        int y = 0;
        while (y < L && (*_look)[cells[y]].opaque) ++y;
        floor[size_t(col)] = y;
    }

    _out.v.reserve(4096);
    _out.n.reserve(4096);
    _out.uv.reserve(4096);
    _out.c.reserve(4096);
    _out.i.reserve(6144);

    const uint8_t* cells = border.data();
    const std::array<Look, 256>& looks = *_look;
    for (int lj = 0; lj < CHUNK; ++lj) {
        for (int lx = 0; lx < CHUNK; ++lx) {
            const int col = (lx + 1) + (lj + 1) * B;
            const int start = std::max(lo, std::min({floor[size_t(col)] - 1, floor[size_t(col + 1)],
                                                     floor[size_t(col - 1)], floor[size_t(col + B)],
                                                     floor[size_t(col - B)]}));
            for (int y = start; y <= hi; ++y) {
                const int idx = col * L + y;
                const uint8_t b = cells[idx];
                if (b == Vox::AIR) continue;
                const uint8_t nb[6] = {
                    cells[idx + STEP_I],
                    cells[idx - STEP_I],
                    y < L - 1 ? cells[idx + 1] : uint8_t(Vox::AIR),
                    y > 0 ? cells[idx - 1] : uint8_t(Vox::BEDROCK),
                    cells[idx + STEP_J],
                    cells[idx - STEP_J],
                };
                const bool lower_water = b == Vox::WATER && nb[F_UP] != Vox::WATER;
                for (int f = 0; f < 6; ++f) {
                    bool visible;
                    if (b == Vox::WATER)
                        visible = nb[f] == Vox::AIR;
                    else if (b == Vox::GLASS)
                        visible = nb[f] != Vox::GLASS && !looks[nb[f]].opaque;
                    else
                        visible = !looks[nb[f]].opaque;
                    if (visible) _emit(b, lx, lj, y, f, lower_water);
                }
            }
        }
    }

    _out.faces.reserve(_out.i.size() + _glass_faces.size());
    for (const int32_t k : _out.i) _out.faces.push_back(_out.v[size_t(k)]);
    _out.faces.insert(_out.faces.end(), _glass_faces.begin(), _glass_faces.end());
    return std::move(_out);
}
