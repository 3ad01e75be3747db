// burst_shots OUT_DIR: the game scene with the World's puffs before the hero
// on a lawn, caught a few frames after they start: a burnt tree's smoke, a
// strike's dirt and sparks and a decaying leaf's green (puffs.png), and the
// same a little later as they fall and fade (puffs_late.png). Exit code 1
// without a display.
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
#include "world/world.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "burst_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("burst_shots");
    if (!rig) return 1;
    const ShotRig::HeroScene scene = rig->hero_scene();
    World* world = scene.world;
    Player* hero = scene.hero;
    auto settle = [&](int at_least) { rig->settle(*world, at_least); };
    settle(30);
    hero->life().sleep.set_want_wake(false);
    // A flat lawn, so the puffs stand against the ground and the sky.
    const BlockCell c = rig->lay_lawn(*world, *hero, 12, 2, 8);
    const int top = c.y;
    if (SkyPart* sky = world->part<SkyPart>(); sky && sky->sky()) {
        sky->sky()->time_of_day = 0.22;
        sky->sky()->advance(0.0);
    }
    const glm::dvec3 up = hero->up_vector();
    const glm::dvec3 ahead = hero->look().forward();
    const glm::dvec3 right = glm::cross(ahead, up);
    const glm::dvec3 ground = glm::normalize(hero->position_d() + ahead * 4.0) * (Geom::layer_radius(top) + 1.0);
    hero->look().set_pitch(-0.25);
    hero->apply_basis();
    settle(10);
    auto puffs = [&] {
        world->burst(ground + up * 2.5 - right * 1.6, {0.18, 0.16, 0.15}, 30, 0.14, 2.0);  // smoke of a burnt tree
        world->burst(ground + right * 0.4, {0.3, 0.24, 0.18}, 26, 0.16, 5.0);               // a strike's dirt
        world->burst(ground + right * 0.4, {1.0, 0.85, 0.5}, 10, 0.07, 6.0);                // and its sparks
        world->burst(ground + up * 1.5 + right * 1.8, {0.25, 0.45, 0.18}, 5, 0.08, 1.2);   // a decaying leaf
    };
    puffs();
    settle(6);
    int failures = rig->save(out / "puffs.png") ? 0 : 1;
    settle(24);
    failures += rig->save(out / "puffs_late.png") ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
