#include "planet/mesher.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/mesh_result_pool.h"
#include "planet/vox.h"

namespace {

constexpr int L = Mesher::LAYERS;
constexpr int STEP_I = L;              // one border column along i
constexpr int STEP_J = Mesher::B * L;  // one border column along j

// A cell relative to a block: the border index step and the layer step (the
// layer step decides whether the cell lies above or below the column).
struct Step {
    int delta;
    int dy;
};

constexpr Step step_of(int dlx, int dlj, int dy) { return {dlx * STEP_I + dlj * STEP_J + dy, dy}; }

// Per face and corner: the cells s1, s2 and c of the occlusion rule, in the
// layer of cells in front of the face, s1 and s2 touching the corner along
// the face's two in-plane axes and c diagonally between them.
struct CornerCells {
    Step ao[6][4][3];
};

constexpr CornerCells make_corner_cells() {
    CornerCells t{};
    for (int f = 0; f < 6; ++f) {
        int axis = 0;
        for (int a = 0; a < 3; ++a)
            if (Mesher::NEIGH[f][a] != 0) axis = a;
        int e[2] = {0, 0};
        for (int a = 0, n = 0; a < 3; ++a)
            if (a != axis) e[n++] = a;
        for (int k = 0; k < 4; ++k) {
            const int* o = Mesher::CORNER_OFS[f][k];
            int s1[3] = {Mesher::NEIGH[f][0], Mesher::NEIGH[f][1], Mesher::NEIGH[f][2]};
            int s2[3] = {s1[0], s1[1], s1[2]};
            int c[3] = {s1[0], s1[1], s1[2]};
            const int sign1 = o[e[0]] ? 1 : -1;
            const int sign2 = o[e[1]] ? 1 : -1;
            s1[e[0]] += sign1;
            s2[e[1]] += sign2;
            c[e[0]] += sign1;
            c[e[1]] += sign2;
            t.ao[f][k][0] = step_of(s1[0], s1[1], s1[2]);
            t.ao[f][k][1] = step_of(s2[0], s2[1], s2[2]);
            t.ao[f][k][2] = step_of(c[0], c[1], c[2]);
        }
    }
    return t;
}

constexpr CornerCells CORNER_CELLS = make_corner_cells();

// The 27 cells around a block (offsets -1..1 on each axis) as bits, bit
// (dlx + 1) + 3 (dlj + 1) + 9 (dy + 1); per face and corner, the bits of the
// eight cells that share the corner's lattice node.
constexpr int around_bit(int dlx, int dlj, int dy) { return (dlx + 1) + 3 * (dlj + 1) + 9 * (dy + 1); }

struct NodeMasks {
    uint32_t m[6][4];
};

constexpr NodeMasks make_node_masks() {
    NodeMasks t{};
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            const int* o = Mesher::CORNER_OFS[f][k];
            uint32_t m = 0;
            for (int dy = o[2] - 1; dy <= o[2]; ++dy)
                for (int dj = o[1] - 1; dj <= o[1]; ++dj)
                    for (int di = o[0] - 1; di <= o[0]; ++di) m |= 1u << around_bit(di, dj, dy);
            t.m[f][k] = m;
        }
    return t;
}

constexpr NodeMasks NODE_MASKS = make_node_masks();

// Triangles of a quad: split along p0-p2, or along p1-p3.
constexpr int32_t SPLIT_02[6] = {0, 1, 2, 0, 2, 3};
constexpr int32_t SPLIT_13[6] = {1, 2, 3, 1, 3, 0};

// Vertex grey of each face direction and occlusion level.
struct GreyTable {
    float v[6][4];
};
constexpr GreyTable make_grey() {
    GreyTable t{};
    for (int f = 0; f < 6; ++f)
        for (int a = 0; a < 4; ++a) t.v[f][a] = float(Mesher::FACE_LIGHT[f] * Mesher::AO_LEVELS[a]);
    return t;
}
constexpr GreyTable GREY_TABLE = make_grey();
constexpr const auto& GREY = GREY_TABLE.v;

