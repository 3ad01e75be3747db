/*
 * Lines up visible child controls by their least sizes, measuring and placing in one shared pass
 * so that the reported height matches the line breaks at the current width.
 */
#include "engine/ui/flow_container.h"

#include <algorithm>

#include "engine/ui/box_container.h"

namespace engine {

float FlowContainer::flow(bool place) {
    const float width = size().x;
    glm::vec2 at{0};
    float line_h = 0;
    bool any = false;
    for (int i = 0; i < child_count(); ++i) {
        Control* c = as_control(child(i));
        if (!c || !c->visible) continue;
        const glm::vec2 m = c->combined_min_size();
        // A child wider than the container stays on the line it starts, since at.x is 0 there. At
        // width 100, a second 60-wide child would end at 124 and moves down.
        if (at.x > 0 && at.x + m.x > width) {
            at.x = 0;
            at.y += line_h + v_separation;
            line_h = 0;
        }
        if (place) fit_child(*c, at, m);
        at.x += m.x + h_separation;
        line_h = std::max(line_h, m.y);
        any = true;
    }
    return any ? at.y + line_h : 0.0f;
}

glm::vec2 FlowContainer::content_min_size() {
    float widest = 0;
    for (int i = 0; i < child_count(); ++i)
        if (Control* c = as_control(child(i)); c && c->visible) widest = std::max(widest, c->combined_min_size().x);
    return {widest, flow(false)};
}

void FlowContainer::arrange() { flow(true); }

}  // namespace engine
