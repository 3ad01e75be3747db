/*
 * LifeFixture wires one FakeLifeHost into the real SleepWake and DeathFlow, next to the bag and
 * vitals of SurvivalFixture. A test sets the host's public fields, runs the flow, then reads what
 * the calls left in them. Position, facing and clock are read through body, so the survival side
 * and the death side see one hero. Pods and graves are nodes under world, which the tree owns and
 * the host only points at. The fixture's constructor fills in both pointers, and the host uses
 * them without a null check.
 */
#pragma once
// Death, respawn and sleep on a fake hero: a planet-less scene holds the
// pods and graves, the fake host records placements, menus and the end.
#include <map>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/scene/scene_tree.h"
#include "items/corpse.h"
#include "planet/geom.h"
#include "player/pod_access.h"
#include "player/death_flow.h"
#include "player/life_host.h"
#include "props/bio_pod.h"
#include "player/sleep_wake.h"
#include "survival_fixture.h"

struct FakeLifeHost : LifeHost {
    FakeSurvivalHost* body = nullptr;  // shares the position and clock with the survival host
    engine::Node* world = nullptr;
    bool hud = true, net = false, hidden = false, tut = false;
    double camera = 0.72, pitch = 0.0;
    int active = 0;
    std::map<int, engine::Json> store;
    std::vector<std::string> notices;
    std::vector<std::string> menu_buttons;
    std::function<void(int)> menu_choice;
    std::string ended;
    int facings = 0, pushes = 0, planet_changes = 0;
    bool wake_button = false;
    int beds = 0;
    std::vector<int> kit_asks, chest_asks;
    int chest_state = -1;
    std::optional<std::pair<glm::dvec3, int>> home_bed;
    std::optional<glm::dvec3> ship_deck;
    int ground_top_y = -1;  // layers at or below are solid; -1: no ground loaded
    std::deque<double> rolls;

