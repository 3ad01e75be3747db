// pickup_shots OUT_DIR [SECONDS]: streams the spawn square, then shows four
// views in a window, each for SECONDS (default 3) while it keeps drawing, and
// saves each as a PNG: drops and wild pickups on grass at noon, the same at
// night under a lamp, an apple tree, its felled crown half decayed with the
// apples fallen, and a potato field.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/geometric.hpp>

#include "shot_rig/shot_rig.h"
#include "app/fly_scene.h"
#include "creatures/creatures_part.h"
#include "engine/scene/window.h"
#include "engine/render/image.h"
#include "engine/render/light_3d.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "items/drop_item.h"
#include "world/item_ids.h"
#include "items/natural_pickups.h"
#include "items/potato_plant.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/chunk_pipeline.h"
#include "world/trees_part.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Shots {
    engine::Window& window;
    engine::Renderer& renderer;
    engine::SceneTree& tree;
    World& w;
    std::filesystem::path out;
    double seconds;

    void run(double s) {
        const auto t0 = Clock::now();
        auto last = t0;
        while (std::chrono::duration<double>(Clock::now() - t0).count() < s ||
               w.pending_count() > 0 || w.pipeline().pending_records() > 0) {
            window.poll_events();
            // Software drawing is slow: the world moves by the real time.
            const auto now = Clock::now();
            tree.frame(std::clamp(std::chrono::duration<double>(now - last).count(), 1.0 / 60.0, 0.25));
            last = now;
            renderer.render(tree.root(), window.size());
            window.swap();
            if (std::chrono::duration<double>(Clock::now() - t0).count() > 120.0) break;
        }
    }
    void shot(const char* name) {
        run(seconds);
        renderer.render(tree.root(), window.size());
        const std::filesystem::path file = out / (std::string(name) + ".png");
        renderer.read_frame().save_png(file);
        window.swap();
        std::printf("%s\n", file.string().c_str());
        std::fflush(stdout);
    }
};

// The cell of the top block of the column at (i, j) on face 4.
int top_of(World& w, int i, int j) {
    for (int y = 126; y > 1; --y)
        if (w.get_block_ijy(4, i, j, y) != Vox::AIR) return y;
    return 64;
}

