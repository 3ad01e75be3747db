/*
 * Holds each account to a digging pace through a bank of seconds: judge refills it by the time
 * passed, then takes the dig's cost from it or refuses. in_pace reads the same record unchanged
 * and asks more, as the time since the last paced judgement must cover the cost by itself. The two
 * tool searches keep no state.
 */
#include "net/dig_judge.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/log.h"
#include "items/items.h"
#include "planet/vox.h"

using engine::Json;

int DigJudge::fastest_held(const Json& account, int block) {
    const std::string_view kind = Vox::block_kind(block);
    if (kind.empty() || !account.is_object()) return -1;
    int best = -1;
    double best_speed = 0.0;
    // One walk of the bag: it holds a few dozen kinds, the tool table a few.
    if (auto kit = account.find("kit"); kit != account.end() && kit->is_object())
        if (auto inv = kit->find("inv"); inv != kit->end() && inv->is_object())
            for (const auto& [key, n] : inv->items()) {
                int id = -1;
                const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
                // The whole key must be a number: "12x" parses as 12 but stops short of the end,
                // so it is skipped.
                if (ec != std::errc() || end != key.data() + key.size()) continue;
                if (!n.is_number() || !(n.get<double>() >= 1.0) || !Items::tool_fits(id, kind)) continue;
                const double speed = Items::tool_speed_for(id, kind);
                // Strictly faster, so the first of equal tools stays and one of speed 0 is never
                // picked.
                if (speed > best_speed) best = id, best_speed = speed;
            }
    return best;
}

std::vector<int> DigJudge::fitting_tools(int block) {
    const std::string_view kind = Vox::block_kind(block);
    std::vector<int> out;
    for (const ToolRow& row : Items::tools())
        if (Items::tool_fits(row.tool, kind)) out.push_back(row.tool);
    std::stable_sort(out.begin(), out.end(), [kind](int x, int y) {
        return Items::tool_speed_for(x, kind) > Items::tool_speed_for(y, kind);
    });
    return out;
}

double DigJudge::_bank_at(const Pace* p, double cost, double now) {
    // The cap rises to the cost, or a dig costing 3.2 s could never be paid from a bank held at
    // 1.0.
    const double cap = std::max(BANK_MAX, cost);
    if (!p) return cap;
    const double since = now - p->t;
    // A clock that stands still or steps back adds nothing.
    return since > 0.0 ? std::min(cap, p->bank + since) : p->bank;
}

bool DigJudge::in_pace(int64_t acc, int block, int tool, double now) const {
    if (!Items::may_dig(block, tool)) return false;
    const double need = Items::dig_seconds(block, tool);
    if (need < 0.0) return false;
    const double cost = need * PACE_SHARE;
    const auto it = _pace.find(acc);
    if (it == _pace.end()) return true;
    return now - it->second.t + 1e-9 >= cost && _bank_at(&it->second, cost, now) + 1e-9 >= cost;
}

std::string DigJudge::judge(int64_t acc, int block, int tool, double now) {
    if (!Items::may_dig(block, tool)) {
        const std::string_view kind = Items::required_kind(block);
        return engine::strf("%s: %s", std::string(Vox::name(block)).c_str(), std::string(Items::kind_hint(kind)).c_str());
    }
    const double need = Items::dig_seconds(block, tool);
    if (need < 0.0) return TEXT_UNBREAKABLE;
    const double cost = need * PACE_SHARE;
    auto [it, first] = _pace.try_emplace(acc);
    Pace& p = it->second;
    p.bank = _bank_at(first ? nullptr : &p, cost, now);
    p.t = now;
    // A refusal keeps the refilled bank: with 0.2 s left and a cost of 0.8, a try after 0.5 s
    // fails at 0.7, and one 0.1 s later passes.
    if (p.bank + 1e-9 < cost) return TEXT_TOO_FAST;
    p.bank -= cost;
    return "";
}
