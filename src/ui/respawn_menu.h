#pragma once
// The respawn choice after a death offline: a black veil at 72 % over the
// game, the title, a line under it and one button per pod that can print.
// Clicks come from the hero's pointer; a button calls its choice.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/canvas_item.h"
#include "engine/scene/node.h"

namespace engine {
class CanvasLayer;
class Font;
}  // namespace engine

class RespawnMenu final : public engine::Node {
public:
    static constexpr float BUTTON_W = 520.0f;
    static constexpr float BUTTON_H = 64.0f;
    static constexpr float GAP = 10.0f;

    RespawnMenu(std::string title, std::string line, std::vector<std::string> buttons, std::function<void(int)> chosen);

    glm::dvec2 viewport_size{1280.0, 720.0};

    const std::vector<std::string>& buttons() const { return _buttons; }
    engine::Rect2 button_rect(int k) const;
    // The button under a screen point, or -1.
    int button_at(const glm::dvec2& point) const;
    // A click at a point: presses the button there; true when one was hit.
    bool click(const glm::dvec2& point);

protected:
    void _enter_tree() override;

private:
    void _draw();
    float _column_top() const;

    std::string _title, _line;
    std::vector<std::string> _buttons;
    std::function<void(int)> _chosen;
    engine::CanvasLayer* _layer = nullptr;
    engine::CanvasItem* _canvas = nullptr;
    std::shared_ptr<engine::Font> _font;
};
