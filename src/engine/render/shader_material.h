#pragma once
// A material drawn by a Shader of ours; parameters are set by uniform name.
// Unknown names are kept and simply unused, as a GLSL compiler may drop an
// uniform the code never reads.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {

// A colour parameter, given in sRGB as authored. A surface or sky shader
// receives it decoded to linear (alpha as it is), a canvas shader as given.
// It sets a vec3 uniform when made from three components, else a vec4.
struct ShaderColor {
    explicit ShaderColor(glm::vec3 c) : rgba(c, 1.0f), components(3) {}
    explicit ShaderColor(glm::vec4 c) : rgba(c), components(4) {}
    glm::vec4 rgba;
    int components;
};

// Plain vectors are data and reach the shader as they are; colours go
// through ShaderColor (set_color).
using ShaderParam = std::variant<float, int, glm::vec2, glm::vec3, glm::vec4, std::shared_ptr<Texture>, ShaderColor>;

class ShaderMaterial final : public Material {
public:
    ShaderMaterial() = default;
    explicit ShaderMaterial(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    void set_shader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }

    void set_param(const std::string& name, ShaderParam value) { _params[name] = std::move(value); }
    void set_color(const std::string& name, glm::vec3 srgb) { _params.insert_or_assign(name, ShaderColor(srgb)); }
    void set_color(const std::string& name, glm::vec4 srgb) { _params.insert_or_assign(name, ShaderColor(srgb)); }
    const ShaderParam* param(const std::string& name) const {
        auto it = _params.find(name);
        return it == _params.end() ? nullptr : &it->second;
    }
    const std::map<std::string, ShaderParam>& params() const { return _params; }
    // How texture parameters are sampled.
    TextureFilter filter = TextureFilter::Linear;
    bool repeat = true;

private:
    std::shared_ptr<Shader> _shader;
    std::map<std::string, ShaderParam> _params;
};

}  // namespace engine
