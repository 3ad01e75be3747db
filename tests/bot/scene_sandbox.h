#pragma once
// The hero scene a bot sandbox plays in when the test lays its own ground:
// a folder of the bot's own files, every log line kept for the test to read,
// and frames run with the player's clock going along (hunger, a guard's
// bursts, a wreck's age go by it) or standing still. land() streams the
// ground round the spawn in and takes the layer three below the spawn cell
// as the top of the ground; the test shapes it and adds its bot.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "offline_bot.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "user_dir.h"

class Bot;

struct SceneSandbox {
    enum class Clock { RUNS, STILL };

    HeroScene scene;
    Bot* bot = nullptr;
    BlockCell base;
    int top = 0;
    std::vector<std::string> lines;
    engine::ScopedLogCapture capture{[this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); }};
    std::filesystem::path user;

    explicit SceneSandbox(const std::string& tag, Clock clock = Clock::RUNS, int render_distance = 3)
        : scene(render_distance), user(fresh_user_dir(tag)), _clock(clock) {
        std::error_code ec;
        std::filesystem::create_directories(user, ec);
    }
    SceneSandbox(const SceneSandbox&) = delete;
    SceneSandbox& operator=(const SceneSandbox&) = delete;
    ~SceneSandbox() {
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
    }

    // False when the ground round the spawn did not stream in.
    bool land() {
        if (!scene.run_until_idle()) return false;
        base = scene.spawn_cell();
        top = base.y - 3;
        return true;
    }
    World& w() { return *scene.world; }
    Player& hero() { return *scene.player; }
    GridCell cell(int di, int dj, int y) const { return {base.face, base.i + di, base.j + dj, y}; }
    glm::dvec3 on_ground(double di, double dj = 0.0) const {
        return Geom::direction(base.face, base.i + di + 0.5, base.j + dj + 0.5) * Geom::layer_radius(top + 1);
    }
    void set(int di, int dj, int y, int block) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, block); }
    // Scene frames until done answers true, at most max_frames of them.
    bool run(int max_frames, const std::function<bool()>& done) {
        for (int n = 0; n < max_frames; ++n) {
            if (_clock == Clock::RUNS) scene.now_ms += 1000.0 / 60.0;
            scene.frame();
            if (done()) return true;
        }
        return false;
    }
    bool said(std::string_view text) const { return any_line_has(lines, text); }

private:
    Clock _clock;
};
