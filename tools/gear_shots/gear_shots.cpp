// gear_shots OUT_DIR: the hero on a lawn beside a pond with, in hand, a grass
// block (block_cube.png), the rifle just after a shot (rifle_beam.png), the
// blaster (blaster.png), a lit saber (saber.png) and the rod cast onto the
// pond (fishing.png), then a grass block and the kerosene lamp in a sealed
// room underground (cave_block.png, cave_lamp.png). Exit code 1 without a
// display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/geometric.hpp>

#include "shot_rig/shot_rig.h"
#include "app/world_parts.h"
#include "engine/scene/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_gear.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/sky_clock.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "gear_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("gear_shots");
    if (!rig) return 1;
    engine::Window* window = &rig->window();
    engine::Renderer* renderer = &rig->renderer();
    engine::SceneTree& tree = rig->tree();
    const ShotRig::HeroScene scene = rig->hero_scene();
    World* world = scene.world;
    Player* hero = scene.hero;

    auto frames = [&](int n) {
        for (int k = 0; k < n; ++k) {
            window->poll_events();
            tree.frame(1.0 / 60.0);
        }
    };
    auto settle = [&](int at_least) { rig->settle(*world, at_least); };
    auto shot = [&](const char* name) {
        renderer->render(tree.root(), window->size());
        const std::filesystem::path file = out / name;
        const bool ok = renderer->read_frame().save_png(file);
        std::printf("%s: %s\n", name, ok ? file.string().c_str() : "not written");
        return ok ? 0 : 1;
    };
    settle(30);
    hero->life().sleep.set_want_wake(false);
    // A lawn with a pond 6 to 12 m ahead of the hero.
    const BlockCell c = rig->lay_lawn(*world, *hero, 14, 3, 8);
    const int top = c.y;
    const glm::dvec3 up = hero->up_vector();
    for (double a = 5.0; a <= 12.0; a += 0.5)
        for (double b = -4.0; b <= 4.0; b += 0.5) {
            const glm::dvec3 p = hero->position_d() + hero->look().forward() * a + glm::cross(hero->look().forward(), up) * b;
            const BlockCell w = Geom::block_at(p);
            for (int y = top - 2; y <= top; ++y) world->set_block_ijy(w.face, w.i, w.j, y, Vox::WATER);
        }
    // A stone wall to the left for the shots to strike.
    for (double a = 6.0; a <= 9.0; a += 0.5)
        for (int h = 1; h <= 3; ++h) {
            const glm::dvec3 p = hero->position_d() + hero->look().forward() * a - glm::cross(hero->look().forward(), up) * 5.0;
            const BlockCell w = Geom::block_at(p);
            world->set_block_ijy(w.face, w.i, w.j, top + h, Vox::STONE);
        }
    settle(60);

    auto hold = [&](int item) {
        hero->inv.give(item, 1);
        hero->inv.pin_to_slot(0, item);
        hero->inv.select(0);
        frames(40);
    };
    int failures = 0;
    hero->look().set_pitch(-0.12);
    hero->apply_basis();
    hold(Vox::GRASS);
    failures += shot("block_cube.png");

    HeroGear& gear = *hero->hero_gear();
    const glm::dvec3 fwd0 = hero->look().forward();
    hero->look().set_forward(glm::normalize(fwd0 - glm::cross(fwd0, up) * 0.55));
    hero->apply_basis();
    hero->weapon_ammo[Items::RIFLE] = 20;
    hold(Items::RIFLE);
    gear.weapons().step(Items::RIFLE);
    frames(2);
    failures += shot("rifle_beam.png");

    hero->weapon_ammo[Items::BLASTER] = 12;
    hold(Items::BLASTER);
    gear.weapons().step(Items::BLASTER);
    frames(1);
    failures += shot("blaster.png");

    hero->look().set_forward(fwd0);
    hero->apply_basis();
    hold(Items::SABER_BLUE);
    frames(40);
    failures += shot("saber.png");

    hero->inv.give(Items::WORM, 3);
    hero->look().set_pitch(-0.2);
    hero->apply_basis();
    hold(Items::FISHING_ROD);
    gear.use_rod();
    frames(90);
    // Look a little up and aside: the float no longer hides behind the cross.
    hero->look().set_pitch(-0.1);
    hero->look().set_forward(glm::normalize(hero->look().forward() + glm::cross(hero->look().forward(), up) * 0.08));
    hero->apply_basis();
    frames(20);
    failures += shot("fishing.png");

    // A sealed room of 5 x 5 x 3 dug 12 layers down: the held items where no
    // daylight reaches, bare and then by the kerosene lamp's light.
    const int room = top - 12;
    for (int di = -2; di <= 2; ++di)
        for (int dj = -2; dj <= 2; ++dj)
            for (int y = room; y < room + 3; ++y) world->set_block_ijy(c.face, c.i + di, c.j + dj, y, Vox::AIR);
    hero->set_position_d(Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * (Geom::layer_radius(room - 1) + 1.0 + 0.91));
    hero->look().set_pitch(-0.15);
    hero->apply_basis();
    settle(30);
    hold(Vox::GRASS);
    frames(240);  // the darkness settles
    failures += shot("cave_block.png");
    hold(Items::LAMP);
    frames(30);
    failures += shot("cave_lamp.png");
    return failures ? 1 : 0;
}
