/*
 * Parses the command line, opens a headless client and fills a BotLinks with callbacks into it,
 * then puts the Bot under the tree's root and runs the client until it quits. The Bot reaches
 * scenes, tree and frame rate through these links. The callbacks hold references to the app and
 * its members, so the app must outlive their last call.
 */
#include "app/bot_run.h"

#include <chrono>

#include "app/client_app.h"
#include "app/client_scenes.h"
#include "app/game_scene.h"
#include "bot/bot.h"
#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"
#include "world/world.h"
#include "world/world_blocks.h"
#include "frontend/settings.h"
#include "ui/hud.h"

int run_bot(const std::vector<std::string>& args) {
    // The nickname drawn when none is given differs from run to run.
    const int64_t seed = int64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Rng rng(seed);
    BotOptions options = BotSetup::parse(args, Net::HOST_DEV, Net::HOST_RELEASE, rng);
    // Checked before the client is built, so bad options end the run with nothing opened.
    if (!options.error.empty()) {
        engine::log_error("[bot] " + options.error);
        return 2;
    }
    ClientOptions client;
    client.headless = true;
    client.builds_frames = false;
    client.boot = BootRole::BOT;
    client.microphone = engine::CaptureKind::NONE;
    ClientApp app(engine::CommandLine::parse(args, engine::program_options()), client);
    if (!app.opened()) return 1;

    ClientScenes& scenes = app.scenes();
    engine::SceneTree& tree = app.tree();
    BotLinks links;
    // Offline the bot gets a null net, while the roster callback below still reads the app's own.
    links.net = options.offline ? nullptr : &app.net();
    links.settings = &app.settings();
    links.input = &app.input();
    links.open_game = [&scenes] { scenes.open_game(); };
    links.open_menu = [&scenes] { scenes.open_menu(); };
    // Looked up afresh at each call, since open_game and open_menu can replace the scene; both
    // pointers are null while no game scene is open.
    links.find_player = [&scenes]() -> std::pair<Player*, World*> {
        GameScene* g = scenes.game();
        if (!g) return {nullptr, nullptr};
        return {g->player(), g->world()};
    };
    links.quit = [&tree](int code) { tree.quit(code); };
    links.user_dir = engine::user_data_dir();
    links.set_max_fps = [&app](double fps) { app.set_max_fps(fps); };
    // The forum is the one the players' pagers open.
    links.site = app.settings().get_text("site_url", PagerPanel::SITE_DEFAULT);
    // The roster as the server relays it: players whose place is fresh.
    Net& net = app.net();
    // Players on another planet are not near, whatever their numbers say.
    links.roster = [&net, &scenes]() {
        std::vector<BotPeer> out;
        GameScene* g = scenes.game();
        if (!g || !g->world()) return out;
        const int planet = g->world()->blocks().planet_index();
        for (const auto& [id, e] : net.peers) {
            // A peer that has not told its planet is left out too; one whose place is exactly
            // STALE_TIME old still counts.
            if (!e.planet || *e.planet != planet || net.now() - e.t > Net::STALE_TIME) continue;
            out.push_back({id, e.nick, glm::dvec3(e.pos), glm::dvec3(e.fwd)});
        }
        return out;
    };
    tree.root()->add_child(std::make_unique<Bot>(std::move(options), std::move(links), seed));
    return app.run();
}
