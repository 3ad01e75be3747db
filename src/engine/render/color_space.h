#pragma once
// Colours are authored in sRGB (what a colour picker or an image file holds);
// lighting, blending, fog and tone mapping work on linear light. These are
// the two standard transfer curves; alpha is never converted. Values above 1
// (an HDR emission or light colour) follow the same curve.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class ColorSpace {
public:
    static float srgb_to_linear(float c);
    static float linear_to_srgb(float c);
    static glm::vec3 srgb_to_linear(glm::vec3 c);
    static glm::vec4 srgb_to_linear(glm::vec4 c);  // alpha as it is
    static glm::vec3 linear_to_srgb(glm::vec3 c);
    static glm::vec4 linear_to_srgb(glm::vec4 c);  // alpha as it is
};

}  // namespace engine
