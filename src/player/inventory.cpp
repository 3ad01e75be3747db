/*
 * Keeps one count map of everything carried, worn units included, and derives the bag, the belt
 * and the equipment slots from it. After the counts or pins change, refresh_hotbar() drops
 * equipment and pins the counts no longer support, seats new arrivals and pushes the result to the
 * host. It learns of arrivals through _belt_new and of items taken off the belt through _belt_off,
 * so inserts into either set must come before the refresh. Station jobs draw their inputs from the
 * same map, and their output comes back through give() or, for a networked prop, through a request
 * to the host.
 */
#include "player/inventory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "items/items.h"
#include "planet/vox.h"
#include "player/inventory_host.h"
#include "player/player_tables.h"
#include "props/placed_prop.h"

namespace {

std::string name_of(ItemId item) { return std::string(Items::name_of(item)); }

bool contains(const std::vector<ItemId>& v, ItemId item) { return std::find(v.begin(), v.end(), item) != v.end(); }

// A whole number from JSON (an integral real counts), else nothing.
std::optional<int64_t> whole(const engine::Json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bound lies just under 2^53, where a double still holds whole numbers exactly, so the
        // cast loses nothing. 5.0 gives 5, while 5.5 and infinity give nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15) return int64_t(d);
    }
    return std::nullopt;
}

// Zero, negatives, fractions, non-numbers and ids too big for an int32 become -1, the same value
// that marks an empty slot.
ItemId item_or_none(const engine::Json& v) {
    const std::optional<int64_t> n = whole(v);
    return n && *n > 0 && *n <= INT32_MAX ? ItemId(*n) : -1;
}

}  // namespace

HeroInventory::HeroInventory(InventoryHost& host, CraftState& craft) : _host(host), _craft(&craft) {}

int HeroInventory::equipped_units(ItemId item) const {
    // Empty equipment slots hold -1, so without this test a query for -1 would match both and
    // count two worn units.
    if (item < 0) return 0;
    return (equip_armor == item ? 1 : 0) + (equip_light == item ? 1 : 0);
}

// Three carried units with one worn leave 2 in the bag. A single worn unit leaves no entry at all,
// which is why callers can use bag.count() as a test of presence.
Inventory HeroInventory::bag_contents() const {
    Inventory bag;
    for (const auto& [item, n] : inventory) {
        const int left = n - equipped_units(item);
        if (left > 0) bag[item] = left;
    }
    return bag;
}

int HeroInventory::bag_room(ItemId item) const { return Items::room_for(bag_contents(), item, Items::BAG_CELLS); }

ItemId HeroInventory::held_item() const {
    if (selected < 0 || selected >= int(hotbar.size())) return -1;
    return hotbar[size_t(selected)];
}

void HeroInventory::give(ItemId item, int count) {
    if (item == 0 || count <= 0) return;
    const int room = bag_room(item);
    // With room for 3 and a count of 5, 2 are spilled and 3 go in. With no room the method returns
    // before the item is marked as crafted or new.
    if (room < count) {
        spill(item, count - std::max(room, 0));
        count = std::max(room, 0);
        if (count == 0) return;
    }
    // Must be tested before the add, while the old count can still be seen. It looks at the bag,
    // not at everything carried, so a second unit of a worn item counts as new.
    if (Contents::count(bag_contents(), item) == 0) _belt_new.insert(item);
    Contents::add(inventory, item, count);
    _craft->mark_crafted(item);
    refresh_hotbar();
    if (item == _eat_after_give) {
        // Cleared before the host is called, so a give() made from within start_eating() does not
        // start the meal again.
        _eat_after_give = -1;
        _host.start_eating(item);
    }
}

void HeroInventory::spill(ItemId item, int count) {
    if (count <= 0) return;
    // The notice is skipped when the host reports that nothing was dropped.
    if (!_host.drop_in_front(item, count)) return;
    _host.notify(engine::strf("Сумка полна: %s x%d лежит рядом", name_of(item).c_str(), count));
}

// Takes out one unit at a time and measures the cells again after each, so no more leaves than is
// needed to fit. The belt is not rebuilt here; the caller has to refresh it afterwards.
void HeroInventory::fit_bag(ItemId item) {
    int out = 0;
    while (Items::cells_used(bag_contents()) > Items::BAG_CELLS && Contents::count(inventory, item) > 0) {
        Contents::take(inventory, item, 1);
        ++out;
    }
    spill(item, out);
}

