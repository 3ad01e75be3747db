#pragma once
// The HUD's personal panel: the bag with its pick, swap and drop, the gear
// and quick slots, the journal, the tech tree and the help page. It keeps
// only the pick and its own controls; every change goes to the hero and the
// panel redraws from it. The HUD builds it and keeps the open flag.
#include <string>
#include <string_view>
#include <vector>

#include "items/contents.h"

namespace engine {
class Button;
class Control;
class Label;
class Panel;
}  // namespace engine

class HUD;

class PersonalPanel {
public:
    static constexpr int PERSONAL_TABS = 4;

    explicit PersonalPanel(HUD& hud);
    PersonalPanel(const PersonalPanel&) = delete;
    PersonalPanel& operator=(const PersonalPanel&) = delete;

    // Builds the hidden panel under root.
    void build(engine::Control* root);
    // Shows or hides it (the HUD has set the open flag).
    void toggle(bool open, const Inventory& inv, const std::vector<std::string>& journal);
    // Redraws every page while the panel is open.
    void refresh(const Inventory& inv, const std::vector<std::string>& journal);

    // The taps: a tab, a cell of the bag grid, the drop buttons, the "?" button.
    void select_tab(int index);
    void select_cell(int index);
    void drop_selected(bool all);
    void guide_from_bag();

    // The pick: the bag cell and its item (-1 when none).
    int picked_slot() const { return _picked_slot; }
    ItemId picked_item() const { return _picked_item; }
    int tab() const { return _personal_tab; }
    engine::Panel* panel() const { return _personal_panel; }
    const std::vector<engine::Panel*>& cells() const { return _personal_cells; }
    engine::Panel* armor_cell() const { return _armor_cell; }
    engine::Panel* light_cell() const { return _light_cell; }
    engine::Button* torch_button() const { return _torch_btn; }
    const std::vector<engine::Panel*>& quick_cells() const { return _quick_cells; }
    engine::Label* weight_label() const { return _weight_label; }
    engine::Label* pick_label() const { return _pick_label; }
    engine::Control* journal_box() const { return _journal_box; }
    engine::Control* tech_box() const { return _tech_box; }
    const std::vector<engine::Button*>& tab_buttons() const { return _tab_buttons; }
    const std::vector<engine::Control*>& pages() const { return _pers_pages; }

private:
    void _hover_personal_cell(int index);
    void _gear_cell(std::string_view slot);
    void _assign_quick_slot(int slot);
    void _show_pick_label();
    void _redraw_personal();

    HUD& _hud;
    engine::Panel* _personal_panel = nullptr;
    int _picked_slot = -1;
    ItemId _picked_item = -1;
    int _personal_tab = 0;
    std::vector<engine::Panel*> _personal_cells;
    engine::Panel* _armor_cell = nullptr;
    engine::Panel* _light_cell = nullptr;
    engine::Button* _torch_btn = nullptr;
    std::vector<engine::Panel*> _quick_cells;
    engine::Label* _weight_label = nullptr;
    engine::Label* _pick_label = nullptr;
    engine::Control* _journal_box = nullptr;
    engine::Control* _tech_box = nullptr;
    std::vector<engine::Button*> _tab_buttons;
    std::vector<engine::Control*> _pers_pages;
    Inventory _personal_inv;
    std::vector<std::string> _personal_journal;
};
