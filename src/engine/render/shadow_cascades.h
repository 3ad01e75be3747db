#pragma once
// Where the shadow map's cascades lie for one frame, and which casters each
// draws. Plain geometry: the GL backend renders the cascades from it and the
// null backend counts their draws from the same rule, so both report the
// draws a frame really costs.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/render/frame_packet.h"

namespace engine {

inline constexpr int SHADOW_CASCADE_COUNT = 3;
// Far ends of the cascades, as shares of the shadow reach: most of the
// view's pixels lie close by, so the near cascades are small and sharp.
inline constexpr double SHADOW_SPLITS[SHADOW_CASCADE_COUNT] = {0.08, 0.3, 1.0};

// The shader takes, for a point, the nearest cascade that holds it this many
// texels inside its square's edge; its filter reaches FILTER_TEXELS around
// the point, lifted off the surface by at most LIFT_M (normal bias and two
// texels) first.
inline constexpr double SELECT_TEXELS = 3.0;
inline constexpr double FILTER_TEXELS = 4.0;
inline constexpr double LIFT_M = 1.0;

struct ShadowCascade {
    glm::dvec3 centre{0.0};  // in light space, snapped to whole texels
    double radius = 0;       // half the square's side
    double texel = 0;        // metres per texel
};

struct ShadowCascades {
    glm::dmat3 to_light{1.0};  // world to light space: x and y span the map, z against the light
    double reach = 0;
    std::array<ShadowCascade, SHADOW_CASCADE_COUNT> cascades{};

    // The cascades of a shadowing directional light for this camera, with
    // map_size texels along each cascade's square.
    static ShadowCascades of(const FrameCamera& camera, const FrameLight& light, double aspect, int map_size);
    // Whether cascade c draws a caster: it lies over the cascade's square,
    // seen along the light, and not wholly where a nearer cascade serves.
    bool holds(int c, const DrawItem& caster) const;
    // Draws the casters of the packet cost over all cascades.
    int draws(const std::vector<DrawItem>& casters) const;
};

}  // namespace engine
