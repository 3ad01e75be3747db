/*
 * Draws two small pictures pixel by pixel into a fresh image that is returned by value. In the
 * soup later strokes overwrite earlier ones, so the order of the calls is the layering; in the
 * sapling no pixel is painted twice.
 */
#include "items/item_icons.h"

namespace {

using engine::PixelImage;
using engine::Rgba;

struct Px {
    int x, y;
};

Rgba rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
// Keeps alpha and does not clamp, so a factor above 1 can push a channel past 1.
Rgba scaled(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void put(PixelImage& img, std::initializer_list<Px> points, Rgba c) {
    for (const Px& p : points) img.set_pixel(p.x, p.y, c);
}

// Both ends are painted; x0 above x1 paints nothing.
void row(PixelImage& img, int y, int x0, int x1, Rgba c) {
    for (int x = x0; x <= x1; ++x) img.set_pixel(x, y, c);
}

}  // namespace

PixelImage ItemIcons::paint_mushroom_soup() {
    PixelImage img(SIZE, SIZE);
    const Rgba bowl = rgb(0.86f, 0.84f, 0.8f);
    const Rgba bowl_shade = rgb(0.62f, 0.6f, 0.58f);
    const Rgba broth = rgb(0.58f, 0.4f, 0.2f);
    // The bowl narrows by one pixel a side per row; its lowest rows lie in shade.
    for (int y = 8; y <= 13; ++y) {
        // Half the width: y = 8 gives 6 and x = 2 to 13, y = 13 gives 1 and x = 7 to 8.
        const int h = 14 - y;
        row(img, y, 8 - h, 8 + h - 1, y <= 11 ? bowl : bowl_shade);
    }
    row(img, 14, 6, 9, bowl_shade);
    // Broth inside the rim: x = 2 and 13 of row 8 keep the bowl colour.
    row(img, 8, 3, 12, broth);
    row(img, 7, 3, 12, scaled(broth, 0.88f));
    // The pieces floating in the soup must follow both broth rows, or the broth would cover them.
    put(img, {{5, 7}}, rgb(0.92f, 0.88f, 0.8f));
    put(img, {{6, 7}}, rgb(0.78f, 0.62f, 0.46f));
    put(img, {{9, 7}, {10, 7}}, rgb(0.88f, 0.76f, 0.46f));
    put(img, {{7, 8}, {11, 8}}, rgb(0.34f, 0.62f, 0.26f));
    put(img, {{6, 5}, {5, 4}, {6, 3}, {9, 5}, {10, 4}, {9, 3}, {10, 2}}, {1.0f, 1.0f, 1.0f, 0.55f});
    return img;
}

PixelImage ItemIcons::paint_sapling() {
    PixelImage img(SIZE, SIZE);
    const Rgba stem = rgb(0.42f, 0.3f, 0.16f);
    const Rgba leaf = rgb(0.32f, 0.62f, 0.24f);
    const Rgba lit = rgb(0.46f, 0.76f, 0.32f);
    for (int y = 7; y <= 14; ++y) img.set_pixel(8, y, stem);
    // A darker second column thickens the lowest four rows of the stem.
    for (int y = 11; y <= 14; ++y) img.set_pixel(7, y, scaled(stem, 0.85f));
    put(img, {{5, 7}, {6, 6}, {6, 7}, {7, 6}, {4, 8}, {5, 8}, {6, 8}}, leaf);
    put(img, {{9, 5}, {10, 5}, {9, 6}, {10, 6}, {11, 6}, {9, 7}, {10, 7}}, lit);
    put(img, {{8, 4}}, lit);
    put(img, {{8, 5}, {8, 6}}, leaf);
    return img;
}