void HeroInventory::consume(ItemId item) {
    if (_craft->creative) return;
    // Nothing was carried, so nothing changed and the belt needs no rebuild.
    if (Contents::take(inventory, item, 1) == 0) return;
    refresh_hotbar();
}

void HeroInventory::take_from_bag(ItemId item, int n) {
    Contents::take(inventory, item, n);
    refresh_hotbar();
}

bool HeroInventory::is_belt_worthy(ItemId item) {
    // The range test comes first, so is_placeable() is asked only about ids in the block range.
    if (item > 0 && item < Vox::COUNT && Vox::is_placeable(item)) return true;
    return Items::is_food(item) || item == Items::SCANNER || item == Items::HOE || item == Items::PAGER ||
           Items::is_tool_item(item) || !Items::sprite_path(item).empty() || PlayerTables::is_home_prop(item) ||
           PlayerTables::has_hand_model(item);
}

// Rebuilds the belt from the pins and the bag. The order matters: the held item is noted before
// the slots change, and check_equipped() runs before the bag is computed, because a slot it
// empties changes what counts as worn.
void HeroInventory::refresh_hotbar() {
    const ItemId held = held_item();
    check_equipped();
    const Inventory bag = bag_contents();
    // Once an item has left the bag, the player's choice to keep it off the belt lapses, so it may
    // be seated again when it next arrives.
    std::erase_if(_belt_off, [&](ItemId i) { return bag.count(i) == 0; });

    std::vector<ItemId> pool;
    for (const auto& [item, n] : bag)
        if (is_belt_worthy(item) && _belt_off.count(item) == 0) pool.push_back(item);

    // Other methods index the pins directly, so the list must have its full length whatever was
    // put in it.
    if (hotbar_pinned.size() != size_t(PIN_ENTRIES)) hotbar_pinned.resize(PIN_ENTRIES, -1);
    for (size_t k = BELT_SLOTS; k < hotbar_pinned.size(); ++k) hotbar_pinned[k] = -1;
    std::vector<ItemId> slots(BELT_SLOTS, -1);
    for (int k = 0; k < BELT_SLOTS; ++k) {
        const ItemId pin = hotbar_pinned[size_t(k)];
        if (pin == -1) continue;
        // A pin of an item already shown in an earlier slot is a leftover of
        // a broken record: an item sits in one slot only.
        if (bag.count(pin) != 0 && !contains(slots, pin)) {
            slots[size_t(k)] = pin;
            std::erase(pool, pin);
        } else {
            // A pin whose item has run out is cleared in place. Later slots do not shift, so the
            // other items keep their positions.
            hotbar_pinned[size_t(k)] = -1;
        }
    }

    // Until here the pool also holds items that have lain in the bag unpinned; those stay off the
    // belt. Clearing the set afterwards gives an arrival one chance at a free slot, not one at
    // each refresh.
    std::erase_if(pool, [&](ItemId i) { return _belt_new.count(i) == 0; });
    _belt_new.clear();

    size_t next = 0;
    for (int k = 0; k < BELT_SLOTS && next < pool.size(); ++k) {
        if (slots[size_t(k)] != -1) continue;
        slots[size_t(k)] = pool[next];
        // The seat is also written as a pin, otherwise the next refresh would drop the item from
        // the belt. With pins A, gap, B and a new X, X lands in slot 1 and stays there.
        hotbar_pinned[size_t(k)] = pool[next];
        ++next;
    }
    while (!slots.empty() && slots.back() == -1) slots.pop_back();
    // Trailing gaps are trimmed by now, so hotbar may be shorter than BELT_SLOTS and its size must
    // be checked before indexing.
    hotbar = slots;

    std::set<ItemId> still;
    // What remains of the pool found no gap. An item is announced once and not again in the
    // refreshes right after, until one in which it is not left over clears its mark.
    for (size_t i = next; i < pool.size(); ++i) {
        const ItemId item = pool[i];
        still.insert(item);
        if (_hotbar_overflow_warned.insert(item).second)
            _host.notify(engine::strf("Не хватило места в поясе для: %s — закрепите вручную в инвентаре",
                                      name_of(item).c_str()));
    }
    std::erase_if(_hotbar_overflow_warned, [&](ItemId i) { return still.count(i) == 0; });

    // The selection follows the held item to its new slot. If that item is gone the index stays,
    // cut back to the last entry when needed: 6 becomes 2 on a belt of three.
    if (held != -1) {
        for (size_t k = 0; k < hotbar.size(); ++k)
            if (hotbar[k] == held) selected = int(k);
    }
    if (selected >= int(hotbar.size())) selected = hotbar.empty() ? 0 : int(hotbar.size()) - 1;
    push_hud();
}

