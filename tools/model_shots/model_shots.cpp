// model_shots OUT_DIR: the model files' looks in the game's scene by day:
// flytrap_open.png and flytrap_shut.png (a flytrap grown on the desert's
// sand, seen from two metres, open and in the middle of a snap),
// beacon_<planet>.png (each planet's spawn beacon beside its landing point),
// shuttle_arida.png (the desert's shuttle come down by the landing point)
// site_<kind>.png (each planet's derelict site, built as the viewer comes
// near, seen from above its edge) and site_<kind>_near.png (from beside its
// first log note toward the boss). Exit code 1 without a display.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "creatures/creatures_part.h"
#include "creatures/flytrap.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "structures/crashed_pod.h"
#include "shot_rig/shot_rig.h"
#include "sky/planet_table.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/free_camera.h"
#include "world/world.h"
#include "world/world_plants.h"

namespace {

int top_layer(World& w, const glm::dvec3& p) {
    const GeomLocation l = Geom::locate(p);
    for (int y = Geom::LAYERS - 1; y >= 0; --y)
        if (w.get_block_ijy(l.face, int(l.i), int(l.j), y) != Vox::AIR) return y;
    return -1;
}

// The top of the ground under a point, raised by `eye`.
glm::dvec3 stand(World& w, const glm::dvec3& p, double eye) {
    return glm::normalize(p) * (Geom::layer_radius(top_layer(w, p)) + 1.0 + eye);
}

double time_with_sun(Sky& sky, const glm::dvec3& up) {
    double best_t = 0.0, best_h = -2.0;
    for (int k = 0; k < 200; ++k) {
        sky.time_of_day = k / 200.0;
        sky.advance(0.0);
        if (const double h = sky.sun_height(up); h > best_h) best_h = h, best_t = sky.time_of_day;
    }
    return best_t;
}

// A tangent of the planet at p.
glm::dvec3 east_at(const glm::dvec3& p) {
    const glm::dvec3 u = glm::normalize(p);
    const glm::dvec3 ref = std::abs(u.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    return glm::normalize(glm::cross(ref, u));
}

std::string ascii_name(const std::string& russian) {
    if (russian == "Арида") return "arida";
    if (russian == "Петра") return "petra";
    if (russian == "Сильва") return "silva";
    if (russian == "Сердолик") return "serdolik";
    if (russian == "Кузня-9") return "kuznya";
    return "planet";
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "model_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("model_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    CreaturesPart* part = w.part<CreaturesPart>();
    SkyPart* sky_part = w.part<SkyPart>();
    if (!part || !sky_part || !sky_part->sky()) return 1;
    Sky& sky = *sky_part->sky();
    int failures = 0;
    auto shoot = [&](const std::string& name, const glm::dvec3& pos, const glm::dvec3& look, int frames) {
        game->camera()->place(pos, glm::normalize(look - pos));
        rig->settle(w, frames);
        failures += rig->save(out / (name + ".png")) ? 0 : 1;
    };
    for (int n = 0; n < 6; ++n) {
        const PlanetProfile p = PlanetTable::profile_of(n);
        w.load_planet(p);
        const glm::dvec3 spawn = w.get_spawn_position();
        const glm::dvec3 up = glm::normalize(spawn);
        sky.time_of_day = time_with_sun(sky, up);
        sky.advance(0.0);
        game->camera()->place(spawn + up * 3.0, east_at(spawn));
        rig->settle(w, 30);
        if (auto* beacon = dynamic_cast<engine::Node3D*>(w.beacon())) {
            const glm::dvec3 at(beacon->position);
            const glm::dvec3 bu = glm::normalize(at);
            const glm::dvec3 from = stand(w, at - glm::dvec3(beacon->basis[2]) * 6.5 + east_at(at) * 2.0, 1.7);
            shoot("beacon_" + ascii_name(w.planet_name()), from, at + bu * 1.9, 20);
        }
        if (p.fauna == "arida" && w.plants().desert_life()) {
            // A flytrap on the sand a few metres off the landing point.
            const glm::dvec3 e = east_at(spawn), north = glm::cross(up, e);
            const glm::dvec3 at = stand(w, spawn + e * 9.0 + north * 4.0, 0.0);
            w.plants().desert_life()->make_flytrap(at);
            Flytrap* trap = nullptr;
            for (engine::Node* c : w.children())
                if (auto* t = dynamic_cast<Flytrap*>(c); t && glm::distance(t->place, at) < 0.1) trap = t;
            if (trap) {
                const glm::dvec3 from = stand(w, at - e * 2.2 + north * 1.0, 1.5);
                shoot("flytrap_open", from, at + up * 0.9, 20);
                trap->hold_snap(0.2);  // the jaws shut, as in a snap
                shoot("flytrap_shut", from, at + up * 0.9, 1);
                trap->queue_free();
            } else {
                std::printf("no flytrap grew\n");
                ++failures;
            }
        }
        if (p.fauna == "arida") {
            // The desert's shuttle, come down beside the landing point.
            const glm::dvec3 e = east_at(spawn), north = glm::cross(up, e);
            const glm::dvec3 at = stand(w, spawn - e * 10.0 - north * 6.0, 0.0);
            auto made = std::make_unique<CrashedPod>();
            made->variant = "arida";
            made->world = &w;
            auto* pod = static_cast<CrashedPod*>(w.add_child(std::move(made)));
            pod->start(at, -up, {}, 4321);
            rig->settle(w, 240);
            shoot("shuttle_arida", stand(w, at + e * 6.0 + north * 3.0, 1.8), at + up * 0.6, 1);
            pod->queue_free();
        }
        const DerelictSite& site = part->derelict();
        if (site.empty()) continue;
        const glm::dvec3 su = site.dir();
        sky.time_of_day = time_with_sun(sky, su);
        sky.advance(0.0);
        const double reach = site.def()->half_z + 14.0;
        const glm::dvec3 view = site.origin() + su * (reach * 0.45) - site.basis()[2] * reach + site.basis()[0] * (reach * 0.35);
        game->camera()->place(view, glm::normalize(site.origin() - view));
        for (int k = 0; k < 600 && !part->derelict_node(); ++k) rig->settle(w, 1);
        if (!part->derelict_node()) {
            std::printf("the %s site was never built\n", std::string(site.def()->kind).c_str());
            ++failures;
            continue;
        }
        shoot("site_" + std::string(site.def()->kind), view, site.origin() + su * 2.0, 30);
        // As a player comes in: from beside the first note toward the boss's nest.
        const glm::dvec3 note = site.to_world(site.def()->notes[0]);
        const glm::dvec3 nest = site.to_world(site.def()->boss_at);
        const glm::dvec3 away = glm::normalize(note - nest);
        shoot("site_" + std::string(site.def()->kind) + "_near", note + away * 2.0 + su * 1.7, nest + su * 1.0, 10);
    }
    return failures ? 1 : 0;
}
