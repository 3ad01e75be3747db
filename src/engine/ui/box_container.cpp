/*
 * Lays out visible child controls in a line and places each one in its cell. Measuring and
 * arranging share the same first pass: collect the visible children, give those that fill across
 * the box's cross size, then ask for their least sizes. content_min_size() reports the total to
 * whoever lays out the box, and arrange() later shares out the real size and hands each cell to
 * fit_child().
 */
#include "engine/ui/box_container.h"

#include <vector>

namespace engine {

void fit_child(Control& c, glm::vec2 pos, glm::vec2 cell) {
    c.placed_by_parent = true;
    const glm::vec2 m = c.combined_min_size();
    glm::vec2 s = cell, p = pos;
    // SIZE_FILL wins over the shrink flags, and with none of them the child sits at the cell's
    // start. Centred, a child 80 wide in a 200 wide cell moves right by 60.
    if (!(c.h_flags & SIZE_FILL)) {
        s.x = std::min(m.x, cell.x);
        if (c.h_flags & SIZE_SHRINK_CENTER) p.x += (cell.x - s.x) * 0.5f;
        else if (c.h_flags & SIZE_SHRINK_END) p.x += cell.x - s.x;
    }
    if (!(c.v_flags & SIZE_FILL)) {
        s.y = std::min(m.y, cell.y);
        if (c.v_flags & SIZE_SHRINK_CENTER) p.y += (cell.y - s.y) * 0.5f;
        else if (c.v_flags & SIZE_SHRINK_END) p.y += cell.y - s.y;
    }
    // The minimum has the last word: a child needing 50 in a cell of 30 gets 50 and sticks out.
    // Flooring keeps the corner on a whole pixel.
    c.place(glm::floor(p), glm::max(s, m));
}

namespace {
std::vector<Control*> shown_children(Node* n) {
    std::vector<Control*> out;
    for (int i = 0; i < n->child_count(); ++i)
        if (Control* c = as_control(n->child(i)); c && c->visible) out.push_back(c);
    return out;
}
}  // namespace

// Children that fill across take the box's width (height) before they are
// measured: a wrapped label is only as tall as its lines at that width.
static void pre_size_across(BoxContainer& box, const std::vector<Control*>& kids) {
    for (Control* c : kids) {
        if (box.vertical && (c->h_flags & SIZE_FILL)) c->pre_size({box.size().x, c->size().y});
        if (!box.vertical && (c->v_flags & SIZE_FILL)) c->pre_size({c->size().x, box.size().y});
    }
}

// Adds up along the box and takes the largest across. Three children 20 high with a separation of
// 6 need 60 + 12 = 72.
glm::vec2 BoxContainer::content_min_size() {
    glm::vec2 total{0};
    int n = 0;
    const std::vector<Control*> kids = shown_children(this);
    pre_size_across(*this, kids);
    for (Control* c : kids) {
        const glm::vec2 m = c->combined_min_size();
        if (vertical) {
            total.y += m.y;
            total.x = std::max(total.x, m.x);
        } else {
            total.x += m.x;
            total.y = std::max(total.y, m.y);
        }
        ++n;
    }
    if (n > 1) (vertical ? total.y : total.x) += separation * float(n - 1);
    return total;
}

void BoxContainer::arrange() {
    const std::vector<Control*> kids = shown_children(this);
    // Besides saving work, this keeps the unsigned kids.size() - 1 below from wrapping around.
    if (kids.empty()) return;
    pre_size_across(*this, kids);
    const int axis = vertical ? 1 : 0;
    float used = separation * float(kids.size() - 1), ratio = 0;
    for (Control* c : kids) {
        used += c->combined_min_size()[axis];
        if ((vertical ? c->v_flags : c->h_flags) & SIZE_EXPAND) ratio += c->stretch_ratio;
    }
    // Never negative, so children overflow a box that is too small instead of shrinking. In a box
    // of 300, three children of 50 with gaps of 6 use 162 and leave 138; stretch ratios 1 and 2
    // share that as 46 and 92.
    const float extra = std::max(size()[axis] - used, 0.0f);
    float at = 0;
    for (Control* c : kids) {
        float len = c->combined_min_size()[axis];
        if (ratio > 0 && ((vertical ? c->v_flags : c->h_flags) & SIZE_EXPAND)) len += extra * c->stretch_ratio / ratio;
        if (vertical) fit_child(*c, {0, at}, {size().x, len});
        else fit_child(*c, {at, 0}, {len, size().y});
        at += len + separation;
    }
}

}  // namespace engine
