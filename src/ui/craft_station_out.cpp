// The station output box in the crafting panel's top row: what a furnace,
// stove or cutter has finished, one item or all of it into the bag. It keeps
// no state: each redraw looks the nearest station of the active kind up again.
#include "ui/craft_panel.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "items/items.h"
#include "ui/hud.h"
#include "items/hud_container.h"
#include "ui/hud_net.h"
#include "ui/hud_player.h"

namespace {

// The box draws this many kinds at once. The list behind it may be longer, and then the extra
// kinds wait until one in front is used up.
constexpr int OUT_CELLS = 3;
constexpr glm::vec4 FULL_RED{0.7f, 0.12f, 0.1f, 1.0f};
constexpr glm::vec4 DARK_GREY{0.25f, 0.25f, 0.27f, 1.0f};

// Gates both the box's visibility and its timed redraw, so a station left out here, such as
// "table", never shows the box.
bool job_station(std::string_view s) { return s == "furnace" || s == "stove" || s == "cutter"; }

// Lists the kinds with a positive count in ascending id order. Drawing and tapping both index this
// list, so cell k and tap k agree only while both use the same sort: counts {7: 2, 3: 1, 5: 0}
// give [3, 7], and a tap on cell 1 takes item 7.
std::vector<ItemId> sorted_ids(const Inventory& bio) {
    std::vector<ItemId> ids;
    for (const auto& [item, n] : bio)
        if (n > 0) ids.push_back(item);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

void CraftPanel::_build_station_out(engine::Control* parent) {
    auto* box = parent->make_child<engine::Panel>("OutBox");
    box->style = {{0.86f, 0.84f, 0.78f, 0.92f}, {0.4f, 0.38f, 0.34f, 1.0f}, 2.0f};
    box->min_size = {142, 104};
    box->visible = false;
    _out_box = box;
    auto* col = box->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    col->set_offsets(6, 4, -6, -4);
    col->separation = 3;
    _out_label = col->make_child<engine::Label>("OutLabel");
    _out_label->font_size = 14;
    _out_label->color = DARK_GREY;
    auto* row = col->make_child<engine::BoxContainer>("Cells", false);
    row->separation = 3;
    for (int k = 0; k < OUT_CELLS; ++k) {
        engine::Panel* cell = _hud.make_cell(row, 40);
        auto* b = cell->make_child<engine::Button>("Btn");
        b->flat = true;
        b->set_full_rect();
        // k is captured by value, so each button keeps its own index after the loop ends. The
        // connection hangs on the HUD's token.
        b->pressed.connect(_hud.alive_token(), [this, k] { take_station_one(k); });
        _out_cells.push_back(cell);
    }
    _out_btn = col->make_child<engine::Button>("OutBtn", "Забрать всё");
    _out_btn->font_size = 13;
    _out_btn->pressed.connect(_hud.alive_token(), [this] { take_station_out(); });
}

// Null without a hero, and the hero may also find no such station, so callers check the result.
HudContainer* CraftPanel::_station_shown() const {
    HudPlayer* h = _hud.hero();
    return h ? h->station_container(_hud.active_station) : nullptr;
}

void CraftPanel::refresh_station_out() {
    if (!_out_box) return;
    _out_box->visible = _hud.crafting_open && job_station(_hud.active_station);
    if (!_out_box->visible || !_hud.hero()) return;
    HudContainer* st = _station_shown();
    // With no station the ids are empty and the total is 0, which blanks the cells and disables
    // the button through the same path as an empty one.
    const std::vector<ItemId> ids = st ? sorted_ids(st->container_bio()) : std::vector<ItemId>{};
    const int total = st ? st->bio_total() : 0;
    _out_label->set_text(engine::strf("Готово %d/%d", total, Items::STATION_OUT_MAX));
    const glm::vec4 colour = total >= Items::STATION_OUT_MAX ? FULL_RED : DARK_GREY;
    // Restyles only when the colour flips, not on each half-second redraw.
    if (_out_label->color != colour) {
        _out_label->color = colour;
        _out_label->restyle();
    }
    for (size_t k = 0; k < _out_cells.size(); ++k) {
        if (k < ids.size()) _hud.fill_cell(_out_cells[k], ids[k], Contents::count(st->container_bio(), ids[k]));
        else _hud.fill_cell(_out_cells[k], -1, 0);
    }
    _out_btn->set_disabled(total <= 0);
}

void CraftPanel::frame(double delta) {
    if (!_hud.crafting_open || !job_station(_hud.active_station)) return;
    // The countdown starts at 0, so the first frame with a job station open redraws at once; after
    // that, at 60 frames a second, about every thirtieth does.
    _out_left -= delta;
    if (_out_left > 0.0) return;
    _out_left = OUT_REDRAW_S;
    refresh_station_out();
}

void CraftPanel::take_station_one(int k) {
    HudPlayer* h = _hud.hero();
    HudContainer* st = _station_shown();
    if (!h || !st || k < 0) return;
    const std::vector<ItemId> ids = sorted_ids(st->container_bio());
    // With two kinds listed, a tap on the third cell (k = 2) gives 2 < 3 and takes nothing.
    if (int(ids.size()) < k + 1) return;
    const ItemId item = ids[size_t(k)];
    // Room is checked before anything leaves the station, so a full bag costs the player no item.
    if (h->bag_room(item) <= 0) {
        _hud.notify("Нет места в сумке");
        return;
    }
    if (st->net_chest()) {
        // The server takes what it holds, gives it and sends the new contents.
        if (HudNet* n = _hud.net()) n->ask_chest_take(st->net_planet(), st->container_id(), item, 1);
    } else {
        Contents::take(st->container_bio(), item, 1);
        h->give(item, 1);
    }
    // The box is redrawn first, then the whole panel, because the bag and the ingredient counts
    // may have changed too.
    refresh_station_out();
    if (h->carried()) refresh(h->stations_near(), *h->carried());
}

void CraftPanel::take_station_out() {
    HudPlayer* h = _hud.hero();
    HudContainer* st = _station_shown();
    if (!h || !st) return;
    // An empty box is plain to see: the press takes nothing and says nothing
    // (the hero's own "nothing to take" notice is for the recycler's pod).
    if (st->bio_total() > 0) h->take_station_output(st);
    refresh_station_out();
    if (h->carried()) refresh(h->stations_near(), *h->carried());
}
