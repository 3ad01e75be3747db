#include "talk/number_words.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

struct NumberRow {
    std::string_view form;
    int value;
};

// Every case form a count takes after a verb ("дай пять", "пяти хватит",
// "одну палку"). "ё" is written "е", as the words are normalised.
constexpr NumberRow NUMBER_ROWS[] = {
    {"один", 1}, {"одна", 1}, {"одно", 1}, {"одну", 1}, {"одного", 1}, {"одной", 1},
    {"два", 2}, {"две", 2}, {"двух", 2}, {"пара", 2}, {"пару", 2}, {"парочку", 2}, {"парочка", 2},
    {"три", 3}, {"трех", 3}, {"тройку", 3},
    {"четыре", 4}, {"четырех", 4},
    {"пять", 5}, {"пяти", 5}, {"пяток", 5}, {"пяточек", 5},
    {"шесть", 6}, {"шести", 6}, {"полдюжины", 6},
    {"семь", 7}, {"семи", 7},
    {"восемь", 8}, {"восьми", 8},
    {"девять", 9}, {"девяти", 9},
    {"десять", 10}, {"десяти", 10}, {"десяток", 10}, {"десятка", 10}, {"десяточек", 10},
    {"одиннадцать", 11}, {"одиннадцати", 11},
    {"двенадцать", 12}, {"двенадцати", 12}, {"дюжина", 12}, {"дюжину", 12}, {"дюжины", 12},
    {"тринадцать", 13}, {"тринадцати", 13},
    {"четырнадцать", 14}, {"четырнадцати", 14},
    {"пятнадцать", 15}, {"пятнадцати", 15},
    {"шестнадцать", 16}, {"шестнадцати", 16},
    {"семнадцать", 17}, {"семнадцати", 17},
    {"восемнадцать", 18}, {"восемнадцати", 18},
    {"девятнадцать", 19}, {"девятнадцати", 19},
    {"двадцать", 20}, {"двадцати", 20},
    {"тридцать", 30}, {"тридцати", 30},
    {"сорок", 40}, {"сорока", 40},
    {"пятьдесят", 50}, {"пятидесяти", 50}, {"полсотни", 50},
    {"шестьдесят", 60}, {"шестидесяти", 60},
    {"семьдесят", 70}, {"семидесяти", 70},
    {"восемьдесят", 80}, {"восьмидесяти", 80},
    {"девяносто", 90}, {"девяноста", 90},
    {"сто", 100}, {"ста", 100}, {"сотня", 100}, {"сотню", 100}, {"сотни", 100},
    {"двести", 200}, {"двухсот", 200}, {"триста", 300}, {"трехсот", 300},
    {"четыреста", 400}, {"пятьсот", 500}, {"шестьсот", 600}, {"семьсот", 700},
    {"восемьсот", 800}, {"девятьсот", 900},
};

// The order in which number words stack into one count: hundreds, then
// tens (20..90), then a unit or a teen ("сто двадцать пять").
int rank_of(int value) {
    if (value >= 100) return 3;
    if (value >= 20 && value % 10 == 0) return 2;
    return 1;
}

}  // namespace

int NumberWords::value_of(std::string_view norm_word) {
    for (const NumberRow& row : NUMBER_ROWS)
        if (row.form == norm_word) return row.value;
    return -1;
}

std::optional<NumberWords::Found> NumberWords::find(std::span<const TalkWord> words) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].digits) {
            const std::string& d = words[i].norm;
            long long v = 0;
            const size_t n = std::min<size_t>(d.size(), 6);  // longer runs are read as the cap
            std::from_chars(d.data(), d.data() + n, v);
            if (d.size() > 6) v = MAX_COUNT;
            return Found{int(std::min<long long>(v, MAX_COUNT)), i, 1};
        }
        int value = value_of(words[i].norm);
        if (value < 0) continue;
        // Words that only name a round set ("пару", "десяток") stand alone.
        size_t used = 1;
        int rank = rank_of(value);
        while (i + used < words.size() && rank > 1) {
            const int next = value_of(words[i + used].norm);
            if (next < 0 || rank_of(next) >= rank || next >= 100) break;
            value += next;
            rank = rank_of(next);
            ++used;
        }
        return Found{std::min(value, MAX_COUNT), i, used};
    }
    return std::nullopt;
}
