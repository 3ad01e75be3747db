#pragma once
// An image of four 8-bit channels (red, green, blue, alpha), row by row from
// the top-left pixel: the form in which painted textures leave the planet code.
// The renderer uploads it; tools write it to a file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), rgba(size_t(w > 0 && h > 0 ? w * h * 4 : 0), 0) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Zero for a pixel outside the image.
    glm::u8vec4 pixel(int x, int y) const {
        if (!contains(x, y)) return glm::u8vec4(0);
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return glm::u8vec4(p[0], p[1], p[2], p[3]);
    }
};
