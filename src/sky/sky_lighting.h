#pragma once
// The per-frame light of the sky: how strong and what colour the sun and
// moon shine, the ambient light and the fog's light colour, all from the
// sun's height over the viewer's own horizon (every place on a small sphere
// has its own up), the storm and a lightning flash. Pure values; the Sky
// writes them into the lights, the environment and its shader.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

struct SkyLightInput {
    glm::dvec3 sun_dir{0.0, 0.0, 1.0};  // unit, toward the sun
    glm::dvec3 up{0.0, 1.0, 0.0};       // the viewer's unit up
    double storm = 0.0;
    double flash = 0.0;
    bool space = false;
};

struct SkyLightValues {
    // Sun light: shines along -sun_dir; its basis has -Z along the shine.
    glm::dmat3 sun_basis{1.0};
    double sun_energy = 1.0;
    glm::dvec3 sun_color{1.0};
    // Environment.
    double ambient_energy = 0.0;
    glm::dvec3 ambient_color{0.32, 0.38, 0.6};
    double ambient_sky_share = 1.0;
    glm::dvec3 fog_color{0.7, 0.82, 0.95};
    // Linear light every face gets whatever its facing: the sun's (or at
    // night the moon's) bounce off the ground and the haze.
    glm::dvec3 fill{0.0};
    // Shader weights.
    double day_amount = 1.0;
    double dusk_amount = 0.0;
    double space_amount = 0.0;
    double shader_flash = 0.0;
    // Moon light: shines along +sun_dir, shown only above 0.001.
    glm::dmat3 moon_basis{1.0};
    double moon_energy = 0.0;
    bool moon_visible = false;
};

class SkyLighting {
public:
    // The fill against the light it comes from. With only the sky's blue
    // ambient a face out of the sun keeps under a tenth of the light of a
    // sunlit one and turns grey-blue: sand sides read as stone and every
    // one-block riser as a dark notch. A fill of this share of the sun keeps
    // a shaded face at about a third of a sunlit top, in its own colour.
    static constexpr double SUN_FILL = 0.36;
    static constexpr double MOON_FILL = 0.36;
    static SkyLightValues compute(const SkyLightInput& in);
    // A light's rotation whose -Z points along `shine`, upright against
    // (0, 1, 0), or against (1, 0, 0) when the sun stands near the y axis.
    static glm::dmat3 light_basis(const glm::dvec3& shine, const glm::dvec3& sun_dir);
};
