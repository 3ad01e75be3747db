/*
 * Estimates how much sky an eye can see and eases that value, spreading the block reads over many
 * frames. Each update advances the ray fan, whose finished result lands in _last_rays. Every
 * CAVE_PERIOD seconds measure turns that into the goal _want and, if it is low, asks for a hole
 * search. The search runs a slice per frame and leaves its light in _hole_cached for the next
 * measure. _open moves towards _want at a limited rate, so a changed result doesn't make the light
 * jump.
 */
#include "planet/sky_openness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The horizontal frame of up: east = (0, 1, 0) x up, or (1, 0, 0) x up near
// the poles; north = up x east.
void frame_of(const glm::dvec3& up, glm::dvec3& east, glm::dvec3& north) {
    // The cross product shrinks to zero as up nears the reference axis, so within about 18 degrees
    // of the y axis another reference keeps normalize well defined.
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    east = glm::normalize(glm::cross(ref, up));
    north = glm::cross(up, east);
}

// Layer coordinate of a radius: the bottom of layer 0 is 0.
constexpr double LAYER_ZERO = Geom::RADIUS - Geom::GROUND;

}  // namespace

// Packs face, i, j and y into bit fields of 3, 16, 16 and 8 bits. The offset of 4096 gives columns
// just past a face's edge keys of their own: i = -1 becomes 4095. column_to_sky passes y = 0 to
// name a whole column.
int64_t SkyOpenness::cell_key(int face, int i, int j, int y) {
    return (int64_t(face & 7) << 44) | (int64_t((i + 4096) & 0xFFFF) << 24) | (int64_t((j + 4096) & 0xFFFF) << 8) |
           int64_t(y & 0xFF);
}

bool SkyOpenness::light_blocked(int block) { return Vox::is_opaque(block) && !Vox::is_leaves(block); }

int SkyOpenness::fast_block(int face, int i, int j, int y) const {
    ++_reads;
    return _blocks.get_block_ijy(face, i, j, y);
}

int SkyOpenness::block_at_fast(const glm::dvec3& pos) const {
    const double r = glm::length(pos);
    if (!(r > 0.0001)) return Vox::AIR;
    const double layer = std::floor(r - LAYER_ZERO);
    if (!(layer >= 0.0 && layer < double(Geom::LAYERS))) return Vox::AIR;
    const glm::dvec3 dir = pos / r;
    const int face = Geom::face_of(dir);
    const std::array<glm::dvec3, 3> ax = Geom::face_axes(face);
    const double d = glm::dot(dir, ax[0]);
    constexpr double HALF = Geom::COLS / 2.0;
    // Turns the slope along a side axis into an angle, so columns are equally wide in angle. A
    // slope of 0 gives HALF; a slope of 1, at the face's edge, gives COLS and is clamped to COLS -
    // 1.
    const auto col = [&](const glm::dvec3& a) {
        const double c = std::floor((std::atan(glm::dot(dir, a) / d) * 4.0 / std::numbers::pi + 1.0) * HALF);
        return int(std::clamp(c, 0.0, double(Geom::COLS - 1)));
    };
    return fast_block(face, col(ax[1]), col(ax[2]), int(layer));
}

glm::dvec3 SkyOpenness::sky_dir(int index, const glm::dvec3& up) {
    glm::dvec3 east, north;
    frame_of(up, east, north);
    const auto h = [&](double deg) {
        const double a = deg * std::numbers::pi / 180.0;
        return east * std::cos(a) + north * std::sin(a);
    };
    if (index <= 0) return up;
    // Rays 1 to 8 turn by 45 degrees each and alternate between about 32 degrees (factor 1.6) and
    // 51 degrees (0.8) above the horizon.
    if (index < CAVE_RAYS) return glm::normalize(up + (index % 2 == 1 ? 1.6 : 0.8) * h((index - 1) * 45.0));
    return glm::normalize(0.25 * up + h((index - CAVE_RAYS + 0.5) * 30.0));
}

bool SkyOpenness::ray_to_sky_steps(const glm::dvec3& from, const glm::dvec3& dir) const {
    if (!finite(from) || !finite(dir)) return true;
    for (double t = RAY_START; t < CAVE_RAY_LEN; t += MARCH_STEP) {
        const glm::dvec3 p = from + t * dir;
        if (glm::dot(p, p) >= _ceil_r2) return true;
        if (light_blocked(block_at_fast(p))) return false;
    }
    return true;
}