// The rectangle of each atlas tile in the unit square, half an atlas pixel
// inside the tile on every side so that filtering never picks up the
// neighbouring tile.
struct TileUv {
    float left, right, top, bottom;
};
struct TileUvTable {
    TileUv t[64];
};
constexpr TileUvTable make_tile_uv() {
    TileUvTable out{};
    for (int tile = 0; tile < 64; ++tile) {
        const double tx = tile % 8, ty = tile / 8;
        out.t[tile] = {float(tx / 8.0 + 1.0 / 256.0), float((tx + 1.0) / 8.0 - 1.0 / 256.0),
                       float(ty / 8.0 + 1.0 / 256.0), float((ty + 1.0) / 8.0 - 1.0 / 256.0)};
    }
    return out;
}
constexpr TileUvTable TILE_UV_TABLE = make_tile_uv();
constexpr const auto& TILE_UV = TILE_UV_TABLE.t;

// Visible faces of a 6-bit face mask.
constexpr int face_count(unsigned mask) {
    int n = 0;
    for (; mask; mask &= mask - 1) ++n;
    return n;
}

glm::vec3 to_vec3(const glm::dvec3& p) { return glm::vec3(float(p.x), float(p.y), float(p.z)); }

// Each quad's outward normal, -normalize(cross), on its four vertices. The
// square roots and divisions of glm::normalize go two at a time: one quad
// after another they made a chain of waits. Same operations, same doubles.
void put_normals(const std::vector<glm::dvec3>& cross, std::vector<glm::vec3>& out) {
    constexpr size_t BATCH = 64;
    double inv[BATCH];
    for (size_t first = 0; first < cross.size(); first += BATCH) {
        const size_t n = std::min(BATCH, cross.size() - first);
        const glm::dvec3* c = cross.data() + first;
        size_t q = 0;
#if defined(__SSE2__)
        for (; q + 2 <= n; q += 2) {
            const __m128d len2 = _mm_set_pd(glm::dot(c[q + 1], c[q + 1]), glm::dot(c[q], c[q]));
            _mm_storeu_pd(inv + q, _mm_div_pd(_mm_set1_pd(1.0), _mm_sqrt_pd(len2)));
        }
#endif
        for (; q < n; ++q) inv[q] = 1.0 / std::sqrt(glm::dot(c[q], c[q]));
        for (q = 0; q < n; ++q) {
            const glm::vec3 normal = to_vec3(-(c[q] * inv[q]));
            for (int k = 0; k < 4; ++k) out.push_back(normal);
        }
    }
}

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

std::array<glm::dvec3, Mesher::NODES * Mesher::NODES> Mesher::node_directions(int face, int ci, int cj) {
    std::array<glm::dvec3, NODES * NODES> out{};
    if (!Geom::valid_face(face)) return out;
    // The arithmetic of Geom::direction, term for term, so that chunks meet
    // their neighbours exactly; a test holds the two equal.
    double u[NODES], v[NODES];
    for (int k = 0; k < NODES; ++k) {
        u[k] = Geom::warp(Geom::col_to_unit(double(ci * CHUNK + k)));
        v[k] = Geom::warp(Geom::col_to_unit(double(cj * CHUNK + k)));
    }
    const int(&ax)[3][3] = Geom::FACE_AXES[face];
    for (int nj = 0; nj < NODES; ++nj) {
        for (int ni = 0; ni < NODES; ++ni) {
            const glm::dvec3 p(ax[0][0] + ax[1][0] * u[ni] + ax[2][0] * v[nj],
                               ax[0][1] + ax[1][1] * u[ni] + ax[2][1] * v[nj],
                               ax[0][2] + ax[1][2] * u[ni] + ax[2][2] * v[nj]);
            out[size_t(ni + nj * NODES)] = p / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        }
    }
    return out;
}

