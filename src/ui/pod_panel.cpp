// The container panel: the bag's offer on the left, the contents on the
// right, put one, take one, the bulk button, and the rule that a drag which
// scrolled a grid is no tap. What each kind changes (titles, offers, room,
// taps, the cook button) reads the kind tests of hud_pod_kinds.cpp.
#include "ui/pod_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "items/items.h"
#include "ui/hud.h"
#include "items/hud_container.h"
#include "ui/hud_net.h"
#include "ui/hud_player.h"

using engine::Control;

namespace {

constexpr float POD_W = 740, POD_H = 440;
const engine::PanelStyle POD_STYLE{{0.07f, 0.08f, 0.11f, 0.94f}, {0.38f, 0.44f, 0.58f, 1.0f}, 2.0f};

// Any item other than the safe gets the chest's word, also the negative id of a container that has
// no item.
std::string box_word(ItemId item) { return item == Items::SAFE ? "Сейф" : "Сундук"; }

// The pointers refer to string literals, which live as long as the program, so the struct can be
// returned and copied freely.
struct Captions {
    const char* left;
    const char* right;
    const char* bulk;
};

Captions captions_of(PodPanel::PodKind kind) {
    using K = PodPanel::PodKind;
    switch (kind) {
        case K::RECYCLER: return {"Что можно разобрать — нажмите, чтобы положить", "Готово — нажмите, чтобы забрать",
                                  "Забрать всё готовое"};
        // The left caption is empty because refresh writes its own there, with the number of free
        // bag cells.
        case K::GRAVE: return {"", "В могилке", "Забрать всё"};
        case K::PAD: return {"Детали ракеты — нажмите, чтобы установить", "На площадке", "Установить все детали"};
        case K::PAN: return {"Продукты — нажмите, чтобы положить", "На сковородке", "Положить все продукты"};
        case K::DINING: return {"Блюда — нажмите, чтобы поставить на стол", "На столе — нажмите, чтобы съесть",
                                "Забрать всё со стола"};
        case K::POT: return {"Продукты — нажмите, чтобы положить", "В кастрюле", "Положить все продукты"};
        case K::TRAP: return {"Черви — нажмите, чтобы положить", "В верше", "Положить всех червей"};
        case K::BOX: return {"Ваши вещи — нажмите, чтобы положить", "В сундуке", "Сложить всё"};
        // The bioprinter leaves the switch and takes the return below, which also gives the
        // function a result for a value outside the listed cases.
        case K::BIOPOD: break;
    }
    return {"Ваша еда — нажмите, чтобы загрузить", "В приёмнике", "Загрузить всю еду"};
}


}  // namespace

// The one way from the panel to its container. It gives null when the panel is closed or the node
// is gone or going, so callers ask again on each action and test the result instead of keeping the
// pointer.
HudContainer* PodPanel::_pod_box() const {
    engine::Node* live = _hud.pod_open ? _pod_ref.get() : nullptr;
    if (!live || live->is_queued_for_deletion()) return nullptr;  // a freed container: the panel stands still
    return hud_container_of(live);
}

PodPanel::PodPanel(HUD& hud) : _hud(hud) {}

