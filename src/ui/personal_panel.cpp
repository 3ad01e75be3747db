// The personal panel: the bag with its pick, swap and drop, the gear and
// quick slots, the journal, the tech tree and the help page. It keeps only
// the pick; every change goes to the hero and the panel redraws from it.
#include "ui/personal_panel.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "items/items.h"
#include "ui/hud.h"
#include "ui/hud_player.h"
#include "ui/item_card.h"

using engine::Control;

namespace {

constexpr float PERSONAL_W = 720, PERSONAL_H = 600;
// Centred on a 720 px screen the panel would reach over the belt and the
// vitals rows; lifted by this much it ends above them, and the belt its quick
// cells mirror stays in sight.
constexpr float PERSONAL_LIFT = 44;
// The order is the page order: select_tab, the buttons and _pers_pages share these indices.
constexpr std::string_view TAB_NAMES[PersonalPanel::PERSONAL_TABS] = {"ИНВЕНТАРЬ", "ЖУРНАЛ", "ДЕРЕВО ТЕХНОЛОГИЙ", "ПОМОЩЬ"};
constexpr glm::vec4 TAB_GOLD{1.0f, 0.84f, 0.35f, 1.0f};
constexpr glm::vec4 TAB_GREY_BLUE{0.55f, 0.62f, 0.78f, 1.0f};
constexpr glm::vec4 PICKED_EDGE{1.0f, 0.95f, 0.35f, 1.0f};
constexpr glm::vec4 NORMAL_EDGE{0.45f, 0.46f, 0.5f, 1.0f};
constexpr glm::vec4 MADE_GREEN{0.45f, 0.92f, 0.45f, 1.0f};
constexpr glm::vec4 OPEN_YELLOW{0.98f, 0.88f, 0.3f, 1.0f};
constexpr glm::vec4 LOCKED_GREY{0.6f, 0.6f, 0.64f, 1.0f};
const engine::PanelStyle PERSONAL_STYLE{{0.07f, 0.08f, 0.11f, 0.94f}, {0.38f, 0.44f, 0.58f, 1.0f}, 2.0f};
constexpr std::string_view HELP_TEXT =
    "Пешком: WASD · Space прыжок · ЛКМ ломать · ПКМ ставить · E крафт/войти в ракету · T поставить ракету\n"
    "В ракете: Tab выбрать планету (без выбора - ближайшая) · Z старт/отмена · R выйти (только на земле)";

// Works on a copy of the cell's style, so the background stays and just the border's colour and
// width change.
void set_edge(engine::Panel* cell, glm::vec4 colour, float width) {
    engine::PanelStyle st = cell->style;
    st.border = colour;
    st.border_px = width;
    cell->set_style(st);
}

// Lays a button without a look of its own over the whole cell, so a press anywhere on the cell
// reaches the handler the caller connects.
engine::Button* flat_over(Control* cell) {
    auto* b = cell->make_child<engine::Button>("Btn");
    b->flat = true;
    b->set_full_rect();
    return b;
}

engine::ScrollContainer* scroll_page(Control* page, float min_h) {
    auto* scroll = page->make_child<engine::ScrollContainer>("Scroll");
    scroll->set_full_rect();
    scroll->min_size = {0, min_h};
    return scroll;
}

// Removes from the last child backwards until none is left; asking for the count again on each
// turn keeps the index valid while the list shrinks.
void clear_children(Control* box) {
    while (box->child_count() > 0) box->remove_child(box->child(box->child_count() - 1));
}

}  // namespace

// ---------------------------------------------------------------- building

PersonalPanel::PersonalPanel(HUD& hud) : _hud(hud) {}