// Below layer 0 lies bedrock, above layer 127 air.
bool Mesher::_solid_at(int idx, int delta, int y, int dy) const {
    const int y2 = y + dy;
    if (y2 < 0) return true;
    if (y2 >= L) return false;
    return (*_look)[_border[size_t(idx + delta)]].solid;
}

uint32_t Mesher::_logs_around(int idx, int y) const {
    uint32_t m = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        if (y + dy < 0 || y + dy >= L) continue;  // bedrock and air hold no log
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
                if ((*_look)[_border[size_t(idx + di * STEP_I + dj * STEP_J + dy)]].log)
                    m |= 1u << around_bit(di, dj, dy);
    }
    return m;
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

// Inlined into each emitter: with the face fixed, corners that share a cell
// read it once.
template <int F>
[[gnu::always_inline]] inline int Mesher::_ao_level(int idx, int y, int k) const {
    const Step* s = CORNER_CELLS.ao[F][k];
    bool s1, s2, c;
    if (y > 0 && y < L - 1) {
        // Away from the first and last layer every cell lies in the border.
        const uint8_t* cells = _border.data() + idx;
        s1 = (*_look)[cells[s[0].delta]].solid;
        s2 = (*_look)[cells[s[1].delta]].solid;
        c = (*_look)[cells[s[2].delta]].solid;
    } else {
        s1 = _solid_at(idx, s[0].delta, y, s[0].dy);
        s2 = _solid_at(idx, s[1].delta, y, s[1].dy);
        c = _solid_at(idx, s[2].delta, y, s[2].dy);
    }
    return s1 && s2 ? 0 : 3 - int(s1) - int(s2) - int(c);
}

