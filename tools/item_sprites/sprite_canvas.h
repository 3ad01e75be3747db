#pragma once
// A small RGBA canvas for pixel-art item pictures: filled shapes, thick
// lines, a light from the top left, and a dark outline around the whole.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class SpriteCanvas {
public:
    static constexpr int SIZE = 32;

    SpriteCanvas();
    // Shapes in pixel coordinates, x right and y down; a pixel is covered when its centre is inside.
    void rect(double x0, double y0, double x1, double y1, glm::vec3 c);
    void ellipse(double cx, double cy, double rx, double ry, glm::vec3 c);
    void line(glm::dvec2 a, glm::dvec2 b, double width, glm::vec3 c);
    void polygon(const std::vector<glm::dvec2>& points, glm::vec3 c);
    void dot(int x, int y, glm::vec3 c);
    // Every covered pixel is lit towards the top left and shaded towards the bottom right.
    void shade(double amount = 0.22);
    // Clear pixels that touch a covered one take a darker form of their neighbour's colour.
    void outline();
    bool covered(int x, int y) const;
    bool save(const std::filesystem::path& file) const;
    const std::vector<uint8_t>& bytes() const { return _px; }

private:
    void set(int x, int y, glm::vec3 c, float alpha = 1.0f);
    glm::vec3 get(int x, int y) const;
    std::vector<uint8_t> _px;
};

// Colour helpers.
glm::vec3 darker(glm::vec3 c, float k = 0.6f);
glm::vec3 lighter(glm::vec3 c, float k = 0.35f);
