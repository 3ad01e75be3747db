#include "creatures/derelict_site.h"

DerelictSite DerelictSite::compute(const PlanetProfile& /*profile*/) { return DerelictSite(); }

std::optional<glm::dvec2> DerelictSite::local(const glm::dvec3& /*dir*/) const { return std::nullopt; }

int DerelictSite::platform(const glm::dvec2& /*local*/, int natural) const { return natural; }
