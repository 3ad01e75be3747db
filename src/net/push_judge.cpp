#include "net/push_judge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "net/block_view.h"
#include "planet/vox.h"

namespace {

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::dvec3 up_of(const glm::dvec3& p) {
    const double r = glm::length(p);
    return r > 1.0 ? p / r : glm::dvec3(0.0, 1.0, 0.0);
}

bool passable_at(BlockView& blocks, int planet, const glm::dvec3& p) {
    return block_passable(block_at_point(blocks, planet, p));
}

// Cells of a step are read this far apart: about half a block (0.98 m at
// the lowest layer), so a wall one block thick always holds a sample of a
// step through it.
constexpr double PATH_SAMPLE = 0.45;
// Ground this far under the feet holds the body (a step down, a slope).
constexpr double GROUND_BELOW[] = {0.2, 0.7, 1.2};
// A wall this near the body's axis may carry a ladder it climbs.
constexpr double WALL_REACH = 0.8;

}  // namespace

void PushJudge::login(int peer, int64_t acc, int planet) {
    Record r;
    r.acc = acc;
    r.place.planet = planet;
    if (auto it = _left.find(acc); it != _left.end() && it->second.planet == planet) {
        r.place = it->second;
        r.arriving = false;
        r.support_r = glm::length(r.place.pos);
    }
    _peers[peer] = r;
}

void PushJudge::forget(int peer) {
    auto it = _peers.find(peer);
    if (it == _peers.end()) return;
    if (it->second.acc != 0 && it->second.place.placed && !it->second.arriving)
        _left[it->second.acc] = it->second.place;
    _peers.erase(it);
}

void PushJudge::recall(int64_t acc, const Place& at) {
    if (acc == 0 || !at.placed || !finite(at.pos) || !(glm::length(at.pos) < FAR_MAX)) return;
    for (const auto& [peer, r] : _peers)
        if (r.acc == acc && r.place.placed) return;
    _left.emplace(acc, at);
}

const PushJudge::Place* PushJudge::account_place(int64_t acc) const {
    for (const auto& [peer, r] : _peers)
        if (r.acc == acc && r.place.placed) return &r.place;
    const auto it = _left.find(acc);
    return it == _left.end() ? nullptr : &it->second;
}

void PushJudge::change_planet(int peer, int planet) {
    auto it = _peers.find(peer);
    if (it == _peers.end() || it->second.place.planet == planet) return;
    it->second.place.planet = planet;
    // The old planet's coordinates say nothing of where it stands here.
    it->second.arriving = true;
}

double PushJudge::step_excess(const glm::dvec3& from, const glm::dvec3& to, double dt) {
    if (!finite(from) || !finite(to)) return std::numeric_limits<double>::infinity();
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0, SPAN_MAX) : 0.0;
    const glm::dvec3 d = to - from;
    const double r = glm::length(from);
    // At the centre there is no up: only the margin counts.
    if (!(r > 1.0)) return glm::length(d);
    const glm::dvec3 up = from / r;
    const double rise = glm::dot(d, up);
    const double along = glm::length(d - up * rise);
    return std::max(0.0, along - RUN_SPEED * dt) + std::max(0.0, rise - RISE_SPEED * dt) +
           std::max(0.0, -rise - FALL_SPEED * dt);
}

bool PushJudge::body_fits(BlockView& blocks, int planet, const glm::dvec3& feet) {
    const glm::dvec3 up = up_of(feet);
    return passable_at(blocks, planet, feet + up * BODY_LOW) && passable_at(blocks, planet, feet + up * BODY_MID);
}

bool PushJudge::path_clear(BlockView& blocks, int planet, const glm::dvec3& a, const glm::dvec3& b) {
    const glm::dvec3 ua = up_of(a), ub = up_of(b);
    // Either height will do: stepping up onto a block, the middle of the
    // body passes over the block's edge where the head does, and under a
    // low lintel the middle passes where the head would not.
    return line_clear(blocks, planet, a + ua * BODY_MID, b + ub * BODY_MID, PATH_SAMPLE) ||
           line_clear(blocks, planet, a + ua * BODY_HEAD, b + ub * BODY_HEAD, PATH_SAMPLE);
}

