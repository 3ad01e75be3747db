#include "net/kit_ledger.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "items/item_catalogue.h"
#include "items/items.h"
#include "items/recipe_table.h"
#include "net/kit_rules.h"

using engine::Json;

namespace {

Json* bag_of(Json& account, bool make) {
    if (!account.is_object()) return nullptr;
    auto kit = account.find("kit");
    if (kit == account.end() || !kit->is_object()) {
        if (!make) return nullptr;
        account["kit"] = Json::object();
        kit = account.find("kit");
    }
    auto inv = kit->find("inv");
    if (inv == kit->end() || !inv->is_object()) {
        if (!make) return nullptr;
        (*kit)["inv"] = Json::object();
        inv = kit->find("inv");
    }
    return &*inv;
}

int64_t count_in(const Json& bag, const std::string& key) {
    auto it = bag.find(key);
    if (it == bag.end() || !it->is_number()) return 0;
    const double n = it->get<double>();
    return std::isfinite(n) && n > 0.0 ? int64_t(std::min(n, 1e12)) : 0;
}

void set_count(Json& bag, const std::string& key, int64_t n) {
    if (n > 0)
        bag[key] = std::min<int64_t>(n, KitRules::MAX_STACK);
    else
        bag.erase(key);
}

// One craft of a recipe out of the bag, as the player's own crafting would
// have done it since the last kit: every input held (a group input by any of
// its members). False, with the bag untouched, when one is missing.
bool craft_once(Json& bag, const Recipe& r) {
    std::map<std::string, int64_t> use;
    for (const ItemCount& in : r.inputs()) {
        int64_t need = in.count;
        auto take = [&](ItemId id) {
            const std::string key = std::to_string(id);
            const int64_t n = std::min(count_in(bag, key) - use[key], need);
            if (n > 0) use[key] += n, need -= n;
        };
        if (ItemCatalogue::is_group(in.item)) {
            for (ItemId m : ItemCatalogue::group_of(in.item))
                if (need > 0) take(m);
        } else {
            take(in.item);
        }
        if (need > 0) return false;
    }
    for (const auto& [key, n] : use) set_count(bag, key, count_in(bag, key) - n);
    return true;
}

}  // namespace

int64_t KitLedger::held(const Json& account, int64_t item) {
    if (!account.is_object()) return 0;
    auto kit = account.find("kit");
    if (kit == account.end() || !kit->is_object()) return 0;
    auto bag = kit->find("inv");
    if (bag == kit->end() || !bag->is_object()) return 0;
    auto it = bag->find(std::to_string(item));
    if (it == bag->end() || !it->is_number()) return 0;
    const double n = it->get<double>();
    return std::isfinite(n) && n > 0.0 ? int64_t(std::min(n, 1e12)) : 0;
}

double KitLedger::credit(const Json& account, double now) {
    if (!account.is_object()) return 0.0;
    const double pool = number_in(account, "gain", 0.0);
    return std::max(pool + KitRules::allowance(since_kit(account, now)), 0.0);
}

KitLedger::Debit KitLedger::debit(Json& account, int64_t item, int64_t n, double now, bool whole) {
    Debit d;
    if (n <= 0 || !account.is_object()) return d;
    // Worked on a copy: a refused debit changes nothing.
    const Json* kept = nullptr;
    if (auto kit = account.find("kit"); kit != account.end() && kit->is_object())
        if (auto inv = kit->find("inv"); inv != kit->end() && inv->is_object()) kept = &*inv;
    Json bag = kept ? *kept : Json::object();
    const std::string key = std::to_string(item);
    const int64_t have = count_in(bag, key);
    d.from_bag = std::min(have, n);
    set_count(bag, key, have - d.from_bag);
    // What the bag lacks may have been crafted from what it holds.
    const int64_t short_by = n - d.from_bag;
    int64_t made = 0;
    for (int crafts = 0; made < short_by && crafts < CRAFTS_MAX; ++crafts) {
        const Recipe* done = nullptr;
        for (const Recipe& r : RecipeTable::recipes())
            if (r.out == ItemId(item) && r.count > 0 && craft_once(bag, r)) {
                done = &r;
                break;
            }
        if (!done) break;
        made += done->count;
    }
    d.crafted = std::min(made, short_by);
    set_count(bag, key, count_in(bag, key) + made - d.crafted);
    // The rest, as many as the pool pays for (every item is worth something).
    const int64_t rest = short_by - d.crafted;
    const double each = Items::value_of(ItemId(item));
    int64_t paid_n = rest;
    if (rest > 0 && each > 0.0)
        paid_n = std::min<int64_t>(rest, int64_t(std::floor(credit(account, now) / each + 1e-9)));
    if (whole && paid_n < rest) return Debit{};
    d.count = d.from_bag + d.crafted + paid_n;
    d.paid = each * double(paid_n);
    if (d.count == 0) return d;
    *bag_of(account, true) = std::move(bag);
    // The pool may go below zero by what the allowance paid: the kit judge
    // then grants that much less until the next kit is accepted.
    if (d.paid > 0.0) account["gain"] = number_in(account, "gain", 0.0) - d.paid;
    return d;
}

void KitLedger::grant(Json& account, int64_t item, int64_t n) {
    if (n <= 0 || !account.is_object()) return;
    Json& bag = *bag_of(account, true);
    const std::string key = std::to_string(item);
    if (!bag.contains(key) && int(bag.size()) >= KitRules::MAX_KINDS) return;
    bag[key] = std::min<int64_t>(held(account, item) + n, KitRules::MAX_STACK);
}

double KitLedger::since_kit(const Json& account, double now) {
    // An account that never had a kit accepted has the free part at once:
    // a newcomer's first kit holds what it picked up on its first walk.
    return now - number_in(account, "gain_t", now - KitRules::KIT_PERIOD);
}

double KitLedger::number_in(const Json& account, const char* key, double fallback) {
    auto it = account.find(key);
    if (it == account.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}
