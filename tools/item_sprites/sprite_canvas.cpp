/*
 * Draws shapes into one SIZE × SIZE block of RGBA bytes, stored row by row from the top. Each
 * shape tests every pixel centre and writes its hits through set, so a later shape replaces an
 * earlier one without blending. Coverage is read back from the alpha byte, and shade and outline
 * find the silhouette with it. Call shade before outline, or the dark rim becomes the edge that
 * shade tints.
 */
#include "sprite_canvas.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

SpriteCanvas::SpriteCanvas() : _px(size_t(SIZE * SIZE * 4), 0) {}

glm::vec3 darker(glm::vec3 c, float k) { return c * k; }
glm::vec3 lighter(glm::vec3 c, float k) { return c + (glm::vec3(1.0f) - c) * k; }

void SpriteCanvas::set(int x, int y, glm::vec3 c, float alpha) {
    if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) return;
    uint8_t* p = &_px[size_t((y * SIZE + x) * 4)];
    // Adding 0.5 turns truncation into rounding: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the
    // product within a byte before the conversion.
    p[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[3] = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
}

glm::vec3 SpriteCanvas::get(int x, int y) const {
    // There is no bounds check here, so call it only for a pixel that covered has accepted.
    const uint8_t* p = &_px[size_t((y * SIZE + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

bool SpriteCanvas::covered(int x, int y) const {
    // Off-canvas counts as uncovered, so a shape touching the border still has edges there for
    // shade.
    return x >= 0 && y >= 0 && x < SIZE && y < SIZE && _px[size_t((y * SIZE + x) * 4 + 3)] > 127;
}

void SpriteCanvas::dot(int x, int y, glm::vec3 c) { set(x, y, c); }

void SpriteCanvas::rect(double x0, double y0, double x1, double y1, glm::vec3 c) {
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (x + 0.5 >= x0 && x + 0.5 <= x1 && y + 0.5 >= y0 && y + 0.5 <= y1) set(x, y, c);
}

void SpriteCanvas::ellipse(double cx, double cy, double rx, double ry, glm::vec3 c) {
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) set(x, y, c);
        }
}

void SpriteCanvas::line(glm::dvec2 a, glm::dvec2 b, double width, glm::vec3 c) {
    const glm::dvec2 d = b - a;
    // The floor keeps the division finite when a equals b; the line is then a round dot of
    // diameter width.
    const double len2 = std::max(d.x * d.x + d.y * d.y, 1e-9);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const glm::dvec2 p{x + 0.5, y + 0.5};
            const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0);
            const glm::dvec2 q = a + d * t;
            if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) <= width * width * 0.25) set(x, y, c);
        }
}

void SpriteCanvas::polygon(const std::vector<glm::dvec2>& pts, glm::vec3 c) {
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                // Even-odd rule: each edge crossed to the right of the centre flips the state. A
                // horizontal edge fails the first test, so the division never sees a zero height.
                if ((pts[i].y > py) != (pts[j].y > py) &&
                    px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    in = !in;
            }
            if (in) set(x, y, c);
        }
}

void SpriteCanvas::shade(double amount) {
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            if (!covered(x, y)) continue;
            // Edges facing the light catch it; those turned away fall into shade.
            const bool lit = !covered(x - 1, y) || !covered(x, y - 1);
            const bool dim = !covered(x + 1, y) || !covered(x, y + 1);
            glm::vec3 c = get(x, y);
            // A pixel with edges on both sides, as in a one-pixel line, keeps its colour.
            // Otherwise, at 0.22, a channel of 0.5 becomes 0.61 or 0.39.
            if (lit && !dim) c = lighter(c, float(amount));
            else if (dim && !lit) c = darker(c, float(1.0 - amount));
            set(x, y, c);
        }
}

void SpriteCanvas::outline() {
    // Rim pixels are collected first and written afterwards. Written at once, they would count as
    // covered and the rim would creep right and down during the scan.
    std::vector<uint8_t> edge(size_t(SIZE * SIZE), 0);
    std::vector<glm::vec3> colour(size_t(SIZE * SIZE));
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            if (covered(x, y)) continue;
            const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
                if (covered(nx[k], ny[k])) {
                    edge[size_t(y * SIZE + x)] = 1;
                    colour[size_t(y * SIZE + x)] = darker(get(nx[k], ny[k]), 0.28f);
                    break;
                }
        }
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (edge[size_t(y * SIZE + x)]) set(x, y, colour[size_t(y * SIZE + x)]);
}

bool SpriteCanvas::save(const std::filesystem::path& file) const {
    return stbi_write_png(file.string().c_str(), SIZE, SIZE, 4, _px.data(), SIZE * 4) != 0;
}
