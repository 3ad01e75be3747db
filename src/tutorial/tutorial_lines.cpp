/*
 * Finds subtitle texts by key in a sorted copy of the table and picks between a key's touch and
 * keyboard variants by testing which of them has text.
 */
#include "tutorial/tutorial_lines.h"

#include <algorithm>

namespace {

// Sorted by key once, so a look-up is a binary search.
std::vector<TutorialLines::Line> sorted_lines() {
    std::vector<TutorialLines::Line> v(std::begin(TutorialLines::LINES), std::end(TutorialLines::LINES));
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return v;
}

}  // namespace

std::string_view TutorialLines::text(std::string_view key) {
    // Sorted on the first call and reused by every later one.
    static const std::vector<Line> sorted = sorted_lines();
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const Line& l, std::string_view k) { return l.key < k; });
    return it != sorted.end() && it->key == key ? it->text : std::string_view{};
}

// A key that stands in the table with an empty text counts as missing too.
bool TutorialLines::has(std::string_view key) { return !text(key).empty(); }

std::string TutorialLines::variant(std::string_view key, bool touch) {
    std::string v = std::string(key) + (touch ? "_touch" : "_pc");
    return has(v) ? v : std::string(key);
}
