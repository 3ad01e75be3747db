#pragma once
// The server's index of claiming safes: per planet, every stored safe row
// that has a builder, as a claim anchor in a grid of directions. The touch
// test then reads the few safes whose square can reach the point instead of
// every prop, however many safes a player heaps on one claim; the index
// follows every prop stored or removed and is rebuilt after a load.
#include <cstdint>
#include <map>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "net/claim_grid.h"
#include "net/stored_prop.h"
#include "planet/land_claims.h"

struct ShipRecord;

class ServerClaims {
public:
    // A row that claims land: at least 22 finite fields, the safe item and a
    // builder.
    static std::optional<ClaimAnchor> anchor_of(const engine::Json& row);

    void rebuild(const std::map<int, StoredProps>& props);
    void prop_put(int planet, int64_t id, const engine::Json& row);
    void prop_gone(int planet, int64_t id);
    void clear() { _safes.clear(); }
    size_t size() const;

    // The account whose claim covers pos: safes in id order, then standing
    // ships; with `only` not 0 only that account's claims count. 0 for none.
    int64_t owner(int planet, const glm::dvec3& pos, int64_t only,
                  const std::map<int64_t, ShipRecord>& ships) const;
    // Any claim of an account other than `me` covering pos, 0 for none: a
    // point where two claims overlap is closed to both others.
    int64_t other_owner(int planet, const glm::dvec3& pos, int64_t me,
                        const std::map<int64_t, ShipRecord>& ships) const;

    // Another account whose safe's square the new anchor's would overlap, 0
    // for none: a new claim may not take land out of a neighbour's.
    int64_t overlap_of_other(int planet, const ClaimAnchor& a) const;

private:
    int64_t first(int planet, const glm::dvec3& pos, const std::map<int64_t, ShipRecord>& ships,
                  ClaimGrid::Who who) const;

    std::map<int, ClaimGrid> _safes;
};
