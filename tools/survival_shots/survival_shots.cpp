// survival_shots OUT_DIR: the game scene with the hero standing before a pod
// and a grave (pod_grave.png), the grave opened with its lid up and its
// panel over the game (grave_open.png), the respawn menu over it
// (respawn_menu.png) and the sleep veil one second into a bed sleep
// (veil.png). Exit code 1 without a display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "shot_rig/shot_rig.h"
#include "app/world_parts.h"
#include "engine/scene/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "items/corpse.h"
#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "props/bio_pod.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "survival_shots";
    std::filesystem::create_directories(out);
    std::unique_ptr<ShotRig> rig = ShotRig::open("survival_shots");
    if (!rig) return 1;
    engine::SceneTree& tree = rig->tree();
    const ShotRig::HeroScene scene = rig->hero_scene();  // the pods of this picture are placed below
    World* world = scene.world;
    Player* hero = scene.hero;
    HUD* hud = scene.hud;

    auto settle = [&](int at_least) { rig->settle(*world, at_least); };
    auto shot = [&](const char* name) { return rig->save(out / name); };
    settle(30);
    hero->life().sleep.set_want_wake(false);
    // A flat lawn around the hero, so that both stand in plain sight.
    rig->lay_lawn(*world, *hero, 12, 2, 6);

    // A pod 3 m ahead and a grave 6 m ahead, both on the ground.
    const glm::dvec3 up = hero->up_vector();
    const glm::dvec3 ahead = hero->look().forward();
    const glm::dvec3 right = glm::cross(ahead, up);
    auto ground = [&](const glm::dvec3& p) {
        const glm::dvec3 u = glm::normalize(p);
        for (double h = 3.0; h > -6.0; h -= 0.25) {
            const glm::dvec3 probe = p + u * h;
            if (Vox::is_solid(BlockId(world->get_block_at(probe))))
                return u * (Geom::layer_radius(Geom::block_at(probe).y) + 1.0);
        }
        return p;
    };
    auto pod_node = std::make_unique<Pod>();
    pod_node->position = glm::vec3(ground(hero->position_d() + ahead * 5.0 - right * 1.8));
    Pod* pod = static_cast<Pod*>(world->add_child(std::move(pod_node)));
    pod->align_to_grid(right, glm::normalize(pod->position_d()));
    pod->open_lid();
    auto grave_node = std::make_unique<Corpse>();
    Corpse& grave = *grave_node;
    grave.owner_name = hero->display_name();
    grave.cause = "Голод";
    grave.loot = {{Items::PICK_STONE, 1}, {Items::APPLE, 4}};
    grave.died_unix = grave.now_unix() - 22 * 60;
    grave.position = glm::vec3(ground(hero->position_d() + ahead * 7.5 + right * 1.2));
    hero->life().grave_made(grave);
    world->add_child(std::move(grave_node));
    grave.settle(grave.position_d(), ahead);
    hero->look().set_pitch(-0.32);
    hero->apply_basis();
    settle(90);
    int failures = shot("pod_grave.png") ? 0 : 1;

    // The grave opened: its panel over the game, and beside it, with the
    // hero turned a little away, the lid swung up.
    grave.use(&hero->life());
    const glm::dvec3 facing = hero->look().forward();
    hero->look().set_forward(glm::rotate(glm::dmat4(1.0), 0.62, glm::normalize(hero->position_d())) * glm::dvec4(facing, 0.0));
    hero->apply_basis();
    settle(60);
    failures += shot("grave_open.png") ? 0 : 1;
    if (static_cast<const GraveVisitor&>(hero->life()).panel_object()) hero->life().toggle_pod_panel(nullptr);
    hero->look().set_forward(facing);
    hero->apply_basis();
    settle(60);

    hud->open_respawn_menu("Вы погибли. В какой капсуле напечатать новое тело?", "Вещи остались на месте гибели",
                           {"Терра (здесь) — капсула 1 · печатей: 1", "Арида — капсула 1 · печатей: 3"}, [](int) {});
    settle(3);
    failures += shot("respawn_menu.png") ? 0 : 1;
    hud->close_respawn_menu();

    hud->start_sleep(3.0);
    for (int k = 0; k < 60; ++k) tree.frame(1.0 / 60.0);
    failures += shot("veil.png") ? 0 : 1;
    return failures ? 1 : 0;
}
