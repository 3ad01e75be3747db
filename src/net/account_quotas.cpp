/*
 * Keeps two tables in step: the owner of each counted thing, and the number each account has per
 * kind. Both change together in add and remove, so a count equals that account's owner entries of
 * that kind. After a load, rebuild empties both and refills them through add.
 */
#include "net/account_quotas.h"

#include <string>

#include "net/whole_number.h"


bool AccountQuotas::full(Kind kind, int64_t account) const {
    // Reaching the limit is already full: with 10 graves, the eleventh is refused.
    return account != 0 && count(kind, account) >= row(kind).limit;
}

int AccountQuotas::count(Kind kind, int64_t account) const {
    const auto& counts = _counts[size_t(kind)];
    auto it = counts.find(account);
    return it == counts.end() ? 0 : it->second;
}

void AccountQuotas::add(Kind kind, int planet, int64_t id, int64_t account) {
    if (account == 0) return;
    auto [it, fresh] = _owner.try_emplace(Key{int(kind), planet, id}, account);
    // A thing already listed keeps its first owner and is not counted twice.
    if (!fresh) return;
    ++_counts[size_t(kind)][account];
}

void AccountQuotas::remove(Kind kind, int planet, int64_t id) {
    auto it = _owner.find(Key{int(kind), planet, id});
    if (it == _owner.end()) return;
    auto& counts = _counts[size_t(kind)];
    // An entry that falls to zero is dropped.
    if (auto c = counts.find(it->second); c != counts.end() && --c->second <= 0) counts.erase(c);
    _owner.erase(it);
}

void AccountQuotas::rebuild(const ServerWorld& world) {
    _owner.clear();
    for (auto& c : _counts) c.clear();
    for (const auto& [planet, rows] : world.props)
        for (const auto& [id, row] : rows)
            if (row.is_array() && row.size() > 21 && row[21].is_number())
                add(Kind::PROP, planet, id, whole_number(row[21].get<double>()).value_or(0));
    for (const auto& [planet, graves] : world.corpses)
        for (const auto& [id, g] : graves) add(Kind::GRAVE, planet, id, g.a);
    for (const auto& [key, rows] : world.mail)
        if (!rows.empty()) add(Kind::THREAD, 0, thread_id(key), rows.front().from);
}

std::string AccountQuotas::refusal(Kind kind) {
    std::string text(row(kind).refusal);
    if (const size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(row(kind).limit));
    return text;
}

int64_t AccountQuotas::thread_id(const std::string& key) {
    // FNV-1a: a fixed hash, the same in every run.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    // The shift clears the top bit, so the id is never negative.
    return int64_t(h >> 1);
}
