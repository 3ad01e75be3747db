#pragma once
// The hero scene most bot sandboxes start from: the generated ground round
// the spawn streamed in, the spawn cell and the layer three below it as the
// floor to build on, a folder of the bot's own files, and every log line
// kept for the test to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"
#include "player/hero_scene.h"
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

    explicit SandboxFixture(const std::string& tag)
        : dir(fresh_user_dir("bot_" + tag)) {}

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
};
