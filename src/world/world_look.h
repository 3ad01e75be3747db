#pragma once
// The look of the planet: the block atlas and the four chunk materials, the
// environment (tone mapping, glow, depth fog from the render distance,
// adjustments), the sun and moon lit by the sky clock every frame, and the
// painted sphere that stands in for the planet in space.
#include <memory>

#include "engine/render/environment.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "world/world_component.h"

namespace engine {
class MeshInstance3D;
class Image;
}

class WorldLook final : public WorldComponent {
public:
    static constexpr double PROXY_RADIUS = 2997.0;
    static constexpr int PROXY_W = 512;
    static constexpr int PROXY_H = 256;
    // The "shadows" setting, off on phones.
    static bool sun_shadows(World& world);

    std::string_view component_name() const override { return "world_look"; }
    void clear_planet(World& world) override;
    void prepare_planet(World& world) override;

    void build_materials(World& world);
    void build_environment(World& world);
    void set_space_mode(World& world, bool on);
    // Paints the proxy image (pure: heights from noise slot 0).
    static engine::Image paint_proxy(World& world);
    // Fog range of a render distance: 0.55 and 0.97 of its metres.
    void set_fog_range(int render_distance);
    void set_brightness(double b);
    // The sun light and the sky's local up for a sun in that direction (the
    // sky clock's, unit); the sky's part calls it every frame.
    void update_lights(World& world, const glm::dvec3& sun);
    // The cave darkness's factors on what the sky clock set this frame.
    void sky_dimmed(World& world, const SkyDimming& d) override;

    std::shared_ptr<engine::Texture> atlas;
    std::shared_ptr<engine::StandardMaterial> solid_material;
    std::shared_ptr<engine::StandardMaterial> water_material;
    std::shared_ptr<engine::ShaderMaterial> terrain_material;
    std::shared_ptr<engine::ShaderMaterial> water_wave_material;
    // What chunk meshes are drawn with: the shaders, or the plain materials
    // when a shader material is missing.
    std::shared_ptr<engine::Material> chunk_solid_material() const;
    std::shared_ptr<engine::Material> chunk_water_material() const;
    // Empty or nullptr before the planet's look is built.
    const std::shared_ptr<engine::Environment>& env() const { return _env; }
    engine::DirectionalLight3D* sun_light() const { return _sun_light; }
    engine::DirectionalLight3D* moon_light() const { return _moon_light; }
    engine::MeshInstance3D* proxy() const { return _proxy; }
    int proxy_paint_count() const { return _proxy_paints; }

private:
    void _build_proxy(World& world);
    std::shared_ptr<engine::Environment> _env;
    engine::DirectionalLight3D* _sun_light = nullptr;
    engine::DirectionalLight3D* _moon_light = nullptr;
    engine::MeshInstance3D* _proxy = nullptr;
    // A value the sky clock sets, and what the dimming last wrote over it: a
    // value that differs from the written one is the sky clock's new base.
    template <class T>
    struct Dimmed {
        T base{};
        T written{};
        bool seen = false;
        T apply(const T& current, double k) {
            if (!seen || current != written) base = current;
            seen = true;
            written = T(base * float(k));
            return written;
        }
    };
    Dimmed<float> _sun_dim, _moon_dim, _ambient_dim, _background_dim;
    Dimmed<glm::vec3> _fog_dim, _fill_dim;
    void _free_proxy(World& world);
    int _proxy_paints = 0;
};
