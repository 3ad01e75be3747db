// The container panel for boxes (chests and safes) and the bioprinter pod:
// the bag's offer on the left, the contents on the right, put one, take one,
// the bulk button, and the rule that a drag which scrolled a grid is no tap.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "items/items.h"
#include "ui/hud.h"
#include "ui/hud_net.h"
#include "ui/hud_container.h"
#include "ui/hud_player.h"

using engine::Control;

namespace {

constexpr float POD_W = 740, POD_H = 440;
const engine::PanelStyle POD_STYLE{{0.07f, 0.08f, 0.11f, 0.94f}, {0.38f, 0.44f, 0.58f, 1.0f}, 2.0f};

std::string box_word(ItemId item) { return item == Items::SAFE ? "Сейф" : "Сундук"; }

}  // namespace

// Gives the open container, or null when the panel is closed, when pod is null, or when the node
// is not a HudContainer. The other pod methods start from this one check instead of testing
// pod_open themselves.
HudContainer* HUD::_pod_box() const { return pod_open ? dynamic_cast<HudContainer*>(pod) : nullptr; }

// Builds the panel once, hidden, with every cell both grids will use. Later calls only refill,
// show or hide those cells; refresh_pod creates none. The offsets run from -370 to 370 and from
// -220 to 220 around the screen's centre, which gives 740 by 440.
void HUD::_build_pod_panel() {
    _pod_panel = _root->make_child<engine::Panel>("PodPanel");
    _pod_panel->style = POD_STYLE;
    _pod_panel->set_around({0.5f, 0.5f}, {-POD_W / 2, -POD_H / 2}, {POD_W / 2, POD_H / 2});
    _pod_panel->visible = false;
    auto* col = _pod_panel->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    col->set_offsets(14, 12, -14, -12);
    _pod_title = _make_label(col, 20);
    _pod_title->set_name("Title");
    _pod_title->set_text("Капсула — биопринтер");
    _pod_status = _make_label(col, 15);
    _pod_status->set_name("Status");
    _pod_status->autowrap = true;
    auto* cols = col->make_child<engine::BoxContainer>("Columns", false);
    cols->separation = 16;
    // Builds one captioned, scrolling grid and appends its cells to out in order. The index k
    // bound into each tap handler is the cell's place in out, and the stack lists are read by that
    // same index, so cells and stacks must keep one order.
    auto side = [&](const char* caption_name, const char* caption, int across, int cells, std::vector<engine::Panel*>& out,
                    bool left) {
        auto* c = cols->make_child<engine::BoxContainer>(left ? "LeftColumn" : "RightColumn", true);
        engine::Label* cap = _make_label(c, 15);
        cap->set_name(caption_name);
        cap->set_text(caption);
        auto* scroll = c->make_child<engine::ScrollContainer>(left ? "ScrollL" : "ScrollR");
        // Wide enough for all the columns, the gaps between them and 14 px more: six across need
        // six cells and five gaps. The height is four rows, so further rows are reached by
        // scrolling.
        scroll->min_size = {across * POD_CELL + (across - 1) * POD_GAP + 14, 4 * POD_CELL + 3 * POD_GAP};
        auto* grid = scroll->make_child<engine::GridContainer>("Grid", across);
        grid->h_separation = grid->v_separation = POD_GAP;
        for (int k = 0; k < cells; ++k) {
            engine::Panel* cell = _make_cell(grid, POD_CELL);
            auto* b = cell->make_child<engine::Button>("Btn");
            b->flat = true;
            b->set_full_rect();
            b->mouse_filter = engine::MouseFilter::PASS;  // a drag still scrolls the grid
            // Noted on the way down, because by the time pressed fires a drag has already moved
            // the grid and the starting position would be lost.
            b->button_down.connect(alive_token(), [this] { _pod_note_scroll(); });
            if (left) b->pressed.connect(alive_token(), [this, k] { _pod_send_food(k); });
            else b->pressed.connect(alive_token(), [this, k] { _pod_take_back(k); });
            out.push_back(cell);
        }
        return scroll;
    };
    // These captions are the bioprinter's words; refresh_pod sets them again to suit the container
    // that is open.
    _pod_scroll_l = side("LeftCaption", "Ваша еда — нажмите, чтобы загрузить", 6, BAG_CELLS, _pod_food_cells, true);
    _pod_scroll_r = side("RightCaption", "В приёмнике", 5, Items::CHEST_CELLS, _pod_cells, false);
    auto* buttons = col->make_child<engine::BoxContainer>("Buttons", false);
    auto* all = buttons->make_child<engine::Button>("LoadAllBtn", "Загрузить всю еду");
    all->pressed.connect(alive_token(), [this] { _pod_load_all(); });
    buttons->make_child<engine::Button>("CloseBtn", "Закрыть")->pressed.connect(alive_token(), [this] { _pod_close(); });
    auto* cook = buttons->make_child<engine::Button>("CookBtn", "Варить");
    cook->visible = false;
}

