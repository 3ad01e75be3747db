// crash_shots OUT_DIR: the game scene with a crashed pod lying burning on a
// lawn before the hero (wreck_day.png), the same at night (wreck_night.png),
// its embers after the burn-down (embers_night.png) and a pod coming down
// (falling.png). Exit code 1 without a display.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <glm/geometric.hpp>

#include "shot_rig/shot_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "structures/crashed_pod.h"
#include "structures/falling_pod.h"
#include "structures/structures_part.h"
#include "world/world.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "crash_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("crash_shots");
    if (!rig) return 1;
    const ShotRig::HeroScene scene = rig->hero_scene();
    World* world = scene.world;
    Player* hero = scene.hero;
    auto settle = [&](int at_least) { rig->settle(*world, at_least); };
    auto shot = [&](const char* name) { return rig->save(out / name); };
    auto set_time = [&](double t) {
        if (SkyPart* sky = world->part<SkyPart>(); sky && sky->sky()) {
            sky->sky()->time_of_day = t;
            sky->sky()->advance(0.0);
        }
    };
    settle(30);
    hero->life().sleep.set_want_wake(false);
    // A flat lawn, so the wreck lies in plain sight.
    const BlockCell c = rig->lay_lawn(*world, *hero, 16, 2, 8);
    const int top = c.y;
    set_time(0.22);

    // The wreck 9 m ahead, lying across the view, a few seconds after it came down.
    const glm::dvec3 up = hero->up_vector();
    const glm::dvec3 ahead = hero->look().forward();
    const glm::dvec3 right = glm::cross(ahead, up);
    const glm::dvec3 spot = glm::normalize(hero->position_d() + ahead * 9.0) * (Geom::layer_radius(top) + 1.0);
    auto made = std::make_unique<CrashedPod>();
    made->world = world;
    auto* wreck = static_cast<CrashedPod*>(world->add_child(std::move(made)));
    wreck->start(spot, glm::normalize(right - up * 0.5), {}, 2024);
    hero->look().set_pitch(-0.22);
    hero->apply_basis();
    settle(60);
    int failures = shot("wreck_day.png") ? 0 : 1;

    set_time(0.78);
    settle(10);
    failures += shot("wreck_night.png") ? 0 : 1;

    // Burnt down: the embers glow where the hull lay.
    wreck->set_age(CrashedPod::BURN_AT - 0.5);
    settle(60);
    failures += shot("embers_night.png") ? 0 : 1;

    // A pod on its way down at dusk, aimed at a spot ahead of the hero.
    set_time(0.45);
    StructuresPart* part = world->part<StructuresPart>();
    FallingPod* pod = part->landing().spawn_falling_pod(*world, spot + ahead * 40.0, "", 77, -1);
    for (int k = 0; k < 500; ++k) rig->tree().frame(1.0 / 60.0);
    const glm::dvec3 to_pod = glm::dvec3(pod->position) - hero->position_d();
    const glm::dvec3 flat = to_pod - up * glm::dot(to_pod, up);
    hero->look().set_forward(glm::normalize(flat));
    hero->look().set_pitch(std::min(std::atan2(glm::dot(to_pod, up), glm::length(flat)), 1.2));
    hero->apply_basis();
    settle(1);
    std::printf("pod %.1f m away, %.1f m up\n", glm::length(to_pod), glm::dot(to_pod, up));
    failures += shot("falling.png") ? 0 : 1;
    return failures ? 1 : 0;
}
