// net_client --host=127.0.0.1 --port=27015 --name=Ник [--seconds=5] [--talk --at=X,Y,Z]
// Joins the server with the account of the user data folder (LUMIVARDEN_USER_DIR
// moves it), prints the welcome, the roster and any refusal, stays the given
// time and leaves. Exit code 0 when the server let it in, 1 otherwise.
// With --talk it stands at the given point of planet 0 (the landing point's
// column, 3000 m up, by default) and talks the whole time with a synthetic
// voice; on leaving it says how many voice packets it sent and heard, so two
// clients near each other try the server's voice relay.
#include <csignal>
#include <string>

#include <cstdio>

#include "audio/voice.h"
#include "engine/audio/null_audio.h"
#include "engine/core/command_line.h"
#include "engine/core/log.h"
#include "engine/scene/main_loop.h"
#include "engine/scene/scene_tree.h"
#include "net/net.h"

int main(int argc, char** argv) {
    const engine::CommandLine cl =
        engine::CommandLine::parse(argc, argv, {"host", "port", "name", "seconds", "talk", "at"});
    cl.warn_unknown("[client]");
    engine::SceneTree tree;
    const bool talk = cl.has("talk");
    glm::vec3 at(0.0f, 0.0f, 3000.0f);
    if (auto v = cl.value("at")) std::sscanf(v->c_str(), "%f,%f,%f", &at.x, &at.y, &at.z);
    engine::NullAudio audio;  // heard voices play nowhere; they are only counted
    Net::Config config;
    if (talk) config.make_voice = Voice::factory(&audio, engine::CaptureKind::SYNTHETIC, {});
    Net* net = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(std::move(config))));
    bool welcomed = false;
    net->connected.connect([&] {
        welcomed = true;
        engine::log_info(engine::strf("[client] вошли: номер %lld, зерно %lld, других игроков %zu%s",
                                      (long long)net->account, (long long)net->world_seed, net->peers.size(),
                                      !net->fresh_account ? ""
                                      : net->account_kept ? ", новый номер"
                                                          : ", новый номер только до выхода"));
    });
    net->roster_changed.connect([&] { engine::log_info(engine::strf("[client] игроков рядом: %zu", net->peers.size())); });
    net->connect_failed.connect([&](std::string why) {
        engine::log_warn("[client] " + why);
        tree.quit(1);
    });
    net->disconnected.connect([&] {
        engine::log_warn("[client] " + net->lost_reason);
        tree.quit(welcomed ? 0 : 1);
    });
    const std::string host = cl.value_or("host", "127.0.0.1");
    const int port = int(cl.int_or("port", Net::PORT));
    if (!net->join(host, port, cl.value_or("name", "Игрок"))) return 1;
    const double seconds = double(cl.int_or("seconds", 5));
    double left = seconds;
    engine::MainLoop loop(tree, nullptr, engine::MainLoopConfig{60.0, 0.25});
    while (!tree.quit_requested() && left > 0.0) {
        loop.iterate(1.0 / 60.0);
        if (net->mode == Net::Mode::OFF && !net->last_reject.empty()) {
            engine::log_warn("[client] отказ: " + net->last_reject);
            return 1;
        }
        left -= 1.0 / 60.0;
        if (talk && welcomed) {
            const glm::vec3 up = glm::length(at) > 0.0f ? at / glm::length(at) : glm::vec3(0, 1, 0);
            net->send(1, "push", {engine::NetValue(at), engine::NetValue(glm::vec3(0, 0, -1)), engine::NetValue(up),
                                  engine::NetValue(int64_t(0)), engine::NetValue(int64_t(-1)), engine::NetValue(int64_t(0))});
            if (!net->voice_chat().voice() || !net->voice_chat().voice()->talking) {
                const std::string why = static_cast<TalkLink*>(net)->talk(true);
                if (!why.empty()) engine::log_warn("[client] " + why);
            }
        }
        struct timespec ts{0, 16666667};
        nanosleep(&ts, nullptr);
    }
    if (const auto* v = dynamic_cast<const Voice*>(net->voice_chat().voice()))
        engine::log_info(engine::strf("[client] голос: отправлено пакетов %lld, услышано %lld", (long long)v->packets_sent(),
                                      (long long)v->packets_heard()));
    net->leave();
    // Let the goodbye reach the server.
    return welcomed ? 0 : 1;
}
