// prop_gallery OUT_DIR: lays a flat stone floor beside the spawn, stands every
// placed prop kind on it in rows, waits for the streamed square and writes
// gallery.png and gallery_close.png. Exit code 1 without a display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/geometric.hpp>

#include "shot_rig/shot_rig.h"
#include "app/fly_scene.h"
#include "engine/scene/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "props/prop_kinds.h"
#include "world/chunk_pipeline.h"
#include "world/free_camera.h"
#include "world/world.h"

// The floor has to be laid before the props are placed, and both pictures come last, because they
// show the world as the earlier steps left it. A missing rig ends the run with 1 before any of
// that, but after the output folder has been made.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "prop_gallery";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("prop_gallery");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    engine::SceneTree& tree = rig->tree();
    World& w = *game->world();

    const BlockCell spawn = Geom::block_at(w.get_spawn_position());
    // Up is the direction from the world's origin to the point, so adding ten times the normalised
    // spawn position lifts the camera ten units straight above the spawn.
    game->camera()->place(w.get_spawn_position() + glm::normalize(w.get_spawn_position()) * 10.0,
                          glm::dvec3(0.0, 0.0, -1.0));
    rig->settle(w, 5);
    // A stone floor of 22 × 14 columns with air above it.
    const int floor_y = spawn.y;
    // Both ranges start two cells before the first prop's offset of 0, which leaves a margin of
    // floor around the rows. Four levels, floor_y - 3 to floor_y, become stone and the fourteen
    // above are cleared, whatever terrain was there.
    for (int di = -2; di < 22; ++di)
        for (int dj = -2; dj < 14; ++dj) {
            for (int y = floor_y - 3; y <= floor_y; ++y) w.set_block_ijy(spawn.face, spawn.i + di, spawn.j + dj, y, Vox::STONE);
            for (int y = floor_y + 1; y <= floor_y + 14; ++y)
                w.set_block_ijy(spawn.face, spawn.i + di, spawn.j + dj, y, Vox::AIR);
        }
    // Seven kinds a row, three cells apart (the launch pad in its own corner).
    int k = 0;
    for (const PropKindRow& r : PropKinds::ROWS) {
        const bool pad = r.item == ItemIds::LAUNCH_PAD;
        // The column is k % 6 and the row k / 6, each three cells apart, so k = 7 lands at ci = 3,
        // cj = 3. The last column is 15, so the pad at 17 lies beyond it; it does not advance k
        // and leaves no gap in the rows.
        const int ci = pad ? 17 : (k % 6) * 3, cj = pad ? 9 : (k / 6) * 3;
        if (!pad) ++k;
        const BlockCell c{spawn.face, spawn.i + ci, spawn.j + cj, floor_y + 1};
        auto* p = w.make_child<PlacedProp>();
        const glm::dvec3 centre = Geom::block_center(c.face, c.i, c.j, c.y);
        const glm::dvec3 up = glm::normalize(centre);
        if (r.mounted) p->wire_mount = up;
        // Up is taken anew from each cell's centre because it changes across a round world. Half a
        // unit down from the centre is the cell's bottom, where the stone ends.
        p->position = centre - up * 0.5;
        p->setup(r.item);
        p->set_cell(c);
        p->align_to_surface();
        if (r.item == ItemIds::DOOR || r.item == ItemIds::GATE) p->set_door(true);
        if (r.item == ItemIds::ELECTRIC_LAMP) {
            p->powered = true;
            p->look().set_lamp_lit(true);
        }
        std::printf("%3d %-40s model %s\n", r.item, std::string(r.model).c_str(), p->look().model_loaded() ? "yes" : "box");
    }
    const glm::dvec3 mid = Geom::block_center(spawn.face, spawn.i + 8, spawn.j + 5, floor_y + 1);
    const glm::dvec3 up = glm::normalize(mid);
    const auto axes = Geom::grid_axes(spawn.face, spawn.i + 8, spawn.j + 5);
    struct Shot {
        const char* name;
        glm::dvec3 pos;
        glm::dvec3 look_at;
    };
    const Shot shots[] = {
        {"gallery", mid - axes[1] * 16.0 + up * 11.0, mid},
        {"gallery_close", Geom::block_center(spawn.face, spawn.i + 4, spawn.j - 4, floor_y + 4),
         Geom::block_center(spawn.face, spawn.i + 5, spawn.j + 3, floor_y + 1)},
    };
    int failures = 0;
    for (const Shot& s : shots) {
        game->camera()->place(s.pos, glm::normalize(s.look_at - s.pos));
        rig->settle(w, 5);
        // Thirty steps of 1/60 s run the scene for half a second before the picture is saved.
        for (int n = 0; n < 30; ++n) tree.frame(1.0 / 60.0);
        // A failed save is only counted, so the other shot is still tried and the exit code
        // reports the failure at the end.
        failures += rig->save(out / (std::string(s.name) + ".png")) ? 0 : 1;
    }
    return failures ? 1 : 0;
}
