#include "planet/land_claims.h"

#include <glm/geometric.hpp>

bool LandClaims::in_square(const glm::dvec3& pos, const glm::dvec3& at, const glm::dvec3& east_hint, double half) {
    const double r = glm::length(at);
    if (!(r > 0.0)) return false;
    const glm::dvec3 up = at / r;
    glm::dvec3 east = east_hint - up * glm::dot(east_hint, up);
    const double e2 = glm::dot(east, east);
    if (!(e2 >= 0.0001)) return false;
    east /= std::sqrt(e2);
    const glm::dvec3 side = glm::cross(up, east);
    glm::dvec3 flat = pos - at;
    flat -= up * glm::dot(flat, up);
    return std::abs(glm::dot(flat, east)) <= half && std::abs(glm::dot(flat, side)) <= half;
}

void LandClaims::set_safe(uint64_t id, const ClaimAnchor& anchor) {
    auto it = _slot_of.find(id);
    if (it != _slot_of.end()) {
        _safes[it->second].anchor = anchor;
        return;
    }
    _slot_of[id] = _safes.size();
    _safes.push_back(Safe{id, anchor});
}

void LandClaims::remove_safe(uint64_t id) {
    auto it = _slot_of.find(id);
    if (it == _slot_of.end()) return;
    const size_t at = it->second;
    _slot_of.erase(it);
    // Keep the placing order: the first claim found wins.
    _safes.erase(_safes.begin() + long(at));
    for (size_t n = at; n < _safes.size(); ++n) _slot_of[_safes[n].id] = n;
}

void LandClaims::clear() {
    _safes.clear();
    _slot_of.clear();
}

int64_t LandClaims::owner_at(const glm::dvec3& pos, int64_t only, std::span<const ClaimAnchor> ships) const {
    for (const Safe& s : _safes) {
        const ClaimAnchor& a = s.anchor;
        if (a.owner == 0 || (only != 0 && a.owner != only)) continue;
        if (in_square(pos, a.at, a.east_hint, HALF_SIDE)) return a.owner;
    }
    for (const ClaimAnchor& a : ships) {
        if (a.owner == 0 || (only != 0 && a.owner != only)) continue;
        if (in_square(pos, a.at, a.east_hint, HALF_SIDE)) return a.owner;
    }
    return 0;
}
