#pragma once
// What the hero's vitals and the bots ask about ruins: the radiation dose
// per second at a point, the centres of the ruins that stand, and the
// nearest ruins within a distance. The creatures part of the World answers;
// World::part<RuinSense>() finds it.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class RuinSense {
public:
    struct Found {
        glm::dvec3 pos{0.0};  // a point on the ground
        double dist = 0.0;    // straight distance from the asking point
    };
    virtual ~RuinSense() = default;
    virtual double radiation_at(const glm::dvec3& pos) const = 0;
    // The ruins placed in the world, the only ones that give radiation.
    virtual std::vector<glm::dvec3> ruin_centres() const = 0;
    // The nearest ruin, placed or only a site the terrain would give one:
    // a site holds no radiation until a ruin stands on it.
    virtual std::optional<Found> nearest_ruins(const glm::dvec3& from, double max_dist) const = 0;
};
