/*
 * Turns storm level, distance and random draws into flashes, thunder, fog and craters. What lasts
 * between frames sits in Flash and StormFog, or, for the storm level, with the caller of
 * step_heavy. For a strike, pick_bolt_dir gives a direction, crater_cells lists the cells to dig
 * without changing any, and clear_cells empties those still allowed and reports them.
 */
#include "sky/storm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "planet/geom.h"

namespace storm {

namespace {

// Paired by index with the values below. The ages must rise strictly, since flash_shape divides by
// the gap between neighbours.
constexpr std::array<double, 7> SHAPE_AGE = {0.0, 0.06, 0.11, 0.18, 0.26, 0.34, 0.55};
constexpr std::array<double, 7> SHAPE_VALUE = {1.0, 0.2, 0.85, 0.12, 0.55, 0.08, 0.0};

}  // namespace

double flash_shape(double age) {
    // Written as a negation so that NaN also gives no light.
    if (!(age >= 0.0) || age >= SHAPE_AGE.back()) return 0.0;
    for (size_t k = 1; k < SHAPE_AGE.size(); ++k) {
        if (age <= SHAPE_AGE[k]) {
            // Age 0.03 lies halfway from 0.0 to 0.06, so the brightness is 1.0 - 0.8 * 0.5 = 0.6.
            const double u = (age - SHAPE_AGE[k - 1]) / (SHAPE_AGE[k] - SHAPE_AGE[k - 1]);
            return SHAPE_VALUE[k - 1] + (SHAPE_VALUE[k] - SHAPE_VALUE[k - 1]) * u;
        }
    }
    return 0.0;
}

bool is_crater_block(BlockId b) {
    return b == Vox::GRASS || b == Vox::DIRT || b == Vox::SAND || b == Vox::SNOW || b == Vox::STONE;
}

void Flash::start(double a) {
    age = 0.0;
    // Half the old peak counts, not its present brightness: a 0.5 flash after one of 2.0 starts at
    // 1.0.
    amp = std::max(a, 0.5 * amp);
}

double Flash::step(double delta) {
    age += delta;
    const double f = flash_shape(age) * amp;
    // A finished flash must leave no peak behind, or it would lift the next start.
    if (f <= 0.0) amp = 0.0;
    return std::max(f, 0.0);
}

double step_heavy(double heavy, bool raining_at_night, double delta) {
    const double target = raining_at_night ? 1.0 : 0.0;
    const double step = 0.2 * delta;
    if (heavy < target) return std::min(heavy + step, target);
    return std::max(heavy - step, target);
}

void surface_frame(const glm::dvec3& up, glm::dvec3& east, glm::dvec3& north) {
    // Near the Y axis the cross product with Y shrinks toward zero and could not be normalized, so
    // X takes over. up must have unit length, as north is not normalized.
    const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0, 1, 0))) > 0.95 ? glm::dvec3(1, 0, 0)
                                                                                 : glm::dvec3(0, 1, 0);
    east = glm::normalize(glm::cross(ref, up));
    north = glm::cross(up, east);
}

glm::dvec3 pick_bolt_dir(const glm::dvec3& pos, engine::Rng& rng) {
    const glm::dvec3 up = glm::normalize(pos);
    glm::dvec3 east, north;
    surface_frame(up, east, north);
    const double angle = rng.randf_range(0.0, 2.0 * std::numbers::pi);
    const double dist = rng.randf() < 0.1 ? rng.randf_range(5.0, 14.0) : rng.randf_range(18.0, 140.0);
    return glm::normalize(pos + (east * std::cos(angle) + north * std::sin(angle)) * dist);
}

bool hits_player(double distance) { return distance < HIT_RADIUS + 0.8; }
bool hits_creature(double distance) { return distance < HIT_RADIUS + 0.5; }

Thunder thunder_at(double distance) {
    constexpr std::array<double, 3> BASE_DB = {3.0, -2.0, -7.0};
    Thunder t;
    t.kind = distance < 150.0 ? 0 : (distance < 600.0 ? 1 : 2);
    // At 300 the roll plays at -2 - 0.75 = -2.75 dB after about 0.88 s. The extra loss stops at 4
    // dB, from 1600 on.
    t.db = BASE_DB[size_t(t.kind)] - std::clamp(distance / 400.0, 0.0, 4.0);
    t.t = std::min(distance / SOUND_SPEED, 7.0);
    return t;
}

bool StormFog::apply(double heavy, double& start, double& end) {
    if (heavy <= 0.001) {
        // The storm just ended: give back the calm distances, or the last
        // shortened ones would become the new calm and the fog would creep
        // closer after every storm.
        if (storming) {
            storming = false;
            start = calm_start;
            end = calm_end;
            return true;
        }
        calm_start = start;
        calm_end = end;
        return false;
    }
    storming = true;
    if (calm_start < 0.0) {
        calm_start = start;
        calm_end = end;
    }
    // Always worked from the calm distances, so the shortening does not pile up frame by frame.
    // Calm 100 and 400 at level 0.5 give 67.5 and 320.
    start = calm_start * (1.0 - 0.65 * heavy);
    end = calm_end * (1.0 - 0.4 * heavy);
    return true;
}

std::vector<SkyCell> crater_cells(int64_t bolt_id, const SkyCell& top, const SkyBlocks& blocks) {
    std::vector<SkyCell> cells;
    if (blocks.in_safe_spawn(Geom::block_center(top.face, top.i, top.j, top.y))) return cells;
    engine::Rng rng(engine::hash_ints({bolt_id, top.face, top.i, top.j, top.y}));
    cells.push_back(top);
    // The draw stands first in the condition, so it is made even at layer 0 and the draws below
    // keep their places.
    if (rng.randf() < 0.6 && top.y > 0) cells.push_back({top.face, top.i, top.j, top.y - 1});
    static constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : SIDES) {
        const bool take = rng.randf() < 0.5;  // one draw per neighbour, always made
        const int ni = top.i + s[0], nj = top.j + s[1];
        if (!take) continue;
        if (!is_crater_block(blocks.block(top.face, ni, nj, top.y))) continue;
        // A covered neighbour is left alone; in the top layer there is nothing above to test.
        if (top.y + 1 < Geom::LAYERS && blocks.block(top.face, ni, nj, top.y + 1) != Vox::AIR) continue;
        cells.push_back({top.face, ni, nj, top.y});
    }
    return cells;
}

std::vector<SkyCell> clear_cells(const std::vector<SkyCell>& cells, SkyBlocks& blocks) {
    std::vector<SkyCell> report;
    for (const SkyCell& c : cells) {
        if (c.y < 0 || c.y >= Geom::LAYERS) continue;
        // A neighbour may lie past the edge of its face, so the column is wrapped before blocks
        // are read, cleared or reported.
        const ColumnRef col = Geom::wrap_column(c.face, c.i, c.j);
        const SkyCell w{col.face, col.i, col.j, c.y};
        if (blocks.block(w.face, w.i, w.j, w.y) == Vox::AIR) continue;
        const glm::dvec3 centre = Geom::block_center(w.face, w.i, w.j, w.y);
        if (blocks.in_safe_spawn(centre) || blocks.claimed(centre)) continue;
        blocks.set_air(w);
        report.push_back(w);
    }
    return report;
}

}  // namespace storm
