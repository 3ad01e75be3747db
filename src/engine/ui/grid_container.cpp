/*
 * Sizes columns and rows from the visible children, then gives each child its whole cell.
 * Measuring and placing number the children the same way, skipping hidden ones, so the indices of
 * both passes must stay in step.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>

#include "engine/ui/box_container.h"

namespace engine {

void GridContainer::measure(std::vector<float>& col_w, std::vector<float>& row_h) {
    const int cols = std::max(columns, 1);
    col_w.assign(size_t(cols), 0.0f);
    row_h.clear();
    int k = 0;
    for (int i = 0; i < child_count(); ++i) {
        Control* c = as_control(child(i));
        if (!c || !c->visible) continue;
        const glm::vec2 m = c->combined_min_size();
        // With 3 columns the fifth visible child has k = 4, so it lands in column 1 of row 1.
        const size_t col = size_t(k % cols), row = size_t(k / cols);
        if (row >= row_h.size()) row_h.push_back(0.0f);
        col_w[col] = std::max(col_w[col], m.x);
        row_h[row] = std::max(row_h[row], m.y);
        ++k;
    }
}

glm::vec2 GridContainer::content_min_size() {
    std::vector<float> w, h;
    measure(w, h);
    glm::vec2 s{0};
    for (float x : w) s.x += x;
    for (float y : h) s.y += y;
    // Empty columns keep their gaps too: w holds one entry for each column, filled or not.
    if (w.size() > 1) s.x += h_separation * float(w.size() - 1);
    if (h.size() > 1) s.y += v_separation * float(h.size() - 1);
    return s;
}

void GridContainer::arrange() {
    std::vector<float> w, h;
    measure(w, h);
    const int cols = std::max(columns, 1);
    int k = 0;
    glm::vec2 at{0};
    for (int i = 0; i < child_count(); ++i) {
        Control* c = as_control(child(i));
        if (!c || !c->visible) continue;
        const size_t col = size_t(k % cols), row = size_t(k / cols);
        if (col == 0 && k > 0) {
            at.x = 0;
            // A row's height is added only once the next row starts.
            at.y += h[row - 1] + v_separation;
        }
        fit_child(*c, at, {w[col], h[row]});
        at.x += w[col] + h_separation;
        ++k;
    }
}

}  // namespace engine
