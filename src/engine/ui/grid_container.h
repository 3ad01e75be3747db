#pragma once
// Children in rows of `columns` cells, each column as wide and each row as
// tall as its widest and tallest child.
#include <vector>

#include "engine/ui/control.h"

namespace engine {

class GridContainer : public Control {
public:
    explicit GridContainer(std::string name = "Grid", int column_count = 1) : Control(std::move(name)), columns(column_count) {
        mouse_filter = MouseFilter::PASS;
    }
    int columns;
    float h_separation = 4.0f, v_separation = 4.0f;

    glm::vec2 content_min_size() override;
    void arrange() override;

private:
    void measure(std::vector<float>& col_w, std::vector<float>& row_h);
};

}  // namespace engine
