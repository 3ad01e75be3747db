// What the HUD hands the belt (belt_bar.h) and the item cells (item_cells.h),
// the point test of the interface and the performance overlay.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/label.h"
#include "items/items.h"
#include "ui/hud.h"

using engine::Control;

engine::Panel* HUD::make_cell(Control* parent, float side) { return _cells.make_cell(parent, side); }

void HUD::fill_cell(Control* cell, ItemId item, int count) { _cells.fill_cell(cell, item, count); }

void HUD::set_selected(int index, const std::vector<ItemId>& hotbar, const Inventory& bag) {
    _belt.set_selected(index, hotbar, bag);
    if (_belt.slots().empty()) return;
    const ItemId held = _belt.held();
    if (_name_label) _name_label->set_text(held >= 0 ? std::string(Items::name_of(held)) : std::string());
}

void HUD::set_piloting(bool on) {
    _piloting = on;
    _belt.hide(on);
    _vitals.hide_rows(on);
    if (_name_label) _name_label->visible = !on;
    if (on) crafting_open = false;
}

namespace {

// Any shown control under the point that does not ignore the pointer counts.
bool any_control_at(engine::Node* n, glm::vec2 p) {
    for (int i = 0; i < n->child_count(); ++i) {
        engine::Node* c = n->child(i);
        if (auto* item = dynamic_cast<engine::CanvasItem*>(c); item && !item->visible) continue;
        if (auto* k = engine::as_control(c); k && k->mouse_filter != engine::MouseFilter::IGNORE && k->has_point(p))
            return true;
        if (any_control_at(c, p)) return true;
    }
    return false;
}

}  // namespace

bool HUD::ui_at(glm::dvec2 point) {
    if (!visible) return false;
    update_layout();  // rectangles as they will be drawn this frame
    return any_control_at(this, glm::vec2(point));
}

void HUD::set_debug(std::string_view text) {
    _debug_text = std::string(text);
    if (!_debug) return;
    _debug->visible = perf_mode;
    if (!perf_mode) return;
    // It ends short of the belt and wraps there: running on under the belt
    // its long first line was cut off by the slots.
    _debug->set_anchors(0, 1, 0.5f, 1);
    _debug->set_offsets(14, -86, -BELT_W / 2 - 8, -10);
    _debug->v_align = engine::VAlign::BOTTOM;
    if (!_debug->autowrap) {
        _debug->autowrap = true;
        _debug->restyle();
    }
    const engine::RenderStats s = render_stats ? *render_stats : engine::RenderStats{};
    // Most drivers do not tell the memory in use: no field then, rather than a 0 that reads as a fact.
    const std::string memory =
        s.video_memory_bytes > 0 ? engine::strf(" · видеопамять %lld МБ", (long long)(s.video_memory_bytes / 1048576))
                                 : std::string();
    _debug->set_text(engine::strf("%.*s\nвызовов %lld · треугольников %lldк · узлов %lld\nкадр %.1f мс · физика %.1f мс%s",
                                  int(text.size()), text.data(), (long long)s.draw_calls,
                                  (long long)(s.primitives / 1000), (long long)s.nodes, s.process_ms, s.physics_ms,
                                  memory.c_str()));
}
