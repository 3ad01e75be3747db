#pragma once
// The drawing service. The client makes a GL renderer for its window; the
// server, bots and tests make the null renderer, which walks the same scene,
// culls and counts, and touches no GPU.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/image.h"
#include "engine/render/render_quality.h"

namespace engine {

class Node;
class Window;

struct RenderSettings {
    float render_scale = 1.0f;      // the 3D view at this fraction of the window, upscaled
    int max_lights = 16;            // per frame, directional lights first
    // Small things (bounding radius up to small_radius metres) are not drawn
    // beyond small_range metres, where they would cover a few pixels: a crate
    // or an apple far off costs a draw of its own but shows as a speck.
    double small_radius = 1.5;
    double small_range = 120.0;
    int shadow_map_size = 2048;     // texels along the side of each shadow cascade
    bool soft_shadows = true;       // the 3 x 3 tent of shadow lookups, else one filtered lookup
    bool force_split_depth = false; // use the split far pass even where reversed-Z works
    std::optional<double> fixed_time;  // shader TIME; real seconds since start when unset
    double max_fps = 0.0;           // frame-rate cap the main loop applies; 0 = none
    // Background when the scene has no WorldEnvironment (then nothing is tone mapped).
    glm::vec3 default_clear_color{0.3f, 0.3f, 0.3f};
};

struct RenderStats {
    int64_t draw_calls = 0;    // every pass: the view's and the shadow cascades'
    int64_t shadow_draws = 0;  // of those, the shadow cascades'
    int64_t primitives = 0;
    int64_t nodes = 0;        // nodes visited
    int64_t instances = 0;    // 3D draw items drawn
    int64_t canvas_items = 0;
    int64_t lights = 0;
    double frame_ms = 0;      // wall time between the last two frames
    double render_cpu_ms = 0; // main-thread time inside render()
    double process_ms = 0;    // the scene tree's frame, as reported by the caller
    double physics_ms = 0;    // the tree's last physics step, as reported by the caller
    int64_t video_memory_bytes = 0;  // in use, where the driver tells; else 0
    int64_t material_programs = 0;   // the 3D materials' shader builds the backend holds
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual bool has_gpu() const = 0;
    // Draws the scene under root into the window (size in pixels).
    virtual void render(Node* root, glm::ivec2 window_size) = 0;
    // The last frame, RGBA8, top row first; empty without a GPU. Read it
    // after render() and before the window swaps.
    virtual Image read_frame() = 0;
    bool save_screenshot(const std::filesystem::path& path) { return read_frame().save_png(path); }

    RenderSettings settings;
    // The tier create_renderer chose from the GPU; it set the settings' shadow map and filter.
    RenderQuality quality() const { return _quality; }
    void set_quality(RenderQuality q) { _quality = q; }
    const RenderStats& stats() const { return _stats; }
    // The caller times the tree's frame; it shows in the next stats.
    void report_process_time(double ms) { _process_ms = ms; }
    void report_physics_time(double ms) { _physics_ms = ms; }

protected:
    RenderStats _stats;
    RenderQuality _quality = RenderQuality::FULL;
    double _process_ms = 0;
    double _physics_ms = 0;
};

// The GL renderer when the window has a GL context, else the null renderer;
// the quality tier follows the GL renderer's name.
std::unique_ptr<Renderer> create_renderer(Window* window, RenderSettings settings = {});

}  // namespace engine
