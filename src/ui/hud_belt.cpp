// The belt of eight slots and the bag slot, the item cell every item grid
// uses, the point test of the interface and the performance overlay.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/files/user_paths.h"
#include "engine/render/renderer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "items/item_sprites.h"
#include "items/items.h"
#include "planet/vox.h"
#include "ui/hud.h"
#include "ui/hud_player.h"

using engine::Control;

namespace {
constexpr glm::vec4 SLOT_LIGHT{0.95f, 0.95f, 0.98f, 0.85f};
constexpr glm::vec4 SLOT_DARK{0.08f, 0.08f, 0.10f, 0.72f};
constexpr glm::vec4 WATER_TINT{0.62f, 0.82f, 1.0f, 1.0f};
constexpr glm::vec3 NO_COLOUR{0.7f, 0.7f, 0.7f};
constexpr const char* BAG_ICON = "sprayts/backpack_icon.png";

bool is_press(const engine::InputEvent& e) {
    return e.pressed && ((e.type == engine::InputEvent::Type::MOUSE_BUTTON && e.button == engine::MouseButton::LEFT) ||
                         e.type == engine::InputEvent::Type::TOUCH);
}

template <class T>
T* child_as(Control* c, std::string_view name) {
    return c ? dynamic_cast<T*>(c->find_child(name)) : nullptr;
}

engine::TextureRect* make_icon(Control* parent, float inset) {
    auto* icon = parent->make_child<engine::TextureRect>("Icon");
    icon->set_full_rect();
    icon->set_offsets(inset, inset, -inset, -inset);
    icon->nearest = true;
    return icon;
}

glm::vec4 wear_colour(double f) {
    const glm::vec3 red{0.95f, 0.22f, 0.18f}, yellow{0.98f, 0.84f, 0.2f}, green{0.3f, 0.88f, 0.36f};
    const glm::vec3 c = f < 0.5 ? red + (yellow - red) * float(f / 0.5) : yellow + (green - yellow) * float((f - 0.5) / 0.5);
    return glm::vec4(c, 1.0f);
}

}  // namespace

void HUD::_build_belt() {
    auto* row = _root->make_child<Control>("Hotbar");
    row->mouse_filter = engine::MouseFilter::IGNORE;
    row->set_around({0.5f, 1.0f}, {-BELT_W / 2, -16.0f - SLOT}, {BELT_W / 2, -16.0f});
    for (int i = 0; i < BELT_SLOTS; ++i) {
        auto* slot = row->make_child<engine::Panel>("Slot" + std::to_string(i));
        slot->style = {SLOT_DARK, {0.0f, 0.0f, 0.0f, 0.35f}, 1.0f};
        slot->set_rect({float(i * (SLOT + PAD)), 0.0f}, {float(SLOT), float(SLOT)});
        make_icon(slot, 7);
        auto* swatch = slot->make_child<engine::ColorRect>("Swatch");
        swatch->set_full_rect();
        swatch->set_offsets(12, 12, -12, -12);
        swatch->mouse_filter = engine::MouseFilter::IGNORE;
        swatch->visible = false;
        auto* wear = slot->make_child<engine::ColorRect>("Wear", glm::vec4(0, 0, 0, 0.75f));
        wear->set_anchors(0, 1, 1, 1);
        wear->set_offsets(6, -8, -6, -4);
        wear->mouse_filter = engine::MouseFilter::IGNORE;
        wear->visible = false;
        auto* fill = wear->make_child<engine::ColorRect>("Fill");
        fill->set_anchors(0, 0, 1, 1);
        fill->mouse_filter = engine::MouseFilter::IGNORE;
        auto* count = make_label(slot, 13);
        count->set_name("Count");
        count->set_full_rect();
        count->set_offsets(0, 0, -4, -2);
        count->h_align = engine::HAlign::RIGHT;
        count->v_align = engine::VAlign::BOTTOM;
        slot->gui_input.connect(alive_token(), [this, i](const engine::InputEvent& e) { _on_slot_input(e, i); });
        _slots.push_back(slot);
    }
    _bag_slot = row->make_child<engine::Panel>("BagSlot");
    _bag_slot->style = {{0.36f, 0.25f, 0.15f, 0.85f}, {0.12f, 0.08f, 0.04f, 0.6f}, 1.0f};
    _bag_slot->set_rect({float(BELT_SLOTS * (SLOT + PAD)), 0.0f}, {float(SLOT), float(SLOT)});
    engine::TextureRect* bag_icon = make_icon(_bag_slot, 6);
    std::error_code ec;
    if (const auto path = engine::resource_path(BAG_ICON); std::filesystem::exists(path, ec))
        bag_icon->set_texture(engine::Texture::load_png(path, {.filter = engine::TextureFilter::Nearest}));
    _bag_slot->gui_input.connect(alive_token(), [this](const engine::InputEvent& e) { _on_bag_input(e); });
}

engine::Panel* HUD::make_cell(Control* parent, float side) {
    auto* cell = parent->make_child<engine::Panel>("Cell");
    cell->style = {{0.22f, 0.23f, 0.26f, 0.9f}, {0.45f, 0.46f, 0.5f, 1.0f}, 2.0f};
    cell->min_size = {side, side};
    cell->set_rect({0, 0}, {side, side});
    make_icon(cell, 5);
    auto* swatch = cell->make_child<engine::ColorRect>("Swatch");
    swatch->set_full_rect();
    swatch->set_offsets(10, 10, -10, -10);
    swatch->mouse_filter = engine::MouseFilter::IGNORE;
    swatch->visible = false;
    auto* count = cell->make_child<engine::Label>("Count");
    count->font_size = 13;
    count->outline_px = 4;
    count->outline_color = {0, 0, 0, 0.9f};
    count->set_full_rect();
    count->set_offsets(0, 0, -4, -2);
    count->h_align = engine::HAlign::RIGHT;
    count->v_align = engine::VAlign::BOTTOM;
    return cell;
}

