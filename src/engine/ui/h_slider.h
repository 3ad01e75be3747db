#pragma once
// A horizontal slider between min and max in steps. Dragging sets the value
// from the pointer (value_changed on every new step) and ends with
// drag_ended(changed); with the focus, Left and Right move it one step and
// end no drag.
#include "engine/ui/control.h"

namespace engine {

class HSlider : public Control {
public:
    explicit HSlider(std::string name = "HSlider") : Control(std::move(name)) {
        focusable = true;
        min_size = {120, 24};
    }

    double min_value = 0.0, max_value = 1.0, step = 0.05;

    double value() const { return _value; }
    // Snapped to the step and clamped; emits value_changed when it changed and emit is set.
    void set_value(double v, bool emit = false);
    bool dragging() const { return _dragging; }

    Signal<double> value_changed;
    Signal<> drag_started;
    Signal<bool> drag_ended;  // whether the value changed during the drag

protected:
    void _draw() override;
    bool _gui_event(const InputEvent& e, glm::vec2 local) override;
    void focus_changed(bool) override { queue_redraw(); }

private:
    double snap(double v) const;
    double value_at(float x) const;

    double _value = 0.0;
    double _drag_start_value = 0.0;
    bool _dragging = false;
};

}  // namespace engine
