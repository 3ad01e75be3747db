#pragma once
// What the hero's hands ask of the sky when a ship or an observatory item is
// placed: the game's ship link implements it once the hero has started; with
// none, neither can be placed.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class BigPropMaker {
public:
    virtual ~BigPropMaker() = default;
    // Makes a ship standing at the spot; false when none can be made.
    virtual bool make_ship(const glm::dvec3& spot) = 0;
    // Builds an observatory at the spot and activates it: the names of the
    // planets it opened, or nothing when none can be built.
    virtual std::optional<std::vector<std::string>> make_observatory(const glm::dvec3& spot) = 0;
};
