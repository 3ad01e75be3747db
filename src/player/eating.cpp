/*
 * Runs a meal from the key press to its effects. eat_item() only starts it; update() chews and
 * counts down, and finish_eating() takes the item from the bag and changes the vitals. The food
 * stays in the bag until the end, so it is looked for again on every step and a meal whose food
 * has gone has no effect. Toxic food and charcoal branch off to toxin_from_food().
 */
#include "player/eating.h"

#include <algorithm>

#include "engine/core/log.h"
#include "items/items.h"
#include "engine/core/utf8.h"
#include "player/hero_stats.h"
#include "player/inventory.h"
#include "player/survival_host.h"
#include "player/vitals.h"

namespace {

// What the eat key reaches for, best first, when the hand holds no food.
constexpr ItemId TRY_EAT_ORDER[] = {Items::COOKED_CHICKEN, Items::COOKED_BEEF, Items::COOKED_POTATO, Items::APPLE,
                                    Items::MUSHROOM,       Items::RAW_CHICKEN, Items::RAW_BEEF};

std::string name(ItemId item) { return std::string(Items::name_of(item)); }

}  // namespace

bool Eating::_holds(ItemId item) const { return Contents::count(_inv.inventory, item) > 0; }

void Eating::eat_item(ItemId item) {
    // A request during a meal is ignored, so pressing again neither restarts the timer nor
    // switches the food.
    if (eating() || !Items::is_food(item) || !_holds(item)) return;
    _eating_item = item;
    _eat_timer = EAT_TIME;
    _chew_timer = 0.0;  // the first chew comes at once
    _host.eat_sound();
    _host.notify("Ест: " + name(item));
}

void Eating::try_eat() {
    // The food in hand first: the key must not answer "nothing to eat" while
    // the use button would eat what is held (a ration, raw potatoes).
    if (const ItemId held = _inv.held_item(); held >= 0 && Items::is_food(held) && _holds(held)) {
        eat_item(held);
        return;
    }
    for (ItemId item : TRY_EAT_ORDER)
        if (_holds(item)) {
            eat_item(item);
            return;
        }
    _host.notify("Нечего есть");
}

void Eating::update(double delta) {
    if (!eating()) return;
    if (!_holds(_eating_item)) {
        _eating_item = -1;  // dropped or used up mid-meal: no effect
        return;
    }
    _host.hand_shake_at_least(0.6);
    _chew_timer -= delta;
    if (_chew_timer <= 0.0) {
        _chew_timer = CHEW_EVERY;
        _host.hand_shake(1.0);
        _host.crumbs(Items::color_of(_eating_item));
    }
    _eat_timer -= delta;
    if (_eat_timer <= 0.0) finish_eating();
}

void Eating::finish_eating() {
    const ItemId item = _eating_item;
    // Cleared before the effects, so one meal cannot finish twice.
    _eating_item = -1;
    if (item == -1 || !_holds(item)) return;
    const double value = Items::food_value(item);
    _vitals.hunger = std::min(_vitals.hunger + value, Vitals::MAX);
    _stats.stat_add("eaten");
    _inv.consume(item);
    // These foods have already fed the hero and counted as eaten, but they return before the
    // well-fed bonuses and the raw food roll.
    if (Items::toxin_of(item) > 0 || item == Items::ACTIVE_CHARCOAL) {
        toxin_from_food(item);
        return;
    }
    if (item == Items::MUSHROOM_SOUP) {
        // The longer time wins and times are not added, so a second soup renews the effect but
        // does not stack it.
        _vitals.well_fed = std::max(_vitals.well_fed, Items::MUSHROOM_SOUP_FULL_TIME);
        _host.notify(engine::strf("Грибной суп! Сытость держится %s",
                                  _vitals.game_hours(Items::MUSHROOM_SOUP_FULL_TIME).c_str()));
    } else if (item == Items::CHICKEN_SOUP) {
        _vitals.health = std::min(_vitals.health + Items::CHICKEN_SOUP_HEAL, Vitals::MAX);
        _vitals.well_fed = std::max(_vitals.well_fed, Items::COMBO_FULL_TIME);
        _host.notify(engine::strf("Куриный суп! Силы возвращаются, сытость держится %s",
                                  _vitals.game_hours(Items::COMBO_FULL_TIME).c_str()));
    } else if (Items::is_combo_meal(item)) {
        _vitals.well_fed = std::max(_vitals.well_fed, Items::COMBO_FULL_TIME);
        _host.notify(
            engine::strf("Сытно! Голод не побеспокоит %s", _vitals.game_hours(Items::COMBO_FULL_TIME).c_str()));
    } else if (const double chance = Items::raw_chance(item); chance > 0.0 && _host.roll() < chance) {
        // Takes back the meal and one point more: hunger 5 with a food worth 2 rose to 7 and now
        // drops to 4. If the cap cut the gain short, the loss is larger; it stops at 0.
        _vitals.hunger = std::max(_vitals.hunger - (value + 1.0), 0.0);
        _vitals.poison_left = POISON_TIME;
        _host.notify(engine::strf("Вас вырвало (%s). Сырое лучше жарить или варить",
                                  engine::Utf8::lower(Items::name_of(item)).c_str()));
    } else {
        _host.notify("Съедено: " + name(item));
    }
}

void Eating::toxin_from_food(ItemId item) {
    if (item == Items::ACTIVE_CHARCOAL) {
        // Unabsorbed toxin is bound first; each unit of it costs the cure only half.
        const double cure = Items::CHARCOAL_CURE;
        const double f = std::min(_vitals.toxin_in, cure);
        _vitals.toxin_in -= f;
        // If the cure were 10 with 4 units unabsorbed, those 4 would go and cost 2, leaving 8 to
        // take from the absorbed toxin. With 10 or more unabsorbed, half the cure would still
        // reach it.
        _vitals.toxin = std::max(_vitals.toxin - (cure - f / 2.0), 0.0);
        _host.notify(_vitals.poisoned() ? "Уголь связал яд" : "Уголь: отравления нет");
        return;
    }
    // Eaten toxin goes into the unabsorbed store, not straight into toxin, and adds up over meals;
    // charcoal taken in time can bind it there.
    _vitals.toxin_in += Items::toxin_of(item);
    _host.notify(Items::is_poison_mushroom(item) ? engine::strf("%s - ядовитый гриб!", name(item).c_str())
                                                 : engine::strf("%s сырым горчит - лучше пожарить", name(item).c_str()));
}
