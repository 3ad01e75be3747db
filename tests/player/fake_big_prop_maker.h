#pragma once
// The tests' ship and observatory maker: every spot asked is kept; ships are
// made while `ships_made` says so, and an observatory opens what the test
// lists (nothing: none can be built).
#include "player/big_prop_maker.h"

struct FakeBigPropMaker final : BigPropMaker {
    bool ships_made = true;
    std::optional<std::vector<std::string>> opened;
    std::vector<glm::dvec3> ship_spots, observatory_spots;

    bool make_ship(const glm::dvec3& spot) override {
        ship_spots.push_back(spot);
        return ships_made;
    }
    std::optional<std::vector<std::string>> make_observatory(const glm::dvec3& spot) override {
        observatory_spots.push_back(spot);
        return opened;
    }
};
