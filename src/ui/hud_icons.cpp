#include "ui/hud_icons.h"

#include <cmath>
#include <system_error>
#include <vector>

namespace {

// The sprite as RGBA8, scaled down when wider than the icon limit; empty
// when it is missing, broken or has no pixels.
engine::Image load_sprite(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return {};
    engine::Image img = engine::Image::load_png(path);
    if (img.empty()) return {};
    img = img.converted(engine::ImageFormat::RGBA8);
    if (img.width() > HudIcons::SPRITE_MAX_PX)
        img = img.resized(HudIcons::SPRITE_MAX_PX, HudIcons::SPRITE_MAX_PX, engine::ResizeFilter::Lanczos);
    return img;
}

// Pixels from the fill column on (x / width >= fill) are darkened by the factors.
engine::Image darkened(engine::Image img, double fill, glm::vec3 k) {
    if (fill >= 0.99) return img;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            glm::vec4 p = img.get_pixel(x, y);
            if (p.a < 0.05f || double(x) / img.width() < fill) continue;
            img.set_pixel(x, y, {p.r * k.r, p.g * k.g, p.b * k.b, p.a});
        }
    return img;
}

}  // namespace

engine::Image HudIcons::heart_image(double fill, const std::filesystem::path& sprite) {
    engine::Image img = load_sprite(sprite);
    if (img.empty()) return heart_image_drawn(fill);
    return darkened(std::move(img), fill, {0.22f, 0.16f, 0.16f});
}

engine::Image HudIcons::food_image(double fill, const std::filesystem::path& sprite) {
    engine::Image img = load_sprite(sprite);
    if (img.empty()) return food_image_drawn(fill);
    return darkened(std::move(img), fill, {0.22f, 0.20f, 0.20f});
}

engine::Image HudIcons::heart_image_drawn(double fill) {
    const int n = DRAWN_PX;
    engine::Image img(n, n, engine::ImageFormat::RGBA8);
    // The curve spans 2.27 units across and from -1 to 1.24 upwards: at this
    // scale and height it fits with a pixel to spare for the outline. Larger
    // and centred higher, its lobes and the notch between them fell off the
    // top edge and the heart read as a flat-topped shield.
    const double k = 0.40 * n, centre_y = 0.55 * (n - 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = (x - (n - 1) / 2.0) / k;
            const double v = -(y - centre_y) / k;
            const double a = u * u + v * v - 1.0;
            if (a * a * a - u * u * v * v * v > 0.0) continue;
            const bool lit = double(x) / n < fill;
            glm::vec3 c = lit ? glm::vec3(0.86f, 0.12f, 0.14f) : glm::vec3(0.16f, 0.10f, 0.11f);
            if (lit && x < 9 && y < 9 && (x + y) % 5 == 0) c = {1.0f, 0.45f, 0.42f};
            img.set_pixel(x, y, glm::vec4(c, 1.0f));
        }
    outline(img, {0.05f, 0.03f, 0.03f});
    return img;
}

engine::Image HudIcons::food_image_drawn(double fill) {
    const int n = DRAWN_PX;
    engine::Image img(n, n, engine::ImageFormat::RGBA8);
    const double cx = 0.56 * n, cy = 0.52 * n, rx = 0.34 * n, ry = 0.4 * n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy > 1.0) continue;
            const bool lit = double(x) / n < fill;
            glm::vec3 c = !lit ? glm::vec3(0.14f, 0.10f, 0.08f)
                               : dy < -0.35 ? glm::vec3(0.76f, 0.45f, 0.26f) : glm::vec3(0.62f, 0.32f, 0.18f);
            img.set_pixel(x, y, glm::vec4(c, 1.0f));
        }
    for (int x = 2; x <= 7; ++x) {
        const bool lit = double(x) / n < fill;
        const int y = 11 - x / 2;
        img.set_pixel(x, y, lit ? glm::vec4(0.92f, 0.90f, 0.84f, 1.0f) : glm::vec4(0.22f, 0.21f, 0.20f, 1.0f));
        img.set_pixel(x, y + 1, lit ? glm::vec4(0.80f, 0.78f, 0.72f, 1.0f) : glm::vec4(0.18f, 0.17f, 0.16f, 1.0f));
    }
    outline(img, {0.05f, 0.03f, 0.03f});
    return img;
}

void HudIcons::outline(engine::Image& img, glm::vec3 color) {
    const int n = img.width();
    const int h = std::min(img.height(), n);
    std::vector<bool> solid(size_t(n) * size_t(std::max(h, 0)), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < n; ++x) solid[size_t(y) * n + x] = img.get_pixel(x, y).a > 0.5f;
    auto is_solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < h && solid[size_t(y) * n + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < n; ++x)
            if (!is_solid(x, y) && (is_solid(x - 1, y) || is_solid(x + 1, y) || is_solid(x, y - 1) || is_solid(x, y + 1)))
                img.set_pixel(x, y, glm::vec4(color, 1.0f));
}