// One body per face direction, so that the corner offsets and occlusion
// cells are constants and the quad's values stay in registers.
template <int F>
void Mesher::_emit(const Visible& cell, bool lower_water, uint32_t logs_around) {
    const int lx = cell.lx, lj = cell.lj, y = cell.y, idx = cell.idx;
    const uint8_t b = _border[size_t(idx)];
    const Look& look = (*_look)[b];
    const bool water = b == Vox::WATER;
    const bool glass = b == Vox::GLASS;
    const bool translucent = water || glass;

    double top_h[2][2] = {{1.0, 1.0}, {1.0, 1.0}};
    if (lower_water)
        for (int cj = 0; cj < 2; ++cj)
            for (int ci = 0; ci < 2; ++ci) top_h[ci][cj] = _corner_h(lx, lj, y, ci, cj);

    const glm::dvec3* dirs = _dirs.data() + (lx + lj * NODES);
    const auto corner = [&](int k) {
        const int* o = CORNER_OFS[F][k];
        const glm::dvec3& dir = dirs[o[0] + o[1] * NODES];
        const double r = lower_water && o[2] == 1 ? Geom::layer_radius(y) + top_h[o[0]][o[1]]
                                                  : Geom::layer_radius(y + o[2]);
        return dir * r - _origin;
    };
    const glm::dvec3 p0 = corner(0), p1 = corner(1), p2 = corner(2), p3 = corner(3);
    // The normal is finished after the last face, two quads at a time.
    (translucent ? _translucent_cross : _solid_cross).push_back(glm::cross(p1 - p0, p2 - p0));

    int level[4] = {3, 3, 3, 3};
    if (!translucent)
        for (int k = 0; k < 4; ++k) level[k] = _ao_level<F>(idx, y, k);

    float alpha[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (glass) {
        std::fill(alpha, alpha + 4, 0.0f);
    } else if (look.leaves) {
        for (int k = 0; k < 4; ++k) alpha[k] = (logs_around & NODE_MASKS.m[F][k]) ? float(LEAF_PIN) : 0.0f;
    }

    const TileUv& t = TILE_UV[look.tile[F] & 63];
    const bool turned = look.turned[F] && !translucent;
    const glm::vec2 uv_plain[4] = {{t.left, t.top}, {t.right, t.top}, {t.right, t.bottom}, {t.left, t.bottom}};
    const glm::vec2 uv_turned[4] = {{t.left, t.top}, {t.left, t.bottom}, {t.right, t.bottom}, {t.right, t.top}};
    const glm::vec2* uv = turned ? uv_turned : uv_plain;

    MeshSurface& surface = translucent ? _out->water : _out->solid;
    std::vector<glm::vec3>& vs = surface.positions;
    std::vector<glm::vec2>& uvs = surface.uvs;
    std::vector<glm::vec4>& cs = surface.colors;
    std::vector<int32_t>& is = surface.indices;

    // Each value goes straight into its array, whose room _fill reserved:
    // staging a quad in small local arrays and copying them over made the
    // copies' wide reads wait on the narrow writes before them.
    const int32_t base = int32_t(vs.size());
    const glm::vec3 c0 = to_vec3(p0), c1 = to_vec3(p1), c2 = to_vec3(p2), c3 = to_vec3(p3);
    vs.push_back(c0);
    vs.push_back(c1);
    vs.push_back(c2);
    vs.push_back(c3);
    for (int k = 0; k < 4; ++k) {
        uvs.push_back(uv[k]);
        const float grey = GREY[F][level[k]];
        cs.push_back(glm::vec4(grey, grey, grey, alpha[k]));
    }

    // Split along the diagonal whose corners are brighter, so occlusion
    // shades smoothly instead of creasing across the quad.
    const bool split_13 = !translucent && level[0] + level[2] < level[1] + level[3];
    const int32_t* order = split_13 ? SPLIT_13 : SPLIT_02;
    for (int k = 0; k < 6; ++k) is.push_back(base + order[k]);

    // Collision: the solid triangles in index order, the glass ones after them.
    std::vector<glm::vec3>* collision = !translucent ? &_out->faces : glass ? &_glass_faces : nullptr;
    if (!collision) return;
    if (split_13) {
        for (const glm::vec3& q : {c1, c2, c3, c1, c3, c0}) collision->push_back(q);
    } else {
        for (const glm::vec3& q : {c0, c1, c2, c0, c2, c3}) collision->push_back(q);
    }
}

MeshResult Mesher::build(std::span<const uint8_t> border, int face, int ci, int cj, int min_y, int max_y,
                         const glm::dvec3& origin) {
    MeshResult out;
    out.key = ChunkKey{face, ci, cj};
    if (_scan(border, face, ci, cj, min_y, max_y, origin)) _fill(out);
    return out;
}

std::shared_ptr<const MeshResult> Mesher::build(std::span<const uint8_t> border, int face, int ci, int cj, int min_y,
                                                int max_y, const glm::dvec3& origin, MeshResultPool& pool) {
    if (!_scan(border, face, ci, cj, min_y, max_y, origin)) {
        auto empty = std::make_shared<MeshResult>();
        empty->key = ChunkKey{face, ci, cj};
        return empty;
    }
    std::shared_ptr<MeshResult> out = pool.take(_counts);
    out->clear();
    out->key = ChunkKey{face, ci, cj};
    _fill(*out);
    return out;
}

bool Mesher::_scan(std::span<const uint8_t> border, int face, int ci, int cj, int min_y, int max_y,
                   const glm::dvec3& origin) {
    _visible.clear();
    _visible.reserve(2048);
    _counts = {};
    if (border.size() != BORDER_CELLS || !Geom::valid_face(face)) return false;
    _border = border;
    _origin = origin;
    _look = &_looks();
    const std::array<Look, 256>& looks = *_look;

    _dirs = node_directions(face, ci, cj);

    const int lo = std::max(min_y - 1, 0);
    const int hi = std::min(max_y + 1, L - 1);

    // Opaque floor of every border column: the count of opaque cells from
    // layer 0 up to the first that is not. Below it nothing can be seen.
    // Eight cells a step: most of a column is buried rock, and eight cells of
    // one opaque block (plain stone, mostly) need no table reads.
    std::array<uint8_t, 256> opaque{};
    for (size_t b = 0; b < opaque.size(); ++b) opaque[b] = looks[b].opaque ? 1 : 0;
    std::array<int, B * B> floor{};
    for (int col = 0; col < B * B; ++col) {
        const uint8_t* column = border.data() + size_t(col) * L;
        int y = 0;
        for (; y < L; y += 8) {
            uint64_t eight;
            std::memcpy(&eight, column + y, sizeof eight);
            if (opaque[column[y]] && eight == column[y] * 0x0101010101010101ull) continue;
            unsigned mask = 0;
            for (int k = 0; k < 8; ++k) mask |= unsigned(opaque[column[y + k]]) << k;
            if (mask != 0xFFu) {
                y += std::countr_one(mask);
                break;
            }
        }
        floor[size_t(col)] = std::min(y, L);
    }

    // First pass: which faces of which blocks are visible. Counting them
    // first sizes every output array exactly.
    std::vector<Visible>& visible = _visible;
    size_t& solid = _counts.solid;
    size_t& translucent = _counts.translucent;
    size_t& glass = _counts.glass;
    const uint8_t* cells = border.data();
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
                uint8_t mask = 0;
                for (int f = 0; f < 6; ++f) {
                    bool shown;
                    if (b == Vox::WATER)
                        shown = nb[f] == Vox::AIR;
                    else if (b == Vox::GLASS)
                        shown = nb[f] != Vox::GLASS && !looks[nb[f]].opaque;
                    else
                        shown = !looks[nb[f]].opaque;
                    mask = uint8_t(mask | (shown ? 1u << f : 0u));
                }
                if (!mask) continue;
                visible.push_back({idx, uint8_t(lx), uint8_t(lj), uint8_t(y), mask});
                const size_t n = size_t(face_count(mask));
                if (b == Vox::WATER) {
                    translucent += n;
                } else if (b == Vox::GLASS) {
                    translucent += n;
                    glass += n;
                } else {
                    solid += n;
                }
            }
        }
    }
    return true;
}