void PodPanel::build(engine::Control* root) {
    _pod_panel = root->make_child<engine::Panel>("PodPanel");
    _pod_panel->style = POD_STYLE;
    _pod_panel->set_around({0.5f, 0.5f}, {-POD_W / 2, -POD_H / 2}, {POD_W / 2, POD_H / 2});
    _pod_panel->visible = false;
    auto* col = _pod_panel->make_child<engine::BoxContainer>("Column", true);
    col->set_full_rect();
    col->set_offsets(14, 12, -14, -12);
    _pod_title = _hud.make_label(col, 20);
    _pod_title->set_name("Title");
    _pod_title->set_text("Капсула — биопринтер");
    _pod_status = _hud.make_label(col, 15);
    _pod_status->set_name("Status");
    _pod_status->autowrap = true;
    auto* cols = col->make_child<engine::BoxContainer>("Columns", false);
    cols->separation = 16;
    // Builds one column: caption, scroll area and grid with its cells. The cells are appended to
    // out in index order, the caption goes to the member of that side, and the scroll is returned
    // for the caller to store.
    auto side = [&](const char* caption_name, const char* caption, int across, int cells, std::vector<engine::Panel*>& out,
                    bool left) {
        auto* c = cols->make_child<engine::BoxContainer>(left ? "LeftColumn" : "RightColumn", true);
        engine::Label* cap = _hud.make_label(c, 15);
        cap->set_name(caption_name);
        cap->set_text(caption);
        (left ? _pod_left_caption : _pod_right_caption) = cap;
        auto* scroll = c->make_child<engine::ScrollContainer>(left ? "ScrollL" : "ScrollR");
        // Wide enough for all cells in a row with the gaps between them and 14 px more: six across
        // need six cells and five gaps. The height shows four rows; further rows are reached by
        // scrolling.
        scroll->min_size = {across * POD_CELL + (across - 1) * POD_GAP + 14, 4 * POD_CELL + 3 * POD_GAP};
        auto* grid = scroll->make_child<engine::GridContainer>("Grid", across);
        grid->h_separation = grid->v_separation = POD_GAP;
        for (int k = 0; k < cells; ++k) {
            engine::Panel* cell = _hud.make_cell(grid, POD_CELL);
            auto* b = cell->make_child<engine::Button>("Btn");
            b->flat = true;
            b->set_full_rect();
            b->mouse_filter = engine::MouseFilter::PASS;  // a drag still scrolls the grid
            // button_down comes before pressed, so the scroll positions are noted at the start of
            // the touch and the tap handlers can tell later whether the grid has moved since.
            b->button_down.connect(_hud.alive_token(), [this] { note_scroll(); });
            // The handler gets the cell's index, which is valid because refresh and the handlers
            // build the same stack lists in the same order.
            if (left) b->pressed.connect(_hud.alive_token(), [this, k] { send_food(k); });
            else b->pressed.connect(_hud.alive_token(), [this, k] { take_back(k); });
            out.push_back(cell);
        }
        return scroll;
    };
    _pod_scroll_l = side("LeftCaption", "Ваша еда — нажмите, чтобы загрузить", 6, HUD::BAG_CELLS, _pod_food_cells, true);
    // Makes as many cells as the largest chest count used here; refresh hides those the open
    // container does not need.
    _pod_scroll_r = side("RightCaption", "В приёмнике", 5, Items::CHEST_CELLS, _pod_cells, false);
    auto* buttons = col->make_child<engine::BoxContainer>("Buttons", false);
    auto* all = buttons->make_child<engine::Button>("LoadAllBtn", "Загрузить всю еду");
    _pod_all_btn = all;
    all->pressed.connect(_hud.alive_token(), [this] { load_all(); });
    buttons->make_child<engine::Button>("CloseBtn", "Закрыть")->pressed.connect(_hud.alive_token(), [this] { close(); });
    _pod_cook_btn = buttons->make_child<engine::Button>("CookBtn", "Варить");
    _pod_cook_btn->visible = false;
    _pod_cook_btn->pressed.connect(_hud.alive_token(), [this] { cook(); });
}

void PodPanel::toggle(bool open, engine::Node* p) {
    // Stored before the test for the panel, and on closing too, so _pod_ref always follows the
    // last call.
    _pod_ref = p;
    if (!_pod_panel) return;
    _pod_panel->visible = open;
    if (!open) return;
    _pod_scroll_l->set_scroll(0);
    _pod_scroll_r->set_scroll(0);
    // Forgets a press noted before the panel opened, whose scroll positions have nothing to do
    // with the fresh ones.
    _pod_press_sv.clear();
    HudContainer* c = _pod_box();
    // For a container on the server this sends a request for it; the refresh below does not wait
    // for the answer and draws what is known now.
    if (c && c->net_chest())
        if (HudNet* n = _hud.net()) n->ask_chest_open(c->net_planet(), c->container_id());
    refresh();
}

void PodPanel::close() {
    // The hero is told first, as it keeps its own side of the open panel. The flag is tested after
    // that, so the HUD is not asked a second time when the hero's call has already closed it.
    if (HudPlayer* h = _hud.hero()) h->toggle_pod_panel(nullptr);
    if (_hud.pod_open) _hud.toggle_pod(false, nullptr);  // a hero that left the panel alone
}

int PodPanel::_pod_cells_cap() {
    HudContainer* c = _pod_box();
    // A container without an item id, or no container at all, counts with the plain chest's number
    // of cells.
    return c && c->container_item() >= 0 ? Items::cells_of(c->container_item()) : Items::CHEST_CELLS;
}

std::vector<ItemId> PodPanel::_pod_offer() {
    HudPlayer* h = _hud.hero();
    HudContainer* c = _pod_box();
    if (!h || !c) return {};
    // The qualified name is needed: the new variable hides the method of the same name within its
    // own initializer.
    const PodKind kind = PodPanel::kind();
    std::vector<ItemId> order;
    // Keeps the hero's own item order and just leaves out what this kind does not accept.
    for (ItemId item : h->ordered_items())
        if (_pod_accepts(kind, item)) order.push_back(item);
    return order;
}