// Creates the controls in dependency order: tab buttons and pages first, then what goes on the
// pages. The two calls at the end need all of it, as they touch every page, every tab button and
// the pick label.
void PersonalPanel::build(engine::Control* root) {
    _personal_panel = root->make_child<engine::Panel>("PersonalPanel");
    _personal_panel->style = PERSONAL_STYLE;
    // With the lift the panel runs from -344 to 256 around the centre. On a 720 px screen, whose
    // centre is 360, that is from 16 to 616 instead of 60 to 660.
    _personal_panel->set_around({0.5f, 0.5f}, {-PERSONAL_W / 2, -PERSONAL_H / 2 - PERSONAL_LIFT},
                                {PERSONAL_W / 2, PERSONAL_H / 2 - PERSONAL_LIFT});
    _personal_panel->visible = false;

    auto* tabs = _personal_panel->make_child<engine::BoxContainer>("Tabs", false);
    tabs->set_rect({16, 12}, {PERSONAL_W - 32, 34});
    for (int k = 0; k < PERSONAL_TABS; ++k) {
        auto* b = tabs->make_child<engine::Button>("Tab" + std::to_string(k), std::string(TAB_NAMES[k]));
        b->font_size = 15;
        b->min_size = {0, 32};
        b->pressed.connect(_hud.alive_token(), [this, k] { select_tab(k); });
        _tab_buttons.push_back(b);
    }
    // The pages all take the same rectangle and lie on top of each other; select_tab leaves one of
    // them visible. Starting at 56 with a height of 528, a page ends at 584, 16 px above the
    // panel's lower edge.
    for (int k = 0; k < PERSONAL_TABS; ++k) {
        auto* page = _personal_panel->make_child<Control>("Page" + std::to_string(k));
        page->set_rect({16, 56}, {PERSONAL_W - 32, PERSONAL_H - 72});
        page->mouse_filter = engine::MouseFilter::PASS;
        _pers_pages.push_back(page);
    }

    // The inventory page.
    auto* col = _pers_pages[0]->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    col->separation = 6;
    _weight_label = _hud.make_label(col, 15);
    _weight_label->set_name("Weight");
    auto* grid = col->make_child<engine::GridContainer>("Bag", 8);
    grid->h_separation = grid->v_separation = 3;
    // The k captured here is the cell's position in the grid, and the handlers use it as an index
    // into the hero's unpinned_stacks. refresh fills the cells in that same order, so a tap finds
    // the stack that is drawn there.
    for (int k = 0; k < HUD::BAG_CELLS; ++k) {
        engine::Panel* cell = _hud.make_cell(grid, 44);
        engine::Button* b = flat_over(cell);
        b->pressed.connect(_hud.alive_token(), [this, k] { select_cell(k); });
        b->gui_input.connect(_hud.alive_token(), [this, k](const engine::InputEvent& e) {
            // Other input on the button passes by here; a press is handled by the pressed signal
            // above.
            if (e.type == engine::InputEvent::Type::MOUSE_MOTION) _hover_personal_cell(k);
        });
        _personal_cells.push_back(cell);
    }
    auto* bar = col->make_child<engine::BoxContainer>("PickBar", false);
    _pick_label = _hud.make_label(bar, 15);
    _pick_label->set_name("Pick");
    _pick_label->min_size = {380, 30};
    auto* drop1 = bar->make_child<engine::Button>("Drop", "Выбросить");
    drop1->font_size = 14;
    drop1->pressed.connect(_hud.alive_token(), [this] { drop_selected(false); });
    auto* drop_all = bar->make_child<engine::Button>("DropAll", "Выбросить всё");
    drop_all->font_size = 14;
    drop_all->pressed.connect(_hud.alive_token(), [this] { drop_selected(true); });
    auto* help = bar->make_child<engine::Button>("Help", "?");
    help->min_size = {34, 30};
    help->tooltip = "Что это за предмет?";
    help->pressed.connect(_hud.alive_token(), [this] { guide_from_bag(); });

    auto* gear = col->make_child<engine::BoxContainer>("Gear", false);
    gear->separation = 8;
    _hud.make_label(gear, 15)->set_text("Снаряжение:");
    _hud.make_label(gear, 15)->set_text("🛡 Броня");
    _armor_cell = _hud.make_cell(gear, 46);
    flat_over(_armor_cell)->pressed.connect(_hud.alive_token(), [this] { _gear_cell("armor"); });
    _hud.make_label(gear, 15)->set_text("🔦 Фонарик");
    _light_cell = _hud.make_cell(gear, 46);
    flat_over(_light_cell)->pressed.connect(_hud.alive_token(), [this] { _gear_cell("light"); });
    _torch_btn = gear->make_child<engine::Button>("Torch", "Включить");
    _torch_btn->font_size = 14;
    // The button's caption comes from the hero's gear in refresh, so it has to be redrawn after
    // the toggle.
    _torch_btn->pressed.connect(_hud.alive_token(), [this] {
        if (HudPlayer* h = _hud.hero()) {
            h->toggle_torch();
            _redraw_personal();
        }
    });

    _hud.make_label(col, 15)->set_text("Быстрый доступ — выберите предмет, затем ячейку");
    auto* quick = col->make_child<engine::BoxContainer>("Quick", false);
    quick->separation = 4;
    for (int k = 0; k < HUD::BELT_SLOTS; ++k) {
        engine::Panel* cell = _hud.make_cell(quick, 46);
        flat_over(cell)->pressed.connect(_hud.alive_token(), [this, k] { _assign_quick_slot(k); });
        _quick_cells.push_back(cell);
    }

    // The journal and tech tree pages: rows made anew on each redraw.
    _journal_box = scroll_page(_pers_pages[1], 340)->make_child<engine::BoxContainer>("Rows", true);
    _tech_box = scroll_page(_pers_pages[2], 340)->make_child<engine::BoxContainer>("Rows", true);
    auto* help_text = _hud.make_label(scroll_page(_pers_pages[3], 340), 16);
    help_text->autowrap = true;
    help_text->min_size = {600, 0};
    help_text->set_text(std::string(HELP_TEXT));

    // Sets the first visibility and tints, which the loops above leave at their defaults.
    select_tab(0);
    _show_pick_label();
}

