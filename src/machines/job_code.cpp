#include "machines/job_code.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "items/items.h"

namespace {

// A run of decimal digits as a number; nothing when empty, too long or not digits.
std::optional<int64_t> digits_of(std::string_view s) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

int64_t JobCode::whole_seconds(double left) {
    if (!(left > 0.0)) return 0;  // NaN and negatives alike
    if (left >= double(LEFT_MAX)) return LEFT_MAX;
    // A fraction counts as a whole second; the last micro-second of summed
    // frame times is rounding, not work.
    return int64_t(std::ceil(left - 1e-6));
}

int64_t JobCode::encode(int out, int count, double left) {
    const int64_t o = int64_t(out) & 1023;
    const int64_t c = std::clamp<int64_t>(count, 0, COUNT_MAX);
    const int64_t l = std::clamp<int64_t>(whole_seconds(left), 0, LEFT_MAX);
    return o | (c << 10) | (l << 18);
}

std::optional<DecodedJob> JobCode::decode(int64_t code) {
    if (code < 0 || code >= CODE_LIMIT) return std::nullopt;
    DecodedJob j;
    j.out = int(code & 1023);
    j.count = int((code >> 10) & 255);
    j.left_seconds = (code >> 18) & LEFT_MAX;
    if (j.count <= 0 || j.out <= 0 || !Items::is_known(j.out)) return std::nullopt;
    return j;
}

std::string JobCode::prefix(int64_t account) { return "sj" + std::to_string(account) + "_"; }

std::string JobCode::key(int64_t account, int jid) { return prefix(account) + std::to_string(jid); }

std::optional<JobKey> JobCode::parse_key(std::string_view key) {
    if (key.substr(0, 2) != "sj") return std::nullopt;
    key.remove_prefix(2);
    const size_t bar = key.find('_');
    if (bar == std::string_view::npos) return std::nullopt;
    const auto acc = digits_of(key.substr(0, bar));
    const auto jid = digits_of(key.substr(bar + 1));
    if (!acc || !jid || *jid < 1 || *jid > JID_MAX) return std::nullopt;
    return JobKey{*acc, int(*jid)};
}
