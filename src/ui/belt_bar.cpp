/*
 * Draws the hotbar and passes its presses on. build makes the cells once with named children, and
 * set_selected later finds those by name and repaints every cell from the hotbar and bag it is
 * given. A press does not move the lit slot by itself: it goes to the hero the HUD has at that
 * moment, and the picked index changes only through set_selected. build also stores the clock that
 * the bag press reads.
 */
#include "ui/belt_bar.h"

#include <algorithm>

#include "engine/files/user_paths.h"
#include "engine/input/input_event.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "items/items.h"
#include "ui/hud.h"
#include "ui/hud_player.h"
#include "ui/item_cells.h"

using engine::Control;

namespace {
constexpr glm::vec4 SLOT_LIGHT{0.95f, 0.95f, 0.98f, 0.85f};
constexpr glm::vec4 SLOT_DARK{0.08f, 0.08f, 0.10f, 0.72f};
constexpr const char* BAG_ICON = "sprayts/backpack_icon.png";

bool is_press(const engine::InputEvent& e) {
    return e.pressed && ((e.type == engine::InputEvent::Type::MOUSE_BUTTON && e.button == engine::MouseButton::LEFT) ||
                         e.type == engine::InputEvent::Type::TOUCH);
}

// Blends red to yellow over the lower half and yellow to green over the upper: 0.25 is halfway
// between red and yellow, and 0.5 is pure yellow from the second branch, so the halves meet.
// Expects 0..1; _fill_wear clamps before calling.
glm::vec4 wear_colour(double f) {
    const glm::vec3 red{0.95f, 0.22f, 0.18f}, yellow{0.98f, 0.84f, 0.2f}, green{0.3f, 0.88f, 0.36f};
    const glm::vec3 c = f < 0.5 ? red + (yellow - red) * float(f / 0.5) : yellow + (green - yellow) * float((f - 0.5) / 0.5);
    return glm::vec4(c, 1.0f);
}

}  // namespace

void BeltBar::build(Control* root, int slot, int pad, std::function<double()> clock_ms) {
    _clock_ms = std::move(clock_ms);
    // Nine cells, the bag included, and the eight gaps between them: cells of 48 with a pad of 4
    // give 432 + 32 = 464.
    const float belt_w = float((SLOTS + 1) * slot + SLOTS * pad);
    auto* row = root->make_child<Control>("Hotbar");
    row->mouse_filter = engine::MouseFilter::IGNORE;
    row->set_around({0.5f, 1.0f}, {-belt_w / 2, -16.0f - float(slot)}, {belt_w / 2, -16.0f});
    for (int i = 0; i < SLOTS; ++i) {
        auto* cell = row->make_child<engine::Panel>("Slot" + std::to_string(i));
        cell->style = {SLOT_DARK, {0.0f, 0.0f, 0.0f, 0.35f}, 1.0f};
        cell->set_rect({float(i * (slot + pad)), 0.0f}, {float(slot), float(slot)});
        ItemCells::make_icon(cell, 7);
        auto* swatch = cell->make_child<engine::ColorRect>("Swatch");
        swatch->set_full_rect();
        swatch->set_offsets(12, 12, -12, -12);
        // The overlays ignore the mouse so that a press on them reaches the cell's own handler.
        swatch->mouse_filter = engine::MouseFilter::IGNORE;
        swatch->visible = false;
        auto* wear = cell->make_child<engine::ColorRect>("Wear", glm::vec4(0, 0, 0, 0.75f));
        // Pins the strip to the cell's bottom edge, from 8 to 4 px above it, whatever the cell's
        // size.
        wear->set_anchors(0, 1, 1, 1);
        wear->set_offsets(6, -8, -6, -4);
        wear->mouse_filter = engine::MouseFilter::IGNORE;
        wear->visible = false;
        auto* fill = wear->make_child<engine::ColorRect>("Fill");
        // Later only the right anchor moves, so 0.4 fills 40% of the strip.
        fill->set_anchors(0, 0, 1, 1);
        fill->mouse_filter = engine::MouseFilter::IGNORE;
        auto* count = _hud.make_label(cell, 13);
        count->set_name("Count");
        count->set_full_rect();
        count->set_offsets(0, 0, -4, -2);
        count->h_align = engine::HAlign::RIGHT;
        count->v_align = engine::VAlign::BOTTOM;
        // The connection lasts as long as the HUD's token while the callback holds this bar, so
        // the bar must live at least that long.
        cell->gui_input.connect(_hud.alive_token(), [this, i](const engine::InputEvent& e) { _on_slot_input(e, i); });
        _slots.push_back(cell);
    }
    _bag_slot = row->make_child<engine::Panel>("BagSlot");
    _bag_slot->style = {{0.36f, 0.25f, 0.15f, 0.85f}, {0.12f, 0.08f, 0.04f, 0.6f}, 1.0f};
    _bag_slot->set_rect({float(SLOTS * (slot + pad)), 0.0f}, {float(slot), float(slot)});
    engine::TextureRect* bag_icon = ItemCells::make_icon(_bag_slot, 6);
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing; the slot then
    // simply has no picture.
    if (const auto path = engine::resource_path(BAG_ICON); std::filesystem::exists(path, ec))
        bag_icon->set_texture(engine::Texture::load_png(path, {.filter = engine::TextureFilter::Nearest}));
    _bag_slot->gui_input.connect(_hud.alive_token(), [this](const engine::InputEvent& e) { _on_bag_input(e); });
}

