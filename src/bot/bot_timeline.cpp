/*
 * Adds time slices up by state name and prints the largest sums with their share of all time
 * added, states left out of the line included.
 */
#include "bot/bot_timeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

void BotTimeline::add(std::string_view state, double dt_seconds) {
    // Written as a negation so that NaN fails too; once added, it would stay in the sums.
    if (!(dt_seconds > 0.0) || !std::isfinite(dt_seconds)) return;
    auto it = _seconds.find(state);
    if (it == _seconds.end()) it = _seconds.emplace(std::string(state), 0.0).first;
    it->second += dt_seconds;
    _total += dt_seconds;
}

std::string BotTimeline::summary() const {
    std::vector<std::pair<double, std::string_view>> rows;
    for (const auto& [state, s] : _seconds) rows.emplace_back(s, state);
    // Longest first; equal times in name order, so the line is the same every run.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::string out;
    for (size_t k = 0; k < rows.size() && k < size_t(SHOWN); ++k) {
        if (!out.empty()) out += ", ";
        const double pct = _total > 0.0 ? 100.0 * rows[k].first / _total : 0.0;
        out += engine::strf("%.*s %.0f с (%.0f %%)", int(rows[k].second.size()), rows[k].second.data(), rows[k].first,
                            pct);
    }
    return out;
}

// summary() leaves the sums alone, so due() stays true until this runs.
void BotTimeline::clear() {
    _seconds.clear();
    _total = 0.0;
}