// ---------------------------------------------------------------- opening and redraw

void PersonalPanel::toggle(bool open, const Inventory& inv, const std::vector<std::string>& journal) {
    if (_personal_panel) _personal_panel->visible = open;
    // refresh returns at once unless the HUD's personal_open is set, so the flag has to be raised
    // before this call or the panel opens with old contents.
    if (open) refresh(inv, journal);
}

// Redraws after a handler has changed the hero, handing refresh the inventory and journal it kept
// from the last outside call.
void PersonalPanel::_redraw_personal() { refresh(_personal_inv, _personal_journal); }

void PersonalPanel::refresh(const Inventory& inv, const std::vector<std::string>& journal) {
    if (!_hud.personal_open || !_personal_panel) return;
    // _redraw_personal passes these very members, so comparing addresses avoids copying them onto
    // themselves. The copies are taken only while the panel is open, because of the return above.
    if (&inv != &_personal_inv) _personal_inv = inv;
    if (&journal != &_personal_journal) _personal_journal = journal;
    HudPlayer* h = _hud.hero();
    // With a hero the drawn bag comes from the hero itself and inv is merely stored. Without one
    // the grid stays empty and inv serves for the totals alone.
    const std::vector<ItemStack> stacks = h ? h->unpinned_stacks() : std::vector<ItemStack>();
    const Inventory bag = h ? h->bag_contents() : inv;

    int total = 0;
    for (const auto& [item, n] : bag) total += n;
    _weight_label->set_text(engine::strf("Занято ячеек: %d / %d (с поясом)      всего предметов: %d",
                                         Items::cells_used(bag), HUD::BAG_CELLS, total));
    for (int k = 0; k < int(_personal_cells.size()); ++k) {
        engine::Panel* cell = _personal_cells[size_t(k)];
        // Cells past the last stack are filled with item -1 and count 0, which also wipes what an
        // earlier redraw left in them.
        if (k < int(stacks.size())) _hud.fill_cell(cell, stacks[size_t(k)].item, stacks[size_t(k)].count);
        else _hud.fill_cell(cell, -1, 0);
        // Every cell gets one of the two edges on each redraw, so the highlight leaves the old
        // cell as soon as _picked_slot changes.
        if (k == _picked_slot) set_edge(cell, PICKED_EDGE, 3.0f);
        else set_edge(cell, NORMAL_EDGE, 2.0f);
    }

    const HudPlayer::Gear g = h ? h->gear() : HudPlayer::Gear{};
    _hud.fill_cell(_armor_cell, g.armor, 1);
    _hud.fill_cell(_light_cell, g.light, 1);
    _torch_btn->set_text(g.torch_on ? "Выключить" : "Включить");
    // A negative light id means that no light is worn, and then there is nothing to switch.
    _torch_btn->set_disabled(g.light < 0);

    const std::vector<ItemId> belt = h ? h->belt() : std::vector<ItemId>();
    for (int k = 0; k < int(_quick_cells.size()); ++k) {
        const ItemId item = k < int(belt.size()) ? belt[size_t(k)] : -1;
        // Shows what one stack can hold at most: with 50 carried and a stack size of 20 the cell
        // says 20. A belt item that has run out stays in its cell with a count of 0.
        if (item < 0) _hud.fill_cell(_quick_cells[size_t(k)], -1, 0);
        else _hud.fill_cell(_quick_cells[size_t(k)], item, std::min(Contents::count(bag, item), Items::stack_of(item)));
    }

    // The rows are built from scratch each time, so the old ones must go first or the entries
    // would pile up with every redraw.
    clear_children(_journal_box);
    if (journal.empty()) {
        _hud.make_label(_journal_box, 15)->set_text("Записей пока нет. Ищите бортовые журналы.");
    }
    for (size_t i = 0; i < journal.size(); ++i) {
        engine::Label* row = _hud.make_label(_journal_box, 15);
        row->autowrap = true;
        row->min_size = {600, 0};
        row->set_text(engine::strf("%d. %s", int(i + 1), journal[i].c_str()));
    }

    clear_children(_tech_box);
    // progress is a reference, so the empty state it falls back to must outlive this call's
    // temporaries; being static, it does. It is used when there is no hero or the hero has no
    // progress to give.
    static const CraftState NONE;
    const CraftState* st = h ? h->craft_progress() : nullptr;
    const CraftState& progress = st ? *st : NONE;
    for (const UnlockRow& u : Items::unlocks()) {
        auto* row = _tech_box->make_child<engine::BoxContainer>("Row", false);
        auto* indent = row->make_child<Control>("Indent");
        // An empty control pushes the row to the right by 22 px for each level of depth, so an
        // item at depth 2 starts 44 px in.
        indent->min_size = {22.0f * float(Items::tech_depth(u.item)), 0};
        engine::Label* mark = _hud.make_label(row, 15);
        mark->set_name("Mark");
        engine::Label* text = _hud.make_label(row, 15);
        text->set_name("Text");
        const std::string name(Items::name_of(u.item));
        // The tests run from the furthest state back: already made, then open to be made, then
        // locked. An item that is made takes the first branch whatever the unlock test would say.
        if (progress.is_crafted(u.item)) {
            mark->set_text("✓");
            mark->color = MADE_GREEN;
            text->set_text(name);
        } else if (Items::is_unlocked(u.item, progress)) {
            mark->set_text("○");
            mark->color = OPEN_YELLOW;
            text->set_text(name + " — можно сделать");
        } else {
            std::string missing;
            // The separator goes in front of every name but the first, so two names come out as
            // "a, b" with no comma at the end.
            for (const std::string& m : Items::missing_for(u.item, progress)) missing += (missing.empty() ? "" : ", ") + m;
            mark->set_text("×");
            mark->color = LOCKED_GREY;
            text->color = LOCKED_GREY;
            text->set_text(engine::strf("%s — нужно: %s", name.c_str(), missing.c_str()));
        }
    }
}

