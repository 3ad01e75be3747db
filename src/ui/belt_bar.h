#pragma once
// The HUD's belt: eight slots of the hero's hotbar, the picked one lit, each
// with its item, count and a strip of the tool's wear or the gun's charge,
// and the bag slot beside them that opens the bag. It owns its controls and
// the hotbar last handed in; a press on a slot or the bag goes to the hero.
#include <functional>
#include <vector>

#include "items/contents.h"
#include "world/item_ids.h"

namespace engine {
class Control;
class Panel;
struct InputEvent;
}  // namespace engine

class HUD;
class ItemCells;

class BeltBar {
public:
    static constexpr int SLOTS = 8;
    // Two presses of the bag slot closer than this are one.
    static constexpr double BAG_PRESS_GAP_MS = 250.0;

    BeltBar(HUD& hud, ItemCells& cells) : _hud(hud), _cells(cells) {}
    BeltBar(const BeltBar&) = delete;
    BeltBar& operator=(const BeltBar&) = delete;

    // Builds the row under root, `slot` px cells `pad` px apart; `clock_ms`
    // times the bag presses.
    void build(engine::Control* root, int slot, int pad, std::function<double()> clock_ms);
    // The hotbar, the picked slot (kept within it) and the bag's counts.
    void set_selected(int index, const std::vector<ItemId>& hotbar, const Inventory& bag);
    // The slots hidden (a pilot's seat shows none).
    void hide(bool on);

    int selected() const { return _selected; }
    // The picked slot's item, -1 for none.
    ItemId held() const;
    const std::vector<engine::Panel*>& slots() const { return _slots; }
    engine::Panel* bag_slot() const { return _bag_slot; }

private:
    void _fill_wear(engine::Control* wear, ItemId item, int count);
    void _on_slot_input(const engine::InputEvent& e, int index);
    void _on_bag_input(const engine::InputEvent& e);

    HUD& _hud;
    ItemCells& _cells;
    std::function<double()> _clock_ms;
    std::vector<engine::Panel*> _slots;
    engine::Panel* _bag_slot = nullptr;
    std::vector<ItemId> _hotbar;
    int _selected = 0;
    double _bag_ms = -1000.0;
};
