/*
 * Loads and saves ship positions as JSON, with one entry per world key. Reading is tolerant: a bad
 * value is dropped on its own and the good ones still come back. Writing loads the whole file,
 * swaps one entry and saves it all again.
 */
#include "sky/ship_spots.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/files/json_file.h"

namespace {

// Accepts exactly one character from 0 to 5, so "3" gives 3 while "", "6" and "03" are refused.
bool planet_key(const std::string& k, int& out) {
    if (k.size() != 1 || k[0] < '0' || k[0] > '5') return false;
    out = k[0] - '0';
    return true;
}

}  // namespace

std::string ShipSpots::key_online(const std::string& host, int64_t account) {
    return "net_" + host + "_" + std::to_string(account);
}

std::string ShipSpots::key_offline(const std::string& slot) { return "sp_" + slot; }

ShipSpots::Spots ShipSpots::read(const std::filesystem::path& file, const std::string& key) {
    Spots out;
    const std::optional<engine::Json> doc = engine::read_json_file(file);
    if (!doc || !doc->is_object()) return out;
    const auto it = doc->find(key);
    if (it == doc->end() || !it->is_object()) return out;
    for (const auto& [k, v] : it->items()) {
        int planet = 0;
        if (!planet_key(k, planet) || !v.is_array() || v.size() != 3) continue;
        if (!v[0].is_number() || !v[1].is_number() || !v[2].is_number()) continue;
        const glm::dvec3 p(v[0].get<double>(), v[1].get<double>(), v[2].get<double>());
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        const double r = glm::length(p);
        // Finite parts can still overflow once squared, hence the second finite test. The lower
        // limit drops the centre itself, which has no direction.
        if (!std::isfinite(r) || r > MAX_RADIUS || r < 1.0) continue;
        out[planet] = p;
    }
    return out;
}

bool ShipSpots::write(const std::filesystem::path& file, const std::string& key, const Spots& spots) {
    engine::Json doc = engine::read_json_file_or(file, engine::Json::object());
    // A file holding another kind of JSON value cannot take keys, so it starts again as an empty
    // object.
    if (!doc.is_object()) doc = engine::Json::object();
    engine::Json entry = engine::Json::object();
    for (const auto& [planet, p] : spots) entry[std::to_string(planet)] = {p.x, p.y, p.z};
    doc[key] = std::move(entry);
    return engine::write_json_file(file, doc, -1);
}
