#pragma once
// The look the pause menu and the settings panel share: the panel frame, a
// column inside it and a menu button.
#include <string>
#include <utility>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"

inline const engine::PanelStyle MENU_STYLE{{0.07f, 0.08f, 0.11f, 0.94f}, {0.38f, 0.44f, 0.58f, 1.0f}, 2.0f};

inline engine::Button* menu_button(engine::Control* parent, std::string name, std::string text) {
    auto* b = parent->make_child<engine::Button>(std::move(name), std::move(text));
    b->min_size = {0, 40};
    return b;
}

inline engine::BoxContainer* column_in(engine::Control* panel, float margin) {
    auto* col = panel->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    col->set_offsets(margin, margin, -margin, -margin);
    col->separation = 10;
    return col;
}
