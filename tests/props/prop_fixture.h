#pragma once
// A headless World in a scene tree for prop tests, with props made in the
// callers' order (attach, position, setup, cell, orientation), a network
// stand-in that records what props send, and a player stand-in that records
// notices and items.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "planet/geom.h"
#include "props/bed_sleeper.h"
#include "props/placed_prop.h"
#include "props/fake_prop_net.h"
#include "props/prop_services.h"
#include "props/fake_prop_user.h"
#include "world/world.h"

// The props' player who also sleeps in beds: its rests, wakes and saves counted.
struct FakeUser final : FakePropUser, BedSleeper {
    glm::dvec3 up{0.0, 0.0, 1.0};
    int rests = 0, wakes = 0, saves = 0;

    glm::dvec3 sleeper_up() const override { return up; }
    void offline_sleep_rest() override { ++rests; }
    void save_now() override { ++saves; }
    void wake_on_bed(const glm::dvec3&) override { ++wakes; }
    // The interface's answers this fake keeps as they are.
    bool online_sleep() const override { return false; }
    void start_net_sleep(const glm::dvec3& /*bed*/) override {}
    void lie_on_bed(const glm::dvec3& /*bed*/) override {}
    void start_sleep_veil(double /*seconds*/) override {}
    void snore(bool /*on*/) override {}
};

struct PropScene {
    engine::SceneTree tree;
    World* world = nullptr;
    PropServices services;
    FakePropNet net;

    PropScene() {
        auto scene = std::make_unique<engine::Node>("Game");
        auto w = std::make_unique<World>();
        w->render_distance = 1;
        w->worker_count = 1;
        world = w.get();
        scene->add_child(std::move(w));
        tree.set_current_scene(std::move(scene));
    }

    void go_online() { services.net = &net; }

    // A cell on face 4 near its centre, at the ground layer.
    static BlockCell cell_at(int di = 0, int dj = 0, int dy = 0) { return {4, 2176 + di, 2176 + dj, 64 + dy}; }

    PlacedProp* make(int item, const BlockCell& c = cell_at(), const glm::dvec3& mount = glm::dvec3(0.0)) {
        auto* p = world->make_child<PlacedProp>();
        p->services = &services;
        p->wire_mount = mount;
        p->position = Geom::block_center(c.face, c.i, c.j, c.y) - glm::normalize(Geom::block_center(c.face, c.i, c.j, c.y)) * 0.5;
        p->setup(item);
        p->set_cell(c);
        p->align_to_surface();
        return p;
    }
    void frame(double dt = 1.0 / 60.0) { tree.frame(dt); }
};
