#pragma once
// The drawing surface of the interface. A canvas item keeps a list of draw
// commands in its own pixel space (y down, offset by its position and its
// canvas ancestors'); widgets clear and refill it when they change. Items
// draw in tree order, sorted by z index (added to the parent item's), and
// children inherit visibility, modulate and the clipping rectangle.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/font.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace engine {

struct CanvasCommand {
    enum class Kind { Rect, TextureRect, Line, Text };
    Kind kind = Kind::Rect;
    glm::vec2 a{0}, b{0};  // rect: position and size; line: ends
    glm::vec4 color{1};
    std::shared_ptr<Texture> texture;
    glm::vec2 uv0{0}, uv1{1};
    float width = 1.0f;  // line width
    std::shared_ptr<Font> font;
    std::string text;
    float font_size = 16.0f;
    float outline = 0.0f;  // outline width in pixels
    glm::vec4 outline_color{0, 0, 0, 1};
};

struct Rect2 {
    glm::vec2 position{0};
    glm::vec2 size{0};
};

class CanvasItem : public Node {
public:
    explicit CanvasItem(std::string name = "CanvasItem") : Node(std::move(name)) {}

    bool visible = true;
    int z_index = 0;
    bool z_relative = true;
    glm::vec2 position{0};
    glm::vec4 modulate{1};
    bool clip_children = false;  // clip self and children to clip_rect (local)
    Rect2 clip_rect;
    std::shared_ptr<ShaderMaterial> material;  // a Canvas-mode shader

    void clear_commands() { _commands.clear(); }
    void draw_rect(Rect2 rect, glm::vec4 color);
    void draw_texture_rect(const std::shared_ptr<Texture>& texture, Rect2 rect, glm::vec4 modulate = glm::vec4(1));
    // region in texture pixels
    void draw_texture_rect_region(const std::shared_ptr<Texture>& texture, Rect2 rect, Rect2 region,
                                  glm::vec4 modulate = glm::vec4(1));
    void draw_line(glm::vec2 from, glm::vec2 to, glm::vec4 color, float width = 1.0f);
    // position is the top-left corner of the text box.
    void draw_string(const std::shared_ptr<Font>& font, glm::vec2 position, std::string text, float size_px,
                     glm::vec4 color = glm::vec4(1), float outline_px = 0.0f,
                     glm::vec4 outline_color = glm::vec4(0, 0, 0, 1));

    const std::vector<CanvasCommand>& commands() const { return _commands; }

private:
    std::vector<CanvasCommand> _commands;
};

}  // namespace engine
