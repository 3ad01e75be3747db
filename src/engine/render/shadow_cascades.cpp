#include "engine/render/shadow_cascades.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {

struct Slice {
    glm::dvec3 centre;
    double radius;
};

// The smallest sphere around the part of the view between the two
// distances, but never wider than the ball of far_d around the camera, which
// already holds everything the slice shades.
Slice slice_of(const FrameCamera& cam, double near_d, double far_d, double tan_half_y, double aspect) {
    const double k2 = tan_half_y * tan_half_y * (1.0 + aspect * aspect);
    const double z = std::min((near_d + far_d) * 0.5 * (1.0 + k2), far_d);
    const double fitted = std::sqrt(std::max((far_d - z) * (far_d - z) + k2 * far_d * far_d,
                                             (z - near_d) * (z - near_d) + k2 * near_d * near_d));
    const glm::dvec3 forward = -cam.rotation[2];
    if (fitted < far_d) return {cam.position + forward * z, fitted};
    return {cam.position, far_d};
}

}  // namespace

ShadowCascades ShadowCascades::of(const FrameCamera& camera, const FrameLight& light, double aspect, int map_size) {
    ShadowCascades out;
    out.reach = std::max(1.0, double(light.shadow_max_distance));
    const glm::dvec3 z = -glm::dvec3(light.direction);
    const glm::dvec3 ref = std::fabs(z.y) > 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    const glm::dvec3 x = glm::normalize(glm::cross(ref, z));
    const glm::dvec3 y = glm::cross(z, x);
    out.to_light = glm::transpose(glm::dmat3(x, y, z));
    const double tan_half_y = std::tan(glm::radians(double(camera.fov_y_degrees)) * 0.5);
    double near_d = 0.0;
    for (int c = 0; c < SHADOW_CASCADE_COUNT; ++c) {
        const double far_d = out.reach * SHADOW_SPLITS[c];
        const Slice slice = slice_of(camera, near_d, far_d, tan_half_y, aspect);
        near_d = far_d;
        // Snap the centre to whole texels of light space, so the map does not
        // shimmer as the camera moves or turns.
        ShadowCascade& k = out.cascades[size_t(c)];
        k.radius = slice.radius;
        k.texel = 2.0 * slice.radius / double(std::max(map_size, 1));
        k.centre = out.to_light * slice.centre;
        k.centre.x = std::floor(k.centre.x / k.texel) * k.texel;
        k.centre.y = std::floor(k.centre.y / k.texel) * k.texel;
    }
    return out;
}

bool ShadowCascades::holds(int c, const DrawItem& caster) const {
    const ShadowCascade& k = cascades[size_t(c)];
    const glm::dvec3 ls = to_light * caster.centre;
    const double lim = k.radius + caster.radius;
    if (std::fabs(ls.x - k.centre.x) > lim || std::fabs(ls.y - k.centre.y) > lim) return false;
    // Seen along the light, a caster shades only the points under its own
    // footprint. A point takes the nearest cascade whose square holds it
    // SELECT_TEXELS inside the edge; when the footprint, widened by this
    // cascade's filter and lift, lies inside such an inner square of a
    // nearer cascade, no point that reads this cascade can see the caster.
    const double reach_here = caster.radius + FILTER_TEXELS * k.texel + LIFT_M;
    for (int e = 0; e < c; ++e) {
        const ShadowCascade& n = cascades[size_t(e)];
        const double inner = n.radius - SELECT_TEXELS * n.texel;
        if (std::fabs(ls.x - n.centre.x) + reach_here <= inner && std::fabs(ls.y - n.centre.y) + reach_here <= inner)
            return false;
    }
    return true;
}

int ShadowCascades::draws(const std::vector<DrawItem>& casters) const {
    int n = 0;
    for (int c = 0; c < SHADOW_CASCADE_COUNT; ++c)
        for (const DrawItem& item : casters) n += holds(c, item) ? 1 : 0;
    return n;
}

}  // namespace engine
