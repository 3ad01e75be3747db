// pager_shots OUT_DIR: a player online with the pager open over the game:
// the contact list and a thread (mail.png), the forum's sections and a topic
// read from a small stand-in of the web site on 127.0.0.1:24024 (forum.png,
// topic.png). Exit code 1 without a display.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "shot_rig/shot_rig.h"
#include "engine/net/loopback_transport.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "net/net.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

// Shared by the listener and the address given to the pager, so the two cannot drift apart.
constexpr int SITE_PORT = 24024;

// The few answers of the site's pager interface the pictures need.
void serve_site(httplib::Server& site) {
    // One route serves every request, and the "do" parameter picks the answer. An unmatched value
    // keeps the refusal set first. The titles matter beyond the pictures: main() finds the buttons
    // to press by them.
    site.Get("/pager_api", [](const httplib::Request& req, httplib::Response& res) {
        const std::string what = req.get_param_value("do");
        std::string body = R"({"ok": false, "msg": "нет такого запроса"})";
        if (what == "sections")
            body = R"({"ok": true, "sections": [{"slug": "news", "title": "Новости колонии", "topics": 4},
                     {"slug": "help", "title": "Помощь новичкам", "topics": 12}, {"slug": "trade", "title": "Обмен", "topics": 3}]})";
        if (what == "topics")
            body = R"({"ok": true, "section": "Помощь новичкам", "topics": [{"id": 7, "title": "Где найти медь?", "replies": 3, "locked": false},
                     {"id": 8, "title": "Правила сервера — читать всем до первой постройки", "replies": 0, "locked": true}]})";
        if (what == "topic")
            body = R"({"ok": true, "topic": {"title": "Где найти медь?"}, "posts": [
                     {"nick": "Аня", "at": 1798770000, "body": "Копаю третий день, меди нет. Подскажите, на какой глубине искать?"},
                     {"nick": "Боря", "at": 1798773600, "body": "Ниже сорока блоков, у воды. Сканер помогает."}]})";
        res.set_content(body, "application/json; charset=utf-8");
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "pager_shots";
    std::filesystem::create_directories(out);
    std::error_code ec;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "lv_pager_shots";
    // Clears what an earlier run left, so accounts and mail start from nothing. The error code
    // keeps a failed removal from throwing.
    std::filesystem::remove_all(home, ec);

    httplib::Server site;
    serve_site(site);
    // listen() blocks until stop() is called, hence the separate thread. Each way out after this
    // point must stop the site and join, because destroying a joinable std::thread ends the
    // program.
    std::thread site_thread([&] { site.listen("127.0.0.1", SITE_PORT); });

    std::unique_ptr<ShotRig> rig = ShotRig::open("pager_shots");
    if (!rig) {
        site.stop();
        site_thread.join();
        return 1;
    }
    // The one clock of the server and all players, advanced in frame(). The lambdas below hold it
    // by reference, so it is declared before the trees that use it and outlives them.
    double t = 0.0;
    engine::LoopbackHub hub;
    // Builds the settings for one program. Both transports come from the hub, whatever host or
    // port is asked for, so game traffic stays inside the process. Each name gets its own user
    // folder, which keeps the players' accounts apart.
    auto config = [&](const std::string& who, std::vector<std::string> args) {
        Net::Config c;
        c.args = std::move(args);
        c.clock = [&t] { return t; };
        c.unix_clock = [&t] { return 1798790000.0 + t; };
        c.listen = [&hub](int) -> std::unique_ptr<engine::NetTransport> { return hub.listen(); };
        c.connect = [&hub](const std::string&, int) -> std::unique_ptr<engine::NetTransport> { return hub.connect(); };
        c.user_dir = home / who;
        std::filesystem::create_directories(c.user_dir);
        c.admin_port = 0;
        return c;
    };
    engine::SceneTree server_tree;
    // The world file lies under home, so the clean-up at the end removes it along with the user
    // folders.
    Net* server = static_cast<Net*>(server_tree.root()->add_child(
        std::make_unique<Net>(config("server", {"--server", "--world=" + (home / "w.json").string()}))));
    struct Other {
        engine::SceneTree tree;
        Net* net = nullptr;
    };
    // Held by pointer, so each tree stays at its address when the vector grows.
    std::vector<std::unique_ptr<Other>> others;
    // Runs one sixtieth of a second for everyone: time first, then the server, the other players,
    // and last the tree passed in. The argument is null until the player's own program is ready to
    // run.
    auto frame = [&](engine::SceneTree* with) {
        t += 1.0 / 60.0;
        server_tree.frame(1.0 / 60.0);
        for (auto& o : others) o->tree.frame(1.0 / 60.0);
        if (with) with->frame(1.0 / 60.0);
    };
    // The nickname also names the user folder. The slash in the last one splits it into two nested
    // folders, which create_directories() in config() handles.
    for (const char* nick : {"Боря", "Вера", "<i>Гоша</i>"}) {
        others.push_back(std::make_unique<Other>());
        Other& o = *others.back();
        o.net = static_cast<Net*>(o.tree.root()->add_child(std::make_unique<Net>(config(nick, {}))));
        o.net->join("127.0.0.1", Net::PORT, nick);
        // A third of a simulated second for each join to go through before the next player starts.
        for (int i = 0; i < 20; ++i) frame(nullptr);
    }
    // The entry stays in the vector, so the index used for the first player below still holds and
    // frame() keeps running this tree.
    others[1]->net->leave();

    // The player's own program: its Net under the root before the game scene.
    engine::SceneTree& tree = rig->tree();
    Net* me = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(config("me", {}))));
    const ShotRig::HeroScene scene = rig->hero_scene();
    World* world = scene.world;
    Player* hero = scene.hero;
    HUD* hud = scene.hud;
    hud->pager().set_site("http://127.0.0.1:" + std::to_string(SITE_PORT));
    rig->settle(*world, 60);
    hero->life().sleep.set_want_wake(false);
    me->join("127.0.0.1", Net::PORT, "Аня");
    // The join needs frames to complete: the account numbers read below are used as mail
    // addresses.
    for (int i = 0; i < 60; ++i) frame(&tree);

    const int64_t bora = others[0]->net->account;
    others[0]->net->pager().ask_mail_send(me->account, "Привет! Видел у тебя печь у озера — поделишься углём?");
    // Messages move while frames run, so each gets ten before the reply is sent. That keeps the
    // thread in the order written here.
    for (int i = 0; i < 10; ++i) frame(&tree);
    me->pager().ask_mail_send(bora, "Привет. Да, заходи вечером, оставлю в сундуке у двери.");
    for (int i = 0; i < 10; ++i) frame(&tree);
    others[0]->net->pager().ask_mail_send(me->account, "Спасибо! Принесу взамен железо.");
    for (int i = 0; i < 10; ++i) frame(&tree);

    // Lets the screen settle, draws one frame and saves it, returning whether the file was
    // written. The picture is taken from the player's tree, but everyone keeps running meanwhile.
    auto shot = [&](const char* name) {
        for (int i = 0; i < 30; ++i) frame(&tree);
        // Waits for notices over the game to run out, for at most 1200 frames, which is 20
        // simulated seconds.
        for (int i = 0; i < 1200 && hud->notice_left() > 0.0; ++i) frame(&tree);
        for (int i = 0; i < 4; ++i) frame(&tree);
        rig->renderer().render(tree.root(), rig->window().size());
        const std::filesystem::path file = out / name;
        const bool ok = rig->renderer().read_frame().save_png(file);
        std::printf("%s: %s\n", name, ok ? file.string().c_str() : "not written");
        return ok;
    };

    // The pager's left column as the player clicks it: a button by name, or the first whose text begins so.
    auto press_left = [&](const std::string& name, const std::string& text) {
        engine::Control* left = hud->pager().contacts();
        for (int i = 0; left && i < left->child_count(); ++i) {
            auto* b = dynamic_cast<engine::Button*>(left->child(i));
            // With an empty name the caption is matched by its beginning, so text the pager adds
            // after a title does not matter. The first match wins. If nothing matches, no button
            // is pressed and the next picture shows the unchanged screen.
            if (b && (name.empty() ? b->text().rfind(text, 0) == 0 : b->name() == name)) {
                b->press();
                // Returns straight after the press, so the loop does not go on walking a list that
                // the press may have changed.
                return;
            }
        }
    };
    hud->toggle_pager(true);
    for (int i = 0; i < 20; ++i) frame(&tree);
    // Contact buttons are found by account number, which does not depend on the nickname shown.
    press_left("Contact_" + std::to_string(bora), "");
    int failures = shot("mail.png") ? 0 : 1;

    hud->pager().set_mode("forum");
    // The site answers over a real socket in real time, while frame() moves just the simulated
    // clock, so each turn also sleeps. The wait gives up after 200 turns, at least one second. The
    // text must equal the pager's own loading status, or the loop ends at once.
    for (int i = 0; i < 200 && hud->pager().forum_status() == "Связь…"; ++i) {
        frame(&tree);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    failures += shot("forum.png") ? 0 : 1;
    // The section list must have arrived, since its buttons are made from the site's answer. The
    // same holds for the topic pressed after the next wait.
    press_left("", "Помощь новичкам");
    for (int i = 0; i < 200 && hud->pager().forum_status() == "Связь…"; ++i) {
        frame(&tree);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    press_left("", "Где найти медь?");
    for (int i = 0; i < 200 && hud->pager().forum_status() == "Связь…"; ++i) {
        frame(&tree);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    failures += shot("topic.png") ? 0 : 1;

    // stop() makes listen() return, which lets join() finish.
    site.stop();
    site_thread.join();
    (void)server;
    std::filesystem::remove_all(home, ec);
    // A picture that could not be saved does not stop the later ones; it shows up here in the exit
    // code.
    return failures ? 1 : 0;
}
