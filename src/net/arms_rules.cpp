/*
 * Works out the strongest shot and blow an account's bag allows, from the item counts and
 * magazines in its kit record. The results are upper bounds: damage, range and interval are each
 * the best over the items held, so they may come from different items.
 */
#include "net/arms_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "items/gear_rules.h"
#include "world/item_ids.h"
#include "items/tool_rules.h"
#include "net/kit_ledger.h"
#include "creatures/head_shots.h"
#include "player/hero_weapons.h"
#include "player/mining.h"

using engine::Json;

namespace {

// The bag copy's kinds (item id -> count), through fn(id, count).
template <class Fn>
void each_held(const Json& account, Fn fn) {
    if (!account.is_object()) return;
    const auto kit = account.find("kit");
    if (kit == account.end() || !kit->is_object()) return;
    const auto inv = kit->find("inv");
    if (inv == kit->end() || !inv->is_object()) return;
    for (auto it = inv->begin(); it != inv->end(); ++it) {
        if (!it.value().is_number()) continue;
        const double n = it.value().get<double>();
        int64_t id = -1;
        const std::string& key = it.key();
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        // The whole key must be a number: 12x is passed over instead of being read as 12.
        if (ec != std::errc() || end != key.data() + key.size()) continue;
        if (std::isfinite(n) && n >= 1.0 && id >= 0 && id < INT32_MAX) fn(ItemId(id));
    }
}

// Answers 1 for a magazine with at least one round and 0 otherwise, not the number of rounds; the
// caller only asks whether the gun is charged.
int64_t magazine(const Json& account, int64_t gun) {
    const auto kit = account.find("kit");
    if (kit == account.end() || !kit->is_object()) return 0;
    const auto ammo = kit->find("ammo");
    if (ammo == kit->end() || !ammo->is_object()) return 0;
    const auto it = ammo->find(std::to_string(gun));
    if (it == ammo->end() || !it->is_number()) return 0;
    const double n = it->get<double>();
    return std::isfinite(n) && n >= 1.0 ? 1 : 0;
}

}  // namespace

ArmsRules::Gun ArmsRules::guns(const Json& account) {
    Gun g;
    const bool cell = KitLedger::held(account, ItemIds::ENERGY_CELL) > 0;
    for (const WeaponRow& w : GearRules::weapons()) {
        // One energy cell counts as a charge for every gun held; without it each gun needs its own
        // magazine.
        if (KitLedger::held(account, w.gun) <= 0 || !(cell || magazine(account, w.gun) > 0)) continue;
        const bool scoped = w.gun == ItemIds::RIFLE;
        const double one = std::max(w.damage, scoped ? double(HeroWeapons::SCOPE_DAMAGE) : 0.0);
        // A head shot of a strong target deals twice (a weak one dies of it:
        // the judge of a mob shot knows the mob's strength).
        const double most = one * 2.0;
        const double range = std::max(w.range, scoped ? HeroWeapons::SCOPE_RANGE : 0.0);
        // Must run before the damage is raised, since it compares with the best so far; on a tie
        // the earlier gun stays.
        if (g.item < 0 || most > g.damage) g.item = w.gun;
        g.damage = std::max(g.damage, most);
        g.range = std::max(g.range, range);
        // Zero means no gun yet, so the first one sets the interval instead of losing to zero in
        // the minimum. Two unscoped guns, 3 damage every 0.5 s and 8 every 2 s, give 16 and 0.5.
        g.interval = g.interval > 0.0 ? std::min(g.interval, w.interval) : w.interval;
    }
    return g;
}

ArmsRules::Blow ArmsRules::blow(const Json& account) {
    Blow b;
    b.interval = Mining::MELEE_PERIOD;
    each_held(account, [&](ItemId id) {
        if (GearRules::is_saber(id)) {
            b.damage = std::max(b.damage, GearRules::SABER_DAMAGE);
            b.interval = std::min(b.interval, GearRules::SABER_INTERVAL);
        } else if (ToolRules::is_tool_item(id)) {
            // A tool lifts the damage to 2 but leaves the interval alone; with a saber held too,
            // the better of each number stands.
            b.damage = std::max(b.damage, 2.0);
        }
    });
    return b;
}

bool ArmsRules::holds_saber(const Json& account) {
    bool any = false;
    each_held(account, [&](ItemId id) { any = any || GearRules::is_saber(id); });
    return any;
}
