/*
 * Computes where a control sits and how big it is, and answers questions about visibility, hit
 * testing and fonts by walking up its parents. Anchors and offsets are only stored by the setters;
 * layout_anchored() turns them into a rectangle and passes it to place(), which containers also
 * call for their children. A size change there marks the control for redraw, and redraw_now() then
 * rebuilds its draw commands.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/ui/ui_canvas.h"

namespace engine {

Control::Control(std::string name) : CanvasItem(std::move(name)) {}

// Gives nullptr for a null node as well as for one that is not a control.
Control* as_control(Node* n) { return dynamic_cast<Control*>(n); }

void Control::set_anchors(float left, float top, float right, float bottom) {
    anchor_left = left;
    anchor_top = top;
    anchor_right = right;
    anchor_bottom = bottom;
}

void Control::set_offsets(float left, float top, float right, float bottom) {
    offset_left = left;
    offset_top = top;
    offset_right = right;
    offset_bottom = bottom;
}

void Control::set_full_rect() {
    set_anchors(0, 0, 1, 1);
    set_offsets(0, 0, 0, 0);
}

// With all anchors at 0 the offsets are the edges themselves: position 10, 20 and size 100, 30
// store 10, 20, 110, 50.
void Control::set_rect(glm::vec2 p, glm::vec2 s) {
    set_anchors(0, 0, 0, 0);
    set_offsets(p.x, p.y, p.x + s.x, p.y + s.y);
}

void Control::set_around(glm::vec2 anchor, glm::vec2 from, glm::vec2 to) {
    // Both corners share one anchor, so the rectangle's size does not follow the parent's.
    set_anchors(anchor.x, anchor.y, anchor.x, anchor.y);
    set_offsets(from.x, from.y, to.x, to.y);
}

void Control::move_to_front() {
    if (Node* p = parent()) p->move_child(this, p->child_count() - 1);
}

// One hidden canvas item or layer on the way up hides everything below it, whatever the control's
// own flag says.
bool Control::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const CanvasItem*>(n); c && !c->visible) return false;
        if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->visible) return false;
    }
    return true;
}

Rect2 Control::global_rect() const {
    glm::vec2 at{0};
    for (const Node* n = this; n; n = n->parent())
        if (auto* c = dynamic_cast<const CanvasItem*>(n)) at += c->position;
    return {at, _size};
}

bool Control::has_point(glm::vec2 p) const {
    const Rect2 r = global_rect();
    // Left and top edges are inside, right and bottom are not, so a pixel between two touching
    // controls belongs to just one.
    return p.x >= r.position.x && p.y >= r.position.y && p.x < r.position.x + r.size.x &&
           p.y < r.position.y + r.size.y;
}

glm::vec2 Control::combined_min_size() { return glm::max(min_size, content_min_size()); }

const std::shared_ptr<Font>& Control::used_font() {
    if (!font)
        if (UiCanvas* c = canvas()) font = c->font();
    return font;
}

UiCanvas* Control::canvas() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* c = dynamic_cast<UiCanvas*>(n)) return c;
    return nullptr;
}

void Control::place(glm::vec2 p, glm::vec2 s) {
    position = p;
    s = glm::max(s, glm::vec2(0));
    // A move alone needs no redraw, because the draw commands are in the control's own space. The
    // new size is stored before listeners run.
    if (s != _size) {
        _size = s;
        _redraw = true;
        resized.emit();
    }
}

void Control::layout_anchored(glm::vec2 parent_size) {
    // For a parent 800 wide, anchors of 0.5 and offsets of -210 and 210 give 190 to 610.
    const glm::vec2 lo(parent_size.x * anchor_left + offset_left, parent_size.y * anchor_top + offset_top);
    const glm::vec2 hi(parent_size.x * anchor_right + offset_right, parent_size.y * anchor_bottom + offset_bottom);
    const glm::vec2 want = glm::max(hi - lo, glm::vec2(0));
    // Measure at the width it will have: wrapped text and flows grow taller as they narrow.
    const glm::vec2 old = _size;
    _size = want;
    const glm::vec2 least = combined_min_size();
    _size = old;  // place() must see the change to redraw and report it
    // The corner stays at lo, so a control raised to its least size grows right and down.
    place(lo, glm::max(want, least));
}

void Control::redraw_now() {
    // Cleared before drawing, so a redraw queued from inside _draw() survives for the next frame.
    _redraw = false;
    clear_commands();
    _draw();
}

bool Control::handle_event(const InputEvent& e, glm::vec2 local) {
    // Listeners hear the event first, but only _gui_event() decides whether it counts as used.
    gui_input.emit(e);
    return _gui_event(e, local);
}

}  // namespace engine