// Both refresh and send_food use this list, so the cell that is tapped and the stack that is sent
// agree as long as the bag has not changed in between.
std::vector<ItemStack> PodPanel::offer_stacks() {
    HudPlayer* h = _hud.hero();
    if (!h) return {};
    const std::vector<ItemId> order = _pod_offer();
    return Items::stacks_of(order, h->bag_contents());
}

std::vector<ItemStack> PodPanel::inside_stacks() {
    HudContainer* c = _pod_box();
    if (!c) return {};
    std::vector<ItemId> ids;
    for (const auto& [item, n] : c->container_bio()) ids.push_back(item);
    // A box is split into cells by the chest's stacking, which the true flag asks for. The other
    // kinds give one entry per item with its whole count, so 7 pieces of one item in a pot fill a
    // single cell marked 7.
    if (_pod_is_box()) return Items::stacks_of(ids, c->container_bio(), true);
    std::vector<ItemStack> out;
    for (const auto& [item, n] : c->container_bio()) out.push_back({item, n});
    return out;
}

// How many more pieces of the item fit. A box counts its cells, the dining table counts dishes
// whatever the item is, and the other kinds have no limit here. The max keeps a table with too
// many dishes at 0 instead of below it.
int PodPanel::room(ItemId item) {
    HudContainer* c = _pod_box();
    if (!c) return 0;
    if (_pod_is_box()) return Items::room_for(c->container_bio(), item, _pod_cells_cap(), true);
    if (_pod_is_dining()) return std::max(Items::TABLE_DISHES_MAX - Items::dishes_on(c->container_bio()), 0);
    return NO_LIMIT;
}

// Needs a hero, which refresh has tested for before it calls this.
std::string PodPanel::_pod_status_line(HudContainer& c) {
    const HudPlayer::PodStatus st = _hud.hero()->pod_status();
    std::string poison = st.poison_left > 0.0 ? "есть" : "нет";
    // Toxin above 0.5 replaces the yes or no of the poisoning with a percentage, even when no
    // poison time is left. int cuts the fraction off, so 12.9 reads as 12.
    if (st.toxin > 0.5) poison = engine::strf("яд %d%%", int(st.toxin));
    const std::string fed = st.well_fed > 0.0 ? engine::strf("%d с", int(st.well_fed)) : std::string("нет");
    const std::string suit = st.hazmat_on ? engine::strf("%d с", int(st.hazmat_left)) : std::string("снят");
    return engine::strf("Здоровье %d/20 · сытость %d/20 · отравление: %s\nэффект сытости: %s · костюм: %s · биомасса: %d",
                        int(st.health), int(st.hunger), poison.c_str(), fed.c_str(), suit.c_str(), c.bio_total());
}