// Stores the state before looking at the panel, so _pod_box answers correctly even if the panel is
// not built yet. Opening also rewinds both grids and redraws; closing only hides the panel.
void HUD::toggle_pod(bool open, engine::Node* p) {
    pod_open = open;
    pod = p;
    if (!_pod_panel) return;
    _pod_panel->visible = open;
    if (!open) return;
    _pod_scroll_l->set_scroll(0);
    _pod_scroll_r->set_scroll(0);
    // A press noted for the container shown before must not make the first tap on this one look
    // like a drag.
    _pod_press_sv.clear();
    // Online the server's contents replace what is known here when they come.
    if (HudContainer* c = _pod_box(); c && c->net_chest())
        if (HudNet* n = _net()) n->link_ask_chest("open", c->net_planet(), c->container_id());
    refresh_pod();
}

void HUD::_pod_close() {
    toggle_pod(false, nullptr);
}

// Falls back to CHEST_CELLS when nothing is open or the container reports a negative item, so
// callers get a usable number without a null check.
int HUD::_pod_cells_cap() {
    HudContainer* c = _pod_box();
    return c && c->container_item() >= 0 ? Items::cells_of(c->container_item()) : Items::CHEST_CELLS;
}

// Lists what the bag can offer, in the hero's own item order. A negative prints_left marks a box,
// which accepts everything; the bioprinter is offered only items with a positive bio value.
// Drawing and tapping both call this, so a cell's index leads to the stack drawn there as long as
// the bag has not changed in between.
std::vector<ItemStack> HUD::_pod_offer_stacks() {
    HudPlayer* h = _hero();
    HudContainer* c = _pod_box();
    if (!h || !c) return {};
    std::vector<ItemId> order;
    for (ItemId item : h->ordered_items())
        if (c->prints_left() < 0 || Items::bio_value(item) > 0) order.push_back(item);
    return Items::stacks_of(order, h->bag_contents());
}

// A box's contents are split into cell-sized stacks, so one item may fill several cells. The
// bioprinter gets a single entry per item, whatever its count.
std::vector<ItemStack> HUD::_pod_inside_stacks() {
    HudContainer* c = _pod_box();
    if (!c) return {};
    std::vector<ItemId> ids;
    for (const auto& [item, n] : c->bio()) ids.push_back(item);
    if (c->prints_left() < 0) return Items::stacks_of(ids, c->bio(), true);
    std::vector<ItemStack> out;
    for (const auto& [item, n] : c->bio()) out.push_back({item, n});
    return out;
}

// The bioprinter has no cell limit, so 1 << 30 stands for unlimited: it still fits a 32-bit int
// and loses every std::min against a real count. For a box the answer depends on what is already
// inside.
int HUD::_pod_room(ItemId item) {
    HudContainer* c = _pod_box();
    if (!c) return 0;
    if (c->prints_left() >= 0) return 1 << 30;
    return Items::room_for(c->bio(), item, _pod_cells_cap(), true);
}

// Redraws titles, captions and both grids from the current data and moves no items. Without a
// hero, a container or a panel it leaves everything as it was.
void HUD::refresh_pod() {
    HudContainer* c = _pod_box();
    if (!c || !_hero() || !_pod_panel) return;
    const bool box = c->prints_left() < 0;
    const int cap = _pod_cells_cap();
    if (box)
        _pod_title->set_text(engine::strf("%s · предметов: %d · ячеек: %d/%d (по %d в ячейке)",
                                          box_word(c->container_item()).c_str(), c->bio_total(),
                                          Items::cells_used(c->bio(), true), cap, Items::CHEST_STACK));
    else
        _pod_title->set_text(engine::strf("Капсула — биопринтер · печатей тела: %d", c->prints_left()));
    _pod_status->set_text(engine::strf("биомасса: %d", c->bio_total()));
    // Found by the names given in _build_pod_panel. If a name changes there, the lookup gives null
    // and the old wording stays without any error.
    if (auto* l = dynamic_cast<engine::Label*>(_pod_panel->find_child("LeftCaption")))
        l->set_text(box ? "Ваши вещи — нажмите, чтобы положить" : "Ваша еда — нажмите, чтобы загрузить");
    if (auto* l = dynamic_cast<engine::Label*>(_pod_panel->find_child("RightCaption")))
        l->set_text(box ? "В сундуке" : "В приёмнике");
    if (auto* b = dynamic_cast<engine::Button*>(_pod_panel->find_child("LoadAllBtn")))
        b->set_text(box ? "Сложить всё" : "Загрузить всю еду");

    const std::vector<ItemStack> offer = _pod_offer_stacks();
    for (size_t k = 0; k < _pod_food_cells.size(); ++k)
        _fill_cell(_pod_food_cells[k], k < offer.size() ? offer[k].item : -1, k < offer.size() ? offer[k].count : 0);
    const std::vector<ItemStack> inside = _pod_inside_stacks();
    // Stacks beyond the nominal size still get a cell: a box with a cap of 20 holding 23 stacks
    // shows 23, as far as cells were built. The bioprinter shows at least SAFE_CELLS.
    const int shown = std::max(box ? cap : Items::SAFE_CELLS, int(inside.size()));
    for (size_t k = 0; k < _pod_cells.size(); ++k) {
        _pod_cells[k]->visible = int(k) < shown;
        _fill_cell(_pod_cells[k], k < inside.size() ? inside[k].item : -1, k < inside.size() ? inside[k].count : 0);
    }
}

