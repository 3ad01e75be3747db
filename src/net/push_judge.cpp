#include "net/push_judge.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void PushJudge::login(int peer, int64_t acc, int planet) {
    Record r;
    r.acc = acc;
    r.place.planet = planet;
    if (auto it = _left.find(acc); it != _left.end() && it->second.planet == planet) r.place = it->second;
    _peers[peer] = r;
}

void PushJudge::forget(int peer) {
    auto it = _peers.find(peer);
    if (it == _peers.end()) return;
    if (it->second.acc != 0 && it->second.place.placed) _left[it->second.acc] = it->second.place;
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
    if (it == _peers.end()) return;
    it->second.place.planet = planet;
}

bool PushJudge::plausible_step(const glm::dvec3& from, const glm::dvec3& to, double dt) {
    dt = std::clamp(dt, 0.0, SPAN_MAX);
    const glm::dvec3 d = to - from;
    const double r = glm::length(from);
    // At the centre there is no up: only the margin counts.
    if (!(r > 1.0)) return glm::length(d) <= MARGIN;
    const glm::dvec3 up = from / r;
    const double rise = glm::dot(d, up);
    const double along = glm::length(d - up * rise);
    // Down is free: a fall has no top speed, and falling brings no one
    // nearer anything across the ground.
    return along <= MARGIN + RUN_SPEED * dt && rise <= MARGIN + RISE_SPEED * dt;
}

PushJudge::Verdict PushJudge::judge(int peer, int planet, const glm::dvec3& pos, double now,
                                    std::span<const glm::dvec3> arrivals) {
    auto it = _peers.find(peer);
    // A push from another planet than the server's never acts: it is either
    // a lie or one sent before the planet change arrived.
    if (it == _peers.end() || planet != it->second.place.planet) return Verdict::REFUSED;
    if (!finite(pos) || !(glm::length(pos) < FAR_MAX)) return Verdict::REFUSED;
    Record& r = it->second;
    bool ok = !r.place.placed || plausible_step(r.place.pos, pos, now - r.place.t);
    for (size_t k = 0; !ok && k < arrivals.size(); ++k) ok = glm::length(arrivals[k] - pos) <= ARRIVAL_REACH;
    if (ok) return _accept(r, pos, now);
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
    return _accept(it->second, pos, now);
}

PushJudge::Verdict PushJudge::_accept(Record& r, const glm::dvec3& pos, double now) {
    r.place.pos = pos;
    r.place.t = now;
    r.place.placed = true;
    r.refused_since = -1.0;
    return Verdict::ACCEPTED;
}

const PushJudge::Place* PushJudge::place(int peer) const {
    auto it = _peers.find(peer);
    return it == _peers.end() ? nullptr : &it->second.place;
}
