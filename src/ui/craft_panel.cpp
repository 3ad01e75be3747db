// The crafting panel: the recipes of the station at hand under category
// tabs, the selected recipe's ingredients, fuel and result, its information
// line and the bag. Making goes through the hero; the panel only shows.
#include "ui/craft_panel.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "items/items.h"
#include "ui/hud.h"
#include "ui/hud_player.h"

using engine::Control;

namespace {

// The position is the category number that recipe_cat returns and the tab buttons carry, so the
// order here and the numbers there must change together.
constexpr std::array<std::string_view, CraftPanel::CRAFT_CAT_COUNT> CRAFT_CATS = {
    "Все", "Инструменты", "Блоки", "Еда", "Электро", "Оружие", "Ракета", "Быт"};
// These three lists are asked before the general tests in recipe_cat, so an item named in one goes
// to that tab even if it is also a tool, a block or food. An item left out falls through to those
// tests.
constexpr ItemId CAT_ROCKET[] = {Items::HULL_PLATE, Items::ENGINE, Items::TANK,
                                 Items::NAVCOMP,    Items::LAUNCH_PAD, Items::POD};
constexpr ItemId CAT_WEAPON[] = {Items::BLASTER,      Items::RIFLE,       Items::PLASMA_CUTTER, Items::SABER_BLUE,
                                 Items::SABER_GREEN,  Items::SABER_RED,   Items::CHITIN_ARMOR,  Items::FUR_COAT,
                                 Items::HAZMAT,       Items::QUIET_BOOTS, Items::KVARRA_SHIELD};
constexpr ItemId CAT_ELECTRO[] = {Items::SOLAR_PANEL,  Items::WIND_TURBINE,      Items::BATTERY,      Items::CONTROLLER,
                                  Items::CONDUIT,      Items::JUNCTION,          Items::SOCKET,       Items::ELECTRIC_LAMP,
                                  Items::POWER_SWITCH, Items::ENERGY_CELL,       Items::ENERGY_CELL_EMPTY,
                                  Items::COPPER_WIRE,  Items::SILICON,           Items::SILICON_WAFER, Items::SCANNER,
                                  Items::PAGER,        Items::FLASHLIGHT,        Items::RECYCLER};

constexpr glm::vec4 FULL{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 TAB_DIM{0.62f, 0.62f, 0.66f, 1.0f};
constexpr glm::vec4 CANT_MAKE{0.55f, 0.55f, 0.58f, 1.0f};
constexpr glm::vec4 RESULT_DIM{0.6f, 0.6f, 0.62f, 1.0f};
// Also the fill of an unused ingredient cell, so a blank cell and a satisfied one share a
// background.
constexpr glm::vec4 ENOUGH{0.55f, 0.55f, 0.57f, 1.0f};
constexpr glm::vec4 SHORT{0.62f, 0.42f, 0.42f, 1.0f};
constexpr glm::vec4 PICKED_EDGE{1.0f, 0.95f, 0.35f, 1.0f};
constexpr glm::vec4 NORMAL_EDGE{0.45f, 0.46f, 0.5f, 1.0f};
constexpr glm::vec4 CELL_FILL{0.22f, 0.23f, 0.26f, 0.9f};
const engine::PanelStyle CRAFT_STYLE{{0.07f, 0.08f, 0.11f, 0.94f}, {0.38f, 0.44f, 0.58f, 1.0f}, 2.0f};
constexpr std::string_view EMPTY_LINE = "Здесь таких рецептов нет — выберите другую вкладку";

// The length is deduced from the array, so the lists can differ in size without a count being
// passed.
template <size_t N>
bool in_list(const ItemId (&list)[N], ItemId item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The brackets matter: without them the name would be joined to the comma branch alone and the
    // first name would be lost. Two names give "a, b"; an empty list gives an empty string.
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A cell without an "Icon" child, or with one of another type, is left as it is.
void set_icon_tint(Control* cell, glm::vec4 tint) {
    if (auto* icon = dynamic_cast<engine::TextureRect*>(cell->find_child("Icon"))) icon->set_tint(tint);
}

// Works on a copy of the whole style and hands it back, so the fill set by set_fill survives, and
// the other way round.
void set_edge(engine::Panel* cell, glm::vec4 colour, float width) {
    engine::PanelStyle st = cell->style;
    st.border = colour;
    st.border_px = width;
    cell->set_style(st);
}

void set_fill(engine::Panel* cell, glm::vec4 colour) {
    engine::PanelStyle st = cell->style;
    st.fill = colour;
    cell->set_style(st);
}

// Why the hero cannot make a recipe here and now, in words a player acts on:
// what to make first, which station to stand at, or what is short and by how
// much. Empty when nothing stands in the way.
std::string shortfall_text(const Inventory& inv, int index, const Stations& stations, const CraftState& progress) {
    const Recipe* r = Items::recipe(index);
    // An unknown index also gives an empty text, so the caller cannot take empty to mean the
    // recipe exists.
    if (!r || Items::can_craft(inv, index, stations, progress)) return {};
    if (!Items::recipe_unlocked(index, progress))
        return "Ещё не открыто: сначала сделайте — " + joined(Items::recipe_missing(index, progress));
    // Asked after the lock and before the materials, so only the first obstacle is named: a player
    // away from the furnace is told about the furnace, not about missing ore.
    if (!stations.has(r->station)) return "Нужна станция рядом: " + std::string(Items::station_name(index));
    std::vector<std::string> short_of;
    for (const ItemCount& in : r->inputs()) {
        // The difference is what gets printed: a recipe wanting 4 with 1 in the bag reads x3.
        // Inputs that are covered come out as zero or less and are skipped.
        const int lack = in.count - Items::count_in(inv, in.item);
        if (lack > 0) short_of.push_back(engine::strf("%s x%d", std::string(Items::name_of(in.item)).c_str(), lack));
    }
    // The inputs are all there: what is short is the fuel burnt beside them.
    if (short_of.empty()) short_of.push_back(engine::strf("дрова x%d", r->fuel));
    return "Не хватает: " + joined(short_of);
}

// Any other code gets the workbench title, which fits _recipe_at_station: for those codes it lists
// hand and table recipes together.
std::string_view title_of(std::string_view station) {
    if (station == "furnace") return "Печь — плавка";
    if (station == "stove") return "Плита — духовка (супы варятся в кастрюле)";
    if (station == "cutter") return "Резательный станок — резка кремния";
    return "Верстак — крафт";
}

}  // namespace

std::string_view CraftPanel::craft_cat_name(int k) {
    return k >= 0 && k < CRAFT_CAT_COUNT ? CRAFT_CATS[size_t(k)] : std::string_view();
}

// The first match wins, so the order of the tests is part of the result: something that is both
// block and food lands in 2. It never returns 0, because tab 0 shows every recipe and is no
// category of its own; 7 takes whatever is left.
int CraftPanel::recipe_cat(ItemId out) {
    if (in_list(CAT_ROCKET, out)) return 6;
    if (in_list(CAT_WEAPON, out)) return 5;
    if (in_list(CAT_ELECTRO, out)) return 4;
    if (Items::is_tool_item(out) || out == Items::HOE) return 1;
    if (Items::is_block(out)) return 2;
    if (Items::is_food(out)) return 3;
    return 7;
}

// Returns a reference to the hero's own state or to a static empty one, so it stays valid after
// the call in both cases. Callers use it at once and do not keep it, since the hero may change.
const CraftState& CraftPanel::_progress() const {
    static const CraftState NONE;  // read only: a hero-less panel shows every gated row locked
    const HudPlayer* h = _hud.hero();
    const CraftState* st = h ? h->craft_progress() : nullptr;
    return st ? *st : NONE;
}

// ---------------------------------------------------------------- building

CraftPanel::CraftPanel(HUD& hud) : _hud(hud) {}

// Creates all controls once; refresh afterwards only fills, tints, shows and hides them. The cell
// vectors are appended to, so a second call would double them.
void CraftPanel::build(engine::Control* root) {
    _craft_panel = root->make_child<engine::Panel>("CraftPanel");
    _craft_panel->style = CRAFT_STYLE;
    _craft_panel->set_around({0.5f, 0.5f}, {-CRAFT_W / 2, -CRAFT_H / 2}, {CRAFT_W / 2, CRAFT_H / 2});
    _craft_panel->visible = false;

    auto* left = _craft_panel->make_child<engine::BoxContainer>("Left", true);
    left->set_rect({14, 12}, {460, CRAFT_H - 24});
    left->separation = 6;
    _craft_title = _hud.make_label(left, 20);
    _craft_title->set_name("Title");

    auto* top = left->make_child<engine::BoxContainer>("Top", false);
    top->separation = 8;
    auto* grid = top->make_child<engine::GridContainer>("Ingredients", 3);
    grid->h_separation = grid->v_separation = 2;
    // Nine cells in reading order; _fill_ingredients fills them from the first and blanks the
    // rest.
    for (int i = 0; i < 9; ++i) _grid_cells.push_back(_hud.make_cell(grid, 42));
    auto* arrow = _hud.make_label(top, 26);
    arrow->set_text("→");
    _result_cell = _hud.make_cell(top, 56);
    _result_cell->set_name("Result");
    _result_cell->v_flags = engine::SIZE_SHRINK_CENTER;  // square, beside the taller grid
    auto* buttons = top->make_child<engine::BoxContainer>("Buttons", true);
    _craft_btn = buttons->make_child<engine::Button>("Craft", "Создать");
    _craft_btn->min_size = {96, 38};
    // The connections end with the HUD's token, yet the callbacks hold this panel, so the panel
    // must not be destroyed before the HUD.
    _craft_btn->pressed.connect(_hud.alive_token(), [this] { _craft_selected(); });
    _craft_help_btn = buttons->make_child<engine::Button>("Help", "?");
    _craft_help_btn->min_size = {38, 32};
    _craft_help_btn->tooltip = "Что это за предмет?";
    _craft_help_btn->pressed.connect(_hud.alive_token(), [this] {
        // The recipe is looked up at the press, so the card follows the current selection and not
        // the one at build time.
        if (const Recipe* r = Items::recipe(_selected_recipe)) _hud.open_item_card(r->out);
    });
    _build_station_out(top);

    _recipe_info = _hud.make_label(left, 14);
    _recipe_info->set_name("Info");
    _recipe_info->autowrap = true;
    _recipe_info->min_size = {440, 38};

    auto* tabs = left->make_child<engine::FlowContainer>("Tabs");
    for (int k = 0; k < CRAFT_CAT_COUNT; ++k) {
        auto* b = tabs->make_child<engine::Button>("Tab" + std::to_string(k), std::string(CRAFT_CATS[size_t(k)]));
        b->font_size = 14;
        b->min_size = {0, 26};
        // k is captured by value, as the loop variable is gone by the time the tab is pressed.
        b->pressed.connect(_hud.alive_token(), [this, k] { select_craft_cat(k); });
        _cat_buttons.push_back(b);
    }

    auto* scroll = left->make_child<engine::ScrollContainer>("Recipes");
    scroll->min_size = {440, 200};
    auto* rgrid = scroll->make_child<engine::GridContainer>("Grid", 9);
    rgrid->h_separation = rgrid->v_separation = 3;
    // One cell for each recipe there is, the most a tab could need, so refresh never has to create
    // any.
    const int rows = int(Items::recipes().size());
    for (int k = 0; k < rows; ++k) {
        engine::Panel* cell = _hud.make_cell(rgrid, 44);
        auto* btn = cell->make_child<engine::Button>("Btn");
        btn->flat = true;
        btn->set_full_rect();
        // The button knows its cell's place, not a recipe. With _row_recipe holding {4, 9}, cell 1
        // stands for recipe 9 until the next refresh changes the list.
        btn->pressed.connect(_hud.alive_token(), [this, k] { select_row(k); });
        btn->gui_input.connect(_hud.alive_token(), [this, k](const engine::InputEvent& e) {
            // Moving over a cell changes the information line and leaves the selection alone.
            if (e.type == engine::InputEvent::Type::MOUSE_MOTION) hover_row(k);
        });
        _craft_rows.push_back({cell, btn});
    }

    auto* right = _craft_panel->make_child<engine::BoxContainer>("Right", true);
    right->set_rect({490, 12}, {CRAFT_W - 504, CRAFT_H - 24});
    _hud.make_label(right, 18)->set_text("Инвентарь");
    auto* bag_scroll = right->make_child<engine::ScrollContainer>("Bag");
    bag_scroll->min_size = {CRAFT_W - 504, CRAFT_H - 70};
    auto* bag = bag_scroll->make_child<engine::GridContainer>("Grid", 6);
    bag->h_separation = bag->v_separation = 4;
    for (int i = 0; i < HUD::BAG_CELLS; ++i) {
        engine::Panel* cell = _hud.make_cell(bag, 44);
        cell->mouse_filter = engine::MouseFilter::PASS;  // for looking only
        _inv_cells.push_back(cell);
    }
    // Comes last because it tints the tab buttons and may run refresh, which touches the cells
    // made above.
    select_craft_cat(0);
}

// ---------------------------------------------------------------- opening and choosing

void CraftPanel::toggle(bool open, const Stations& stations, const Inventory& inv) {
    // refresh returns at once unless the HUD's crafting_open is set, so that flag has to be set
    // before opening here; otherwise the panel appears with its old content.
    if (_craft_panel) _craft_panel->visible = open;
    if (open) refresh(stations, inv);
}

// Decides what is listed, not what can be made. Furnace, cutter and stove show just their own
// recipes; any other active station shows hand and table recipes, even with no table near, and
// can_craft then decides how they are tinted.
bool CraftPanel::_recipe_at_station(int index) const {
    const Recipe* r = Items::recipe(index);
    if (!r) return false;
    const std::string_view code = Items::station_code(r->station);
    if (_hud.active_station == "furnace" || _hud.active_station == "cutter" || _hud.active_station == "stove")
        return code == _hud.active_station;
    return r->station == Station::HAND || r->station == Station::TABLE;
}

// With a hero, its surroundings win and the argument is ignored.
Stations CraftPanel::_stations_now(const Stations& fallback) const {
    HudPlayer* h = _hud.hero();
    return h ? h->stations_near() : fallback;
}

void CraftPanel::select_craft_cat(int k) {
    if (k < 0 || k >= CRAFT_CAT_COUNT) return;
    _craft_cat = k;
    // The tint is set with or without a hero; the redraw below needs a hero with a bag to read
    // from.
    for (int i = 0; i < int(_cat_buttons.size()); ++i) _cat_buttons[size_t(i)]->set_tint(i == k ? FULL : TAB_DIM);
    HudPlayer* h = _hud.hero();
    if (h && h->carried()) refresh(h->stations_near(), *h->carried());
}

void CraftPanel::select_row(int k) {
    // k is a place in the filtered list. Cells past its end are hidden, and this test also covers
    // the time before the first refresh, when the list is empty.
    if (k < 0 || k >= int(_row_recipe.size())) return;
    select_recipe(_row_recipe[size_t(k)]);
}

void CraftPanel::hover_row(int k) {
    if (k < 0 || k >= int(_row_recipe.size())) return;
    // Lasts until the next refresh, which puts the selected recipe's text back.
    _show_recipe_info(_row_recipe[size_t(k)]);
}

void CraftPanel::select_recipe(int index) {
    if (!Items::recipe(index)) return;
    // Stored even when no redraw follows. refresh may still replace it if the recipe is not in the
    // list being shown.
    _selected_recipe = index;
    HudPlayer* h = _hud.hero();
    if (h && h->carried()) refresh(h->stations_near(), *h->carried());
}

void CraftPanel::_craft_selected() { _on_craft(_selected_recipe); }

// Without a bag to read, the reason stays empty and a failed attempt adds no notice here.
void CraftPanel::_on_craft(int index) {
    HudPlayer* h = _hud.hero();
    if (!h || !Items::recipe(index)) return;
    // Read before the attempt, which may take the inputs.
    const std::string why = h->carried() ? shortfall_text(*h->carried(), index, h->stations_near(), _progress())
                                         : std::string();
    // The hero's own refusals (a full queue, a full output box) come as its
    // notices; one that fails for want of materials says nothing itself.
    if (!h->try_craft(index) && !why.empty()) _hud.notify(why);
}

// ---------------------------------------------------------------- redraw

void CraftPanel::refresh(const Stations& stations, const Inventory& inv) {
    if (!_hud.crafting_open) return;
    // Counts redraws asked for while crafting is open, including one made before build.
    ++_refreshes;
    if (!_craft_panel) return;
    const int rows = int(Items::recipes().size());

    // 1. Tabs: "Все" always; any other only when the station offers one of its rows.
    std::array<bool, CRAFT_CAT_COUNT> used{};
    used[0] = true;
    // Marks the tab of each recipe on offer, so at a furnace only the tabs its own recipes fall
    // under stay visible.
    for (int i = 0; i < rows; ++i)
        if (_recipe_at_station(i)) used[size_t(recipe_cat(Items::recipes()[size_t(i)].out))] = true;
    for (int k = 0; k < CRAFT_CAT_COUNT; ++k) _cat_buttons[size_t(k)]->visible = used[size_t(k)];
    // The chosen tab can vanish when the station changes, for example the weapon tab after moving
    // to a station with no weapon recipes. The tabs are tinted by hand here because
    // select_craft_cat would call refresh again from inside itself.
    if (!used[size_t(_craft_cat)]) {
        _craft_cat = 0;
        for (int i = 0; i < CRAFT_CAT_COUNT; ++i) _cat_buttons[size_t(i)]->set_tint(i == 0 ? FULL : TAB_DIM);
    }

    // 2.
    refresh_station_out();

    // 3. The list, and a selection inside it.
    _row_recipe.clear();
    for (int i = 0; i < rows; ++i)
        if (_recipe_at_station(i) && (_craft_cat == 0 || recipe_cat(Items::recipes()[size_t(i)].out) == _craft_cat))
            _row_recipe.push_back(i);
    // A selection the list no longer holds moves to its first recipe. The 0 for an empty list is
    // just a valid number to keep; the branch below returns before drawing it.
    if (std::find(_row_recipe.begin(), _row_recipe.end(), _selected_recipe) == _row_recipe.end())
        _selected_recipe = _row_recipe.empty() ? 0 : _row_recipe.front();

    // 4.
    _craft_title->set_text(std::string(title_of(_hud.active_station)));

    // 5. Nothing to show.
    if (_row_recipe.empty()) {
        for (CraftRow& r : _craft_rows) r.cell->visible = false;
        // The ingredient and result cells still hold the last recipe, so they are cleared rather
        // than left.
        for (engine::Panel* c : _grid_cells) {
            _hud.fill_cell(c, -1, 0);
            set_fill(c, ENOUGH);
        }
        _hud.fill_cell(_result_cell, -1, 0);
        _recipe_info->set_text(std::string(EMPTY_LINE));
        // The bag is drawn on this path too, as it does not depend on the recipes.
        _fill_craft_inv(inv);
        return;
    }

    // 6. The recipe cells.
    for (int k = 0; k < int(_craft_rows.size()); ++k) {
        // Cells past the list are hidden and kept for later: with 60 recipes and 12 listed, cells
        // 12 to 59 disappear.
        if (k < int(_row_recipe.size())) _paint_recipe_cell(k, _row_recipe[size_t(k)], stations, inv);
        else _craft_rows[size_t(k)].cell->visible = false;
    }
    // 7-8. Ingredients, result and the line of the selected recipe.
    _fill_ingredients(_selected_recipe, inv);
    // Indexing without a check is fine here, because the selection was just made a member of the
    // non-empty list.
    const Recipe& sel = Items::recipes()[size_t(_selected_recipe)];
    _hud.fill_cell(_result_cell, sel.out, sel.count);
    set_icon_tint(_result_cell,
                  Items::can_craft(inv, _selected_recipe, stations, _progress()) ? FULL : RESULT_DIM);
    _show_recipe_info(_selected_recipe);
    // 9.
    _fill_craft_inv(inv);
}

// k is the cell and index the recipe; they differ as soon as a filter drops a row.
void CraftPanel::_paint_recipe_cell(int k, int index, const Stations& stations, const Inventory& inv) {
    CraftRow& row = _craft_rows[size_t(k)];
    const Recipe& r = Items::recipes()[size_t(index)];
    row.cell->visible = true;
    _hud.fill_cell(row.cell, r.out, r.count);
    // Both branches set the edge, since the cell may have been the picked one at the last refresh.
    if (index == _selected_recipe) set_edge(row.cell, PICKED_EDGE, 3.0f);
    else set_edge(row.cell, NORMAL_EDGE, 2.0f);
    set_icon_tint(row.cell, Items::can_craft(inv, index, stations, _progress()) ? FULL : CANT_MAKE);
    const std::string name(Items::name_of(r.out));
    // A locked recipe's tooltip names what to make first in place of its ingredients and station.
    if (!Items::recipe_unlocked(index, _progress()))
        row.btn->tooltip = engine::strf("%s — заперто: сначала сделайте %s", name.c_str(),
                                        joined(Items::recipe_missing(index, _progress())).c_str());
    else
        row.btn->tooltip = engine::strf("%s — %s (%s)", name.c_str(), Items::inputs_text(index).c_str(),
                                        std::string(Items::station_name(index)).c_str());
}

// `at` runs on through three stages: a recipe with two inputs and fuel uses cells 0 and 1 for the
// inputs, 2 for the fuel and blanks 3 to 8.
void CraftPanel::_fill_ingredients(int index, const Inventory& inv) {
    const Recipe& r = Items::recipes()[size_t(index)];
    size_t at = 0;
    for (const ItemCount& in : r.inputs()) {
        // Inputs beyond the nine cells are not drawn; the fuel below is dropped the same way when
        // no cell is left.
        if (at >= _grid_cells.size()) break;
        engine::Panel* c = _grid_cells[at++];
        _hud.fill_cell(c, in.item, in.count);
        // The number in the cell is what the recipe needs, and the background compares it with the
        // bag: needing 4 with 3 carried gives SHORT.
        set_fill(c, Items::count_in(inv, in.item) >= in.count ? ENOUGH : SHORT);
    }
    if (r.fuel > 0 && at < _grid_cells.size()) {
        // The fuel cell keeps whatever background it had: it is no bag test.
        _hud.fill_cell(_grid_cells[at++], Items::CHARCOAL, r.fuel);
    }
    // Blanks what a longer recipe left behind, background included.
    for (; at < _grid_cells.size(); ++at) {
        _hud.fill_cell(_grid_cells[at], -1, 0);
        set_fill(_grid_cells[at], ENOUGH);
    }
}

// Shared by hovering and by refresh. Both pointers are tested, so an unknown index or a call
// before build changes nothing.
void CraftPanel::_show_recipe_info(int index) {
    const Recipe* r = Items::recipe(index);
    if (!r || !_recipe_info) return;
    std::string head(Items::name_of(r->out));
    // The amount appears when one craft yields more than one, as in "x4".
    if (r->count > 1) head = engine::strf("%s x%d", head.c_str(), r->count);
    if (!Items::recipe_unlocked(index, _progress()))
        _recipe_info->set_text(engine::strf("%s\nЕщё не открыто: сначала сделайте — %s", head.c_str(),
                                            joined(Items::recipe_missing(index, _progress())).c_str()));
    else
        _recipe_info->set_text(engine::strf("%s\nНужно: %s   (%s)", head.c_str(), Items::inputs_text(index).c_str(),
                                            std::string(Items::station_name(index)).c_str()));
}

void CraftPanel::_fill_craft_inv(const Inventory& inv) {
    std::vector<ItemStack> stacks;
    if (HudPlayer* h = _hud.hero()) {
        // With a hero, both the order and the counts come from the hero and inv is not read.
        // Without one, the cells follow the order in which inv is iterated.
        const std::vector<ItemId> order = h->ordered_items();
        stacks = Items::stacks_of(order, h->bag_contents());
    } else {
        std::vector<ItemId> order;
        for (const auto& [item, n] : inv) order.push_back(item);
        stacks = Items::stacks_of(order, inv);
    }
    // Writes every cell, so slots emptied since the last redraw are cleared. Stacks beyond the
    // number of cells are not shown.
    for (size_t i = 0; i < _inv_cells.size(); ++i) {
        if (i < stacks.size()) _hud.fill_cell(_inv_cells[i], stacks[i].item, stacks[i].count);
        else _hud.fill_cell(_inv_cells[i], -1, 0);
    }
}
