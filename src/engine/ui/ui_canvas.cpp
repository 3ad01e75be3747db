/*
 * Lays out a tree of controls each frame and routes input to them. A pointer event goes to the
 * control that captured the pointer, or else a press or release goes to the topmost control under
 * it and climbs through its parents until one takes it. Keys and text go to the focus owner alone.
 * Focus, hover and captures are held with a life token, so a control that goes away in between
 * reads as null.
 */
#include "engine/ui/ui_canvas.h"

#include <algorithm>

#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

// Works from the top down, since a child's anchors need the parent's final size. Hidden controls
// are skipped with their subtrees and keep their old rectangles until a pass after they are shown.
void layout_children(Node* n, glm::vec2 parent_size) {
    for (int i = 0; i < n->child_count(); ++i) {
        Node* c = n->child(i);
        if (auto* k = as_control(c)) {
            if (!k->visible) continue;
            if (!k->placed_by_parent) k->layout_anchored(parent_size);
            // arrange() comes before the redraw check because it may queue a redraw itself, as
            // ScrollContainer does when its range changes, and before the descent because it
            // places the children.
            k->arrange();
            if (k->redraw_pending()) k->redraw_now();
            layout_children(k, k->size());
        } else if (dynamic_cast<CanvasLayer*>(c)) {
            continue;  // another layer lays itself out
        } else if (auto* item = dynamic_cast<CanvasItem*>(c)) {
            // A plain canvas item or node has no size to offer, so its children anchor to the
            // nearest control above, or to the viewport.
            if (item->visible) layout_children(c, parent_size);
        } else {
            layout_children(c, parent_size);
        }
    }
}

bool inside(const Rect2& r, glm::vec2 p) {
    // The right and bottom edges are left out, so controls that touch don't both claim a point on
    // their shared edge.
    return p.x >= r.position.x && p.y >= r.position.y && p.x < r.position.x + r.size.x && p.y < r.position.y + r.size.y;
}

// Children later in the list draw above earlier ones, so they are tried first.
Control* topmost_at(Node* n, glm::vec2 p, glm::vec2 origin) {
    for (int i = n->child_count() - 1; i >= 0; --i) {
        Node* c = n->child(i);
        if (dynamic_cast<CanvasLayer*>(c)) continue;
        auto* item = dynamic_cast<CanvasItem*>(c);
        if (item && !item->visible) continue;
        const glm::vec2 at = origin + (item ? item->position : glm::vec2(0));
        // A point outside the clip rules out the whole subtree, so content scrolled out of view
        // can't be clicked.
        if (item && item->clip_children && !inside({at + item->clip_rect.position, item->clip_rect.size}, p)) continue;
        if (Control* hit = topmost_at(c, p, at)) return hit;
        // Tested after its children, because they draw above it. An ignoring control is passed
        // over, but its children can still be hit.
        if (auto* k = as_control(c); k && k->mouse_filter != MouseFilter::IGNORE && inside({at, k->size()}, p))
            return k;
    }
    return nullptr;
}

Control* parent_control(Control* c) {
    for (Node* n = c->parent(); n; n = n->parent()) {
        // Stops at the layer, so events don't climb into controls outside this canvas.
        if (dynamic_cast<CanvasLayer*>(n)) return nullptr;
        if (auto* k = as_control(n)) return k;
    }
    return nullptr;
}

}  // namespace

UiCanvas::UiCanvas(std::string name, int layer_order) : CanvasLayer(std::move(name), layer_order) {}
UiCanvas::~UiCanvas() = default;

const std::shared_ptr<Font>& UiCanvas::font() {
    // The flag limits loading to one try; a failed load isn't repeated on each request.
    if (!_font && !_font_tried) {
        _font_tried = true;
        _font = Font::shared_default();
    }
    return _font;
}

void UiCanvas::update_layout() { layout_children(this, glm::vec2(viewport_size)); }

Control* UiCanvas::control_at(glm::vec2 p) {
    if (!visible) return nullptr;
    return topmost_at(this, p, glm::vec2(0));
}

Control* UiCanvas::live(const Held& h) const { return h.alive.expired() ? nullptr : h.control; }

Control* UiCanvas::focus_owner() const { return live(_focus); }

void UiCanvas::grab_focus(Control* c) {
    Control* old = focus_owner();
    if (old == c) return;
    // The old owner is told before the new one, so at no moment do two controls both believe they
    // have the focus.
    if (old) old->focus_changed(false);
    _focus = c ? Held{c, c->alive_token()} : Held{};
    if (c) c->focus_changed(true);
}

void UiCanvas::release_focus() { grab_focus(nullptr); }

Control* UiCanvas::pointer_owner(int pointer) const {
    auto it = _captured.find(pointer);
    return it == _captured.end() ? nullptr : live(it->second);
}

int UiCanvas::pointer_of(const InputEvent& e) {
    return (e.type == InputEvent::Type::TOUCH || e.type == InputEvent::Type::DRAG) ? e.finger : MOUSE_POINTER;
}

