/*
 * Answers fit-out questions from the arguments and the header's tables alone, so no call depends
 * on an earlier one. The ask list gates both what a bot requests and which wants it accepts from
 * others, while the keep limits bound what it gives away.
 */
#include "bot/fit_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

template <size_t N>
bool listed(const ItemId (&list)[N], ItemId item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

// A role not listed here, the empty one included, counts as having a safe.
constexpr std::string_view NO_SAFE[] = {"friend", "farmer", "explorer"};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

bool FitRules::fit_item(ItemId item) { return listed(FIT_ITEMS, item); }

bool FitRules::ask_item(ItemId item) { return listed(ASK_ITEMS, item); }

int FitRules::ask_for(ItemId lack) {
    if (lack == ItemIds::CHIP) return 1;
    return ask_item(lack) ? 2 : 0;
}

int FitRules::spare(ItemId item, int carried, bool own_fit_unfinished) {
    // A bot still fitting its own house keeps its metal; only chips beyond
    // two can go.
    if (own_fit_unfinished) return item == ItemIds::CHIP ? std::max(carried - CHIP_KEEP, 0) : 0;
    // Of 5 fragments 3 may go; with 2 or fewer the clamp gives 0, not a negative count.
    if (item == ItemIds::METAL_FRAGMENT) return std::max(carried - FRAG_KEEP, 0);
    return std::max(carried, 0);
}

bool FitRules::give_wanted(ItemId item, const Give& g) {
    if (!g.wanted || g.fit_needs || g.arming) return false;
    // Strictly more than the keep, since one piece leaves: 3 fragments allow a give, 2 do not.
    return g.carried > (item == ItemIds::METAL_FRAGMENT ? FRAG_KEEP : 0);
}

ItemId FitRules::ore_for(ItemId metal) {
    if (metal == ItemIds::COPPER_INGOT) return Vox::COPPER_ORE;
    if (metal == ItemIds::GOLD_INGOT) return Vox::GOLD_ORE;
    // Every id but copper and gold ends here, so a non-metal gets iron ore too.
    return Vox::IRON_ORE;
}

int FitRules::bricks_wanted(int plan_missing, int carried, int stoves_left, int queued, int output) {
    // With 10 missing, 4 carried, 1 stove, 3 queued and 2 in the output: 6 + 4 - 3 - 2 = 5. The
    // result is not clamped and drops below zero when the furnace holds more than is needed.
    return std::max(plan_missing - carried, 0) + STOVE_BRICKS * std::max(stoves_left, 0) - queued - output;
}

std::map<ItemId, int> FitRules::wants_of(const engine::Json& record) {
    std::map<ItemId, int> out;
    if (!record.is_object() || !record.contains("wants") || !record["wants"].is_object()) return out;
    for (const auto& [key, value] : record["wants"].items()) {
        int item = -1;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), item);
        // The whole key must parse: "12x" stops before its end and is skipped.
        if (ec != std::errc() || end != key.data() + key.size() || !ask_item(ItemId(item))) continue;
        if (!value.is_number()) continue;
        const double n = value.get<double>();
        if (!std::isfinite(n) || n < 1.0 || n != std::floor(n)) continue;
        // Capped while still a double, because casting a value beyond int's range is undefined; a
        // count of 1000 becomes 64.
        out[ItemId(item)] = int(std::min(n, double(WANT_MAX)));
    }
    return out;
}

bool FitRules::keeps_safe(std::string_view role) {
    return std::find(std::begin(NO_SAFE), std::end(NO_SAFE), role) == std::end(NO_SAFE);
}

std::string FitRules::done_report(std::string_view role, const std::vector<std::string>& missing) {
    if (!missing.empty()) return "ОТЧЁТ: дом обустроен, кроме: " + joined(missing);
    return std::string("ОТЧЁТ: дом обустроен - плита, станок, свет, ветряк") + (keeps_safe(role) ? ", сейф" : "");
}
