// The player's program as people run it (ClientApp: its window, its menu,
// its network node and voice chat, its game scene), two of them in child
// processes of their own under the display, on one real dedicated server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "app/client_app.h"
#include "app/client_scenes.h"
#include "app/game_scene.h"
#include "audio/audio_part.h"
#include "audio/music.h"
#include "audio/voice.h"
#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "frontend/menu.h"
#include "frontend/online_columns.h"
#include "frontend/settings.h"
#include "net/net.h"
#include "net/net_rig.h"
#include "net/server_process.h"
#include "world/world.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int NO_WINDOW = 77;
constexpr int TIMED_OUT = 3;
// Packets of a speaker heard before a listener reports: about 0.6 s of voice.
constexpr int64_t PACKETS_TO_HEAR = 10;

// One player's program: from the main menu's online screen into the shared
// world, the talk key held down (the synthetic microphone speaks), until it
// has heard another player's voice; then it reports and talks on until it is
// stopped, so that the other one hears it too.
int play_and_listen(const fs::path& home, int port, const std::string& nick) {
    ::setenv("LUMIVARDEN_USER_DIR", home.c_str(), 1);
    ClientOptions options;
    options.window = {.title = nick, .width = 320, .height = 240, .vsync = false, .resizable = false, .hidden = true};
    options.microphone = engine::CaptureKind::SYNTHETIC;
    ClientApp app(engine::CommandLine::parse(std::vector<std::string>{}, engine::program_options()), options);
    if (!app.opened()) return NO_WINDOW;
    Settings& settings = app.settings();
    settings.set_v("nick", nick);
    settings.set_v("skin", int64_t(1));
    settings.set_v("server_ip", std::string("127.0.0.1"));
    settings.set_v("server_port", int64_t(port));
    settings.set_v("render_distance", int64_t(2));
    settings.save_all();
    app.scenes().open_menu();

    const auto end = Clock::now() + std::chrono::seconds(540);
    bool pressed_play = false, holding = false, reported = false;
    while (Clock::now() < end) {
        app.frame();
        engine::Node* scene = app.tree().current_scene();
        if (auto* menu = dynamic_cast<Menu*>(scene); menu && !pressed_play) {
            auto* columns = dynamic_cast<OnlineColumns*>(menu->find_child("OnlineColumns"));
            if (!columns || !columns->play_button()) continue;
            menu->show_screen(MenuScreen::ONLINE);
            columns->play_button()->press();
            pressed_play = true;
            std::printf("[test] %s presses Играть\n", nick.c_str());
            continue;
        }
        GameScene* game = app.scenes().game();
        if (!game) continue;
        if (!holding && game->hud()->talk_button()) {
            // The talk key goes down and stays down.
            app.input().push(engine::InputEvent::key_event(engine::Key::V, true));
            holding = true;
            std::printf("[test] %s holds V, talk button %s\n", nick.c_str(),
                        game->hud()->talk_button()->visible ? "shown" : "hidden");
            continue;
        }
        if (!holding) continue;
        if (!game->hud()->talking) {
            std::printf("[test] %s is not talking: %s\n", nick.c_str(), game->hud()->notice().c_str());
            return 2;
        }
        auto* voice = dynamic_cast<Voice*>(app.net().voice_chat().voice());
        if (!voice || reported || voice->packets_heard() < PACKETS_TO_HEAR) continue;
        for (const auto& [peer, speaker] : voice->speakers()) {
            auto it = app.net().peers.find(peer);
            if (it == app.net().peers.end()) continue;
            const glm::dvec3 feet(it->second.pos);
            const double apart = glm::distance(feet, game->player()->position_d());
            // The voice plays at the speaker's head, 1.6 m above its feet.
            const glm::dvec3 head = feet + glm::normalize(glm::dvec3(it->second.up)) * 1.6;
            const double off = glm::distance(speaker.player->position(), head);
            std::printf("[test] %s hears %s: %lld packets at %.1f m, %.2f m off the head, button \"%s\"\n", nick.c_str(),
                        it->second.nick.c_str(), (long long)voice->packets_heard(), apart, off,
                        game->hud()->talk_button()->text().c_str());
            reported = true;
        }
    }
    return reported ? 0 : TIMED_OUT;
}

