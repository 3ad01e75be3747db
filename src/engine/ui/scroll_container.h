#pragma once
// A vertical scroll area: its first child control is as wide as the area and
// as tall as it needs; the area shows a window of it, clipped, moved by the
// wheel over any child that lets the wheel pass, or by dragging the bar.
#include "engine/ui/control.h"

namespace engine {

class ScrollContainer : public Control {
public:
    static constexpr float WHEEL_STEP = 48.0f;
    static constexpr float BAR_W = 8.0f;

    explicit ScrollContainer(std::string name = "Scroll") : Control(std::move(name)) { clip_children = true; }

    bool show_bar = true;  // off: scrolled by the wheel, drags or code only

    float scroll() const { return _scroll; }
    void set_scroll(float px);
    float max_scroll() const { return _max_scroll; }

    glm::vec2 content_min_size() override { return {0, 0}; }
    void arrange() override;

protected:
    void _draw() override;
    bool _gui_event(const InputEvent& e, glm::vec2 local) override;

private:
    Control* content() const;
    float _scroll = 0.0f, _max_scroll = 0.0f;
    bool _bar_drag = false;
};

}  // namespace engine
