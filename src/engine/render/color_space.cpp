/*
 * Applies the sRGB curves per channel; the vector overloads call the scalar ones and pass alpha
 * through.
 */
#include "engine/render/color_space.h"

#include <cmath>

namespace engine {

float ColorSpace::srgb_to_linear(float c) {
    // Negative input becomes 0 instead of following the linear segment below zero.
    if (c <= 0.0f) return 0.0f;
    // For example, 0.5 becomes (0.555 / 1.055)^2.4, about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ColorSpace::linear_to_srgb(float c) {
    if (c <= 0.0f) return 0.0f;
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 ColorSpace::srgb_to_linear(glm::vec3 c) { return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)}; }

glm::vec4 ColorSpace::srgb_to_linear(glm::vec4 c) { return {srgb_to_linear(glm::vec3(c)), c.a}; }

glm::vec3 ColorSpace::linear_to_srgb(glm::vec3 c) { return {linear_to_srgb(c.r), linear_to_srgb(c.g), linear_to_srgb(c.b)}; }

glm::vec4 ColorSpace::linear_to_srgb(glm::vec4 c) { return {linear_to_srgb(glm::vec3(c)), c.a}; }

}  // namespace engine
