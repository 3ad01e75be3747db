#pragma once
// The derelict site of an alien planet: the kind the profile names, where its
// wreck lies (the first of 32 candidate spots about the landing point that is
// dry ground), the levelled platform under it with a ramp back to the natural
// ground across a 10-block ring, and what the built site holds (its light and
// the notices on approach). Worked out once per planet load, before terrain
// generation reads it; a planet without a kind has no site.
#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "planet/derelict_area.h"
#include "planet/planet_profile.h"

class DerelictSite final : public DerelictArea {
public:
    static constexpr int CANDIDATES = 32;
    static constexpr double BUILD_NEAR = 160.0;
    static constexpr double WARN_NEAR = 70.0;
    static constexpr double SAMPLE_R = 3000.0;

    struct Def {
        std::string_view kind;
        int half_x, half_z, blend;
        double offset_x, offset_z;  // east and north of the landing point
        glm::dvec3 light, light_at;
        std::string_view warn, cleared;
        std::string_view logs;             // the section of the log-note texts
        std::array<glm::dvec3, 3> notes;   // where the log notes lie, in the site's frame
        int boss = 0;                      // the alien kind of its boss
        glm::dvec3 boss_at{0.0};           // its nest, in the site's frame
        std::string_view model;            // the site's model in the resource folder
    };
    // The site of a kind; none for a kind that is no site.
    static const Def* def_of(std::string_view kind);

    // The generated height (top layer) of a column direction.
    using Height = std::function<int(const glm::dvec3& dir)>;
    static DerelictSite compute(const PlanetProfile& profile, const glm::dvec3& spawn, const Height& height);
    // Without a height source: no site.
    static DerelictSite compute(const PlanetProfile& /*profile*/) { return DerelictSite(); }

    bool empty() const { return !_present; }
    const Def* def() const { return _def; }
    glm::dvec3 dir() const { return _dir; }
    int layer() const { return _layer; }
    int candidate() const { return _candidate; }
    // The site's frame: basis (east, up, south), origin on top of the platform.
    glm::dmat3 basis() const { return _basis; }
    glm::dvec3 origin() const { return _origin; }
    glm::dvec3 to_world(const glm::dvec3& local) const { return _origin + _basis * local; }

    std::optional<glm::dvec2> local(const glm::dvec3& dir) const override;
    int platform(const glm::dvec2& local, int natural) const override;

private:
    bool _present = false;
    const Def* _def = nullptr;
    glm::dvec3 _dir{0.0, 1.0, 0.0};
    glm::dvec3 _east{1.0, 0.0, 0.0}, _north{0.0, 0.0, -1.0};
    int _layer = 0;
    int _candidate = -1;
    glm::dmat3 _basis{1.0};
    glm::dvec3 _origin{0.0};
};