void HeroInventory::push_hud() { _host.belt_changed(selected, hotbar, bag_contents()); }

// A slot past the trimmed end of the belt is accepted; held_item() then returns -1, an empty hand.
void HeroInventory::select(int slot) {
    if (slot < 0 || slot >= BELT_SLOTS) return;
    selected = slot;
    push_hud();
}

// Pinning B, now in slot 4, onto A in slot 1 moves B, leaves a gap at 4 and marks A as kept off
// the belt. Without that mark A could be seated again as a new arrival.
void HeroInventory::pin_to_slot(int slot, ItemId item) {
    if (slot < 0 || slot >= BELT_SLOTS) return;
    ItemId displaced = slot < int(hotbar.size()) && hotbar[size_t(slot)] != -1 ? hotbar[size_t(slot)]
                                                                              : hotbar_pinned[size_t(slot)];
    const bool other = displaced != -1 && displaced != item;
    if (other) _belt_off.insert(displaced);
    _belt_off.erase(item);
    // The old pin has to go first. Otherwise the refresh would keep whichever of the two slots
    // comes earlier, which may not be the chosen one.
    for (ItemId& p : hotbar_pinned)
        if (p == item) p = -1;
    hotbar_pinned[size_t(slot)] = item;
    refresh_hotbar();
    if (other)
        _host.notify(engine::strf("%s — в ячейку %d, %s вернулся в инвентарь", name_of(item).c_str(), slot + 1,
                                  name_of(displaced).c_str()));
    else
        _host.notify(engine::strf("%s — в ячейку %d", name_of(item).c_str(), slot + 1));
}

// Remembered items come first, then carried ones not yet listed. An order of 7, 3, 7 with 3, 5 and
// 7 carried becomes 7, 3, 5. The result is stored back, so the call also drops items that are
// gone.
std::vector<ItemId> HeroInventory::ordered_items() {
    std::vector<ItemId> out;
    std::set<ItemId> seen;
    for (ItemId item : slot_order)
        if (inventory.count(item) != 0 && seen.insert(item).second) out.push_back(item);
    for (const auto& [item, n] : inventory)
        if (seen.insert(item).second) out.push_back(item);
    slot_order = out;
    return out;
}

std::vector<ItemStack> HeroInventory::unpinned_stacks() {
    const Inventory bag = bag_contents();
    std::vector<ItemId> order;
    for (ItemId item : ordered_items())
        if (bag.count(item) != 0) order.push_back(item);
    std::set<ItemId> pinned;
    for (int k = 0; k < BELT_SLOTS; ++k)
        if (hotbar_pinned[size_t(k)] != -1) pinned.insert(hotbar_pinned[size_t(k)]);
    std::vector<ItemStack> out;
    for (const ItemStack& s : Items::stacks_of(order, bag)) {
        // erase() succeeds only once per item, so just the first stack is hidden. A pinned item
        // with three stacks still shows two in the grid.
        if (pinned.erase(s.item) != 0) continue;  // the first stack is in its belt slot
        out.push_back(s);
    }
    return out;
}

std::vector<ItemId> HeroInventory::unpinned_items() {
    std::vector<ItemId> out;
    for (const ItemStack& s : unpinned_stacks()) out.push_back(s.item);
    return out;
}

// The indices name stacks in the unpinned grid, but the order is kept per item. A swap therefore
// moves whole items with their stacks, and two stacks of one item have nothing to exchange.
void HeroInventory::swap_slots(int a, int b) {
    const std::vector<ItemStack> grid = unpinned_stacks();
    if (a < 0 || b < 0 || a >= int(grid.size()) || b >= int(grid.size()) || a == b) return;
    const ItemId ia = grid[size_t(a)].item, ib = grid[size_t(b)].item;
    if (ia == ib) return;
    std::vector<ItemId> order = ordered_items();
    for (ItemId& i : order) {
        if (i == ia) i = ib;
        else if (i == ib) i = ia;
    }
    slot_order = order;
}

