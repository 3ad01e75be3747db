#pragma once
// The sleep veil: a black screen with a growing row of Z letters over the
// short offline sleep in a bed. Fully black until the last half second,
// then it fades while the letters stay.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/node.h"

namespace engine {
class CanvasItem;
class CanvasLayer;
class Font;
}  // namespace engine

class SleepVeil final : public engine::Node {
public:
    static constexpr float FONT_PX = 54.0f;

    SleepVeil() : engine::Node("SleepVeil") {}

    glm::dvec2 viewport_size{1280.0, 720.0};

    void start_sleep(double seconds);
    void update_sleep(double delta);
    bool shown() const { return _shown; }
    const std::string& text() const { return _text; }
    double veil_alpha() const;

protected:
    void _enter_tree() override;
    void _process(double delta) override { update_sleep(delta); }

private:
    void _draw();

    double _sleep_t = 0.0;
    bool _shown = false;
    std::string _text;
    engine::CanvasLayer* _layer = nullptr;
    engine::CanvasItem* _canvas = nullptr;
    std::shared_ptr<engine::Font> _font;
};
