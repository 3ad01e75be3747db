// The World's shared crash sites (crash_sites.h): rows checked here, the pods
// made by the part that installs CrashSites.
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "world/crash_sites.h"
#include "world/mirror_check.h"
#include "world/world.h"
#include "world/world_blocks.h"

std::optional<NetCrashRow> NetCrashRow::parse(int64_t planet, int64_t id, const glm::dvec3& spot, int64_t seed,
                                              std::string_view variant, double age) {
    if (!MirrorCheck::planet(planet) || id < 1 || id > ID_MAX || !MirrorCheck::finite(spot)) return std::nullopt;
    if (seed < 0 || seed > SEED_MAX) return std::nullopt;
    // A spot on the ground: not deep inside the planet nor far up in the sky.
    const double r = glm::length(spot);
    if (!(r > Geom::layer_radius(0) && r < Geom::layer_radius(Geom::LAYERS) + 200.0)) return std::nullopt;
    if (!std::isfinite(age) || age < 0.0) return std::nullopt;
    NetCrashRow row;
    row.planet = int(planet);
    row.id = id;
    row.spot = spot;
    row.seed = seed;
    row.variant = variant == "arida" ? "arida" : "";
    row.age = age;
    return row;
}

void World::spawn_net_crash(int64_t planet, int64_t id, const glm::dvec3& spot, int64_t seed,
                            std::string_view variant, double age) {
    const std::optional<NetCrashRow> row = NetCrashRow::parse(planet, id, spot, seed, variant, age);
    if (!row) {
        warn_net_row("crash row");
        return;
    }
    if (row->planet != blocks().planet_index()) return;
    // An entry whose node is gone (freed with an old planet) no longer stands for the crash.
    if (auto it = net_crashes.find(row->id); it != net_crashes.end()) {
        if (it->second.get()) return;
        net_crashes.erase(it);
    }
    if (CrashSites* sites = part<CrashSites>()) sites->spawn_net_crash(*this, *row);
}

void World::net_crash_done(int64_t id, bool mine) {
    const auto it = net_crashes.find(id);
    if (it == net_crashes.end()) return;
    engine::Node* node = it->second.get();
    if (!node) {
        net_crashes.erase(it);
        return;
    }
    if (auto* end = dynamic_cast<NetCrashEnd*>(node)) end->net_done(mine);
}
