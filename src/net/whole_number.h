#pragma once
// A stored or sent real as a whole number, tested for range before the
// conversion: converting a real beyond int64 (1e300, say) is undefined.
#include <cmath>
#include <cstdint>
#include <optional>

inline std::optional<int64_t> whole_number(double v) {
    if (!(std::abs(v) < 9.2e18)) return std::nullopt;  // also no number at all
    return int64_t(v);
}
