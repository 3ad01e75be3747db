#pragma once
// The tests' side of the ships' part: online, the tutorial, the spots key
// ("sp_test"), the account, the solar system and the hero's node are what
// the test set (offline, no tutorial, account 0, none unless told); the
// ships given back, the piloting modes and the ships boarded are kept in
// order. The hero is its own rider, and the World's start joins nothing.
#include <string>
#include <vector>

#include "sky/ship_world.h"

struct FakeShipWorld final : ShipWorld {
    bool is_online = false;
    bool in_tutorial = false;
    std::string key = "sp_test";
    int64_t own_account = 0;
    SolarSystem* sys = nullptr;
    engine::Node* player = nullptr;
    glm::dvec3 derelict{0.0};
    std::vector<int64_t> released;
    std::vector<bool> piloting_modes;
    std::vector<Ship*> boarded;

    bool online() const override { return is_online; }
    int64_t account() const override { return own_account; }
    void send_release(int64_t sid) override { released.push_back(sid); }
    bool tutorial() const override { return in_tutorial; }
    std::string spots_key() const override { return key; }
    engine::Node* local_player() override { return player; }
    ShipRider* local_rider() override { return nullptr; }
    SolarSystem* system() override { return sys; }
    void piloting(bool on) override { piloting_modes.push_back(on); }
    void board(Ship& ship) override { boarded.push_back(&ship); }
    glm::dvec3 derelict_site() const override { return derelict; }
    void ships_started(World&, ShipsPart&) override {}
};
