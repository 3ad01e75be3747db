#pragma once
// The derelict site of a planet: where its wreck lies and the levelled ground
// under it. Until the sites are laid out every planet answers "no site", and
// terrain generation is correct with that.
#include <optional>

#include "planet/derelict_area.h"
#include "planet/planet_profile.h"

class DerelictSite final : public DerelictArea {
public:
    // The site of a planet profile; empty when the planet has none.
    static DerelictSite compute(const PlanetProfile& profile);

    bool empty() const { return !_present; }

    std::optional<glm::dvec2> local(const glm::dvec3& dir) const override;
    int platform(const glm::dvec2& local, int natural) const override;

private:
    bool _present = false;
};
