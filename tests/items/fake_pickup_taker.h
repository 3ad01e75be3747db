#pragma once
// The tests' hero as pickups see it: a node the World may follow, standing at
// `pos` and looking along `look`, with a bag (a room limit when `room` is
// set), a HUD unless told otherwise, and its notices, grabs and journal texts
// recorded. A text already in the journal is not kept twice.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/scene/node.h"
#include "items/pickup_taker.h"
#include "world/followed_body.h"

class FakePickupTaker final : public engine::Node, public FollowedBody, public PickupTaker {
public:
    FakePickupTaker() : engine::Node("Hero") {}
    glm::dvec3 pos{0.0};
    glm::dvec3 look{0.0, 0.0, -1.0};
    std::map<int, int> bag;
    std::optional<int> room;  // none: takes everything
    bool hud = true;
    std::vector<std::string> notices, journal;
    int grabs = 0;

    glm::dvec3 followed_position() const override { return pos; }
    void give(int item, int count) override { bag[item] += count; }
    std::optional<int> pickup_room(int) const override { return room; }
    bool has_hud() const override { return hud; }
    void pickup_notice(std::string_view t) override { notices.emplace_back(t); }
    void pickup_grabbed() override { ++grabs; }
    bool add_journal_text(const std::string& t) override {
        if (has_journal_text(t)) return false;
        journal.push_back(t);
        return true;
    }
    bool has_journal_text(const std::string& t) const override {
        return std::find(journal.begin(), journal.end(), t) != journal.end();
    }
    glm::dvec3 taker_centre() const override { return pos; }
    // At the planet's centre (a test without a planet) up is +y.
    glm::dvec3 taker_up() const override { return pos == glm::dvec3(0.0) ? glm::dvec3(0, 1, 0) : glm::normalize(pos); }
    glm::dvec3 taker_forward() const override { return look; }
    double taker_radius() const override { return 0.32; }
    double taker_height() const override { return 1.8; }
};
