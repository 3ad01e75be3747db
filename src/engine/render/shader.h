#pragma once
// GLSL we write for a surface, a sky or a canvas item. The code declares its
// uniforms (with defaults: `uniform float wind = 1.0;`) and defines the
// stage functions that apply, which read and write the built-ins:
//
// Spatial: void vertex()   VERTEX, NORMAL (local), UV, COLOR, TIME,
//                          MODEL_MATRIX (world, instance included),
//                          INSTANCE_ORIGIN, CAMERA_POSITION (world)
//          void fragment() ALBEDO, ALPHA, EMISSION, ROUGHNESS, METALLIC,
//                          SPECULAR, NORMAL (world), UV, COLOR, TIME,
//                          WORLD_POSITION, VIEW_DISTANCE, FRAGCOORD,
//                          FRONT_FACING, INSTANCE_ORIGIN, CAMERA_POSITION
// Sky:     void sky()      EYEDIR, COLOR, TIME, LIGHT0_DIRECTION (toward the
//                          light), LIGHT0_ENABLED, AT_CUBEMAP_PASS, SCREEN_UV
// Canvas:  void fragment() COLOR, UV, TEXTURE, SCREEN_UV, TIME
//
//          float light(vec3 normal, vec3 to_light, bool directional)
//                          optional: how much of each light reaches the
//                          surface, in place of max(dot(normal, to_light), 0)
//                          (attenuation and shadows still apply)
// On a surface drawn from both sides, NORMAL is already flipped for back
// faces when fragment() starts (FRONT_FACING tells which side).
// Spatial and sky code work on linear light: colour textures and colour
// parameters (ShaderMaterial::set_color) arrive decoded, and colour
// constants written in the code go through srgb_to_linear(). Canvas code
// works on the sRGB colours as given.
// Every stage is optional: a missing vertex() keeps
// the mesh as it is and a missing fragment() keeps the defaults.
#include <string>

namespace engine {

enum class ShaderMode { Spatial, Sky, Canvas };

class Shader {
public:
    Shader(ShaderMode mode, std::string code);
    ShaderMode mode() const { return _mode; }
    const std::string& code() const { return _code; }
    bool has_vertex() const { return _has_vertex; }
    bool has_fragment() const { return _has_fragment; }
    bool has_sky() const { return _has_sky; }
    bool has_light() const { return _has_light; }

private:
    ShaderMode _mode;
    std::string _code;
    bool _has_vertex = false, _has_fragment = false, _has_sky = false, _has_light = false;
};

}  // namespace engine
