#pragma once
// The tests' player as props see it: a HUD whose notices are kept, a bag that
// takes whatever is given and pays what it holds, the panels and stations it
// was shown counted, standing at `at`. Fields a test sets change its answers.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "items/contents.h"
#include "props/prop_user.h"

struct FakePropUser : PropUser {
    std::vector<std::string> notices;
    Inventory bag;
    glm::dvec3 at{0.0};
    bool hud = true;
    bool receives = true;
    bool crafting = false;
    int panels = 0, belt_refreshes = 0;
    std::string station;

    bool has_hud() const override { return hud; }
    void notify(std::string_view t) override { notices.emplace_back(t); }
    bool can_receive() const override { return receives; }
    void give(int item, int count) override { Contents::add(bag, item, count); }
    void toggle_pod_panel(PlacedProp&) override { ++panels; }
    void touch_station(std::string_view s) override { station = std::string(s); }
    bool crafting_open() const override { return crafting; }
    glm::dvec3 user_position() const override { return at; }
    int bag_count(int item) const override { return Contents::count(bag, item); }
    bool bag_take(int item, int count) override {
        if (Contents::count(bag, item) < count) return false;
        Contents::take(bag, item, count);
        return true;
    }
    void refresh_belt() override { ++belt_refreshes; }

    std::string last() const { return notices.empty() ? std::string() : notices.back(); }
    int count_of(std::string_view part) const {
        int n = 0;
        for (const std::string& s : notices) n += s.find(part) != std::string::npos;
        return n;
    }
};