bool HeroInventory::equip(std::string_view slot, ItemId item) {
    const bool armour_slot = slot == "armor";
    // A slot name other than "armor" or "light" fits nothing and is refused.
    const bool fits = armour_slot ? Items::is_wear_item(item) : (slot == "light" && item == Items::FLASHLIGHT);
    if (!fits) {
        _host.notify(std::string("Сюда можно надеть только ") + (armour_slot ? "броню" : "фонарик"));
        return false;
    }
    // Counts the bag, not the whole inventory, so the unit already worn cannot be put on a second
    // time.
    if (Contents::count(bag_contents(), item) == 0) return false;
    if (armour_slot) {
        equip_armor = item;
        if (item == Items::HAZMAT) {
            hazmat_on = true;
            // Protection is renewed only when it is used up. A suit taken off with 40 seconds left
            // goes back on with 40.
            if (hazmat_left <= 0.0) hazmat_left = Items::HAZMAT_LIFE;
        } else {
            hazmat_on = false;
        }
    } else {
        equip_light = item;
    }
    refresh_hotbar();
    _host.flashlight_changed();
    _host.notify(std::string("Надето: ") + name_of(item));
    return true;
}

void HeroInventory::unequip(std::string_view slot) {
    const bool armour_slot = slot == "armor";
    const ItemId worn = armour_slot ? equip_armor : equip_light;
    if (worn == -1) return;
    // Asks for one whole free cell, even where the unit might have joined a stack already in the
    // bag.
    if (Items::cells_used(bag_contents()) + 1 > Items::BAG_CELLS) {
        _host.notify("Нет места в сумке, чтобы снять " + engine::Utf8::lower(Items::name_of(worn)));
        return;
    }
    if (armour_slot) {
        equip_armor = -1;
        hazmat_on = false;
    } else {
        equip_light = -1;
        torch_on = false;
    }
    refresh_hotbar();
    _host.flashlight_changed();
}

void HeroInventory::check_equipped() {
    if (equip_armor != -1 && Contents::count(inventory, equip_armor) == 0) equip_armor = -1;
    if (equip_light != -1) {
        // If both slots hold the same item, the armour slot claims the first unit, so the light
        // slot needs a second one to stay filled.
        const int spare = Contents::count(inventory, equip_light) - (equip_armor == equip_light ? 1 : 0);
        if (spare <= 0) {
            equip_light = -1;
            torch_on = false;
            _host.flashlight_changed();
        }
    }
}

void HeroInventory::toggle_hazmat() {
    if (hazmat_on) {
        unequip("armor");
        // unequip() refuses when the bag is full, so the slot is checked before the suit is
        // reported as taken off.
        if (equip_armor == -1) _host.notify(engine::strf("Костюм снят (осталось %.0f с)", hazmat_left));
        return;
    }
    if (Contents::count(inventory, Items::HAZMAT) == 0) {
        _host.notify("Нет защитного костюма");
        return;
    }
    // Read before equip() overwrites the slot, so the message can name the armour that was
    // replaced.
    const ItemId before = equip_armor;
    if (!equip("armor", Items::HAZMAT)) return;
    const std::string replaced = before != -1 && before != Items::HAZMAT
                                     ? " - " + engine::Utf8::lower(Items::name_of(before)) + " снята в сумку"
                                     : std::string();
    _host.notify(engine::strf("Костюм надет (%.0f с защиты)%s", hazmat_left, replaced.c_str()));
}

Stations HeroInventory::stations_near() const { return _host.stations_near(); }

PlacedProp* HeroInventory::station_prop(std::string_view station) const {
    if (station != "stove" && station != "cutter" && station != "furnace") return nullptr;
    return _host.station_prop(station);
}

bool HeroInventory::try_craft(int index) {
    const Recipe* row = Items::recipe(index);
    if (!row) return false;
    // Smelting recipes become a job on a station prop, and their output is collected later by
    // take_station_output().
    if (Items::is_smelt(index)) return _start_smelt(index);
    // A made item new to the bag takes a free belt slot, as one picked up does.
    const bool fresh = Contents::count(bag_contents(), row->out) == 0;
    if (!Items::craft(inventory, index, stations_near(), *_craft)) return false;
    if (fresh) _belt_new.insert(row->out);
    // The crafted item does not pass through give(), so any overflow is put out here, before the
    // refresh that fit_bag() leaves to its caller.
    fit_bag(row->out);
    refresh_hotbar();
    return true;
}