// Walks the face's grid from cell to cell, so that no crossed cell is read twice. Parameter t runs
// from 0 at p to 1 at q, and the ray counts as straight in grid space.
bool SkyOpenness::ray_to_sky(const glm::dvec3& from, const glm::dvec3& dir) const {
    if (!finite(from) || !finite(dir)) return true;
    const glm::dvec3 s = from + RAY_START * dir;
    const glm::dvec3 e = from + CAVE_RAY_LEN * dir;
    const GeomLocation ls = Geom::locate(s), le = Geom::locate(e);
    // Column indices of two faces don't share axes, so a segment over a seam is marched in space
    // instead.
    if (ls.face != le.face || glm::length(s) < 1.0 || glm::length(e) < 1.0) return ray_to_sky_steps(from, dir);
    // Grid space: columns and the layer coordinate (radius - 2936).
    const glm::dvec3 p(ls.i, ls.j, ls.height + Geom::GROUND);
    const glm::dvec3 q(le.i, le.j, le.height + Geom::GROUND);
    const glm::dvec3 d = q - p;
    glm::ivec3 cell(int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(std::clamp(p.z, -1e6, 1e6))));
    glm::ivec3 step(0);
    glm::dvec3 t_max(std::numeric_limits<double>::infinity()), t_delta(std::numeric_limits<double>::infinity());
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 0.000001) continue;
        step[a] = d[a] > 0.0 ? 1 : -1;
        t_delta[a] = 1.0 / std::abs(d[a]);
        // The next cell wall in the direction of travel. From p = 3.25 with d = 2 it is 4, so
        // t_max = 0.375 and t_delta = 0.5; with d = -2 it is 3 and t_max = 0.125.
        const double boundary = d[a] > 0.0 ? std::floor(p[a]) + 1.0 : std::floor(p[a]);
        t_max[a] = (boundary - p[a]) / d[a];
    }
    // A 32 m segment crosses well under 200 cells; the cap only guards
    // against arithmetic that never reaches the end.
    for (int n = 0; n < 512; ++n) {
        if (cell.z >= _ceil_y) return true;
        if (cell.z < 0 || cell.x < 0 || cell.x >= Geom::COLS || cell.y < 0 || cell.y >= Geom::COLS)
            return ray_to_sky_steps(from, dir);
        if (cell.z < Geom::LAYERS && light_blocked(fast_block(ls.face, cell.x, cell.y, cell.z))) return false;
        int axis = 0;
        if (t_max.y < t_max[axis]) axis = 1;
        if (t_max.z < t_max[axis]) axis = 2;
        if (t_max[axis] > 1.0) return true;
        cell[axis] += step[axis];
        t_max[axis] += t_delta[axis];
    }
    return true;
}

void SkyOpenness::compute_ceiling(const glm::dvec3& eye) {
    _ceil_y = NO_CEILING;
    _ceil_r2 = std::numeric_limits<double>::infinity();
    const BlockCell b = Geom::block_at(eye);
    const int ci = b.i / Geom::CHUNK, cj = b.j / Geom::CHUNK;
    int top = -1;
    for (int dj = -2; dj <= 2; ++dj)
        for (int di = -2; di <= 2; ++di) {
            const int ki = ci + di, kj = cj + dj;
            // Near a face's edge the chunks across it are not looked at: no ceiling.
            if (ki < 0 || kj < 0 || ki >= Geom::CHUNKS_PER_SIDE || kj >= Geom::CHUNKS_PER_SIDE) return;
            const ChunkCells* c = _blocks.index().find(ChunkKey{b.face, ki, kj});
            if (c) top = std::max(top, *c->max_y);
        }
    if (top < 0) return;
    // A highest block in layer 70 gives ceiling 71, kept as a layer for the grid walk and as a
    // squared radius for the marching.
    _ceil_y = top + 1;
    const double r = Geom::layer_radius(_ceil_y);
    _ceil_r2 = r * r;
}

void SkyOpenness::rays_step(double delta, const glm::dvec3& eye, const glm::dvec3& up, int64_t edit_serial) {
    _last_age += delta;
    if (_ray_next == 0) {
        const glm::dvec3 moved = eye - _last_eye;
        const bool still = finite(moved) && glm::dot(moved, moved) < SWEEP_STILL_M2;
        if (still && edit_serial == _last_serial && _last_age < SWEEP_MAX_AGE) return;
        _last_eye = eye;
        _last_serial = edit_serial;
        _last_age = 0.0;
        // Eye and up stay frozen for the whole sweep: 21 rays at 4 a frame take 6 frames, and a
        // moving eye would mix viewpoints in one result.
        _eye = eye;
        _up = up;
        compute_ceiling(eye);
        ++_sweeps;
    }
    for (int n = 0; n < SKY_RAYS_PER_FRAME && _ray_next < RAY_COUNT; ++n, ++_ray_next)
        _hits[size_t(_ray_next)] = ray_to_sky(_eye, sky_dir(_ray_next, _up)) ? 1 : 0;
    if (_ray_next < RAY_COUNT) return;
    _ray_next = 0;
    int upper = 0, low = 0;
    for (int k = 0; k < RAY_COUNT; ++k) (k < CAVE_RAYS ? upper : low) += _hits[size_t(k)];
    // Low rays weigh double: 3 of 9 upper and 2 of 12 low hits give 0.333 + 0.333 = 0.667, and 6
    // low hits alone already give 1.
    _last_rays = std::clamp(double(upper) / CAVE_RAYS + CAVE_LOW_WEIGHT * double(low) / CAVE_LOW_RAYS, 0.0, 1.0);
}

