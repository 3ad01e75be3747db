/*
 * Rebuilds a player's kit from untrusted JSON into a bounded record, prices its bag, and decides
 * whether a rise in value is covered. The cleaner copies known fields one by one into a fresh
 * object, so unknown keys vanish and bad values fall to a default or are dropped. The price of a
 * kit before and after a change feeds the judge, which sets the difference against a saved pool
 * plus an allowance that grows with time. Nothing is stored here: the new pool goes back to the
 * caller in the verdict.
 */
#include "net/kit_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "items/items.h"

using engine::Json;

namespace {

// The whole key must be digits with an optional minus: "12a" and "" are refused. "07" does pass as
// 7, so two different keys can name the same id.
bool key_int(const std::string& k, int64_t& out) {
    auto [ptr, ec] = std::from_chars(k.data(), k.data() + k.size(), out);
    return ec == std::errc() && ptr == k.data() + k.size();
}

// Guards against a missing, non-numeric or non-finite value but not against range; callers clamp
// the result.
double real_or(const Json& kit, const char* key, double fallback) {
    auto it = kit.find(key);
    if (it == kit.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

// An id from the wire, tested for range before it becomes an integer
// (converting ±1e300 is undefined); -1 for anything else.
int64_t whole_id(const Json& v) {
    if (!v.is_number()) return -1;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= 0.0 && d < double(INT32_MAX) ? int64_t(d) : -1;
}

// The range test comes first, so the catalogue is never asked about an id that was cut down by the
// cast.
bool item_ok(int64_t id) { return id >= 0 && id < INT32_MAX && Items::is_known(ItemId(id)); }

// Text keys of catalogue items -> whole counts, through fn(id, count).
template <class Fn>
void each_entry(const Json& obj, Fn fn) {
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        int64_t id;
        if (!key_int(it.key(), id) || !item_ok(id) || !it.value().is_number()) continue;
        const double n = it.value().get<double>();
        // Clamped before the cast, because converting an out-of-range double is undefined.
        // Fractions drop toward zero (0.9 becomes 0), and negative counts still reach fn, so each
        // callback filters them itself.
        if (std::isfinite(n)) fn(id, int64_t(std::clamp(n, -1e12, 1e12)));
    }
}

// On failure `out` may hold some components already written, so the caller must reset it.
bool finite3(const Json& a, glm::dvec3& out) {
    if (!a.is_array() || a.size() != 3) return false;
    for (int k = 0; k < 3; ++k) {
        if (!a[size_t(k)].is_number()) return false;
        out[k] = a[size_t(k)].get<double>();
        if (!std::isfinite(out[k])) return false;
    }
    return true;
}

}  // namespace

Json KitRules::clean(const Json& raw) {
    // Input that is not an object is treated as an empty kit and yields the defaults, such as 20
    // for hp.
    const Json kit = raw.is_object() ? raw : Json::object();
    Json out = Json::object();
    // The bag: kinds in the order sent, counts capped.
    Json inv = Json::object();
    // Ids accepted into the bag; the equip check further down relies on this set, so the bag has
    // to be built first.
    std::set<int64_t> bag;
    if (auto it = kit.find("inv"); it != kit.end())
        each_entry(*it, [&](int64_t id, int64_t n) {
            // The first entry of an id wins: after "7", a later "07" is dropped instead of
            // replacing its count.
            if (n <= 0 || int(bag.size()) >= MAX_KINDS || bag.count(id)) return;
            bag.insert(id);
            inv[std::to_string(id)] = std::min<int64_t>(n, MAX_STACK);
        });
    out["inv"] = inv;
    Json pins = Json::array();
    if (auto it = kit.find("pins"); it != kit.end() && it->is_array() && it->size() == 9) {
        // A bad entry becomes -1 instead of being skipped, so the other pins keep their places
        // among the nine.
        for (const Json& v : *it) pins.push_back(v.is_number() && std::isfinite(v.get<double>()) ? int64_t(std::clamp(v.get<double>(), -1e9, 1e9)) : -1);
    }
    out["pins"] = pins;
    out["hp"] = std::clamp(real_or(kit, "hp", 20.0), 0.0, 20.0);
    out["food"] = std::clamp(real_or(kit, "food", 20.0), 0.0, 20.0);
    out["fed"] = std::clamp(real_or(kit, "fed", 0.0), 0.0, 1800.0);
    Json wear = Json::object();
    if (auto it = kit.find("wear"); it != kit.end())
        each_entry(*it, [&](int64_t id, int64_t n) {
            const int full = Items::durability_of(ItemId(id));
            // Only partly worn items are recorded: with a full durability of 100, 99 is kept while
            // 100 and 0 are dropped.
            if (wear.size() < 16 && full > 0 && n > 0 && n < full) wear[std::to_string(id)] = n;
        });
    out["wear"] = wear;
    // Known kinds once each, only ids of the catalogue.
    Json tech = Json::array();
    std::set<int64_t> seen;
    if (auto it = kit.find("tech"); it != kit.end() && it->is_array())
        for (const Json& v : *it) {
            if (!v.is_number() || !std::isfinite(v.get<double>())) continue;
            const double d = v.get<double>();
            if (d < 0 || d >= INT32_MAX) continue;
            const int64_t id = int64_t(d);
            if (item_ok(id) && seen.insert(id).second) tech.push_back(id);
        }
    out["tech"] = tech;
    Json journal = Json::array();
    if (auto it = kit.find("journal"); it != kit.end() && it->is_array())
        for (const Json& v : *it) {
            // Counts lines kept, so entries that are not strings do not use up the limit.
            if (journal.size() >= 200) break;
            if (!v.is_string()) continue;
            // Cut at 2000 characters, never inside one.
            const std::string& s = v.get_ref<const std::string&>();
            size_t at = 0, chars = 0;
            while (at < s.size() && chars < 2000) {
                const unsigned char c = static_cast<unsigned char>(s[at]);
                // The lead byte gives the length of a UTF-8 character, so 0xC3 moves on two bytes.
                // A sequence broken off at the end of the text can push `at` past it, hence the
                // min below.
                at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                ++chars;
            }
            journal.push_back(s.substr(0, std::min(at, s.size())));
        }
    // The newest lines within JOURNAL_BYTES: a journal must not grow the
    // world file and every save without end.
    size_t bytes = 0;
    for (const Json& line : journal) bytes += line.get_ref<const std::string&>().size();
    while (bytes > JOURNAL_BYTES && !journal.empty()) {
        // The size is taken off before the erase, while the line still exists; the running total
        // saves a recount on each pass.
        bytes -= journal.front().get_ref<const std::string&>().size();
        journal.erase(journal.begin());
    }
    out["journal"] = journal;
    // Planet 0 is always present. Looping over the planets outside and the input inside gives
    // ascending order without duplicates: [3, 1, 3] becomes [0, 1, 3].
    Json disc = Json::array({0});
    if (auto it = kit.find("disc"); it != kit.end() && it->is_array())
        for (int p = 1; p <= 5; ++p)
            for (const Json& v : *it)
                if (v.is_number() && v.get<double>() == double(p)) {
                    disc.push_back(p);
                    break;
                }
    out["disc"] = disc;
    Json ammo = Json::object();
    if (auto it = kit.find("ammo"); it != kit.end())
        each_entry(*it, [&](int64_t id, int64_t n) {
            const WeaponRow* w = Items::weapon(ItemId(id));
            if (!w) return;
            // No more than one cell's worth of shots is kept: with 30 per cell, 45 becomes 30.
            // Entries at zero or below are left out.
            const int64_t shots = std::clamp<int64_t>(n, 0, w->shots_per_cell);
            if (shots > 0) ammo[std::to_string(id)] = shots;
        });
    out["ammo"] = ammo;
    out["armor"] = std::clamp(real_or(kit, "armor", 0.0), 0.0, double(Items::ARMOR_LIFE));
    Json equip = Json::array({-1, -1, false});
    if (auto it = kit.find("equip"); it != kit.end() && it->is_array() && it->size() == 3) {
        const Json& e = *it;
        const int64_t armour = whole_id(e[0]);
        const int64_t light = whole_id(e[1]);
        // Worn things must also be in the cleaned bag, so a kit cannot equip what it does not
        // hold. A refused id becomes -1, and the light's switch counts only when the light itself
        // was accepted.
        const bool wear_ok = item_ok(armour) && Items::is_wear_item(ItemId(armour)) && bag.count(armour);
        const bool light_ok = light == ItemIds::FLASHLIGHT && bag.count(light);
        equip = Json::array({wear_ok ? armour : -1, light_ok ? light : -1,
                             light_ok && e[2].is_boolean() && e[2].get<bool>()});
    }
    out["equip"] = equip;
    out["home_planet"] = int64_t(std::clamp(real_or(kit, "home_planet", 0.0), 0.0, 5.0));
    glm::dvec3 home(0.0);
    // finite3 must run before the length is read. Writing the test as a negated "less than" also
    // refuses a length that is not a number.
    if (auto it = kit.find("home"); it == kit.end() || !finite3(*it, home) || !(glm::length(home) < 1.5 * PLANET_RADIUS))
        home = glm::dvec3(0.0);
    out["home"] = Json::array({home.x, home.y, home.z});
    Json last = Json::array();
    if (auto it = kit.find("last"); it != kit.end() && it->is_array() && it->size() == 5) {
        const Json& l = *it;
        bool ok = true;
        double v[5];
        // One bad element clears `ok` for good; the zeros stored after it are placeholders that
        // never reach the output.
        for (int k = 0; k < 5; ++k) {
            ok = ok && l[size_t(k)].is_number();
            v[k] = ok ? l[size_t(k)].get<double>() : 0.0;
            ok = ok && std::isfinite(v[k]);
        }
        const double r = ok ? glm::length(glm::dvec3(v[1], v[2], v[3])) : 0.0;
        // The position must lie in a shell from 80 below PLANET_RADIUS to 200 above it; otherwise
        // `last` stays an empty array. The first and fifth numbers are clamped and truncated
        // instead of causing a refusal.
        if (ok && r > PLANET_RADIUS - 80.0 && r < PLANET_RADIUS + 200.0)
            last = Json::array({int64_t(std::clamp(v[0], 0.0, 5.0)), v[1], v[2], v[3], int64_t(std::clamp(v[4], 0.0, 1.0))});
    }
    out["last"] = last;
    return out;
}

double KitRules::value_of_kit(const Json& kit) {
    if (!kit.is_object()) return 0.0;
    auto it = kit.find("inv");
    if (it == kit.end()) return 0.0;
    Inventory inv;
    each_entry(*it, [&](int64_t id, int64_t n) {
        // The kit need not have been through clean(), so the count is capped again before it
        // narrows to int.
        if (n > 0) inv[ItemId(id)] = int(std::min<int64_t>(n, MAX_STACK));
    });
    return Items::value_of_inv(inv);
}

KitRules::Verdict KitRules::judge(double before, double after, double pool, double since_seconds) {
    Verdict v;
    v.delta = after - before;
    const double allowance = KitRules::allowance(since_seconds);
    v.allowed = pool + allowance;
    // A rise equal to the allowed sum still passes. A refusal hands the pool back unchanged.
    if (v.delta > v.allowed) {
        v.pool = pool;
        return v;
    }
    // The allowance pays first and the pool covers the rest: with pool 50, allowance 20 and a rise
    // of 60, the pool ends at 10. A drop in value is added to the pool instead, up to POOL_MAX, so
    // pool 10 and a change of -15 give 25.
    v.accepted = true;
    // A pool below zero is allowance already spent on puts of things made
    // since the last kit; an accepted kit starts the allowance over.
    if (v.delta > 0)
        v.pool = std::max(pool - std::max(v.delta - allowance, 0.0), 0.0);
    else
        v.pool = std::clamp(pool - v.delta, 0.0, POOL_MAX);
    return v;
}

// Two parts add up: a steady one at PER_SEC, capped at TIME_MAX, and a free one that reaches FREE
// after KIT_PERIOD, so half a period gives half of it. Negative or non-finite time counts as zero,
// which covers a clock set back.
double KitRules::allowance(double since_seconds) {
    const double since = std::isfinite(since_seconds) ? std::max(since_seconds, 0.0) : 0.0;
    return std::min(since * PER_SEC, TIME_MAX) + std::min(since * (FREE / KIT_PERIOD), FREE);
}
