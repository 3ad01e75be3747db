#pragma once
// A headless game scene for the World's tests: a scene tree holding a World
// with its parts (every part as in the game, unless a test names its subset)
// and a body it follows, stepped frame by frame.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "app/world_parts.h"
#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "sky/planet_table.h"
#include "world/chunk.h"
#include "world/chunk_pipeline.h"
#include "world/chunk_pipeline.h"
#include "world/fake_followed_body.h"
#include "world/world.h"

struct WorldScene {
    engine::SceneTree tree;
    World* world = nullptr;
    FakeFollowedBody* body = nullptr;

    // configure runs before the World enters the tree, after the parts are in.
    explicit WorldScene(const std::function<void(World&)>& configure = {}, const WorldPartsSetup& parts = {}) {
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        install_world_parts(*w, parts);
        if (configure) configure(*w);
        world = w.get();
        scene->add_child(std::move(w));
        body = scene->make_child<FakeFollowedBody>();
        tree.set_current_scene(std::move(scene));
    }

    void follow() { world->set_player(body); }
    // Above the middle of a chunk, 10 m over the ground radius.
    void put_body_over(const ChunkKey& k) {
        body->pos = Geom::direction(k.face, k.ci * 16 + 8.0, k.cj * 16 + 8.0) * (Geom::RADIUS + 10.0);
    }
    void frame() { tree.frame(1.0 / 60.0); }
    // Waits for the tasks handed out so far and takes their records, without
    // a frame: a chunk's flora or collision build lands.
    void land_tasks() {
        ChunkPipeline& p = world->pipeline();
        p.finish_running();
        p.reap();
        p.apply_some();
    }
    // Frames until nothing is pending; false when it took too long. Each
    // frame first waits for the tasks the last one handed out, so the frames
    // it takes do not depend on how fast the workers are.
    bool run_until_idle(int max_frames = 20000) {
        for (int n = 0; n < max_frames; ++n) {
            world->pipeline().finish_running();
            frame();
            if (world->pending_count() == 0 && world->pipeline().pending_records() == 0) return true;
        }
        return false;
    }
};