void Mesher::_fill(MeshResult& out) {
    _out = &out;
    const size_t solid = _counts.solid, translucent = _counts.translucent, glass = _counts.glass;
    out.solid.reserve_quads(solid);
    out.water.reserve_quads(translucent);
    out.faces.reserve((solid + glass) * 6);
    _glass_faces.clear();
    _glass_faces.reserve(glass * 6);
    _solid_cross.clear();
    _solid_cross.reserve(solid);
    _translucent_cross.clear();
    _translucent_cross.reserve(translucent);

    // Second pass: emit the visible faces in scan order, +i, -i, up, down,
    // +j, -j within each block.
    const std::array<Look, 256>& looks = *_look;
    const uint8_t* cells = _border.data();
    for (const Visible& cell : _visible) {
        const uint8_t b = cells[cell.idx];
        const bool lower_water = b == Vox::WATER && (cell.y == L - 1 || cells[cell.idx + 1] != Vox::WATER);
        // Leaf corners that touch a log are pinned against the wind.
        const uint32_t logs = looks[b].leaves ? _logs_around(cell.idx, cell.y) : 0u;
        if (cell.faces & (1u << F_PI)) _emit<F_PI>(cell, lower_water, logs);
        if (cell.faces & (1u << F_NI)) _emit<F_NI>(cell, lower_water, logs);
        if (cell.faces & (1u << F_UP)) _emit<F_UP>(cell, lower_water, logs);
        if (cell.faces & (1u << F_DOWN)) _emit<F_DOWN>(cell, lower_water, logs);
        if (cell.faces & (1u << F_PJ)) _emit<F_PJ>(cell, lower_water, logs);
        if (cell.faces & (1u << F_NJ)) _emit<F_NJ>(cell, lower_water, logs);
    }
    out.faces.insert(out.faces.end(), _glass_faces.begin(), _glass_faces.end());
    put_normals(_solid_cross, out.solid.normals);
    put_normals(_translucent_cross, out.water.normals);
    _out = nullptr;
}
