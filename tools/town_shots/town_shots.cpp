// town_shots OUT_DIR: joins a loopback server of a fresh world as a client,
// so the spawn town stands around the landing point, and writes
// town_day.png (from the plaza), town_night.png (its lights), door_half.png
// (the house's sliding door half open) and fountain.png. Exit code 1 without
// a display.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <glm/geometric.hpp>

#include "app/world_parts.h"
#include "engine/net/loopback_transport.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "shot_rig/shot_rig.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "sky/solar_system.h"
#include "structures/spawn_town.h"
#include "structures/town_auto_door.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/chunk_pipeline.h"
#include "world/free_camera.h"
#include "world/world.h"

namespace {

double now_s() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TownAutoDoor* find_door(engine::Node* n) {
    if (auto* d = dynamic_cast<TownAutoDoor*>(n)) return d;
    for (engine::Node* c : n->children())
        if (TownAutoDoor* d = find_door(c)) return d;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path("town_shots");
    std::filesystem::create_directories(out);
    auto rig = ShotRig::open("town_shots");
    if (!rig) return 1;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lv_town_shots";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "server");
    std::filesystem::create_directories(dir / "client");

    engine::LoopbackHub hub;
    const double t0 = now_s();
    auto config = [&](const std::filesystem::path& home, std::vector<std::string> args) {
        Net::Config c;
        c.args = std::move(args);
        c.clock = [t0] { return now_s() - t0; };
        c.unix_clock = [] { return double(std::time(nullptr)); };
        c.listen = [&hub](int) -> std::unique_ptr<engine::NetTransport> { return hub.listen(); };
        c.connect = [&hub](const std::string&, int) -> std::unique_ptr<engine::NetTransport> { return hub.connect(); };
        c.user_dir = home;
        return c;
    };
    engine::SceneTree server_tree;
    server_tree.root()->add_child(
        std::make_unique<Net>(config(dir / "server", {"--server", "--world=" + (dir / "server" / "world.json").string()})));
    auto* net = static_cast<Net*>(rig->tree().root()->add_child(std::make_unique<Net>(config(dir / "client", {}))));
    net->avatar_models = false;
    net->join("127.0.0.1", Net::PORT, "Фотограф");
    for (int k = 0; k < 600 && net->mode != Net::Mode::CLIENT; ++k) {
        server_tree.frame(1.0 / 60.0);
        rig->tree().frame(1.0 / 60.0);
    }
    if (net->mode != Net::Mode::CLIENT) {
        std::fprintf(stderr, "town_shots: no connection\n");
        return 1;
    }

    // The game scene as the menu makes it once online.
    auto scene = std::make_unique<engine::Node>("Game");
    auto w = std::make_unique<World>();
    WorldPartsSetup parts;
    parts.net = net;
    install_world_parts(*w, parts);
    w->render_distance = 5;
    World* world = static_cast<World*>(scene->add_child(std::move(w)));
    scene->make_child<SolarSystem>();
    Player* hero = scene->make_child<Player>();
    HUD* hud = scene->make_child<HUD>();
    scene->make_child<Touch>();
    FreeCamera* cam = scene->make_child<FreeCamera>();
    rig->tree().set_current_scene(std::move(scene));
    hud->viewport_size = glm::dvec2(rig->window().size());
    hud->visible = false;

    auto frames = [&](int n) {
        for (int k = 0; k < n; ++k) {
            rig->window().poll_events();
            server_tree.frame(1.0 / 60.0);
            rig->tree().frame(1.0 / 60.0);
            if (world->pipeline().running_count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    auto settle = [&] {
        for (int k = 0; k < 60 * 120 && (world->pending_count() > 0 || world->pipeline().pending_records() > 0); ++k)
            frames(1);
        frames(30);
    };
    auto sky = [&]() -> SkyClock* {
        SkyPart* part = world->part<SkyPart>();
        return part ? part->sky() : nullptr;
    };
    auto set_time = [&](double t) {
        if (SkyClock* s = sky()) {
            s->time_of_day = t;
            s->advance(0.0);
        }
    };
    // A view: the free camera at local (x, z) h metres over the floor, looking
    // at local (tx, tz) th metres over it.
    auto view = [&](double x, double z, double h, double tx, double tz, double th) {
        const glm::dvec3 from = SpawnTown::floor_point(x, z, h), to = SpawnTown::floor_point(tx, tz, th);
        cam->place(from, to - from);
        cam->camera()->make_current();
    };
    frames(120);
    settle();
    hero->life().sleep.set_want_wake(false);
    set_time(0.3);
    frames(90);  // the lights check once a second
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    frames(5);

    view(-9.0, -12.0, 3.2, 4.0, 22.0, 2.0);
    rig->save(out / "town_day.png");
    view(3.5, -7.5, 2.4, 0.0, 0.0, 1.6);
    rig->save(out / "fountain.png");

    // The door: the hero walks up to it; the frame when it is half open.
    view(-1.6, 15.2, 1.9, -0.3, 20.5, 1.4);
    TownAutoDoor* door = find_door(world);
    hero->set_position_d(SpawnTown::floor_point(-0.5, 18.6, 0.95));
    hero->visible = false;  // the view is the free camera's; the hero only opens the door
    for (int k = 0; k < 120 && door && door->opening() < 0.5; ++k) frames(1);
    rig->save(out / "door_half.png");

    set_time(0.75);
    hero->set_position_d(SpawnTown::floor_point(0.0, 10.0, 0.95));
    frames(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    frames(30);
    view(-9.0, -12.0, 3.2, 4.0, 22.0, 2.0);
    rig->save(out / "town_night.png");
    std::filesystem::remove_all(dir);
    return 0;
}