bool HeroInventory::_start_smelt(int index) {
    const Recipe* row = Items::recipe(index);
    // Any station other than the stove or the cutter is treated as the furnace.
    const std::string_view station = row->station == Station::STOVE    ? "stove"
                                     : row->station == Station::CUTTER ? "cutter"
                                                                       : "furnace";
    PlacedProp* prop = station_prop(station);
    if (!prop) return false;
    const char* word = station == "stove" ? "Духовка" : station == "cutter" ? "Станок" : "Печь";
    if (int(prop->smelt_jobs.size()) >= PlacedProp::SMELT_QUEUE_MAX) {
        // The ending agrees with the station's own word: "Станок загружен", "Печь загружена".
        const char* full = station == "cutter" ? " загружен" : " загружена";
        _host.notify(std::string(word) + full + " до отказа - дождитесь, пока освободится");
        return false;
    }
    if (prop->bio_total() >= Items::STATION_OUT_MAX) {
        _host.notify(engine::strf("Ячейка «Готово» полна (%d/%d) - сначала заберите готовое", prop->bio_total(),
                                  Items::STATION_OUT_MAX));
        return false;
    }
    // The inputs are taken only after the station, its queue and its output have been checked, so
    // a refusal up to here costs the player nothing.
    if (!Items::take_inputs(inventory, index, stations_near(), *_craft)) return false;
    prop->start_smelt(row->out, row->count, Items::smelt_time(index));
    refresh_hotbar();
    // The small subtraction keeps rounding noise from adding a second: 60.0000000001 shows as
    // 1:00, not 1:01.
    const int wait = int(std::ceil(prop->smelt_seconds_left() - 1e-9));
    const char* place = station == "stove" ? "В духовке" : station == "cutter" ? "На станке" : "В печи";
    std::string text = engine::strf("%s: %s - готово через %d:%02d", place, name_of(row->out).c_str(), wait / 60,
                                    wait % 60);
    if (station == "stove" && !prop->powered) text += ". Плита без тока - духовка ждёт электричества";
    if (station == "cutter" && !prop->powered) text += ". Станок без тока - распил начнётся, когда появится ток";
    _host.notify(text);
    return true;
}

void HeroInventory::take_station_output(PlacedProp* prop) {
    if (!prop) return;
    if (prop->bio.empty()) {
        _host.notify("Забирать пока нечего");
        return;
    }
    int taken = 0;
    bool left_over = false;
    // The loop walks a copy because taking units changes prop->bio underneath it.
    const Inventory out = prop->bio;
    for (const auto& [item, held] : out) {
        // Room is asked again for each item, since in the offline branch the units given before it
        // have already used some.
        const int n = std::min(held, std::max(bag_room(item), 0));
        if (n < held) left_over = true;
        if (n == 0) continue;
        // For a networked prop the take is asked of the host; otherwise the units move directly
        // from the prop to the bag.
        if (_host.online() && prop->net_chest()) {
            _host.ask_chest_take(*prop, item, n);
        } else {
            Contents::take(prop->bio, item, n);
            give(item, n);
        }
        taken += n;
    }
    if (taken > 0)
        _host.notify(engine::strf("Забрано готового: %d", taken) +
                     (left_over ? " - остальное не влезло в сумку" : ""));
    else if (left_over)
        _host.notify("Нет места в сумке");
}

void HeroInventory::give_kit(std::span<const ItemStack> kit) {
    int pinned = 0;
    for (const ItemStack& row : kit) {
        give(row.item, row.count);
        // A row that was spilled completely uses up no slot, so the next row is pinned there
        // instead.
        if (pinned < BELT_SLOTS && Contents::count(inventory, row.item) > 0) {
            // give() may already have seated the item in some free slot, so that pin is removed
            // before the kit's own is set.
            for (ItemId& p : hotbar_pinned)
                if (p == row.item) p = -1;
            hotbar_pinned[size_t(pinned)] = row.item;
            ++pinned;
        }
    }
    refresh_hotbar();
}