void HUD::_pod_note_scroll() { _pod_press_sv = {_pod_scroll_l->scroll(), _pod_scroll_r->scroll()}; }

// Tells whether either grid moved more than SCROLL_TAP_PX since the press; a move of exactly that
// much is still a tap. The noted press is used up here, so a second call for the same tap returns
// false. With no press noted, the answer is also false.
bool HUD::_pod_scrolled() {
    if (_pod_press_sv.size() < 2) return false;
    const bool moved = std::fabs(_pod_scroll_l->scroll() - _pod_press_sv[0]) > SCROLL_TAP_PX ||
                       std::fabs(_pod_scroll_r->scroll() - _pod_press_sv[1]) > SCROLL_TAP_PX;
    _pod_press_sv.clear();
    return moved;
}

// Moves one unit of the tapped stack into the container. The stack list is built afresh, so a tap
// on an empty cell falls outside it and does nothing.
void HUD::_pod_send_food(int index) {
    HudPlayer* h = _hero();
    HudContainer* c = _pod_box();
    if (!h || !c || _pod_scrolled()) return;
    const std::vector<ItemStack> food = _pod_offer_stacks();
    if (index < 0 || index >= int(food.size())) return;
    const ItemId item = food[size_t(index)].item;
    // One unit per tap, or zero when the box has no room. The bioprinter's huge room always leaves
    // 1, so the message below is only for boxes.
    const int n = std::min(1, _pod_room(item));
    if (n <= 0) {
        notify(engine::strf("%s полон: ячеек %d", box_word(c->container_item()).c_str(), _pod_cells_cap()));
        return;
    }
    if (c->net_chest()) {
        // The server adds what fits and sends back what does not.
        if (HudNet* net = _net()) net->link_ask_chest("put", c->net_planet(), c->container_id(), item, n);
        h->take_from_bag(item, n);
    } else if (c->load_bio(item, n)) {
        // Offline, the bag gives up the item only after load_bio accepts it, so a refusal costs
        // the hero nothing.
        h->take_from_bag(item, n);
    }
    refresh_pod();
}

// The reverse of _pod_send_food, for boxes only: what went into the bioprinter stays there.
void HUD::_pod_take_back(int index) {
    HudPlayer* h = _hero();
    HudContainer* c = _pod_box();
    if (!h || !c || _pod_scrolled()) return;
    if (c->prints_left() >= 0) {
        notify("Сырьё из биопринтера не достать");
        return;
    }
    const std::vector<ItemStack> inside = _pod_inside_stacks();
    if (index < 0 || index >= int(inside.size())) return;
    const ItemId it = inside[size_t(index)].item;
    // The bag's room is checked before the box is touched, so a full bag leaves the contents
    // unchanged.
    const int n = std::min(1, h->bag_room(it));
    if (n <= 0) {
        notify("Нет места в сумке");
        return;
    }
    if (c->net_chest()) {
        // Nothing changes here until the server gives the item.
        if (HudNet* net = _net()) net->link_ask_chest("take", c->net_planet(), c->container_id(), it, n);
        return;
    }
    Contents::take(c->bio(), it, n);
    h->give(it, n);
    refresh_pod();
}

// The bulk button lies outside the grids, so no scroll check is needed here.
void HUD::_pod_load_all() {
    HudPlayer* h = _hero();
    HudContainer* c = _pod_box();
    if (!h || !c) return;
    if (c->prints_left() >= 0) {
        refresh_pod();  // the bioprinter pod's own loading is the hero's, built with the pod
        return;
    }
    // The running forecast of the contents. With one free cell and two new kinds of item, the
    // first kind claims the cell in this forecast and the second then finds no room, even online,
    // where the real contents have not changed yet.
    Inventory after = c->bio();
    int moved = 0;
    bool full = false;
    // Room is counted against the contents as they will be, so items that
    // compete for the same free cells never overfill the box in one press.
    for (const auto& [item, have] : h->bag_contents()) {
        const int n = std::min(have, Items::room_for(after, item, _pod_cells_cap(), true));
        if (n <= 0) {
            full = true;
            continue;
        }
        Contents::add(after, item, n);
        if (c->net_chest()) {
            if (HudNet* net = _net()) net->link_ask_chest("put", c->net_planet(), c->container_id(), item, n);
        } else {
            c->load_bio(item, n);
        }
        h->take_from_bag(item, n);
        moved += n;
    }
    notify(engine::strf("Сложено: %d%s", moved, full ? " - не всё влезло" : ""));
    refresh_pod();
}