bool UiCanvas::route_up(Control* c, const InputEvent& e, bool wheel) {
    for (; c; c = parent_control(c)) {
        if (c->mouse_filter == MouseFilter::IGNORE) continue;
        const Rect2 r = c->global_rect();
        if (c->handle_event(e, glm::vec2(e.position) - r.position)) {
            // Whoever takes the press owns the pointer until its release, so a drag goes on
            // outside the control's rectangle. Wheel steps are left out, as no release is expected
            // to end such a capture.
            if (e.pressed && !wheel) _captured[pointer_of(e)] = Held{c, c->alive_token()};
            return true;
        }
        // The wheel goes on past controls that do not scroll, to the scroll area around them.
        if (c->mouse_filter == MouseFilter::STOP && !wheel) return true;
    }
    return false;
}

void UiCanvas::hover(Control* c) {
    Control* old = live(_hovered);
    if (old == c) return;
    if (old) old->hover_changed(false);
    _hovered = c ? Held{c, c->alive_token()} : Held{};
    // Each newly hovered control starts the tooltip wait again.
    _hover_time = 0.0;
    if (_tooltip) _tooltip->visible = false;
    if (c) c->hover_changed(true);
}

bool UiCanvas::gui_event(const InputEvent& e) {
    if (!visible) return false;
    const glm::vec2 p(e.position);
    switch (e.type) {
        case InputEvent::Type::MOUSE_BUTTON:
        case InputEvent::Type::TOUCH: {
            const bool wheel = e.type == InputEvent::Type::MOUSE_BUTTON &&
                               (e.button == MouseButton::WHEEL_UP || e.button == MouseButton::WHEEL_DOWN);
            if (!e.pressed && !wheel) {
                auto it = _captured.find(pointer_of(e));
                if (it != _captured.end()) {
                    Control* owner = live(it->second);
                    // The capture ends before the handler runs. If the owner is gone, the release
                    // goes on to whatever lies under the pointer.
                    _captured.erase(it);
                    if (owner) {
                        owner->handle_event(e, p - owner->global_rect().position);
                        return true;
                    }
                }
            }
            Control* target = control_at(p);
            if (e.pressed && !wheel) {
                // The focus goes to the nearest focusable control from the target upward; a press
                // where there is none clears it. This comes before routing, so the control already
                // has the focus when it handles the press.
                Control* f = target;
                while (f && !f->focusable) f = parent_control(f);
                grab_focus(f);
            }
            return route_up(target, e, wheel);
        }
        case InputEvent::Type::MOUSE_MOTION:
        case InputEvent::Type::DRAG: {
            // Fingers don't hover, so only the mouse moves the tooltip's target.
            if (e.type == InputEvent::Type::MOUSE_MOTION) hover(control_at(p));
            if (Control* owner = pointer_owner(pointer_of(e))) {
                owner->handle_event(e, p - owner->global_rect().position);
                return true;
            }
            return false;
        }
        case InputEvent::Type::KEY:
        case InputEvent::Type::TEXT:
            // A focused control inside a hidden panel keeps the focus but gets no keys.
            if (Control* f = focus_owner(); f && f->is_visible_in_tree()) return f->handle_event(e, glm::vec2(0));
            return false;
        default:
            return false;
    }
}

void UiCanvas::_process(double delta) {
    update_layout();
    Control* h = live(_hovered);
    if (!h || h->tooltip.empty() || !h->is_visible_in_tree()) {
        // The control it belongs to closed with its panel (or went away)
        // while the pointer stood still: a tooltip outlives nothing it names.
        if (_tooltip) _tooltip->visible = false;
        return;
    }
    const double before = _hover_time;
    _hover_time += delta;
    // Passes only in the frame where the hover time crosses the delay, so the tooltip is built and
    // placed once for each hover.
    if (before >= TOOLTIP_DELAY || _hover_time < TOOLTIP_DELAY) return;
    if (!_tooltip) {
        _tooltip = make_child<Label>("Tooltip");
        // Ignored by hit tests; otherwise the tooltip could take the hover from its own control
        // and hide itself.
        _tooltip->mouse_filter = MouseFilter::IGNORE;
        _tooltip->font_size = 14;
        _tooltip->background = glm::vec4(0.06f, 0.07f, 0.09f, 0.92f);
        _tooltip->padding = 6;
    }
    _tooltip->set_text(h->tooltip);
    const Rect2 r = h->global_rect();
    const glm::vec2 s = _tooltip->content_min_size();
    glm::vec2 at(r.position.x, r.position.y + r.size.y + 4);
    // Moves above the control when there is no room below. In a viewport 600 high, a control at y
    // = 570 and 24 tall puts a 20-tall tooltip at 598; that would end at 618, so it goes to 546.
    if (at.y + s.y > float(viewport_size.y)) at.y = r.position.y - s.y - 4;
    at.x = std::min(at.x, float(viewport_size.x) - s.x);
    _tooltip->set_rect(at, s);
    _tooltip->visible = true;
    _tooltip->move_to_front();
    // This frame's layout ran before the tooltip was shown, so a second pass is needed to lay it
    // out and redraw it now.
    update_layout();
}

}  // namespace engine
