#pragma once
// Uploads a shader material's parameters to its program; texture
// parameters take texture units from next_unit upward. linear: the program
// works on linear light (surfaces, skies), so colour parameters and sRGB
// textures reach it decoded; a canvas program gets them as given.
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/shader_material.h"

namespace engine {

void set_material_params(GlProgram& program, const ShaderMaterial& material, GlResources& resources, int& next_unit,
                         bool linear);

}  // namespace engine
