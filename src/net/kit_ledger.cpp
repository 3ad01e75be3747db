#include "net/kit_ledger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "items/items.h"
#include "net/kit_rules.h"

using engine::Json;

namespace {

double number_in(const Json& rec, const char* key, double fallback) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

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
    const double since = now - number_in(account, "gain_t", now);
    const double allowance =
        std::min(std::max(since, 0.0) * KitRules::PER_SEC, KitRules::TIME_MAX) + KitRules::FREE;
    return std::max(pool + allowance, 0.0);
}

KitLedger::Debit KitLedger::debit(Json& account, int64_t item, int64_t n, double now, bool whole) {
    Debit d;
    if (n <= 0 || !account.is_object()) return d;
    const int64_t have = held(account, item);
    const int64_t from_bag = std::min(have, n);
    const int64_t short_by = n - from_bag;
    const double each = Items::value_of(ItemId(item));
    // Of the rest, as many as the pool pays for (every item is worth something).
    int64_t paid_n = short_by;
    if (short_by > 0 && each > 0.0) {
        const double can = credit(account, now);
        paid_n = std::min<int64_t>(short_by, int64_t(std::floor(can / each + 1e-9)));
    }
    if (whole && paid_n < short_by) return d;
    d.from_bag = from_bag;
    d.count = from_bag + paid_n;
    d.paid = each * double(paid_n);
    if (from_bag > 0) {
        Json& bag = *bag_of(account, true);
        const std::string key = std::to_string(item);
        if (have - from_bag > 0)
            bag[key] = have - from_bag;
        else
            bag.erase(key);
    }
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
