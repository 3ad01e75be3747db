#pragma once
// The heart and food icons of the vitals rows: the sprite from the resource
// folder when it loads (at most 64 px wide), darkened from the fill on, or a
// small painted icon with a dark outline when the sprite is missing or broken.
#include <filesystem>

#include <glm/vec3.hpp>

#include "engine/render/image.h"

class HudIcons {
public:
    static constexpr int DRAWN_PX = 18;
    static constexpr int SPRITE_MAX_PX = 64;

    static engine::Image heart_image(double fill, const std::filesystem::path& sprite);
    static engine::Image food_image(double fill, const std::filesystem::path& sprite);
    static engine::Image heart_image_drawn(double fill);
    static engine::Image food_image_drawn(double fill);
    // Every clear pixel that touches an opaque one (left, right, above, below) takes the colour.
    static void outline(engine::Image& img, glm::vec3 color);
};