// Only ever shows the strip, never hides it, so the caller must hide it first. A gun's strip is
// its charge and any other item's is its durability left.
void BeltBar::_fill_wear(Control* wear, ItemId item, int count) {
    auto* fill = ItemCells::part_of<engine::ColorRect>(wear, "Fill");
    if (!fill) return;
    const HudPlayer* hero = _hud.hero();
    if (Items::is_weapon(item) && count > 0 && hero && hero->gun_shots()) {
        const std::map<ItemId, int>& ammo = *hero->gun_shots();
        const auto it = ammo.find(item);
        // A gun with no entry in the map counts as empty.
        const int left = it == ammo.end() ? 0 : it->second;
        const WeaponRow* row = Items::weapon(item);
        const int shots = row ? row->shots_per_cell : 0;
        wear->visible = true;
        // 15 shots left of 20 fill 0.75 of the strip; a gun without a shot count gets an empty
        // strip rather than a division by zero.
        fill->anchor_right = shots > 0 ? std::clamp(float(left) / float(shots), 0.0f, 1.0f) : 0.0f;
        fill->set_color({0.3f, 0.82f, 1.0f, 1.0f});
        return;
    }
    const int full = Items::durability_of(item);
    if (full <= 0 || count <= 0 || !hero) return;
    const double f = std::clamp(double(hero->tool_left_of(item)) / double(full), 0.0, 1.0);
    wear->visible = true;
    fill->anchor_right = float(f);
    fill->set_color(wear_colour(f));
}

void BeltBar::set_selected(int index, const std::vector<ItemId>& hotbar, const Inventory& bag) {
    _hotbar = hotbar;
    // Index 9 in a hotbar of eight becomes 7. The inner max keeps the upper bound at 0 for an
    // empty hotbar, as clamp needs its bounds in order.
    _selected = std::clamp(index, 0, std::max(int(hotbar.size()) - 1, 0));
    // The hotbar and index are stored before this return, so held() answers even when no cells are
    // built.
    if (_slots.empty()) return;
    for (int i = 0; i < SLOTS; ++i) {
        engine::Panel* slot = _slots[size_t(i)];
        engine::PanelStyle style = slot->style;
        style.fill = i == _selected ? SLOT_LIGHT : SLOT_DARK;
        slot->set_style(style);
        auto* wear = ItemCells::part_of<Control>(slot, "Wear");
        if (wear) wear->visible = false;
        auto* count = ItemCells::part_of<engine::Label>(slot, "Count");
        const ItemId item = i < int(hotbar.size()) ? hotbar[size_t(i)] : -1;
        if (item < 0) {
            _cells.show_icon(slot, -1, 0);
            if (count) count->set_text("");
            continue;
        }
        const auto it = bag.find(item);
        const int have = it == bag.end() ? 0 : int(it->second);
        if (wear) _fill_wear(wear, item, have);
        _cells.show_icon(slot, item, 0);
        // Shows at most one stack: 100 in the bag with a stack of 64 reads 64. An item the bag has
        // run out of keeps its icon and loses its number.
        const int n = std::min(have, Items::stack_of(item));
        if (count) count->set_text(n > 0 ? std::to_string(n) : std::string());
    }
}

ItemId BeltBar::held() const { return _selected < int(_hotbar.size()) ? _hotbar[size_t(_selected)] : -1; }

void BeltBar::hide(bool on) {
    for (engine::Panel* s : _slots) s->visible = !on;
    if (_bag_slot) _bag_slot->visible = !on;
}

void BeltBar::_on_slot_input(const engine::InputEvent& e, int index) {
    if (!is_press(e)) return;
    if (HudPlayer* h = _hud.hero()) h->select_slot(index);
}

void BeltBar::_on_bag_input(const engine::InputEvent& e) {
    if (!is_press(e)) return;
    HudPlayer* h = _hud.hero();
    const double now = _clock_ms();
    // The gap runs from the last accepted press, so a refused one does not extend it: of presses
    // at 0, 200 and 300 ms the first and third pass. The start value of -1000 lets a press at
    // clock 0 through.
    if (!h || now - _bag_ms <= BAG_PRESS_GAP_MS) return;
    _bag_ms = now;
    h->bag_pressed();
}
