#pragma once
// The hero scene most bot sandboxes start from: the generated ground round
// the spawn streamed in, the spawn cell and the layer three below it as the
// floor to build on, a folder of the bot's own files, and every log line
// kept for the test to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "player/player.h"
#include "user_dir.h"

class Bot;

struct SandboxFixture : ::testing::Test {
    HeroScene scene{3};
    Bot* bot = nullptr;
    BlockCell base;
    int top = 0;
    std::filesystem::path dir;
    std::vector<std::string> lines;
    std::unique_ptr<engine::ScopedLogCapture> capture;

    explicit SandboxFixture(const std::string& tag, int render_distance = 3)
        : scene(render_distance), dir(fresh_user_dir("bot_" + tag)) {}

    void SetUp() override {
        capture = std::make_unique<engine::ScopedLogCapture>(
            [this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
        ASSERT_TRUE(scene.run_until_idle());
        base = scene.spawn_cell();
        top = base.y - 3;
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    World& w() { return *scene.world; }

    // The site most house tests build on: the clearing beside the spawn.
    GridCell flat_site() const { return GridCell{base.face, base.i - 5, base.j + 5, top + 1}; }
    // Scene frames until done answers true, at most max_frames of them.
    bool run(int max_frames, const std::function<bool()>& done) {
        for (int n = 0; n < max_frames; ++n) {
            scene.frame();
            if (done()) return true;
        }
        return false;
    }
    // How many captured log lines hold the text.
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    // Every block and prop of the warrior's plan but its panes, which come
    // as `panes` (the glass itself, or the sand to smelt it from), with
    // `logs` logs and food for the whole build: a slow machine streams the
    // ground in later, and a starving builder would go foraging instead.
    void give_warrior_house_bag(ItemId panes, int logs) {
        Player& hero = *scene.player;
        hero.inv.inventory.clear();
        hero.inv.give(Vox::STONE_BRICK, 260);
        hero.inv.give(Vox::PLANKS, 90);
        hero.inv.give(Vox::COBBLE, 50);
        hero.inv.give(panes, 20);
        hero.inv.give(Vox::LOG, logs);
        hero.inv.give(Vox::DIRT, 10);
        for (ItemId item : {ItemIds::DOOR, ItemIds::DOOR, ItemIds::DOOR, ItemIds::CHEST, ItemIds::CHEST, ItemIds::BED})
            hero.inv.give(item, 1);
        hero.inv.give(Vox::FURNACE, 1);
        hero.inv.give(Vox::TABLE, 1);
        hero.inv.give(ItemIds::COOKED_BEEF, 16);
    }
};
