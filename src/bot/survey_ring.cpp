#include "bot/survey_ring.h"

#include <algorithm>

std::vector<std::pair<int, int>> SurveyRing::offsets(int radius) {
    std::vector<std::pair<int, int>> out;
    for (int x = -radius; x <= radius; ++x)
        for (int y = -radius; y <= radius; ++y) {
            const int q = x * x + y * y;
            if (q >= 9 && q <= radius * radius) out.push_back({x, y});
        }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
    });
    return out;
}

void SurveyRing::begin(const GridCell& base) {
    if (_offs.empty()) _offs = offsets(RADIUS_MAX);
    _k = 0;
    _r = RADIUS;
    _base = base;
}

bool SurveyRing::widen() {
    if (_base == BotPlans::NO_CELL || _r >= RADIUS_MAX) return false;
    _r = std::min(_r + BAND, RADIUS_MAX);
    return true;
}

std::optional<std::pair<int, int>> SurveyRing::next() {
    if (_k < _offs.size()) {
        const auto [x, y] = _offs[_k];
        if (x * x + y * y <= _r * _r) {
            ++_k;
            return _offs[_k - 1];
        }
    }
    ++_fails;
    return std::nullopt;
}