glm::dvec3 on_top(World& w, int i, int j, double di = 0.5, double dj = 0.5) {
    return Geom::direction(4, i + di, j + dj) * (Geom::layer_radius(top_of(w, i, j)) + 1.0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "pickup_shots";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    std::filesystem::create_directories(out);
    // Shown, not hidden: the views are watched as they are taken.
    std::unique_ptr<ShotRig> rig = ShotRig::open("pickup_shots", false);
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    Sky* sky = w.part<SkyPart>() ? w.part<SkyPart>()->sky() : nullptr;
    Shots s{rig->window(), rig->renderer(), rig->tree(), w, out, seconds};

    const BlockCell spawn = Geom::block_at(w.get_spawn_position());
    const int i0 = spawn.i + 6, j0 = spawn.j;
    const glm::dvec3 ground = on_top(w, i0, j0);
    const glm::dvec3 up = glm::normalize(ground);
    const auto axes = Geom::grid_axes(4, i0 + 0.5, j0 + 0.5);
    const glm::dvec3 east = glm::normalize(axes[0]);
    game->camera()->place(ground - east * 4.0 + up * 1.6, glm::normalize(east - up * 0.3));
    s.run(0.5);  // stream the square
    const glm::dvec3 g2 = on_top(w, i0, j0);

    // Drops lying on the grass at noon.
    if (sky) sky->time_of_day = 0.25;
    const int items[] = {ItemIds::APPLE, Vox::LOG, ItemIds::STICK, ItemIds::POTATO, Vox::STONE, ItemIds::SAPLING,
                         ItemIds::SHARP_STONE, 9999};
    int k = 0;
    for (int di = -1; di <= 2; ++di)
        for (int dj = -1; dj <= 0; ++dj) {
            auto* d = w.make_child<DropItem>();
            d->setup(items[k++ % 8], 1);
            d->set_place(on_top(w, i0 + di, j0 + dj * 2 + 1));
            d->align_to_surface();
        }
    auto* apple = w.make_child<Apple>();
    apple->set_place(on_top(w, i0 + 1, j0 - 2) + up * 0.2);
    auto* stone = w.make_child<BeachStone>();
    stone->set_place(on_top(w, i0 + 2, j0 + 2));
    stone->align_to_surface();
    auto* mush = w.make_child<Mushroom>();
    mush->set_place(on_top(w, i0 + 3, j0 - 1));
    mush->align_to_surface();
    // Wild ones the way the chunk life grows them.
    CreaturesPart* life = w.part<CreaturesPart>();
    if (life) {
        life->animals().put_mushroom(on_top(w, i0 + 3, j0 + 1), ItemIds::MUSH_MUHOMOR);
        life->animals().put_mushroom(on_top(w, i0 + 4, j0), ItemIds::MUSH_OPENOK);
    }
    game->camera()->place(g2 - east * 4.0 + up * 1.6, glm::normalize(east - up * 0.3));
    s.shot("drops_noon");

    // The same at night under a lamp.
    if (sky) sky->time_of_day = 0.78;
    auto* lamp = w.make_child<engine::OmniLight3D>("Lamp");
    lamp->position = glm::vec3(g2 + up * 2.2 - east * 0.5);
    lamp->color = glm::vec3(1.0f, 0.85f, 0.6f);
    lamp->energy = 2.0f;
    lamp->range = 9.0f;
    s.shot("drops_night_lamp");
    lamp->queue_free();

    // A felled tree's crown, half decayed.
    if (sky) sky->time_of_day = 0.2;
    const int ti = i0 + 12, tj = j0 + 6;
    const int base = top_of(w, ti, tj);
    for (int y = base + 1; y <= base + 6; ++y) w.set_block_ijy(4, ti, tj, y, Vox::LOG);
    for (int y = base + 5; y <= base + 8; ++y)
        for (int di = -2; di <= 2; ++di)
            for (int dj = -2; dj <= 2; ++dj)
                if (std::abs(di) + std::abs(dj) < 4 && w.get_block_ijy(4, ti + di, tj + dj, y) == Vox::AIR)
                    w.set_block_ijy(4, ti + di, tj + dj, y, Vox::LEAVES);
    const glm::dvec3 tree_at = Geom::direction(4, ti + 0.5, tj + 0.5) * Geom::layer_radius(base + 4);
    game->camera()->place(tree_at - east * 8.0 + up * 4.0, glm::normalize(east * 8.0 - up * 2.5));
    s.run(1.0);
    // Its apples hang under the crown until the leaves above them go.
    const int hung = life ? life->animals().hang_apples_on(4, ti, tj, base) : 0;
    std::printf("%d apples hung\n", hung);
    // Seen from under the crown, where they hang.
    game->camera()->place(tree_at - east * 4.5 - up * 1.6, glm::normalize(east * 4.5 + up * 1.2));
    s.shot("apple_tree");
    game->camera()->place(tree_at - east * 8.0 + up * 4.0, glm::normalize(east * 8.0 - up * 2.5));
    w.set_block_ijy(4, ti, tj, base + 1, Vox::AIR);
    TreesPart* trees = w.part<TreesPart>();
    const int felled = trees ? trees->fell_tree(4, ti, tj, base + 1) : -1;
    const size_t queued = trees ? trees->decay_queue().size() : 0;
    s.run(4.0);
    std::printf("felled %d logs, %zu leaves queued, %zu left after 4 s\n", felled, queued,
                trees ? trees->decay_queue().size() : 0);
    s.shot("tree_decaying");

    // A potato field at noon.
    if (sky) sky->time_of_day = 0.27;
    const int fi = i0 - 14, fj = j0 + 3;
    for (int di = 0; di < 5; ++di)
        for (int dj = 0; dj < 4; ++dj) {
            const int y = top_of(w, fi + di, fj + dj);
            w.set_block_ijy(4, fi + di, fj + dj, y, Vox::FARMLAND);
            auto* p = w.make_child<PotatoPlant>();
            p->set_place(Geom::direction(4, fi + di + 0.5, fj + dj + 0.5) * (Geom::layer_radius(y) + 1.0));
            p->align_to_surface();
            if ((di + dj) % 2 == 0) p->set_grow_left(0.0);
        }
    const glm::dvec3 field = on_top(w, fi + 2, fj + 2);
    game->camera()->place(field - east * 6.0 + up * 2.5, glm::normalize(east - up * 0.4));
    s.shot("potato_field");
    return 0;
}