// ---------------------------------------------------------------- handlers

void PersonalPanel::select_tab(int index) {
    // An index out of range keeps the current tab.
    if (index < 0 || index >= PERSONAL_TABS) return;
    _personal_tab = index;
    // One loop serves both lists, which build fills with PERSONAL_TABS entries each.
    for (int k = 0; k < int(_pers_pages.size()); ++k) {
        _pers_pages[size_t(k)]->visible = k == index;
        _tab_buttons[size_t(k)]->set_tint(k == index ? TAB_GOLD : TAB_GREY_BLUE);
    }
}

// A tap does one of three things. With cell 2 picked, a tap on cell 5 swaps the two and drops the
// pick; with nothing picked, a tap on a filled cell picks it, and a tap past the last stack clears
// the pick. Tapping the picked cell again keeps it picked while a stack is still there.
void PersonalPanel::select_cell(int index) {
    HudPlayer* h = _hud.hero();
    if (!h || index < 0 || index >= int(_personal_cells.size())) return;
    const std::vector<ItemStack> stacks = h->unpinned_stacks();
    // This test comes before the one for an empty cell, so a picked stack can also be sent to a
    // cell that has no stack; what the swap then does is up to the hero.
    if (_picked_slot >= 0 && index != _picked_slot) {
        h->swap_slots(_picked_slot, index);
        _picked_slot = -1;
        _picked_item = -1;
        _redraw_personal();
    } else if (index >= int(stacks.size())) {
        _picked_slot = -1;
        _picked_item = -1;
        _redraw_personal();
    } else {
        _picked_slot = index;
        // Slot and item are set and cleared together: the slot drives the highlight and the swap,
        // the item drives gear, belt and drop.
        _picked_item = stacks[size_t(index)].item;
        _redraw_personal();
    }
    _show_pick_label();
}

