// house_shots OUT_DIR: house life in the game scene on a lawn before the hero:
// cats.png (three cats, ginger, grey and black: sitting, purring with hearts
// over it and asleep with a rising "z"),
// mouse.png (a mouse out by a chest) and theft.png (a stone house whose chest
// the mice have just robbed, with the notice on the HUD). Exit code 1
// without a display.
#include <cstdio>
#include <filesystem>

#include <glm/geometric.hpp>

#include "houses/house_cat.h"
#include "houses/house_life.h"
#include "houses/house_mouse.h"
#include "houses/houses_part.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "shot_rig/shot_rig.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

PlacedProp* put_prop(World& w, int item, const glm::dvec3& at, const glm::dvec3& facing) {
    const glm::dvec3 up = glm::normalize(at);
    const glm::dvec3 z = glm::normalize(facing - up * glm::dot(facing, up));
    auto* p = w.make_child<PlacedProp>();
    p->set_object_transform(at, glm::dmat3(glm::cross(up, z), up, z));
    p->setup(item);
    p->set_cell(Geom::block_at(at + up * 0.3));
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "house_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("house_shots");
    if (!rig) return 1;
    const ShotRig::HeroScene scene = rig->hero_scene();
    World& w = *scene.world;
    Player& hero = *scene.hero;
    auto settle = [&](int at_least) { rig->settle(w, at_least); };
    settle(30);
    hero.life().sleep.set_want_wake(false);
    const BlockCell c = rig->lay_lawn(w, hero, 14, 2, 8);
    Sky* sky = w.part<SkyPart>() ? w.part<SkyPart>()->sky() : nullptr;
    if (sky) {
        sky->time_of_day = 0.2;
        sky->advance(0.0);
    }
    HouseLife* life = w.part<HousesPart>() ? w.part<HousesPart>()->house_life() : nullptr;
    if (!life) return 1;
    const glm::dvec3 up = hero.up_vector();
    const glm::dvec3 ahead = hero.look().forward();
    const glm::dvec3 right = glm::cross(ahead, up);
    const glm::dvec3 feet = glm::normalize(hero.position_d()) * (Geom::layer_radius(c.y) + 1.0);
    int failures = 0;

    // Three coats side by side, 2.4 m ahead, facing the hero.
    const HouseCat::State poses[] = {HouseCat::SIT, HouseCat::IDLE, HouseCat::SLEEP};
    std::vector<HouseCat*> cats;
    for (int k = 0; k < 3; ++k) {
        auto* cat = w.make_child<HouseCat>(*life, k);
        cat->tamed = true;
        const glm::dvec3 at = glm::normalize(feet + ahead * 2.4 + right * (0.75 * (k - 1))) * glm::length(feet);
        cat->place_at(at + up * 0.05);
        cat->init_facing();
        cats.push_back(cat);
    }
    hero.look().set_pitch(-0.42);
    hero.apply_basis();
    for (int n = 0; n < 40; ++n) {
        for (int k = 0; k < 3; ++k) {
            cats[size_t(k)]->enter(poses[k], 30.0);
        }
        settle(1);
    }
    for (HouseCat* cat : cats) cat->face_toward(hero.position_d());
    cats[1]->petted_by(hero.position_d());  // hearts over the grey one
    settle(40);
    failures += rig->save(out / "cats.png") ? 0 : 1;
    for (HouseCat* cat : cats) cat->queue_free();

    // A mouse out by a chest, 1.6 m ahead.
    const glm::dvec3 chest_at = glm::normalize(feet + ahead * 2.6 + right * 0.4) * glm::length(feet);
    put_prop(w, Items::CHEST, chest_at, -ahead);
    auto* mouse = w.make_child<HouseMouse>();
    mouse->life = life;
    mouse->house = "none";
    BurrowSpot spot;
    spot.mouth = glm::normalize(chest_at - ahead * 0.55 - right * 0.35) * glm::length(feet);
    mouse->start_hidden(spot, 0.0);
    hero.set_position_d(hero.position_d() - ahead * 3.0);
    settle(3);
    mouse->freeze(1000.0);
    hero.set_position_d(hero.position_d() + ahead * 3.0);
    hero.look().set_pitch(-0.62);
    hero.apply_basis();
    settle(20);
    failures += rig->save(out / "mouse.png") ? 0 : 1;
    mouse->queue_free();

    // A stone house 6 m ahead with a chest of apples: days pass, the mice
    // move in and rob it, and the notice shows.
    const auto ax = Geom::grid_axes(c.face, c.i + 0.5, c.j + 0.5);
    const int si = glm::dot(ax[0], ahead) > glm::dot(ax[1], ahead) ? 1 : 0;
    auto col = [&](int a, int b) { return si ? BlockCell{c.face, c.i + a, c.j + b, c.y + 1} : BlockCell{c.face, c.i + b, c.j + a, c.y + 1}; };
    for (int a = 4; a <= 10; ++a)
        for (int b = -3; b <= 3; ++b) {
            const BlockCell at = col(a, b);
            const bool wall = a == 4 || a == 10 || b == -3 || b == 3;
            for (int y = 0; y < 2; ++y) w.set_block_ijy(at.face, at.i, at.j, at.y + y, wall ? Vox::STONE : Vox::AIR);
            w.set_block_ijy(at.face, at.i, at.j, at.y + 2, Vox::PLANKS);
        }
    auto* chest = put_prop(w, Items::CHEST, HouseLife::floor_point(col(9, 2)), ahead);
    chest->bio = {{Items::APPLE, 6}};
    hero.look().set_pitch(0.0);
    hero.apply_basis();
    settle(30);
    for (int n = 0; n < 10; ++n) settle(60);
    if (sky) {
        sky->day += 1;
        settle(300);  // the mice move in and their tip is read
        sky->time_of_day += 0.2;
        settle(70);
    }
    failures += rig->save(out / "theft.png") ? 0 : 1;
    std::printf("apples left in the chest: %d\n", Contents::count(chest->bio, Items::APPLE));
    return failures == 0 ? 0 : 1;
}
