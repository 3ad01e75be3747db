#pragma once
// What house life needs of a network game: the server's house layer (made
// by the network node once it has its child, so asked until it exists), the
// local account, and the player bodies a wild cat reacts to. The game's
// houses link implements it (app/) when it runs online; offline none is set.
#include <cstdint>
#include <optional>
#include <utility>

#include <glm/vec3.hpp>

class HouseNet;

struct HouseServerLink {
    virtual ~HouseServerLink() = default;
    // Null until the network node has made it.
    virtual HouseNet* house_net() = 0;
    virtual int64_t account() const = 0;
    // The nearest player body to a point with its peer (0: the local hero).
    virtual std::optional<std::pair<glm::dvec3, int>> nearest_body(const glm::dvec3& at) const = 0;
};
