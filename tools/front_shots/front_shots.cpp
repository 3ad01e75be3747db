// front_shots OUT_DIR: menu.png (the main menu), worlds.png (saved worlds with
// three slots), new_world.png, offer.png (the tutorial offer), picker.png
// (the hero picker greeting), picker_farmer.png (the farmer's own greeting),
// picker_turned.png (idling on the turntable), settings.png, credits.png,
// and game_over_0.png,
// game_over_3.png, game_over_8.png, game_over_10.png (the game-over screen at
// those seconds; its report panel is fully in by 9.1 s).
// The menu runs on a user folder of its own. Exit code 1 without a display.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/world_parts.h"
#include "shot_rig/shot_rig.h"
#include "engine/files/json_file.h"
#include "engine/scene/window.h"
#include "engine/scene/scene_tree.h"
#include "frontend/menu.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "frontend/skin_picker.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "sky/solar_system.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/world.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const fs::path out = argc > 1 ? argv[1] : "front_shots";
    fs::create_directories(out);
    const fs::path home = fs::temp_directory_path() / ("lv_front_shots_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "saves");
    Save save(home);
    Settings settings(home / "settings.cfg", false);
    // After the services it hands to the scenes, so that the scenes go first.
    std::unique_ptr<ShotRig> rig = ShotRig::open("front_shots");
    if (!rig) return 1;
    engine::Window* window = &rig->window();

    engine::SceneTree& tree = rig->tree();
    auto frames = [&](int n) {
        for (int k = 0; k < n; ++k) {
            window->poll_events();
            for (engine::Node* c : tree.get_nodes_in_group(Menu::VIEWPORT_GROUP))
                if (auto* u = dynamic_cast<engine::UiCanvas*>(c)) u->viewport_size = glm::dvec2(window->size());
            tree.frame(1.0 / 60.0);
        }
    };
    auto shot = [&](const std::string& name) { return rig->save(out / name); };
    auto open_menu = [&] {
        MenuLinks links;
        links.settings = &settings;
        links.save = &save;
        links.version = "0.1.0";
        tree.set_current_scene(std::make_unique<Menu>(std::move(links)));
        frames(3);
        return static_cast<Menu*>(tree.current_scene());
    };

    // First run: the offer over the menu.
    open_menu();
    shot("offer.png");
    settings.set_v("tutorial_offered", true);
    settings.save_all();

    const char* names[] = {"Терра-1", "Северный край", "Дом у озера"};
    for (int k = 0; k < 3; ++k) {
        engine::Json d = engine::Json::object();
        d["version"] = 2;
        d["world_name"] = names[k];
        d["saved_at"] = 1767200000.0 + k * 7300.0;
        engine::write_file_atomic(home / "saves" / ("world_" + std::to_string(1767200000 + k * 7300) + ".json"), d.dump());
    }
    Menu* menu = open_menu();
    shot("menu.png");
    menu->refresh_worlds();
    menu->show_screen(MenuScreen::WORLDS);
    frames(2);
    shot("worlds.png");
    menu->enter_new_world();
    frames(2);
    shot("new_world.png");
    menu->open_picker();
    frames(40);
    shot("picker.png");
    if (SkinPicker* picker = menu->picker()) {
        picker->step(3);
        picker->set_female(true);
        frames(30);
        shot("picker_farmer.png");
        // Past the greeting, two seconds on the turntable.
        frames(90 + 120);
        shot("picker_turned.png");
        picker->cancel();
        frames(1);
    }
    menu = open_menu();
    menu->show_screen(MenuScreen::SETTINGS);
    frames(2);
    shot("settings.png");
    menu->show_screen(MenuScreen::CREDITS);
    frames(200);
    shot("credits.png");

    // The game-over screen over a real game scene.
    auto scene = std::make_unique<engine::Node>("Game");
    auto world_node = std::make_unique<World>();
    install_world_parts(*world_node);
    world_node->render_distance = 2;
    World* world = static_cast<World*>(scene->add_child(std::move(world_node)));
    scene->make_child<SolarSystem>();
    Player* hero = scene->make_child<Player>();
    hero->settings = &settings;
    hero->save = &save;
    HUD* hud = scene->make_child<HUD>();
    scene->make_child<Touch>();
    save.current_name = "Терра-1";
    tree.set_current_scene(std::move(scene));
    hud->viewport_size = glm::dvec2(window->size());
    rig->settle(*world, 30);
    hero->life().sleep.set_want_wake(false);
    frames(30);
    static_cast<LifeHost&>(hero->life()).end_game("Капсулы нет. Печатать тело не из чего и негде.");
    frames(1);
    shot("game_over_0.png");
    frames(179);
    shot("game_over_3.png");
    frames(300);
    shot("game_over_8.png");
    frames(120);
    shot("game_over_10.png");
    fs::remove_all(home);
    return 0;
}
