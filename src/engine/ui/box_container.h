#pragma once
// A row or a column: children one after another at their least sizes, with
// a gap; the ones that expand share the room left. Across, a child fills the
// box or is centred (SIZE_SHRINK_CENTER) or put at the end.
#include "engine/ui/control.h"

namespace engine {

class BoxContainer : public Control {
public:
    explicit BoxContainer(std::string name = "Box", bool is_vertical = true) : Control(std::move(name)), vertical(is_vertical) {
        mouse_filter = MouseFilter::PASS;
    }
    bool vertical;
    float separation = 6.0f;

    glm::vec2 content_min_size() override;
    void arrange() override;
};

// Places a child in a cell of its container by its flags across both axes.
void fit_child(Control& child, glm::vec2 cell_pos, glm::vec2 cell_size);

}  // namespace engine
