#pragma once
// GLSL of the backend: the templates our own stage functions are inserted
// into (see engine/render/shader.h for the built-ins they see), the standard
// material written as such a function, and the post-processing passes.
#include <string>

namespace engine {

inline constexpr int MAX_FRAME_LIGHTS = 16;
inline constexpr int SHADOW_CASCADES = 3;

struct GlShaderSources {
    // defines: lines such as "#define SHADOW_PASS\n".
    static std::string spatial_vertex(const std::string& user_code, const std::string& defines);
    static std::string spatial_fragment(const std::string& user_code, const std::string& defines);
    static const std::string& standard_material_code();

    static const std::string& fullscreen_vertex();
    static std::string sky_fragment(const std::string& user_code);
    static const std::string& gradient_sky_code();
    static const std::string& irradiance_fragment();

    static const std::string& canvas_vertex();
    static std::string canvas_fragment(const std::string& user_code);

    static const std::string& glow_bright_fragment();
    static const std::string& blur_fragment();
    static const std::string& final_fragment();
};

}  // namespace engine