// face 2 is a block's top tile (item cells), 0 its side (the belt).
void HUD::_show_item_icon(Control* cell, ItemId item, int face) {
    auto* icon = child_as<engine::TextureRect>(cell, "Icon");
    auto* swatch = child_as<engine::ColorRect>(cell, "Swatch");
    if (!icon || !swatch) return;
    icon->set_tint(glm::vec4(1.0f));
    if (item < 0) {
        icon->set_texture(nullptr);
        swatch->visible = false;
        return;
    }
    if (const engine::PixelImage* sprite = _sprites ? _sprites->sprite_of(item) : nullptr) {
        std::shared_ptr<engine::Texture>& tex = _sprite_textures[item];
        if (!tex)
            tex = std::make_shared<engine::Texture>(
                engine::Image::from_rgba8(sprite->width(), sprite->height(), sprite->bytes()),
                engine::TextureOptions{.filter = engine::TextureFilter::Nearest});
        icon->set_texture(tex);
        if (item == Items::BUCKET_WATER) icon->set_tint(WATER_TINT);
        swatch->visible = false;
        return;
    }
    if (item > Vox::AIR && item < Vox::COUNT) {
        const glm::ivec2 at = Vox::tile_coords(Vox::tile_for(item, face)) * Vox::TILE_PX;
        icon->set_texture(_atlas, engine::Rect2{glm::vec2(at), glm::vec2(float(Vox::TILE_PX))});
        swatch->visible = false;
        return;
    }
    icon->set_texture(nullptr);
    const glm::vec3 c = Items::is_known(item) ? Items::color_of(item) : NO_COLOUR;
    swatch->set_color(glm::vec4(c, 1.0f));
    swatch->visible = true;
}

void HUD::fill_cell(Control* cell, ItemId item, int count) {
    _show_item_icon(cell, item, 2);
    if (auto* label = child_as<engine::Label>(cell, "Count"))
        label->set_text(item >= 0 && count > 1 ? std::to_string(count) : std::string());
}

void HUD::_fill_wear(Control* wear, ItemId item, int count) {
    auto* fill = child_as<engine::ColorRect>(wear, "Fill");
    if (!fill) return;
    const HudPlayer* hero = HUD::hero();
    if (Items::is_weapon(item) && count > 0 && hero && hero->gun_shots()) {
        const std::map<ItemId, int>& ammo = *hero->gun_shots();
        const auto it = ammo.find(item);
        const int left = it == ammo.end() ? 0 : it->second;
        const WeaponRow* row = Items::weapon(item);
        const int shots = row ? row->shots_per_cell : 0;
        wear->visible = true;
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

void HUD::set_selected(int index, const std::vector<ItemId>& hotbar, const Inventory& bag) {
    _hotbar = hotbar;
    _selected = std::clamp(index, 0, std::max(int(hotbar.size()) - 1, 0));
    if (_slots.empty()) return;
    for (int i = 0; i < BELT_SLOTS; ++i) {
        engine::Panel* slot = _slots[size_t(i)];
        engine::PanelStyle style = slot->style;
        style.fill = i == _selected ? SLOT_LIGHT : SLOT_DARK;
        slot->set_style(style);
        auto* wear = child_as<Control>(slot, "Wear");
        if (wear) wear->visible = false;
        auto* count = child_as<engine::Label>(slot, "Count");
        const ItemId item = i < int(hotbar.size()) ? hotbar[size_t(i)] : -1;
        if (item < 0) {
            _show_item_icon(slot, -1, 0);
            if (count) count->set_text("");
            continue;
        }
        const auto it = bag.find(item);
        const int have = it == bag.end() ? 0 : int(it->second);
        if (wear) _fill_wear(wear, item, have);
        _show_item_icon(slot, item, 0);
        const int n = std::min(have, Items::stack_of(item));
        if (count) count->set_text(n > 0 ? std::to_string(n) : std::string());
    }
    const ItemId held = _selected < int(hotbar.size()) ? hotbar[size_t(_selected)] : -1;
    if (_name_label) _name_label->set_text(held >= 0 ? std::string(Items::name_of(held)) : std::string());
}

void HUD::set_piloting(bool on) {
    _piloting = on;
    for (engine::Panel* s : _slots) s->visible = !on;
    if (_bag_slot) _bag_slot->visible = !on;
    _vitals.hide_rows(on);
    if (_name_label) _name_label->visible = !on;
    if (on) crafting_open = false;
}

void HUD::_on_slot_input(const engine::InputEvent& e, int index) {
    if (!is_press(e)) return;
    if (HudPlayer* h = hero()) h->select_slot(index);
}

void HUD::_on_bag_input(const engine::InputEvent& e) {
    if (!is_press(e)) return;
    HudPlayer* h = hero();
    const double now = _now_ms();
    if (!h || now - _bag_ms <= BAG_PRESS_GAP_MS) return;
    _bag_ms = now;
    h->bag_pressed();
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
