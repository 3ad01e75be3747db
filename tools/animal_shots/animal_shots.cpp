// animal_shots OUT_DIR: the animals near the spawn of the first planet, each
// set down where it lives and seen from a few metres: chickens.png (a flock
// on grass), wolves.png (a pack), sparrows.png (a flock perched in a tree
// crown, and sparrows_far.png the same flock from 18 m) and fish.png (a
// school under the sea's surface). Exit code 1 without a display.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "app/fly_scene.h"
#include "creatures/creatures_part.h"
#include "creatures/sparrow.h"
#include "creatures/water_fish.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "shot_rig/shot_creature_hero.h"
#include "shot_rig/shot_rig.h"
#include "world/free_camera.h"
#include "world/world.h"

namespace {

// One picture: the file name without its extension, the camera's place, where it looks and the
// frames to settle before saving. look is a unit direction for the chickens, wolves and sparrows,
// but for the fish it is a point in space, which main() turns into a direction before it places
// the camera.
struct View {
    const char* name;
    glm::dvec3 pos;
    glm::dvec3 look;
    int frames = 30;
};

// Scans the column from the highest layer down, so leaves or water count as its top as much as
// ground does. Gives -1 when the whole column is air; callers test for that before reading a block
// at the result.
int top_layer(World& w, int face, int i, int j) {
    for (int y = Geom::LAYERS - 1; y >= 0; --y)
        if (w.get_block_ijy(face, i, j, y) != Vox::AIR) return y;
    return -1;
}

// The point over the middle of the column, one unit above the radius of its topmost filled layer.
// The half added to i and j moves from the cell's corner to its centre.
glm::dvec3 top_of(World& w, int face, int i, int j) {
    return Geom::direction(face, i + 0.5, j + 0.5) * (Geom::layer_radius(top_layer(w, face, i, j)) + 1.0);
}

// The first grass column within r of (i, j), scanning outward.
std::optional<glm::ivec2> grass_near(World& w, int face, int i, int j, int r) {
    // d is the ring being scanned and stops short of r: with r = 12 the farthest columns tried are
    // 11 away.
    for (int d = 0; d < r; ++d)
        for (int dj = -d; dj <= d; ++dj)
            for (int di = -d; di <= d; ++di) {
                // Keeps just the border of the square, as the inner columns were tried at smaller
                // d. At d = 2 that is 16 of the 25 cells.
                if (std::max(std::abs(di), std::abs(dj)) != d) continue;
                const int y = top_layer(w, face, i + di, j + dj);
                if (y > 0 && w.get_block_ijy(face, i + di, j + dj, y) == Vox::GRASS) return glm::ivec2(i + di, j + dj);
            }
    return std::nullopt;
}

// Spawns the birds as well as choosing the camera, so each call adds another six. Nothing is
// spawned when no grass is found.
std::optional<View> chicken_view(World& w, AnimalLife& life) {
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const auto g = grass_near(w, at.face, int(at.i) + 8, int(at.j) + 4, 12);
    if (!g) return std::nullopt;
    const glm::dvec3 ground = top_of(w, at.face, g->x, g->y);
    const auto axes = Geom::grid_axes(at.face, g->x + 0.5, g->y + 0.5);
    const int coats[] = {0, 1, 2, 1, 0, 2};
    for (int k = 0; k < 6; ++k) {
        // Two rows of three: k = 0..2 gives i offsets -1, 0, 1 in the first row, and k = 4 lands
        // at (0, 1). Each bird takes the height of its own column, so uneven ground neither buries
        // it nor leaves it hanging.
        const glm::dvec3 p = top_of(w, at.face, g->x + (k % 3) - 1, g->y + k / 3);
        life.spawn_hatched(p, k == 5, k == 0, coats[k], 0.0);
    }
    const glm::dvec3 pos = ground - axes[0] * 4.5 + axes[2] * 1.8 - axes[1] * 1.0;
    return View{"chickens", pos, glm::normalize(ground + axes[1] * 0.6 - pos), 20};
}

std::optional<View> wolf_view(World& w, AnimalLife& life) {
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const auto g = grass_near(w, at.face, int(at.i) - 10, int(at.j) + 10, 14);
    if (!g) return std::nullopt;
    const glm::dvec3 ground = top_of(w, at.face, g->x, g->y);
    const auto axes = Geom::grid_axes(at.face, g->x + 0.5, g->y + 0.5);
    // Column offsets from the grass found. Only that centre column is known to be grass; the
    // others are simply stood on whatever tops them.
    const int offs[][2] = {{0, 0}, {2, 1}, {-2, 2}, {1, -2}};
    for (int k = 0; k < 4; ++k) {
        Wolf* wolf = life.spawn_wolf(top_of(w, at.face, g->x + offs[k][0], g->y + offs[k][1]));
        // Two of the four are put into other states so the pack doesn't hold one pose; wolves 0
        // and 2 keep the state they spawn with.
        if (k == 1) wolf->enter(Wolf::SIT);
        if (k == 3) wolf->enter(Wolf::WANDER);
    }
    const glm::dvec3 pos = ground - axes[0] * 7.0 + axes[2] * 2.2 - axes[1] * 2.0;
    return View{"wolves", pos, glm::normalize(ground + axes[1] * 0.5 - pos), 20};
}

std::optional<View> sparrow_view(World& w, AnimalLife& life) {
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    // Rings outward from the spawn, starting beside its own column, and the search ends at the
    // first crown met, so one flock is spawned at most.
    for (int r = 1; r < 40; ++r)
        for (int dj = -r; dj <= r; ++dj)
            for (int di = -r; di <= r; ++di) {
                if (std::max(std::abs(di), std::abs(dj)) != r) continue;
                const int i = int(at.i) + di, j = int(at.j) + dj, y = top_layer(w, at.face, i, j);
                // The layer test comes first, so an empty column's -1 never reaches the block
                // lookup.
                if (y < 0 || w.get_block_ijy(at.face, i, j, y) != Vox::LEAVES) continue;
                const glm::dvec3 perch = Geom::direction(at.face, i + 0.5, j + 0.5) * (Geom::layer_radius(y) + 1.0);
                life.sparrows().spawn_flock(perch, 5);
                const auto axes = Geom::grid_axes(at.face, i + 0.5, j + 0.5);
                const glm::dvec3 pos = perch - axes[0] * 2.2 + axes[2] * 0.9 - axes[1] * 0.8;
                return View{"sparrows", pos, glm::normalize(perch + axes[1] * 0.1 - pos), 10};
            }
    return std::nullopt;
}

// Finds water only; the schools are added by main() from the returned centre. Without a fish
// object there is no view, which also keeps main() from using a null one.
std::optional<View> fish_view(World& w, WaterFish* fish) {
    if (!fish) return std::nullopt;
    const GeomLocation at = Geom::locate(w.get_spawn_position());
    const int sea = w.profile.water;
    for (int r = 4; r < 400; ++r)
        for (int dj = -r; dj <= r; dj += 2)
            for (int di = -r; di <= r; di += 2) {
                if (std::max(std::abs(di), std::abs(dj)) != r) continue;
                const int i = int(at.i) + di, j = int(at.j) + dj;
                // Wants the ground at least three layers below the water level: with sea at 60, a
                // surface at 57 passes and 58 is skipped.
                if (w.surface_layer(Geom::direction(at.face, i + 0.5, j + 0.5)) > sea - 3) continue;
                const glm::dvec3 d = Geom::direction(at.face, i + 0.5, j + 0.5);
                const glm::dvec3 centre = d * (Geom::layer_radius(sea) + 0.2);
                // The camera hangs 2.4 higher than the centre and 1.6 to the side, so it looks
                // down steeply through the surface.
                return std::optional<View>(View{"fish", d * (Geom::layer_radius(sea) + 2.6) +
                                                            Geom::grid_axes(at.face, i + 0.5, j + 0.5)[0] * 1.6,
                                                centre, 1});
            }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "animal_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("animal_shots");
    if (!rig) return 1;
    FlyScene* game = &rig->fly();
    World& w = *game->world();
    CreaturesPart* part = w.part<CreaturesPart>();
    if (!part) return 1;
    AnimalLife& life = part->animals();
    // The birds are seen from the camera, as from the hero's in the game.
    new_hero(*part, *game)->sees_through_camera = true;
    int failures = 0;
    // Kept as callables because making a view spawns its animals: each runs only when the loop
    // reaches it, after the ground has settled and the earlier pictures are saved.
    const std::function<std::optional<View>()> views[] = {
        [&] { return chicken_view(w, life); },
        [&] { return wolf_view(w, life); },
        [&] { return sparrow_view(w, life); },
        [&] { return fish_view(w, part->water_fish()); },
    };
    // The spawn's square first, so the views find their ground.
    game->camera()->place(w.get_spawn_position() + glm::normalize(w.get_spawn_position()) * 6.0,
                          glm::normalize(glm::cross(glm::dvec3(0, 1, 0), glm::normalize(w.get_spawn_position()))));
    rig->settle(w, 3);
    for (const auto& make : views) {
        std::optional<View> view = make();
        // A missing view costs the exit code but not the other pictures.
        if (!view) {
            std::printf("a view was not found near the spawn\n");
            ++failures;
            continue;
        }
        View v = *view;
        if (std::string(v.name) == "fish") {
            // The school swims where the view looks, just below the surface.
            const glm::dvec3 c = v.look;
            const glm::dvec3 side = glm::normalize(glm::cross(c, glm::dvec3(0, 1, 0)));
            // Three schools in a row across the vertical, 1.2 apart. The centre lies 0.2 above the
            // sea layer's radius, so 0.9 down puts them 0.7 below it.
            for (double s : {-1.2, 0.0, 1.2}) part->water_fish()->schools().add_school(c - glm::normalize(c) * 0.9 + side * s);
            v.look = glm::normalize(c - v.pos);
        }
        if (std::string(v.name) == "sparrows") {
            // The flock first from 18 m, before a near viewer startles it:
            // past the birds' near range each is its one far mesh.
            glm::dvec3 perch(0.0);
            const std::vector<Sparrow*> birds = life.sparrows().living();
            // Averages the birds' positions by adding each one's share, giving the middle of the
            // flock.
            for (const Sparrow* b : birds) perch += b->position / double(std::max<size_t>(birds.size(), 1));
            const glm::dvec3 up = glm::normalize(perch);
            const glm::dvec3 side = glm::normalize(glm::cross(up, v.look));
            // side is at right angles to up, so the distance is the root of 16² + 9², about 18.4.
            const glm::dvec3 from = perch - side * 16.0 + up * 9.0;
            game->camera()->place(from, glm::normalize(perch - from));
            rig->settle(w, 2);
            failures += rig->save(out / "sparrows_far.png") ? 0 : 1;
        }
        // The sparrows come here too, for their second, near picture.
        game->camera()->place(v.pos, v.look);
        rig->settle(w, v.frames);
        failures += rig->save(out / (std::string(v.name) + ".png")) ? 0 : 1;
    }
    // Folds the count of missing views and failed saves into a plain 0 or 1.
    return failures ? 1 : 0;
}
