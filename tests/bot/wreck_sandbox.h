#pragma once
// The hero scene the wreck guard sandboxes play in: the player's clock runs
// along with the frames, as a guard's bursts and a wreck's age go by it,
// every log line is kept for the test to read, and the bot has a folder of
// its own files. The test streams the ground in and sets base and top.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "creatures/creature_sense.h"
#include "creatures/robot.h"
#include "engine/core/log.h"
#include "offline_bot.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "user_dir.h"

class Bot;

struct WreckSandbox {
    HeroScene scene{3};
    Bot* bot = nullptr;
    BlockCell base;
    int top = 0;
    std::vector<std::string> lines;
    engine::ScopedLogCapture capture{[this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); }};
    std::filesystem::path user;

    explicit WreckSandbox(const std::string& tag) : user(fresh_user_dir(tag)) {}
    WreckSandbox(const WreckSandbox&) = delete;
    WreckSandbox& operator=(const WreckSandbox&) = delete;
    ~WreckSandbox() {
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
    }
    World& w() { return *scene.world; }
    Player& hero() { return *scene.player; }
    glm::dvec3 on_ground(double di, double dj = 0.0) const {
        return Geom::direction(base.face, base.i + di + 0.5, base.j + dj + 0.5) * Geom::layer_radius(top + 1);
    }
    void set(int di, int dj, int y, int block) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, block); }
    // Frames with the player's clock running along.
    bool run(int max_frames, const std::function<bool()>& done) {
        for (int n = 0; n < max_frames; ++n) {
            scene.now_ms += 1000.0 / 60.0;
            scene.frame();
            if (done()) return true;
        }
        return false;
    }
    bool said(std::string_view text) const { return any_line_has(lines, text); }
    // The guard robot still standing, if any.
    const Robot* robot() const {
        const Robot* out = nullptr;
        if (const CreatureSense* sense = scene.world->part<CreatureSense>())
            sense->each_creature([&](const CreatureTag& c) {
                if (const auto* r = dynamic_cast<const Robot*>(&c); r && !r->mob_dead()) out = r;
            });
        return out;
    }
};
