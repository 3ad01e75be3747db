/*
 * Merges stored region times into a map and writes a map back; load before save, since the write
 * holds just the given entries.
 */
#include "items/stone_file.h"

#include <cmath>

#include "engine/files/json_file.h"

void StoneFile::load(const std::filesystem::path& path, std::map<std::string, double>& regions, double now) {
    const std::optional<engine::Json> doc = engine::read_json_file(path);
    if (!doc || !doc->is_object()) return;
    for (const auto& [key, value] : doc->items()) {
        if (!value.is_number()) continue;
        const double t = value.get<double>();
        if (!std::isfinite(t)) continue;
        // With now at 1000, a stored 5000 becomes 1000.
        regions[key] = std::min(t, now);
    }
}

bool StoneFile::save(const std::filesystem::path& path, const std::map<std::string, double>& regions) {
    engine::Json doc = engine::Json::object();
    // JSON has no number for NaN or infinity.
    for (const auto& [key, t] : regions)
        if (std::isfinite(t)) doc[key] = t;
    return engine::write_json_file(path, doc, -1);
}