// The number after `key` in the line that starts with `head`, -1 without one.
double number_in(const std::string& log, const std::string& head, const std::string& key) {
    const size_t at = log.find(head);
    if (at == std::string::npos) return -1.0;
    const size_t m = log.find(key, at);
    return m == std::string::npos ? -1.0 : std::atof(log.c_str() + m + key.size());
}

}  // namespace

TEST(ClientApp, two_players_near_each_other_hear_each_other_through_the_server) {
    if (!std::getenv("DISPLAY")) {
        if (std::getenv("CI")) FAIL() << "CI must provide a display";
        GTEST_SKIP() << "no display here";
    }
    TestDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path / "server", {"--server", "--world=" + (dir.path / "w.json").string()}))
        << server.log();
    ChildProcess anya, borya;
    ASSERT_TRUE(anya.spawn([&] { return play_and_listen(dir.path / "anya", server.port, "Аня"); }));
    ASSERT_TRUE(borya.spawn([&] { return play_and_listen(dir.path / "borya", server.port, "Боря"); }));
    const std::string anya_hears = "[test] Аня hears Боря", borya_hears = "[test] Боря hears Аня";
    const auto end = Clock::now() + std::chrono::seconds(560);
    while (Clock::now() < end && !(anya.log().find(anya_hears) != std::string::npos &&
                                   borya.log().find(borya_hears) != std::string::npos)) {
        if (anya.exited() || borya.exited()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (anya.exit_code() == NO_WINDOW || borya.exit_code() == NO_WINDOW) {
        if (std::getenv("CI")) FAIL() << "CI must provide a display with OpenGL 3.3";
        GTEST_SKIP() << "no display with OpenGL 3.3 here";
    }
    const std::string a = anya.log(), b = borya.log();
    ASSERT_NE(a.find(anya_hears), std::string::npos) << a << "\n---\n" << server.log();
    ASSERT_NE(b.find(borya_hears), std::string::npos) << b << "\n---\n" << server.log();
    // The relay's range: the two stood within 40 m of each other, and each
    // voice came from the speaking figure's head.
    for (const auto& [log, heard] : {std::pair{a, anya_hears}, std::pair{b, borya_hears}}) {
        const double apart = number_in(log, heard, " at "), off = number_in(log, heard, " m, ");
        EXPECT_GE(apart, 0.0) << log;
        EXPECT_LE(apart, 40.0) << log;
        EXPECT_GE(off, 0.0) << log;
        EXPECT_LT(off, 0.5) << log;
    }
    // The talk button shows that voice is sent.
    EXPECT_NE(a.find("button \"● Вас слышно\""), std::string::npos) << a;
    anya.stop();
    borya.stop();
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// A bot's process (headless: no window, sound card or GPU) has nobody to hear
// music: neither the menu nor the game decodes a track. Decoded tracks were
// most of a bot's heap, and with the assets beside it, as an operator runs
// it, they pushed every bot of a crew past its memory limit.
TEST(ClientApp, a_headless_client_decodes_no_music_in_the_menu_or_the_game) {
    TestDir home;
    ::setenv("LUMIVARDEN_USER_DIR", home.path.c_str(), 1);
    ClientOptions options;
    options.headless = true;
    options.builds_frames = false;
    options.microphone = engine::CaptureKind::NONE;
    ClientApp app(engine::CommandLine::parse(std::vector<std::string>{}, engine::program_options()), options);
    ASSERT_TRUE(app.opened());
    app.settings().set_v("render_distance", int64_t(2));
    app.scenes().open_menu();
    for (int n = 0; n < 5; ++n) app.frame();
    auto* menu = dynamic_cast<Menu*>(app.tree().current_scene());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->music(), nullptr);
    app.scenes().open_game();
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < end && !(app.scenes().game() && app.scenes().game()->world())) app.frame();
    GameScene* game = app.scenes().game();
    ASSERT_TRUE(game && game->world());
    for (int n = 0; n < 5; ++n) app.frame();
    AudioPart* audio = game->world()->part<AudioPart>();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->music(), nullptr);
    EXPECT_TRUE(audio->music()->current_path().empty()) << audio->music()->current_path();
}
