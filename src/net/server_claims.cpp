/*
 * Turns stored prop rows into claim anchors, keeps them in one grid per planet and answers whose
 * claim covers a point. Rows come in through prop_put, which passes anything that claims no land
 * on to prop_gone; that drops a planet's grid with its last safe. Both owner queries run through
 * first() and differ only in the filter they hand it. Ships are not indexed here: the caller
 * passes the table, and it is scanned on a query no safe has settled.
 */
#include "net/server_claims.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "world/item_ids.h"
#include "net/server_world.h"
#include "net/whole_number.h"

std::optional<ClaimAnchor> ServerClaims::anchor_of(const engine::Json& row) {
    if (!row.is_array() || row.size() < 22) return std::nullopt;
    // Only the fields read below are checked, before get<double>() touches them; the columns
    // between may hold anything.
    for (int k : {0, 1, 2, 3, 4, 5, 6, 21})
        if (!row[size_t(k)].is_number() || !std::isfinite(row[size_t(k)].get<double>())) return std::nullopt;
    if (row[0].get<double>() != double(ItemIds::SAFE)) return std::nullopt;
    // A builder that whole_number gives no value for counts as 0, the same as no builder.
    const int64_t owner = whole_number(row[21].get<double>()).value_or(0);
    if (owner == 0) return std::nullopt;
    return ClaimAnchor{{row[1].get<double>(), row[2].get<double>(), row[3].get<double>()},
                       {row[4].get<double>(), row[5].get<double>(), row[6].get<double>()},
                       owner};
}

void ServerClaims::rebuild(const std::map<int, StoredProps>& props) {
    _safes.clear();
    for (const auto& [planet, rows] : props)
        for (const auto& [id, row] : rows) prop_put(planet, id, row);
}

void ServerClaims::prop_put(int planet, int64_t id, const engine::Json& row) {
    // A row that claims nothing must still clear its id, or the claim of a safe it replaces would
    // live on.
    if (auto a = anchor_of(row))
        _safes[planet].put(id, *a);
    else
        prop_gone(planet, id);
}

void ServerClaims::prop_gone(int planet, int64_t id) {
    auto it = _safes.find(planet);
    if (it == _safes.end()) return;
    it->second.remove(id);
    if (it->second.empty()) _safes.erase(it);
}

size_t ServerClaims::size() const {
    size_t n = 0;
    for (const auto& [p, grid] : _safes) n += grid.size();
    return n;
}

int64_t ServerClaims::first(int planet, const glm::dvec3& pos, const std::map<int64_t, ShipRecord>& ships,
                            ClaimGrid::Who who) const {
    // Example: account 7 asks other_owner beside its own safe, where 9 has parked. The filtered
    // look skips 7's safe, the unfiltered one below finds it and answers 0, so the ship of 9 is
    // never reached.
    if (auto it = _safes.find(planet); it != _safes.end())
        if (const int64_t o = it->second.owner_at(pos, who)) return o;
    // A parked ship claims only land no safe holds: parked beside a base it
    // must not close the base to its own builder.
    if (auto it = _safes.find(planet); it != _safes.end())
        if (it->second.owner_at(pos, ClaimGrid::Who{}) != 0) return 0;
    for (const auto& [sid, s] : ships) {
        if (s.acc == 0 || s.planet != planet || s.phase != 0 || !who.keeps(s.acc)) continue;
        const ClaimAnchor a{s.p, s.q * glm::dvec3(1.0, 0.0, 0.0), s.acc};
        if (LandClaims::claims(a, pos, 0)) return a.owner;
    }
    return 0;
}

int64_t ServerClaims::overlap_of_other(int planet, const ClaimAnchor& a) const {
    auto it = _safes.find(planet);
    return it == _safes.end() ? 0 : it->second.other_overlap(a);
}

int64_t ServerClaims::owner(int planet, const glm::dvec3& pos, int64_t only,
                            const std::map<int64_t, ShipRecord>& ships) const {
    return first(planet, pos, ships, {.owner = only, .except = false});
}

int64_t ServerClaims::other_owner(int planet, const glm::dvec3& pos, int64_t me,
                                  const std::map<int64_t, ShipRecord>& ships) const {
    return first(planet, pos, ships, {.owner = me, .except = true});
}
