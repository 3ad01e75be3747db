#pragma once
// A canvas layer of controls: once a frame it lays out every visible control
// against the viewport and refills the draw commands that changed. It answers
// which control lies under a screen point and routes pointer and key events:
// the control under the pointer first, then up its parents while they pass
// events on; the control a press started on keeps the pointer until the
// release (sliders, buttons); keys go to the control with the focus.
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/font.h"
#include "engine/scene/signal.h"

namespace engine {

class Control;
class Label;

class UiCanvas : public CanvasLayer {
public:
    static constexpr double TOOLTIP_DELAY = 0.6;
    static constexpr int MOUSE_POINTER = -1;  // the pointer id of the mouse; fingers are 0 and up

    explicit UiCanvas(std::string name = "UiCanvas", int layer_order = 1);
    ~UiCanvas() override;

    // Screen size in pixels; the client keeps it current.
    glm::dvec2 viewport_size{1280.0, 720.0};

    // The shipped text font (with the symbol fallback), loaded on first use.
    const std::shared_ptr<Font>& font();
    void set_font(std::shared_ptr<Font> f) { _font = std::move(f); }

    // Lays out and redraws; runs every frame, callable at any time.
    void update_layout();

    // The topmost shown control under the point that does not ignore the pointer.
    Control* control_at(glm::vec2 screen_px);
    // Routes one event; true when some control used or stopped it.
    bool gui_event(const InputEvent& e);

    Control* focus_owner() const;
    void grab_focus(Control* c);
    void release_focus();
    // The control a pointer press began on, while that pointer is down.
    Control* pointer_owner(int pointer) const;

    // The tooltip label (made on first hover over a control with a tooltip).
    Label* tooltip_label() const { return _tooltip; }

protected:
    void _process(double delta_seconds) override;

private:
    struct Held {
        Control* control = nullptr;
        AliveToken alive;
    };
    static int pointer_of(const InputEvent& e);
    Control* live(const Held& h) const;
    bool route_up(Control* c, const InputEvent& e, bool wheel);
    void hover(Control* c);

    std::shared_ptr<Font> _font;
    bool _font_tried = false;
    std::map<int, Held> _captured;
    Held _focus, _hovered;
    double _hover_time = 0.0;
    Label* _tooltip = nullptr;
};

}  // namespace engine
