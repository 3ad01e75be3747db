// cave_shots OUT_DIR: the hero's scene with a tunnel dug fifteen layers under
// the spawn by the hero's own block path and aged two game days: the torch on
// a puddle and the webs and growth around it (tunnel_puddle.png), down the
// tunnel (tunnel_long.png); then the hero waits in the dark, as a player
// would for an hour, until the figure stands ahead (scare_stand.png) and,
// looked at, lunges (scare_lunge.png). Exit code 1 without a display.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <glm/geometric.hpp>

#include "shot_rig/shot_rig.h"
#include "houses/cave_life.h"
#include "houses/houses_part.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_gear.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"
#include "world/world_blocks.h"

namespace {

constexpr int DEPTH = 15;
constexpr int LENGTH = 16;

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "cave_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("cave_shots");
    if (!rig) return 1;
    const ShotRig::HeroScene scene = rig->hero_scene();
    World* world = scene.world;
    Player* hero = scene.hero;
    CaveLife* cave = world->part<HousesPart>()->cave_life();
    rig->settle(*world, 30);
    hero->life().sleep.set_want_wake(false);

    // The tunnel: solid stone, a corridor two cells high along i with
    // two-high pockets on both sides every other column.
    const BlockCell sp = Geom::block_at(hero->position_d());
    const int surface = world->surface_layer(Geom::direction(sp.face, sp.i + 0.5, sp.j + 0.5));
    const int floor = surface - DEPTH;
    for (int di = -3; di <= LENGTH + 2; ++di)
        for (int dj = -3; dj <= 3; ++dj)
            for (int y = floor - 2; y <= floor + 3; ++y) world->set_block_ijy(sp.face, sp.i + di, sp.j + dj, y, Vox::STONE);
    for (int di = -1; di <= LENGTH; ++di)
        for (int dj : {0, -1, 1}) {
            if (dj != 0 && di % 2 != 0) continue;
            for (int y : {floor, floor + 1})
                world->blocks().player_set_block(sp.face, sp.i + di, sp.j + dj, y, Vox::AIR);
        }
    if (SkyPart* sky = world->part<SkyPart>(); sky && sky->sky()) {
        sky->sky()->day += 2;
        sky->sky()->time_of_day = 0.9;
        sky->sky()->advance(0.0);
    }
    auto stand = [&](int di, int dj) {
        hero->set_position_d(Geom::direction(sp.face, sp.i + di + 0.5, sp.j + dj + 0.5) * (Geom::layer_radius(floor) + 0.95));
        hero->velocity = glm::dvec3(0.0);
    };
    auto face_to = [&](const glm::dvec3& at, double pitch) {
        const glm::dvec3 up = hero->up_vector();
        glm::dvec3 f = at - hero->position_d();
        hero->look().set_forward(glm::normalize(f - up * glm::dot(f, up)));
        hero->look().set_pitch(pitch);
        hero->apply_basis();
    };
    stand(0, 0);
    rig->settle(*world, 60);
    // The flashlight worn and on.
    hero->inv.give(Items::FLASHLIGHT, 1);
    hero->inv.equip_light = Items::FLASHLIGHT;
    hero->inv.torch_on = true;
    static_cast<InventoryHost&>(*hero).flashlight_changed();
    // Dressed now rather than at the next neighbourhood recheck.
    for (const auto& [key, chunk] : world->pipeline().chunks()) cave->build_chunk(key);
    std::printf("dressed: %zu webs, %zu puddles, %zu beetles\n", cave->webs().size(), cave->puddles().size(),
                cave->bugs().size());
    int failures = 0;
    if (!cave->puddles().empty()) {
        const GridCell p = cave->puddles().begin()->first;
        // Two steps back along the corridor from the pocket, looking at it.
        const int di = p.i - sp.i;
        stand(di - 2, 0);
        rig->settle(*world, 20);
        face_to(Geom::block_center(p.face, p.i, p.j, p.y), -0.45);
        rig->settle(*world, 30);
        failures += rig->save(out / "tunnel_puddle.png") ? 0 : 1;
    } else {
        std::printf("no puddle grew in this tunnel\n");
        failures += 1;
    }
    if (!cave->webs().empty()) {
        const GridCell w = cave->webs().begin()->first;
        // From the corridor's far side, up into the web's corner.
        stand(w.i - sp.i, w.j > sp.j ? -1 : 1);
        rig->settle(*world, 20);
        face_to(Geom::block_center(w.face, w.i, w.j, w.y), 0.35);
        rig->settle(*world, 30);
        failures += rig->save(out / "tunnel_web.png") ? 0 : 1;
    }
    stand(0, 0);
    face_to(Geom::block_center(sp.face, sp.i + LENGTH, sp.j, floor), -0.05);
    rig->settle(*world, 30);
    failures += rig->save(out / "tunnel_long.png") ? 0 : 1;

    // The wait: the hero stands deep, facing down the tunnel, while the
    // cave counts its deep measurements, one every 20 to 60 s.
    bool stood = false, lunged = false;
    for (int frame = 0; frame < 60 * 60 * 240 && !lunged; ++frame) {
        stand(0, 0);
        face_to(Geom::block_center(sp.face, sp.i + LENGTH, sp.j, floor), -0.05);
        // Fed and whole all the hour long: the picture is of the cave, not of hunger.
        hero->life().survival.vitals.hunger = Vitals::MAX;
        hero->life().survival.vitals.health = Vitals::MAX;
        rig->tree().frame(1.0 / 60.0);
        const CaveDread& d = cave->dread();
        if (!stood && d.scare() == CaveDread::Scare::STAND && d.scare_t() < 3.0) {
            // Seen at the edge of the view first, so it stands a moment.
            failures += rig->save(out / "scare_stand.png") ? 0 : 1;
            stood = true;
        }
        if (d.scare() == CaveDread::Scare::LUNGE && d.scare_t() >= 0.22) {
            failures += rig->save(out / "scare_lunge.png") ? 0 : 1;
            lunged = true;
        }
    }
    if (!lunged) std::printf("no scare within the wait\n");
    return failures == 0 && lunged ? 0 : 1;
}