    glm::dvec3 hero_position() const override { return body->pos; }
    // Up points away from the origin, so the position must not be zero: there is no direction to
    // normalise.
    glm::dvec3 hero_up() const override { return glm::normalize(body->pos); }
    glm::dvec3 hero_facing() const override { return body->facing; }
    void place_hero(const glm::dvec3& p) override { body->pos = p; }
    void new_facing() override { ++facings; }
    void set_posture(double c, double p) override { camera = c, pitch = p; }
    void set_hidden(bool h) override { hidden = h; }
    int block_at(const glm::dvec3& p) override {
        // With ground_top_y at 10, layer 10 answers STONE and layer 11 AIR. The sign test comes
        // first, so -1 gives AIR without looking at the position.
        return ground_top_y >= 0 && Geom::block_at(p).y <= ground_top_y ? Vox::STONE : Vox::AIR;
    }
    std::string display_name() override { return "Ника"; }
    bool has_hud() const override { return hud; }
    void notify(std::string_view t) override { notices.emplace_back(t); }
    void show_wake_button(bool on) override { wake_button = on; }
    bool open_respawn_menu(const std::string&, const std::string&, const std::vector<std::string>& buttons,
                           std::function<void(int)> chosen) override {
        // Buttons and callback are kept even when hud is false; only the result tells the caller
        // so. A test answers the menu later by calling menu_choice.
        menu_buttons = buttons;
        menu_choice = std::move(chosen);
        return hud;
    }
    engine::Node* world_node() override { return world; }
    const std::map<int, engine::Json>* planet_store() override { return &store; }
    int active_planet() const override { return active; }
    std::string planet_title(int i) const override { return i == 0 ? "Терра" : i == 1 ? "Арида" : "?"; }
    // Pods of the planet being left are not written to the store, so a test that wants them on the
    // way back has to put them there.
    void change_planet(int i) override {
        ++planet_changes;
        // The stored pods of the target come back as nodes.
        for (engine::Node* n : world->children())
            if (dynamic_cast<Pod*>(n)) n->queue_free();
        // The count check matters because operator[] would add an entry for an unknown planet;
        // such a planet simply gets no pods.
        if (store.count(i))
            for (const engine::Json& rec : store[i]["pods"]) {
                if (!rec.is_object()) continue;
                auto p = std::make_unique<Pod>();
                p->fresh = false;
                p->position = glm::vec3(rec["pos"][0].get<float>(), rec["pos"][1].get<float>(), rec["pos"][2].get<float>());
                p->bio = Pod::clean_bio(rec["bio"]);
                world->add_child(std::move(p));
            }
        // The records now live as nodes. planet_store() hands out this same map, so an entry left
        // here would show each pod twice, stored and in the scene.
        store.erase(i);
        active = i;
    }
    glm::dvec3 spawn_position() override { return {0.0, 3010.0, 0.0}; }
    int town_beds() const override { return beds; }
    glm::dvec3 town_bed_spot(int k) const override { return {double(k), 3001.0, 0.0}; }
    bool tutorial() const override { return tut; }
    bool online() const override { return net; }
    int64_t account() const override { return 9; }
    void push_kit() override { ++pushes; }
    std::optional<std::pair<glm::dvec3, int>> home() const override { return home_bed; }
    std::optional<glm::dvec3> own_ship_deck() override { return ship_deck; }
    bool holds_any_item() const override { return holds; }
    void ask_town_kit(int bed) override { kit_asks.push_back(bed); }
    int town_chest_state(int) const override { return chest_state; }
    void ask_chest_open(int bed) override { chest_asks.push_back(bed); }
    void end_game(const std::string& reason) override { ended = reason; }
    double now_s() override { return body->now; }
    double roll() override {
        // A script that has run out gives 0.0: with rolls {0.7} the first call returns 0.7 and
        // later ones 0.0.
        if (rolls.empty()) return 0.0;
        const double r = rolls.front();
        rolls.pop_front();
        return r;
    }
    bool holds = false;
    std::string last() const { return notices.empty() ? "" : notices.back(); }
    // The interface's answers this fake keeps as they are.
    void leave_seat_and_deck() override {}
    // Independent of ground_top_y: the ground counts as solid even while block_at answers AIR.
    bool ground_solid_at(const glm::dvec3& /*pos*/) override { return true; }
    void capture_pointer(bool /*on*/) override {}
    void close_respawn_menu() override {}
    bool spawn_beacon_stands() const override { return false; }
    void stand_aboard_own_ship() override {}
    void grave_made(Corpse& /*grave*/) override {}
    void grave_settled(Corpse& /*grave*/) override {}
};

struct LifeFixture {
    // Declaration order matters: members are built top to bottom, and sleep and death take the
    // ones above them as arguments. Both are built before the constructor body runs, while
    // host.body and host.world are still null.
    SurvivalFixture sf;
    FakeLifeHost host;
    engine::SceneTree tree;
    SleepWake sleep{host};
    DeathFlow death{host, sf.s, sf.inv, sleep};

    LifeFixture() {
        host.body = &sf.host;
        host.world = tree.set_current_scene(std::make_unique<engine::Node>("World"));
    }
    Pod* pod_at(const glm::dvec3& at, Inventory bio) {
        auto p = std::make_unique<Pod>();
        p->fresh = false;
        // Narrowed to float: near radius 3000 neighbouring floats lie about 0.00024 apart, so
        // compare a pod's place with a tolerance.
        p->position = glm::vec3(at);
        p->bio = std::move(bio);
        // The scene owns the pod; the returned pointer is only for looking at it.
        return static_cast<Pod*>(host.world->add_child(std::move(p)));
    }
    std::vector<Corpse*> graves() const {
        std::vector<Corpse*> out;
        // Looks at direct children of the world only, in child order.
        for (engine::Node* n : host.world->children())
            if (auto* c = dynamic_cast<Corpse*>(n)) out.push_back(c);
        return out;
    }
    // Calls the respawn directly, so no survival step has to notice the zero health first.
    void die() {
        sf.v.health = 0.0;
        death.respawn();
    }
};
