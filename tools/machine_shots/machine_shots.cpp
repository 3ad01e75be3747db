// machine_shots [out_dir]: the machines at work, as a player sees them —
//   furnace_night.png  a burning furnace beside an idle one at night
//   solar_field.png    solar panels, a battery and a lamp wired to a controller
//   cooking.png        soup boiling and chicken frying on powered stoves, a
//                      stove off the grid, and a set dining table
//   cooking_pot.png    the boiling pot close up, with its steam
//   kitchen.png        a laid dining table and a pan of food on a stove
//   pan_close.png      that pan from above: the oil and what lies in it
//   cutter_scene.png   the cutter test scene
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "cutter_scene.h"
#include "items/items.h"
#include "machines/machine.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "shot_rig/shot_rig.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/free_camera.h"
#include "world/world.h"

namespace {

struct Site {
    World& w;
    BlockCell base;
    glm::dvec3 at(int di, int dj, int dy = 1) const {
        return Geom::block_center(base.face, base.i + di, base.j + dj, base.y + dy);
    }
    // Stone below, air above, over a patch of columns.
    void clear(int w_cols, int d_cols) {
        for (int di = -3; di < w_cols; ++di)
            for (int dj = -3; dj < d_cols; ++dj) {
                for (int y = base.y - 2; y <= base.y; ++y) w.set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::STONE);
                for (int y = base.y + 1; y <= base.y + 10; ++y)
                    w.set_block_ijy(base.face, base.i + di, base.j + dj, y, Vox::AIR);
            }
    }
    PlacedProp* place(int item, int di, int dj) {
        const BlockCell c{base.face, base.i + di, base.j + dj, base.y + 1};
        const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
        const glm::dvec3 up = glm::normalize(centre);
        auto* p = w.make_child<PlacedProp>();
        if (item == ItemIds::COPPER_WIRE || item == ItemIds::ELECTRIC_LAMP) p->wire_mount = up;
        p->position = centre - up * 0.5;
        p->setup(item);
        p->set_cell(c);
        p->align_to_surface();
        return p;
    }
};

