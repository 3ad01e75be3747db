#include "bot/survey_ring.h"

#include <algorithm>

std::vector<std::pair<int, int>> SurveyRing::offsets() {
    std::vector<std::pair<int, int>> out;
    for (int x = -RADIUS; x <= RADIUS; ++x)
        for (int y = -RADIUS; y <= RADIUS; ++y) {
            const int q = x * x + y * y;
            if (q >= 9 && q <= RADIUS * RADIUS) out.push_back({x, y});
        }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
    });
    return out;
}

void SurveyRing::begin(const GridCell& base) {
    if (_offs.empty()) _offs = offsets();
    _k = 0;
    _base = base;
}

std::optional<std::pair<int, int>> SurveyRing::next() {
    if (_k >= _offs.size()) {
        ++_fails;
        return std::nullopt;
    }
    return _offs[_k++];
}