// Writes the hovered item's name and count into the pick label without touching the pick. The text
// stays until the next hover or until _show_pick_label writes the label again.
void PersonalPanel::_hover_personal_cell(int index) {
    HudPlayer* h = _hud.hero();
    if (!h || index < 0) return;
    const std::vector<ItemStack> stacks = h->unpinned_stacks();
    if (index >= int(stacks.size())) return;
    const ItemId item = stacks[size_t(index)].item;
    const Inventory* inv = h->carried();
    _pick_label->set_text(engine::strf("%s — %d шт", std::string(Items::name_of(item)).c_str(),
                                       inv ? Contents::count(*inv, item) : 0));
}

void PersonalPanel::_show_pick_label() {
    if (!_pick_label) return;
    if (_picked_item < 0) {
        _pick_label->set_text("Выберите предмет в сетке");
        return;
    }
    const HudPlayer* h = _hud.hero();
    const Inventory* inv = h ? h->carried() : nullptr;
    // Counts in all that the hero carries, not in the picked stack, so an item spread over several
    // cells shows its sum. Without an inventory it shows 0.
    _pick_label->set_text(engine::strf("%s — %d шт", std::string(Items::name_of(_picked_item)).c_str(),
                                       inv ? Contents::count(*inv, _picked_item) : 0));
}

// The pick decides the direction: with an item picked the slot is equipped with it, without one
// the slot is emptied. The pick is cleared after equip whatever came of it, and the redraw shows
// the gear the hero really has.
void PersonalPanel::_gear_cell(std::string_view slot) {
    HudPlayer* h = _hud.hero();
    if (!h) return;
    if (_picked_item >= 0) {
        h->equip(slot, _picked_item);
        _picked_slot = -1;
        _picked_item = -1;
    } else {
        h->unequip(slot);
    }
    _redraw_personal();
    _show_pick_label();
}

void PersonalPanel::_assign_quick_slot(int slot) {
    HudPlayer* h = _hud.hero();
    if (!h || slot < 0 || slot >= HUD::BELT_SLOTS) return;
    // Without a pick the belt stays as it is and the label asks for an item first; the next
    // _show_pick_label puts the usual text back.
    if (_picked_item < 0) {
        _pick_label->set_text("Сначала выберите предмет в сетке");
        return;
    }
    h->pin_to_slot(slot, _picked_item);
    _picked_slot = -1;
    _picked_item = -1;
    _redraw_personal();
    _show_pick_label();
}

void PersonalPanel::drop_selected(bool all) {
    HudPlayer* h = _hud.hero();
    if (!h || _picked_item < 0) return;
    const Inventory* inv = h->carried();
    // The pick may be out of date, since the item can leave the bag by other ways while it stays
    // picked. Then nothing is dropped and just the pick is cleared.
    if (!inv || Contents::count(h->bag_contents(), _picked_item) == 0) {
        _picked_slot = -1;
        _picked_item = -1;
    } else {
        h->drop_item(_picked_item, all);
        // The pick outlives the drop as long as the bag still counts the item, so the button can
        // be pressed again without picking anew. It is cleared once the count reaches 0.
        if (Contents::count(h->bag_contents(), _picked_item) == 0) {
            _picked_slot = -1;
            _picked_item = -1;
        }
    }
    _redraw_personal();
    _show_pick_label();
}

// Looks for an item in two places: the stack in the picked cell, then the selected belt slot. The
// cell is read afresh from the hero, so a pick whose slot lies past the last stack falls through
// to the belt.
void PersonalPanel::guide_from_bag() {
    HudPlayer* h = _hud.hero();
    if (!h) return;
    ItemId item = -1;
    const std::vector<ItemStack> stacks = h->unpinned_stacks();
    if (_picked_slot >= 0 && _picked_slot < int(stacks.size())) {
        item = stacks[size_t(_picked_slot)].item;
    } else {
        const std::vector<ItemId> belt = h->belt();
        const int sel = h->belt_selected();
        if (sel >= 0 && sel < int(belt.size())) item = belt[size_t(sel)];
    }
    // Reached with -1 when neither place gave an item, which includes a selected belt slot that is
    // empty.
    if (item < 0) {
        _hud.notify("Выбери предмет в сумке, потом нажми «?»");
        return;
    }
    _hud.open_item_card(item);
}