engine::Json HeroInventory::save_record() const {
    engine::Json doc = engine::Json::object();
    doc["inventory"] = Contents::to_json(inventory);
    doc["slot_order"] = slot_order;
    doc["hotbar_pinned"] = hotbar_pinned;
    // Read back by position in _restore(): armour, light, torch. The order must stay the same in
    // both places.
    doc["equip"] = engine::Json::array({equip_armor, equip_light, torch_on});
    doc["hazmat_on"] = hazmat_on;
    doc["hazmat_left"] = hazmat_left;
    return doc;
}

void HeroInventory::restore_record(const engine::Json& doc) {
    if (!doc.is_object()) return;
    auto get = [&](const char* key) -> const engine::Json* {
        auto it = doc.find(key);
        return it == doc.end() ? nullptr : &*it;
    };
    const engine::Json* inv = get("inventory");
    _restore(inv ? *inv : engine::Json::object(), get("slot_order"), get("hotbar_pinned"), get("equip"),
             get("hazmat_on"), get("hazmat_left"));
}

void HeroInventory::restore_kit(const engine::Json& kit) {
    if (!kit.is_object()) return;
    auto get = [&](const char* key) -> const engine::Json* {
        auto it = kit.find(key);
        return it == kit.end() ? nullptr : &*it;
    };
    const engine::Json* inv = get("inv");
    // This record has no order list, so the order is cleared and ordered_items() builds it anew.
    _restore(inv ? *inv : engine::Json::object(), nullptr, get("pins"), get("equip"), nullptr, nullptr);
}

void HeroInventory::_restore(const engine::Json& inv, const engine::Json* order, const engine::Json* pins,
                             const engine::Json* equip, const engine::Json* suit_on, const engine::Json* suit_left) {
    inventory.clear();
    for (const auto& [item, n] : Contents::from_json(inv))
        if (item > 0) inventory[item] = n;

    slot_order.clear();
    if (order && order->is_array()) {
        std::set<ItemId> seen;
        for (const engine::Json& v : *order) {
            const ItemId item = item_or_none(v);
            if (item > 0 && seen.insert(item).second) slot_order.push_back(item);
        }
    }

    if (pins && pins->is_array() && pins->size() == size_t(PIN_ENTRIES)) {
        std::vector<ItemId> read(PIN_ENTRIES, -1);
        // An entry that is not a positive whole id becomes a gap without spoiling the rest. The
        // ninth is never read and stays -1.
        for (size_t k = 0; k < size_t(BELT_SLOTS); ++k) read[k] = item_or_none((*pins)[k]);
        hotbar_pinned = read;
    }

    // Must follow the inventory, since a worn item is accepted only if at least one unit is
    // carried. The torch comes last because it can burn only with a light in its slot.
    equip_armor = equip_light = -1;
    torch_on = false;
    if (equip && equip->is_array()) {
        if (equip->size() > 0) {
            const ItemId a = item_or_none((*equip)[0]);
            if (Items::is_wear_item(a) && Contents::count(inventory, a) > 0) equip_armor = a;
        }
        if (equip->size() > 1) {
            const ItemId l = item_or_none((*equip)[1]);
            if (l == Items::FLASHLIGHT && Contents::count(inventory, l) > 0) equip_light = l;
        }
        if (equip->size() > 2 && (*equip)[2].is_boolean()) torch_on = (*equip)[2].get<bool>() && equip_light != -1;
    }
    if (suit_on && suit_on->is_boolean()) hazmat_on = suit_on->get<bool>() && equip_armor == Items::HAZMAT;
    if (suit_left && suit_left->is_number()) {
        const double s = suit_left->get<double>();
        // Negative and non-finite times become zero.
        hazmat_left = std::isfinite(s) ? std::max(s, 0.0) : 0.0;
    }
    // Cleared before the refresh, so that loaded items without a pin are not taken for new
    // arrivals and seated on the belt.
    _belt_off.clear();
    _belt_new.clear();
    refresh_hotbar();
}

// Worn units are part of the inventory counts, so the returned map includes them and the slots can
// simply be emptied. The final refresh then finds nothing carried and leaves an empty belt with
// slot 0 selected.
Inventory HeroInventory::take_all() {
    Inventory all;
    all.swap(inventory);
    hotbar_pinned.assign(PIN_ENTRIES, -1);
    slot_order.clear();
    _belt_off.clear();
    _belt_new.clear();
    equip_armor = equip_light = -1;
    torch_on = false;
    hazmat_on = false;
    refresh_hotbar();
    return all;
}
