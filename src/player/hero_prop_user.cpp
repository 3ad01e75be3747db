/*
 * Passes what props and beds ask of their user on to the hero's HUD, inventory, controls and life,
 * and keeps no state besides the Player reference. The pod panel, crafting and veil calls test for
 * a HUD first, and without one they do nothing or answer false.
 */
#include "player/hero_prop_user.h"

#include <algorithm>
#include <string>

#include "player/hero_life.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "ui/hud.h"

bool HeroPropUser::has_hud() const { return _hero.hud != nullptr; }

void HeroPropUser::notify(std::string_view text) { _hero.notify(text); }

void HeroPropUser::give(int item, int count) { _hero.inv.give(item, count); }

void HeroPropUser::toggle_pod_panel(PlacedProp& prop) {
    if (!_hero.hud) return;
    // Worked out before the toggle, which may change both fields. Using the same prop again shuts
    // its panel, while another prop's use opens that one instead.
    const bool same = _hero.hud->pod_open && _hero.hud->pod == &prop;
    _hero.hud->toggle_pod(!same, &prop);
    // An open panel takes the pointer for its buttons (a captured mouse
    // clicks no controls); closed, the view has it back.
    _hero.controls().capture_pointer(same);
}

void HeroPropUser::touch_station(std::string_view station) {
    _hero.controls().open_station(station);
}

bool HeroPropUser::crafting_open() const { return _hero.hud && _hero.hud->crafting_open; }

glm::dvec3 HeroPropUser::user_position() const { return _hero.position_d(); }

int HeroPropUser::bag_count(int item) const { return Contents::count(_hero.inv.inventory, item); }

bool HeroPropUser::bag_take(int item, int count) {
    // Counting first makes the take all or nothing: with 2 in the bag and 3 asked for, it answers
    // false and the bag is untouched.
    if (Contents::count(_hero.inv.inventory, item) < count) return false;
    Contents::take(_hero.inv.inventory, item, count);
    return true;
}

// bag_take does not call this itself, so whoever takes items asks for the belt's refresh
// separately.
void HeroPropUser::refresh_belt() { _hero.inv.refresh_hotbar(); }

glm::dvec3 HeroPropUser::sleeper_up() const { return _hero.up_vector(); }

// Online the bed never touches the clock: the server's sky rules the night.
bool HeroPropUser::online_sleep() const { return _hero.online(); }

void HeroPropUser::start_net_sleep(const glm::dvec3& bed) { _hero.life().sleep.start_net_sleep(bed); }

void HeroPropUser::lie_on_bed(const glm::dvec3& bed) { _hero.life().sleep.lie_on_bed(bed); }

void HeroPropUser::start_sleep_veil(double seconds) {
    if (_hero.hud) _hero.hud->start_sleep(seconds);
}

void HeroPropUser::snore(bool on) { _hero.life().snore(on); }

void HeroPropUser::wake_on_bed(const glm::dvec3& bed) { _hero.life().sleep.wake_on_bed(bed); }

void HeroPropUser::offline_sleep_rest() {
    // Hunger is a store that runs down towards 0, where a death may be put down to starving, so
    // the night costs 2 of it and gives 4 health. Hunger 1.5 ends at 0, not at -0.5.
    Vitals& v = _hero.life().survival.vitals;
    v.hunger = std::max(v.hunger - 2.0, 0.0);
    v.health = std::min(v.health + 4.0, Vitals::MAX);
}

void HeroPropUser::save_now() { _hero.controls().save_now(); }