bool PushJudge::supported(BlockView& blocks, int planet, const glm::dvec3& feet) {
    const glm::dvec3 up = up_of(feet);
    for (double d : GROUND_BELOW)
        if (!passable_at(blocks, planet, feet - up * d)) return true;
    for (double h : {BODY_LOW, BODY_MID})
        if (block_at_point(blocks, planet, feet + up * h) == uint8_t(Vox::WATER)) return true;
    const glm::dvec3 ref = std::abs(up.y) > 0.9 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east = glm::normalize(glm::cross(ref, up));
    const glm::dvec3 north = glm::cross(up, east);
    for (double h : {BODY_LOW, BODY_MID})
        for (const glm::dvec3& side : {east, -east, north, -north})
            if (!passable_at(blocks, planet, feet + up * h + side * WALL_REACH)) return true;
    return false;
}

bool PushJudge::_moves(Record& r, const glm::dvec3& pos, double now, BlockView& blocks) {
    const int planet = r.place.planet;
    const glm::dvec3 from = r.place.pos;
    const double dt = std::clamp(now - r.place.t, 0.0, SPAN_MAX);
    const double slack = std::min(MARGIN, r.slack + SLACK_REFILL * dt);
    if (!body_fits(blocks, planet, pos)) return false;
    const double height = glm::length(pos);
    if (!body_fits(blocks, planet, from)) {
        // Closed in where it stood: out straight up, as the stock client climbs.
        const glm::dvec3 up = up_of(from);
        const double rise = glm::dot(pos - from, up);
        const double along = glm::length(pos - from - up * rise);
        if (rise >= -MARGIN && rise <= UNSTUCK_RISE + MARGIN && along <= UNSTUCK_ALONG) {
            r.slack = slack;
            r.support_r = height;
            return true;
        }
    }
    const double excess = step_excess(from, pos, dt);
    if (!(excess <= slack)) return false;
    if (!path_clear(blocks, planet, from, pos)) return false;
    const bool held = supported(blocks, planet, pos);
    // A body in the air rises no higher than a jump from where it was last
    // held, and sinking below that brings the bound down with it: no
    // climbing back up the air it fell through.
    if (!held && height > r.support_r + JUMP_RISE) return false;
    // A push the link held back arrives beside the next: the room a step
    // left unused pays back what its neighbour overran.
    const double spare = std::max(0.0, RUN_SPEED * dt - glm::distance(from, pos));
    r.slack = std::min(MARGIN, slack - excess + spare);
    r.support_r = held ? height : std::min(r.support_r, height);
    return true;
}

PushJudge::Verdict PushJudge::judge(int peer, int planet, const glm::dvec3& pos, double now,
                                    std::span<const glm::dvec3> arrivals, BlockView& blocks) {
    auto it = _peers.find(peer);
    // A push from another planet than the server's never acts: it is either
    // a lie or one sent before the planet change arrived.
    if (it == _peers.end() || planet != it->second.place.planet) return Verdict::REFUSED;
    if (!finite(pos) || !(glm::length(pos) < FAR_MAX)) return Verdict::REFUSED;
    Record& r = it->second;
    if (!r.arriving && _moves(r, pos, now, blocks)) return _accept(r, pos, now, false);
    for (const glm::dvec3& a : arrivals)
        if (glm::length(a - pos) <= ARRIVAL_REACH && body_fits(blocks, planet, pos)) return _accept(r, pos, now, true);
    if (r.refused_since < 0.0) r.refused_since = now;
    if (now - r.refused_since >= PUT_BACK_AFTER && now - r.put_back_at >= PUT_BACK_GAP) {
        r.put_back_at = now;
        return Verdict::PUT_BACK;
    }
    return Verdict::REFUSED;
}

PushJudge::Verdict PushJudge::vouch(int peer, int planet, const glm::dvec3& pos, double now) {
    auto it = _peers.find(peer);
    if (it == _peers.end() || planet != it->second.place.planet) return Verdict::REFUSED;
    if (!finite(pos) || !(glm::length(pos) < FAR_MAX)) return Verdict::REFUSED;
    return _accept(it->second, pos, now, true);
}

PushJudge::Verdict PushJudge::_accept(Record& r, const glm::dvec3& pos, double now, bool placed_by_server) {
    // Put on a ship's deck or in a bed, the body is held there.
    if (placed_by_server) r.support_r = glm::length(pos);
    r.place.pos = pos;
    r.place.t = now;
    r.place.placed = true;
    r.arriving = false;
    r.refused_since = -1.0;
    return Verdict::ACCEPTED;
}

bool PushJudge::arriving(int peer) const {
    auto it = _peers.find(peer);
    return it == _peers.end() || it->second.arriving;
}

const PushJudge::Place* PushJudge::place(int peer) const {
    auto it = _peers.find(peer);
    return it == _peers.end() ? nullptr : &it->second.place;
}