void PodPanel::refresh() {
    HudContainer* c = _pod_box();
    HudPlayer* h = _hud.hero();
    // Without a container or hero the panel keeps what it showed last.
    if (!c || !h || !_pod_panel) return;
    const PodKind kind = PodPanel::kind();
    const bool box = _pod_is_box();
    const int cap = _pod_cells_cap();

    // 1-2. Title and status, by the first kind that matches.
    std::string status = _pod_status_line(*c);
    // The status line made above stands for most kinds; the recycler and the pan put their own
    // text in its place before it is shown.
    switch (kind) {
        case PodKind::RECYCLER: {
            const std::array<std::string, 2> t = _recycler_text();
            _pod_title->set_text(t[0]);
            status = t[1];
            break;
        }
        case PodKind::BOX:
            _pod_title->set_text(engine::strf("%s · предметов: %d · ячеек: %d/%d (по %d в ячейке)",
                                              box_word(c->container_item()).c_str(), c->bio_total(),
                                              Items::cells_used(c->container_bio(), true), cap, Items::CHEST_STACK));
            break;
        case PodKind::BIOPOD: {
            const std::string name = h->display_name();
            // The joined name is a temporary, but it lives until the whole call has ended, so its
            // pointer is good while strf reads it. An empty name adds neither the dot nor a space.
            _pod_title->set_text(engine::strf("Капсула — биопринтер%s · печатей тела: %d",
                                              name.empty() ? "" : (" · " + name).c_str(), c->prints_left()));
            break;
        }
        default:
            _pod_title->set_text(_pod_kind_title(kind));
            if (kind == PodKind::PAN) status = pan_hint();
            break;
    }
    _pod_status->set_text(status);

    // 3-4. The cook button, captions and the bulk button.
    _pod_cook_btn->visible = kind == PodKind::POT || kind == PodKind::PAN;
    // Set for every kind, which does no harm while the button is hidden, and it takes back the
    // pan's word when a pot is opened next.
    _pod_cook_btn->set_text(kind == PodKind::PAN ? "Жарить" : "Варить");
    const Captions cap_texts = captions_of(kind);
    // A string rather than the literal's pointer, because the grave's caption is put together at
    // run time.
    std::string left = cap_texts.left;
    if (kind == PodKind::GRAVE)
        left = engine::strf("В сумке свободно ячеек: %d",
                            std::max(Items::BAG_CELLS - Items::cells_used(h->bag_contents()), 0));
    _pod_left_caption->set_text(left);
    _pod_right_caption->set_text(cap_texts.right);
    _pod_all_btn->set_text(cap_texts.bulk);

    // 5-6. The grids.
    const std::vector<ItemStack> offer = offer_stacks();
    // Cells past the last stack get item -1 and count 0, so nothing remains from a longer list
    // drawn before.
    for (size_t k = 0; k < _pod_food_cells.size(); ++k)
        _hud.fill_cell(_pod_food_cells[k], k < offer.size() ? offer[k].item : -1, k < offer.size() ? offer[k].count : 0);
    const std::vector<ItemStack> inside = inside_stacks();
    // A box shows its full capacity, empty cells included, and the others at least as many cells
    // as a safe. Contents that need more win: a capacity of 24 with 30 stacks asks for 30 cells,
    // as far as the grid has them.
    const int shown = std::max(box ? cap : Items::SAFE_CELLS, int(inside.size()));
    for (size_t k = 0; k < _pod_cells.size(); ++k) {
        _pod_cells[k]->visible = int(k) < shown;
        _hud.fill_cell(_pod_cells[k], k < inside.size() ? inside[k].item : -1, k < inside.size() ? inside[k].count : 0);
    }
}

void PodPanel::note_scroll() { _pod_press_sv = {_pod_scroll_l->scroll(), _pod_scroll_r->scroll()}; }

// Tells whether either grid has moved since the press was noted. A move of exactly SCROLL_TAP_PX
// is still a tap. The noted press is used up by the test, and with none noted the answer is false,
// so a call that did not start with a touch goes through.
bool PodPanel::_pod_scrolled() {
    if (_pod_press_sv.size() < 2) return false;
    const bool moved = std::fabs(_pod_scroll_l->scroll() - _pod_press_sv[0]) > SCROLL_TAP_PX ||
                       std::fabs(_pod_scroll_r->scroll() - _pod_press_sv[1]) > SCROLL_TAP_PX;
    _pod_press_sv.clear();
    return moved;
}

void PodPanel::_take_from_bag(ItemId item, int n) {
    if (HudPlayer* h = _hud.hero()) h->take_from_bag(item, n);  // the hero rebuilds its belt
}

// Puts n of an item into the container: a request when it lives on the
// server (the bag is debited as soon as it went out), else straight in.
// False when refused or not sent.
bool PodPanel::_pod_put(HudContainer& c, ItemId item, int n) {
    if (c.net_chest()) {
        HudNet* net = _hud.net();
        if (!net || !net->ask_chest_put(c.net_planet(), c.container_id(), item, n)) return false;
        _take_from_bag(item, n);
        return true;
    }
    // The container goes first and may refuse; the bag is debited after that, so a refusal leaves
    // the item with the hero.
    if (!c.load_bio(item, n)) return false;
    _take_from_bag(item, n);
    return true;
}

// Takes n of an item out: a request when on the server (the bag is credited
// when the server gives), else straight into the bag.
void PodPanel::_pod_take(HudContainer& c, ItemId item, int n) {
    if (c.net_chest()) {
        if (HudNet* net = _hud.net()) net->ask_chest_take(c.net_planet(), c.container_id(), item, n);
        return;
    }
    // There is no test for room here: take_back has already cut n down to what the bag can hold.
    Contents::take(c.container_bio(), item, n);
    if (HudPlayer* h = _hud.hero()) h->give(item, n);
}

