#pragma once
// The base of every widget: a canvas item with a rectangle laid out from
// anchors (fractions of the parent's size) and offsets (pixels), size flags
// for containers, a pointer filter and a redraw hook. Controls draw in their
// own pixel space; the UiCanvas lays out and redraws them once a frame.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/input/input_event.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/font.h"
#include "engine/scene/signal.h"

namespace engine {

class UiCanvas;

// STOP takes pointer events and ends their way up; PASS takes them and lets
// the ones it does not use go on to its parents; IGNORE is never a target
// (and never counts as interface under the pointer).
enum class MouseFilter : uint8_t { STOP, PASS, IGNORE };

// Size flags, read by the containers that place a child.
enum SizeFlag : uint8_t { SIZE_FILL = 1, SIZE_EXPAND = 2, SIZE_SHRINK_CENTER = 4, SIZE_SHRINK_END = 8 };

enum class HAlign : uint8_t { LEFT, CENTER, RIGHT };
enum class VAlign : uint8_t { TOP, CENTER, BOTTOM };

class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");

    float anchor_left = 0, anchor_top = 0, anchor_right = 0, anchor_bottom = 0;
    float offset_left = 0, offset_top = 0, offset_right = 0, offset_bottom = 0;
    glm::vec2 min_size{0};  // the least size a layout may give
    uint8_t h_flags = SIZE_FILL, v_flags = SIZE_FILL;
    float stretch_ratio = 1.0f;
    MouseFilter mouse_filter = MouseFilter::STOP;
    bool focusable = false;
    std::string tooltip;

    void set_anchors(float left, float top, float right, float bottom);
    void set_offsets(float left, float top, float right, float bottom);
    // Anchors to the parent's corners, no offsets.
    void set_full_rect();
    // Anchored top-left: a fixed rectangle in the parent.
    void set_rect(glm::vec2 position_px, glm::vec2 size_px);
    // Anchored at one point of the parent (fractions), given as the offsets of
    // the rectangle from that point.
    void set_around(glm::vec2 anchor, glm::vec2 from_px, glm::vec2 to_px);
    // Drawn above its siblings: the last child of its parent.
    void move_to_front();

    void set_visible(bool on) { visible = on; }
    bool is_visible_in_tree() const;

    glm::vec2 size() const { return _size; }
    // The rectangle in screen pixels (the sum of canvas positions above it).
    Rect2 global_rect() const;
    bool has_point(glm::vec2 screen_px) const;

    // What the content needs; the layout never goes below max(min_size, this).
    virtual glm::vec2 content_min_size() { return {0, 0}; }
    glm::vec2 combined_min_size();

    // Draw commands are rebuilt before the next frame is drawn.
    void queue_redraw() { _redraw = true; }
    bool redraw_pending() const { return _redraw; }

    // The font this control draws with: its own, else its canvas's.
    std::shared_ptr<Font> font;
    const std::shared_ptr<Font>& used_font();

    Signal<const InputEvent&> gui_input;  // every pointer event that reaches it
    Signal<> resized;

    // --- called by the UiCanvas and the containers
    // Places the control at a rectangle of its parent's space.
    void place(glm::vec2 position_px, glm::vec2 size_px);
    // The size it is about to get, so that width-dependent content (wrapped
    // text, flows) measures against it; place() follows and makes it final.
    void pre_size(glm::vec2 size_px) { _size = glm::max(size_px, glm::vec2(0)); }
    void layout_anchored(glm::vec2 parent_size);
    // Containers place their children here.
    virtual void arrange() {}
    // Refills the draw commands (the size is final).
    void redraw_now();
    // A pointer or key event for this control; true when it used it.
    bool handle_event(const InputEvent& e, glm::vec2 local_px);
    virtual void focus_changed(bool /*has_focus*/) {}
    virtual void hover_changed(bool /*hovered*/) {}
    bool placed_by_parent = false;

protected:
    virtual void _draw() {}
    virtual bool _gui_event(const InputEvent& /*e*/, glm::vec2 /*local_px*/) { return false; }
    UiCanvas* canvas() const;

private:
    glm::vec2 _size{0};
    bool _redraw = true;
};

// The child control at index, or nullptr (children that are not controls are skipped).
Control* as_control(Node* n);

}  // namespace engine
