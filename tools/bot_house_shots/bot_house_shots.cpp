// bot_house_shots OUT_DIR PORT HOME_FILE...: joins the server on 127.0.0.1
// at PORT as a spectator named "Зритель" (or "Зритель2".. while that is taken),
// and for each bot home file given stands back from that house's front corner,
// looks at it and saves house_N.png. Exit code 1 without a display, without
// the server, when it refuses the spectator or drops it.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/geometric.hpp>

#include "bot/bot_home_file.h"
#include "bot/bot_plans.h"
#include "net/net.h"
#include "planet/geom.h"
#include "player/player.h"
#include "shot_rig/shot_rig.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

// "Зритель", then "Зритель2" and on while the name is taken.
constexpr int SPECTATOR_NAMES = 5;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bot_house_shots OUT_DIR PORT HOME_FILE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto rig = ShotRig::open("bot_house_shots");
    if (!rig) return 1;
    Net::Config config;
    config.user_dir = out / "spectator";
    auto* net = static_cast<Net*>(rig->tree().root()->add_child(std::make_unique<Net>(std::move(config))));
    // In once the server's welcome came: join() alone only starts the link.
    // A spectator name another session still holds is refused as taken,
    // so the next free one is tried; any other refusal ends the run.
    bool welcomed = false;
    std::string refused;
    net->connected.connect([&welcomed] { welcomed = true; });
    net->connect_failed.connect([&refused](std::string why) { refused = std::move(why); });
    for (int attempt = 1; attempt <= SPECTATOR_NAMES && !welcomed; ++attempt) {
        const std::string nick = attempt == 1 ? "Зритель" : "Зритель" + std::to_string(attempt);
        refused.clear();
        net->last_reject.clear();
        net->join("127.0.0.1", std::atoi(argv[2]), nick);
        // Ten seconds of wall clock: the frames alone run far faster than that.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!welcomed && refused.empty() && net->last_reject.empty() && std::chrono::steady_clock::now() < until) {
            rig->window().poll_events();
            rig->tree().frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        if (refused.empty()) refused = net->last_reject;
        if (!welcomed && refused.find("занято") == std::string::npos) break;
    }
    if (!welcomed) {
        std::fprintf(stderr, "bot_house_shots: the server did not let the spectator in: %s\n",
                     refused.empty() ? "no answer" : refused.c_str());
        return 1;
    }
    WorldPartsSetup parts;
    parts.net = net;
    ShotRig::HeroScene h = rig->hero_scene(parts);
    rig->settle(*h.world, 240);
    int n = 0;
    for (int k = 3; k < argc; ++k) {
        std::string why;
        const auto rec = BotHomeFile::read(argv[k], why);
        if (!rec) {
            std::fprintf(stderr, "%s: no home (%s)\n", argv[k], why.c_str());
            continue;
        }
        const GridCell& s = rec->site;
        // From the south-west, beyond the porch and the garden, a little raised.
        const glm::dvec3 look_at = Geom::block_center(s.face, s.i + 5, s.j + 4, s.y + 3);
        const glm::dvec3 eye_ground = Geom::block_center(s.face, s.i - 8, s.j - 11, s.y + 12);
        h.hero->set_position_d(eye_ground);
        h.hero->velocity = glm::dvec3(0.0);
        // The chunks round the house arrive and are meshed while the hero
        // hangs where it looks from; the picture is taken in daylight.
        for (int f = 0; f < 900; ++f) {
            if (SkyPart* sky = h.world->part<SkyPart>(); sky && sky->sky()) {
                sky->sky()->time_of_day = 0.3;
                sky->sky()->advance(0.0);
            }
            // Held in the air where it looks from, whatever the ground does.
            h.hero->set_position_d(eye_ground);
            h.hero->velocity = glm::dvec3(0.0);
            const glm::dvec3 up = glm::normalize(eye_ground);
            const glm::dvec3 d = look_at - h.hero->camera_position();
            const glm::dvec3 flat = d - up * glm::dot(d, up);
            h.hero->look().set_forward(glm::normalize(flat));
            h.hero->look().set_pitch(std::atan2(glm::dot(d, up), glm::length(flat)));
            h.hero->apply_basis();
            rig->window().poll_events();
            rig->tree().frame(1.0 / 60.0);
        }
        // A link lost meanwhile leaves bare terrain in the picture: no picture then.
        if (net->mode != Net::Mode::CLIENT) {
            std::fprintf(stderr, "bot_house_shots: the link to the server was lost: %s\n", net->lost_reason.c_str());
            return 1;
        }
        rig->save(out / ("house_" + std::to_string(++n) + ".png"));
    }
    net->leave();
    for (int k = 0; k < 30; ++k) rig->tree().frame(1.0 / 60.0);
    return n > 0 ? 0 : 1;
}
