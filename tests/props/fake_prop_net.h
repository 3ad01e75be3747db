#pragma once
// The tests' props network: up, the player is account 7 (and may use the
// things of owners whose safe it cracked), fresh ids count up from 5000, and
// every request is kept as a short line ("prop 5000", "safe 12", "home").
#include <algorithm>
#include <string>
#include <vector>

#include "props/prop_net.h"

struct FakePropNet : PropNet {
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
