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
#include "props/prop_net.h"
#include "props/prop_services.h"
#include "props/prop_user.h"
#include "world/world.h"

struct FakePropNet final : PropNet {
    bool up = true;
    int64_t me = 7;
    std::vector<int64_t> cracked;  // owners whose safe this player cracked
    std::vector<std::string> sent;
    int64_t next_id = 5000;

    bool networked() const override { return up; }
    bool may_use_of(int64_t acc) const override {
        return acc == me || std::find(cracked.begin(), cracked.end(), acc) != cracked.end();
    }
    std::string nick_of(int64_t acc) const override { return "игрок" + std::to_string(acc); }
    int64_t account() const override { return me; }
    int64_t new_prop_id() override { return next_id++; }
    void ask_prop(int, int64_t id, const NetPropRow&) override { sent.push_back("prop " + std::to_string(id)); }
    void ask_prop_gone(int, int64_t id) override { sent.push_back("gone " + std::to_string(id)); }
    void ask_prop_state(int, int64_t id, std::string_view key, int64_t v) override {
        sent.push_back("state " + std::to_string(id) + " " + std::string(key) + "=" + std::to_string(v));
    }
    void ask_safe_touch(int, int64_t id) override { sent.push_back("safe " + std::to_string(id)); }
    void ask_chest_take(int, int64_t, int, int) override { sent.push_back("take"); }
    void ask_lamp_put(int, int64_t id, const glm::dvec3&) override { sent.push_back("lamp " + std::to_string(id)); }
    void ask_lamp_take(int, int64_t id) override { sent.push_back("lamp_take " + std::to_string(id)); }
    void set_home(const glm::dvec3&) override { sent.push_back("home"); }
};

struct FakeUser final : PropUser, BedSleeper {
    std::vector<std::string> notices;
    Inventory given;
    int panels = 0;
    std::string station;
    glm::dvec3 up{0.0, 0.0, 1.0};
    int rests = 0, wakes = 0, saves = 0;

    void notify(std::string_view t) override { notices.emplace_back(t); }
    void give(int item, int count) override { Contents::add(given, item, count); }
    void toggle_pod_panel(PlacedProp&) override { ++panels; }
    void touch_station(std::string_view s) override { station = std::string(s); }
    glm::dvec3 sleeper_up() const override { return up; }
    void offline_sleep_rest() override { ++rests; }
    void save_now() override { ++saves; }
    void wake_on_bed(const glm::dvec3&) override { ++wakes; }
    std::string last() const { return notices.empty() ? std::string() : notices.back(); }
    // The interface's answers this fake keeps as they are.
    bool online_sleep() const override { return false; }
    void start_net_sleep(const glm::dvec3& /*bed*/) override {}
    void lie_on_bed(const glm::dvec3& /*bed*/) override {}
    void start_sleep_veil(double /*seconds*/) override {}
    void snore(bool /*on*/) override {}
    // The interface's answers this fake keeps as they are.
    bool has_hud() const override { return true; }
    bool can_receive() const override { return true; }
    bool crafting_open() const override { return false; }
    glm::dvec3 user_position() const override { return glm::dvec3(0.0); }
    int bag_count(int /*item*/) const override { return 0; }
    bool bag_take(int /*item*/, int /*count*/) override { return false; }
    void refresh_belt() override {}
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
