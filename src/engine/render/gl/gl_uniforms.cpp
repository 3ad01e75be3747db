/*
 * Sends a material's parameters to the uniforms of the same names, choosing the GL call by the
 * type each value holds and giving textures a unit and a sampler.
 */
#include "engine/render/gl/gl_uniforms.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/color_space.h"

namespace engine {

void set_material_params(GlProgram& program, const ShaderMaterial& material, GlResources& resources, int& next_unit,
                         bool linear) {
    for (const auto& [name, value] : material.params()) {
        const GLint loc = program.location(name);
        // Skipped before the type is looked at, so a texture the program does not use takes no
        // unit.
        if (loc < 0) continue;
        if (const float* f = std::get_if<float>(&value)) glUniform1f(loc, *f);
        else if (const int* i = std::get_if<int>(&value)) glUniform1i(loc, *i);
        else if (const glm::vec2* v2 = std::get_if<glm::vec2>(&value)) glUniform2fv(loc, 1, glm::value_ptr(*v2));
        else if (const glm::vec3* v3 = std::get_if<glm::vec3>(&value)) glUniform3fv(loc, 1, glm::value_ptr(*v3));
        else if (const glm::vec4* v4 = std::get_if<glm::vec4>(&value)) glUniform4fv(loc, 1, glm::value_ptr(*v4));
        else if (const ShaderColor* c = std::get_if<ShaderColor>(&value)) {
            const glm::vec4 v = linear ? ColorSpace::srgb_to_linear(c->rgba) : c->rgba;
            if (c->components == 3) glUniform3fv(loc, 1, glm::value_ptr(v));
            else glUniform4fv(loc, 1, glm::value_ptr(v));
        } else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) {
            // GL 3.3 guarantees a fragment shader only 16 units. Further textures are left out,
            // but plain values after them are still set.
            if (next_unit >= 16) continue;
            glActiveTexture(GLenum(GL_TEXTURE0 + next_unit));
            glBindTexture(GL_TEXTURE_2D, resources.texture(*t, linear));
            // A null texture asks for the sampler without mipmaps.
            const bool mips = *t && (*t)->options().mipmaps;
            glBindSampler(GLuint(next_unit), resources.sampler(material.filter, material.repeat, mips));
            glUniform1i(loc, next_unit);
            // The counter is the caller's, so its next bind follows on from here.
            ++next_unit;
        }
    }
}

}  // namespace engine