// The time of day whose sun stands lowest (or highest) over a place.
void set_sun(World& w, const glm::dvec3& up, bool high) {
    auto* sky = w.part<SkyPart>();
    if (!sky || !sky->sky()) return;
    double best_t = 0.0, best = high ? -2.0 : 2.0;
    for (int k = 0; k < 100; ++k) {
        sky->sky()->time_of_day = k / 100.0;
        sky->sky()->advance(0.0);
        const double h = sky->sky()->sun_height(up);
        if (high ? h > best : h < best) {
            best = h;
            best_t = k / 100.0;
        }
    }
    // Full daylight a little before the top, so the shadows have length.
    sky->sky()->time_of_day = high ? best_t - 0.08 : best_t;
    sky->sky()->advance(0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "machine_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("machine_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    const glm::dvec3 spawn = w.get_spawn_position();
    game->camera()->place(spawn + glm::normalize(spawn) * 10.0, glm::dvec3(0.0, 0.0, -1.0));
    rig->settle(w, 5);
    int failures = 0;
    std::function<void()> each_frame;
    auto shoot = [&](const char* name, const glm::dvec3& eye, const glm::dvec3& look, int frames) {
        game->camera()->place(eye, glm::normalize(look - eye));
        rig->settle(w, 5);
        for (int n = 0; n < frames; ++n) {
            if (each_frame) each_frame();
            rig->tree().frame(1.0 / 60.0);
        }
        failures += rig->save(out / name) ? 0 : 1;
    };

    Site site{w, Geom::block_at(spawn)};
    site.clear(20, 14);
        const glm::dvec3 up = glm::normalize(site.at(0, 0));

    // Two furnaces at night: the left one smelting, the right one idle.
    PlacedProp* hot = site.place(Vox::FURNACE, 2, 2);
    site.place(Vox::FURNACE, 5, 2);
    hot->start_smelt(Items::IRON_INGOT, 2, 120.0);
    set_sun(w, up, false);
    const glm::dvec3 mid = (site.at(2, 2) + site.at(5, 2)) * 0.5;
    shoot("furnace_night.png", mid + hot->basis[2] * 5.5 + up * 2.2, mid, 90);

    // A solar field in the morning: panels, a battery and a lamp on one wire.
    set_sun(w, up, true);
    PlacedProp* ctl = site.place(ItemIds::CONTROLLER, 10, 8);
    for (int k = 0; k < 3; ++k) site.place(ItemIds::SOLAR_PANEL, 12 + 2 * k, 10);
    site.place(ItemIds::BATTERY, 9, 10);
    for (int k = 0; k < 8; ++k) site.place(ItemIds::COPPER_WIRE, 11 + k, 9);
    site.place(ItemIds::COPPER_WIRE, 10, 9);
    PlacedProp* lamp = site.place(ItemIds::ELECTRIC_LAMP, 16, 8);
    ctl->stored_charge = 300.0;
    for (int n = 0; n < 180; ++n) rig->tree().frame(1.0 / 60.0);
    std::printf("grid: %d panels, %.0f W made, %.0f W used, lamp %s\n", ctl->panels_linked, ctl->power_gen,
                ctl->power_draw, lamp->look().lamp_lit() ? "lit" : "dark");
    const glm::dvec3 field = site.at(14, 9);
    shoot("solar_field.png", field + ctl->basis[2] * -7.0 + up * 5.0, field, 60);

    // Cooking in daylight: two stoves kept powered as a grid pass would,
    // one with chicken soup boiling, one with chicken frying, a third off
    // the grid with a pan of food waiting, and a table set with two dishes.
    PlacedProp* soup_stove = site.place(ItemIds::STOVE, 2, 7);
    PlacedProp* fry_stove = site.place(ItemIds::STOVE, 4, 7);
    PlacedProp* cold_stove = site.place(ItemIds::STOVE, 6, 7);
    auto ware_on = [&](PlacedProp* stove, int item, Inventory bio) {
        auto* p = w.make_child<PlacedProp>();
        p->position = stove->position + stove->basis[1] * 1.0;
        p->setup(item);
        p->set_cell({stove->cell.face, stove->cell.i, stove->cell.j, stove->cell.y + 1});
        p->align_to_surface();
        p->bio = std::move(bio);
        return p;
    };
    auto keep_powered = [&] {
        for (PlacedProp* s : {soup_stove, fry_stove}) {
            s->powered = true;
            s->grid_seen_ms = Machine::now_ms(*s);
        }
    };
    keep_powered();
    PlacedProp* pot = ware_on(soup_stove, ItemIds::POT,
                              {{ItemIds::BUCKET_WATER, 1}, {ItemIds::RAW_CHICKEN, 1}, {ItemIds::POTATO, 2}});
    PlacedProp* fry_pan = ware_on(fry_stove, ItemIds::PAN, {{ItemIds::RAW_CHICKEN, 1}, {ItemIds::POTATO, 1}, {ItemIds::MUSHROOM, 1}});
    ware_on(cold_stove, ItemIds::PAN, {{ItemIds::POTATO, 2}, {ItemIds::MUSHROOM, 1}});
    PlacedProp* laid = site.place(ItemIds::DINING_TABLE, 8, 7);
    laid->bio = {{ItemIds::SOUP, 1}, {ItemIds::COOKED_CHICKEN, 1}};
    const bool boiling = pot->hud_container().start_cooking(), frying = fry_pan->hud_container().start_cooking();
    std::printf("kitchen: soup %s, pan %s\n", boiling ? "cooking" : "idle", frying ? "cooking" : "idle");
    each_frame = keep_powered;
    const glm::dvec3 hob = site.at(5, 7);
    shoot("cooking.png", hob + fry_stove->basis[2] * 4.0 + up * 2.2, hob + up * 0.4, 150);
    const glm::dvec3 soup = site.at(2, 7);
    shoot("cooking_pot.png", soup + soup_stove->basis[2] * 1.5 + soup_stove->basis[0] * 0.4 + up * 1.4,
          soup + up * 0.55, 60);
    each_frame = nullptr;

    // A kitchen by day: a table laid with four dishes beside a stove with a
    // pan of potatoes and mushrooms, every one drawn as its item's picture.
    PlacedProp* table = site.place(ItemIds::DINING_TABLE, 3, 10);
    table->bio = {{ItemIds::FRIED_POTATO, 1}, {ItemIds::CHICKEN_ROAST, 1}, {ItemIds::COOKED_BEEF, 1},
                  {ItemIds::MUSHROOM_SOUP, 1}};
    if (table->machine()) table->machine()->contents_changed(*table);
    PlacedProp* stove = site.place(ItemIds::STOVE, 6, 10);
    auto* pan = w.make_child<PlacedProp>();
    pan->setup(ItemIds::PAN);
    pan->set_transform(stove->position + glm::normalize(stove->position) * 1.0, stove->basis);
    pan->bio = {{ItemIds::POTATO, 2}, {ItemIds::MUSH_BOROVIK, 2}, {ItemIds::RAW_BEEF, 1}};
    if (pan->machine()) pan->machine()->contents_changed(*pan);
    const glm::dvec3 kitchen = (site.at(3, 10) + site.at(6, 10)) * 0.5 + up * 0.9;
    shoot("kitchen.png", kitchen + table->basis[2] * 2.6 + up * 1.6, kitchen, 30);
    shoot("pan_close.png", pan->position + table->basis[2] * 0.5 + up * 0.9, pan->position, 30);

    // The cutter test scene, on its own.
    rig->tree().set_current_scene(make_cutter_scene());
    for (int n = 0; n < 120; ++n) rig->tree().frame(1.0 / 60.0);
    failures += rig->save(out / "cutter_scene.png") ? 0 : 1;
    return failures ? 1 : 0;
}
