#pragma once
// The settings the World reads, checked: a value of the wrong kind or outside
// its range gives a warning and a sound value, so a hand-edited settings file
// can never hang the game or exhaust memory.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/files/key_file.h"
#include "engine/render/render_quality.h"

class WorldSettings {
public:
    static constexpr int RENDER_DISTANCE_MIN = 2;
    static constexpr int RENDER_DISTANCE_MAX = 16;
    static constexpr double RENDER_SCALE_DEFAULT = 0.7;

    // The raw value of a setting, or nothing when it is not set.
    using Source = std::function<std::optional<engine::KeyValue>(std::string_view key)>;

    static int render_distance(const Source& src, int fallback);
    static double render_scale(const Source& src);   // 0.25..1.0, fallback RENDER_SCALE_DEFAULT
    static double brightness(const Source& src);     // 0.6..1.6, fallback 1.0
    // The scale the 3D view is drawn at: the player's render scale, except
    // that the default gives way to the renderer's tier (lower for a
    // software rasteriser). A player who picked another value keeps it.
    static double view_scale(double render_scale, engine::RenderQuality quality);
    static bool flag(const Source& src, std::string_view key, bool fallback);
    static double real(const Source& src, std::string_view key, double fallback, double lo, double hi);
};
