#pragma once
// The canvas shaders of the full-screen overlays: the green toxin haze from
// the edges, the flames of the burn veil, and the rifle's scope picture.
#include <memory>
#include <string>

#include "engine/render/shader.h"

namespace engine {
class ColorRect;
class Control;
class ShaderMaterial;
}  // namespace engine

class HudShaders {
public:
    // Uniforms: strength (overall opacity), t (seconds).
    static std::shared_ptr<engine::Shader> haze();
    // Uniform: amount 0..1; uses TIME.
    static std::shared_ptr<engine::Shader> burn();
    // Uniform: aspect (width / height), so the view stays a circle.
    static std::shared_ptr<engine::Shader> scope();
    // A rect over the whole of parent drawn with `mat`; it lets every click through.
    static engine::ColorRect* full_screen(engine::Control* parent, std::string name,
                                          const std::shared_ptr<engine::ShaderMaterial>& mat);
};
