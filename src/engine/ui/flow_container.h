#pragma once
// Children left to right at their least sizes, starting a new line where the
// next one would pass the right edge.
#include "engine/ui/control.h"

namespace engine {

class FlowContainer : public Control {
public:
    explicit FlowContainer(std::string name = "Flow") : Control(std::move(name)) { mouse_filter = MouseFilter::PASS; }
    float h_separation = 4.0f, v_separation = 4.0f;

    glm::vec2 content_min_size() override;
    void arrange() override;

private:
    // Places the children (when place is set) and returns the height used.
    float flow(bool place);
};

}  // namespace engine