void SkyOpenness::measure(const glm::dvec3& eye) {
    const double r = _last_rays;
    // Rays at 0.7 or more match the best a hole can give, so the search and its old result are
    // dropped. Below that the last finished search still counts while a new one runs.
    if (r >= HOLE_LIGHT_MAX) {
        _hole_wanted = false;
        _hb_active = false;
        _hole_cached = 0.0;
        _want = r;
        return;
    }
    _hole_wanted = true;
    _hole_eye = eye;
    _want = std::max(r, _hole_cached);
}

bool SkyOpenness::column_to_sky(const BlockCell& cell) {
    const int64_t col = cell_key(cell.face, cell.i, cell.j, 0);
    // A blocker at layer 35 found from layer 30 also covers the cells at 31 to 34 of that column,
    // so those need no reads.
    if (const auto it = _hb_cols.find(col); it != _hb_cols.end())
        if (it->second.first <= cell.y && cell.y < it->second.second) return false;
    const int end = std::min(cell.y + HOLE_SKY_CHECK, Geom::LAYERS);
    for (int y = cell.y + 1; y < end; ++y)
        if (light_blocked(fast_block(cell.face, cell.i, cell.j, y))) {
            _hb_cols[col] = {cell.y, y};
            return false;
        }
    return true;
}

void SkyOpenness::_end_search(double light) {
    _hb_active = false;
    _hole_cached = light;
}

void SkyOpenness::hole_step() {
    if (!_hb_active && !_hole_wanted) return;
    if (!_hb_active) {
        _hole_wanted = false;
        _hb_seen.clear();
        _hb_cols.clear();
        _hb_queue.clear();
        _hb_head = 0;
        const BlockCell start = Geom::block_at(_hole_eye);
        _hb_seen.insert(cell_key(start.face, start.i, start.j, start.y));
        _hb_queue.push_back({start, 0});
        _hb_active = true;
    }
    static constexpr int NB[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int n = 0; n < HOLE_CELLS_PER_FRAME; ++n) {
        // An empty queue, or 600 cells visited (30 frames of work), counts as closed.
        if (_hb_head >= _hb_queue.size() || _hb_head >= size_t(HOLE_MAX_CELLS)) {
            _end_search(0.0);
            return;
        }
        const auto [c, steps] = _hb_queue[_hb_head++];
        if (column_to_sky(c)) {
            // Cells leave the queue in order of steps, so the first open one is the nearest. 0
            // steps give 0.7, 15 give 0.7 * sqrt(0.25) = 0.35, and 20 give 0.
            _end_search(HOLE_LIGHT_MAX * std::sqrt(std::clamp(1.0 - double(steps) / HOLE_REACH, 0.0, 1.0)));
            return;
        }
        if (steps >= HOLE_REACH) continue;
        for (const auto& o : NB) {
            const BlockCell nb{c.face, c.i + o[0], c.j + o[1], c.y + o[2]};
            if (nb.y < 1 || nb.y > Geom::LAYERS - 1) continue;
            // Marked before the light test, so a blocked cell isn't read again from another side.
            if (!_hb_seen.insert(cell_key(nb.face, nb.i, nb.j, nb.y)).second) continue;
            if (light_blocked(fast_block(nb.face, nb.i, nb.j, nb.y))) continue;
            _hb_queue.push_back({nb, steps + 1});
        }
    }
}

double SkyOpenness::update(double delta, const glm::dvec3& eye, const glm::dvec3& up, int64_t edit_serial) {
    if (!finite(eye) || !finite(up) || !(glm::dot(up, up) > 0.5) || !std::isfinite(delta)) return _open;
    rays_step(delta, eye, up, edit_serial);
    _cave_left -= delta;
    if (_cave_left <= 0.0) {
        _cave_left = CAVE_PERIOD;
        measure(eye);
    }
    hole_step();
    // The limit at _want prevents overshoot. A full opening takes 0.4 s, a full closing about 0.71
    // s.
    if (_want > _open)
        _open = std::min(_want, _open + delta * BRIGHTEN_RATE);
    else
        _open = std::max(_want, _open - delta * DARKEN_RATE);
    return _open;
}

void SkyOpenness::reset() {
    _open = 1.0;
    _want = 1.0;
    _hole_wanted = false;
    _hb_active = false;
}

SkyDimming SkyOpenness::dimming(double k, bool sun_shadows) {
    SkyDimming d;
    d.open = k;
    d.sun = sun_shadows ? 1.0 : k;
    d.moon = k;
    d.ambient = CAVE_MIN_AMBIENT + (1.0 - CAVE_MIN_AMBIENT) * k;
    d.background = k;
    d.fog = 0.05 + 0.95 * k;
    d.reflections = k > 0.5;
    return d;
}