void PodPanel::send_food(int index) {
    HudPlayer* h = _hud.hero();
    HudContainer* c = _pod_box();
    if (!h || !c || _pod_scrolled() || _pod_is_grave()) return;
    const std::vector<ItemStack> food = offer_stacks();
    if (index < 0 || index >= int(food.size())) return;
    const ItemId item = food[size_t(index)].item;
    // The recycler has its own queue and bypasses _pod_put. recycle_add says how many it took, and
    // just that number leaves the bag.
    if (_pod_is_recycler()) {
        const int put = c->recycle_add(item, 1);
        if (put <= 0) _hud.notify(engine::strf("Очередь переработчика полна: %d вещей", SMELT_QUEUE_MAX));
        else _take_from_bag(item, put);
        refresh();
        return;
    }
    // One piece per tap: any room from 1 up gives 1, and a room of 0 leads to the refusal below.
    const int n = std::min(1, room(item));
    if (n <= 0) {
        // Only the dining table and the box have counted room, so whatever is not a table is named
        // as a box.
        if (_pod_is_dining())
            _hud.notify(engine::strf("На столе уже %d блюда - места нет", Items::TABLE_DISHES_MAX));
        else
            _hud.notify(engine::strf("%s полон: ячеек %d", box_word(c->container_item()).c_str(), _pod_cells_cap()));
        return;
    }
    // The result is not needed: the redraw shows the bag and the container as they are, whether
    // the piece went in or was refused.
    _pod_put(*c, item, n);
    refresh();
}

void PodPanel::take_back(int index) {
    HudPlayer* h = _hud.hero();
    HudContainer* c = _pod_box();
    if (!h || !c || _pod_scrolled()) return;
    if (_pod_is_grave()) {
        // The grave gives its own notices, talks to the server and redraws or closes the panel.
        const std::vector<ItemStack> loot = inside_stacks();
        if (index >= 0 && index < int(loot.size())) c->grave_take(loot[size_t(index)].item, 1, _hud.player);
        return;
    }
    // A print count of 0 or more marks the bioprinter, even one that has run out of prints. What
    // was loaded into it stays there.
    if (c->prints_left() >= 0) {
        _hud.notify("Сырьё из биопринтера не достать");
        return;
    }
    const std::vector<ItemStack> inside = inside_stacks();
    if (index < 0 || index >= int(inside.size())) return;
    const ItemId it = inside[size_t(index)].item;
    // On the table a tap eats the dish, so this branch comes before the test for room in the bag.
    if (_pod_is_dining()) {
        _dining_eat(it);
        return;
    }
    const int n = std::min(1, h->bag_room(it));
    if (n <= 0) {
        _hud.notify("Нет места в сумке");
        return;
    }
    // An online take has just sent a request and changed nothing here yet, so there is nothing new
    // to draw.
    const bool online = c->net_chest();
    _pod_take(*c, it, n);
    if (!online) refresh();
}

void PodPanel::load_all() {
    HudPlayer* h = _hud.hero();
    HudContainer* c = _pod_box();
    if (!h || !c) return;
    const PodKind kind = PodPanel::kind();
    // Four kinds have a bulk action of their own and return early. What is left, the box, the pad,
    // the pan, the pot and the trap, takes items from the bag in the loop below.
    if (kind == PodKind::DINING) {
        _dining_take_all();
        return;
    }
    if (kind == PodKind::GRAVE) {
        c->grave_take_all(_hud.player);
        return;
    }
    if (kind == PodKind::RECYCLER) {
        h->take_station_output(c);
        refresh();
        return;
    }
    if (kind == PodKind::BIOPOD) {
        h->load_pod_bio();
        refresh();
        return;
    }
    const bool box = _pod_is_box();
    // A copy to plan with. For a container on the server the real contents need not change during
    // this loop, so reading the room from them could promise the same free cells twice.
    Inventory after = c->container_bio();
    int moved = 0;
    bool full = false;
    // Room is counted against the contents as they will be, so items that
    // compete for the same free cells never overfill the box in one press.
    for (const auto& [item, have] : h->bag_contents()) {
        if (!_pod_accepts(kind, item)) continue;
        // Moves as much of the item as fits: with 50 carried and room for 30 it puts 30. Kinds
        // other than the box take all of it.
        const int n = box ? std::min(have, Items::room_for(after, item, _pod_cells_cap(), true)) : have;
        if (n <= 0) {
            full = true;
            continue;
        }
        // Counted before the put is tried, so the next item sees this room as taken.
        Contents::add(after, item, n);
        // A refused or unsent put does not count in the number shown at the end.
        if (!_pod_put(*c, item, n)) continue;
        moved += n;
    }
    _hud.notify(engine::strf("Сложено: %d%s", moved, full ? " - не всё влезло" : ""));
    refresh();
}
