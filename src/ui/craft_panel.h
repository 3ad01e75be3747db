#pragma once
// The HUD's crafting panel: the recipes of the station at hand under
// category tabs, the selected recipe's ingredients, fuel and result, its
// information line, the bag, and the station output box in the top row (what
// a furnace, stove or cutter has finished). It owns its controls; the HUD
// builds it and keeps the open flag and the active station.
// craft_panel.cpp holds the recipes, craft_station_out.cpp the output box.
#include <string_view>
#include <vector>

#include "items/contents.h"
#include "items/craft_state.h"
#include "items/stations.h"

namespace engine {
class Button;
class Control;
class Label;
class Panel;
}  // namespace engine

class HUD;
class HudContainer;

class CraftPanel {
public:
    static constexpr int CRAFT_CAT_COUNT = 8;
    static constexpr float CRAFT_W = 880, CRAFT_H = 460;
    static constexpr double OUT_REDRAW_S = 0.5;
    struct CraftRow {
        engine::Panel* cell = nullptr;
        engine::Button* btn = nullptr;
    };

    explicit CraftPanel(HUD& hud);
    CraftPanel(const CraftPanel&) = delete;
    CraftPanel& operator=(const CraftPanel&) = delete;

    // Builds the hidden panel under root.
    void build(engine::Control* root);
    // Shows or hides it (the HUD has set the open flag and the station).
    void toggle(bool open, const Stations& stations, const Inventory& inv);
    // Redraws tabs, rows, the selection and the bag while the panel is open.
    void refresh(const Stations& stations, const Inventory& inv);
    // Once a frame: the output box redraws every OUT_REDRAW_S.
    void frame(double delta);
    // How many redraws ran while open.
    int refreshes() const { return _refreshes; }

    // The tab names, by category index.
    static std::string_view craft_cat_name(int k);
    // The category of a recipe by its output item (the first rule that matches).
    static int recipe_cat(ItemId out);

    // The taps: a tab, a row, a row under the pointer, a recipe by index.
    void select_craft_cat(int k);
    void select_row(int k);
    void hover_row(int k);
    void select_recipe(int index);

    // The output box: redraw, take one kind's item k, take all.
    void refresh_station_out();
    void take_station_one(int k);
    void take_station_out();

    engine::Panel* panel() const { return _craft_panel; }
    engine::Label* title() const { return _craft_title; }
    engine::Label* recipe_info() const { return _recipe_info; }
    engine::Button* craft_button() const { return _craft_btn; }
    const std::vector<engine::Button*>& cat_buttons() const { return _cat_buttons; }
    const std::vector<CraftRow>& rows() const { return _craft_rows; }
    const std::vector<engine::Panel*>& grid_cells() const { return _grid_cells; }
    engine::Panel* result_cell() const { return _result_cell; }
    const std::vector<engine::Panel*>& inv_cells() const { return _inv_cells; }
    // The recipe index of each shown row.
    const std::vector<int>& row_recipe() const { return _row_recipe; }
    int category() const { return _craft_cat; }
    int selected_recipe() const { return _selected_recipe; }
    engine::Control* out_box() const { return _out_box; }
    engine::Label* out_label() const { return _out_label; }
    const std::vector<engine::Panel*>& out_cells() const { return _out_cells; }
    engine::Button* out_button() const { return _out_btn; }

private:
    bool _recipe_at_station(int index) const;
    void _craft_selected();
    void _on_craft(int index);
    void _show_recipe_info(int index);
    void _fill_craft_inv(const Inventory& inv);
    const CraftState& _progress() const;
    Stations _stations_now(const Stations& fallback) const;
    void _paint_recipe_cell(int k, int index, const Stations& stations, const Inventory& inv);
    void _fill_ingredients(int index, const Inventory& inv);
    void _build_station_out(engine::Control* parent);
    HudContainer* _station_shown() const;

    HUD& _hud;
    engine::Panel* _craft_panel = nullptr;
    engine::Label* _craft_title = nullptr;
    engine::Label* _recipe_info = nullptr;
    engine::Button* _craft_btn = nullptr;
    engine::Button* _craft_help_btn = nullptr;
    std::vector<engine::Button*> _cat_buttons;
    std::vector<CraftRow> _craft_rows;
    std::vector<engine::Panel*> _grid_cells;
    engine::Panel* _result_cell = nullptr;
    std::vector<engine::Panel*> _inv_cells;
    std::vector<int> _row_recipe;
    int _craft_cat = 0;
    int _selected_recipe = 0;
    int _refreshes = 0;
    engine::Control* _out_box = nullptr;
    engine::Label* _out_label = nullptr;
    std::vector<engine::Panel*> _out_cells;
    engine::Button* _out_btn = nullptr;
    double _out_left = 0.0;
};
