#pragma once
// A look in the colours it is seen in (sRGB, as the game's code-made looks
// are given): the file keeps its colour factors linear, and the game's
// loader turns them back.
#include <glm/vec3.hpp>

#include "engine/render/color_space.h"
#include "glb_builder.h"

inline GlbBuilder::Look shown(const glm::vec3& colour, float roughness, float metallic = 0.0f,
                              const glm::vec3& emission = glm::vec3(0.0f), const char* name = "") {
    return GlbBuilder::paint(engine::ColorSpace::srgb_to_linear(colour), roughness, metallic,
                             engine::ColorSpace::srgb_to_linear(emission), name);
}
