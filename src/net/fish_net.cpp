#include "net/fish_net.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/net/net_value.h"
#include "items/gear_rules.h"
#include "world/item_ids.h"
#include "net/net.h"
#include "net/whole_number.h"

namespace {

// A stored row's item, or -1 when the row has none.
int64_t row_item(const engine::Json& row) {
    if (!row.is_array() || row.empty() || !row[0].is_number()) return -1;
    return whole_number(row[0].get<double>()).value_or(-1);
}

Inventory as_inventory(const std::map<int64_t, int64_t>& c) {
    Inventory inv;
    for (const auto& [item, n] : c)
        if (n > 0) inv[ItemId(item)] = int(std::min<int64_t>(n, INT32_MAX));
    return inv;
}

}  // namespace

FishNet::FishNet() : engine::Node("FishNet") {}

void FishNet::_process(double delta) {
    _acc += delta;
    if (_acc < PASS_SECONDS) return;
    const double step = _acc;
    _acc = 0.0;
    pass(step);
}

std::optional<double> FishNet::left(int planet, int64_t id) const {
    const auto it = _left.find({planet, id});
    if (it == _left.end()) return std::nullopt;
    return it->second;
}

void FishNet::pass(double step) {
    if (!net || !net->is_server()) return;
    // The waits are drawn on the server alone; clients never see them.
    if (!_rng) _rng.emplace(net->world.seed.value_or(Net::DEFAULT_SEED) ^ 0xF15E7);
    std::set<Key> seen;
    for (const auto& [planet, rows] : net->world.props) {
        const auto bio_rows = net->world.bio.find(planet);
        for (const auto& [id, row] : rows) {
            if (row_item(row) != ItemIds::FISH_TRAP) continue;
            const Key key{planet, id};
            seen.insert(key);
            // The contents are read where they are, never created for a look.
            std::map<int64_t, int64_t>* box = nullptr;
            if (bio_rows != net->world.bio.end())
                if (auto b = bio_rows->second.find(id); b != bio_rows->second.end()) box = &b->second;
            Inventory contents = box ? as_inventory(*box) : Inventory{};
            if (Contents::count(contents, ItemIds::WORM) <= 0 ||
                GearRules::trap_fish(contents) >= GearRules::TRAP_FISH_MAX) {
                _left.erase(key);
                continue;
            }
            auto [timer, fresh] = _left.try_emplace(key, 0.0);
            if (fresh) timer->second = _rng->randf_range(GearRules::TRAP_MIN_SEC, GearRules::TRAP_MAX_SEC);
            timer->second -= step;
            if (timer->second > 0.0) continue;
            _left.erase(timer);
            const Inventory before = contents;
            if (!GearRules::trap_catch(contents, _rng->randf())) continue;
            // Only the worm and the fish change: other counts stay as stored.
            for (const auto& [item, n] : before)
                if (!contents.count(item)) box->erase(item);
            for (const auto& [item, n] : contents)
                if (auto b = before.find(item); b == before.end() || b->second != n) (*box)[item] = n;
            net->save().mark_dirty();
            // Only to players on the trap's planet that may open it.
            net->send_contents(planet, id);
        }
    }
    // Traps taken away or moved to another world lose their waits.
    for (auto it = _left.begin(); it != _left.end();)
        it = seen.count(it->first) ? std::next(it) : _left.erase(it);
}
