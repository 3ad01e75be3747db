/*
 * Finds which request item a player's words name. The constructor copies the static stem table
 * into entries and adds a stem taken from each item's catalogue name; find() then lets each word
 * vote for the entries it matches best and picks a winner from the votes. The static lookups by
 * key read the table directly and need no object.
 */
#include "talk/item_words.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/utf8.h"
#include "items/item_catalogue.h"
#include "planet/vox.h"

namespace {

// One request key with its item, -1 when the key stands for no single item. A stem ending in '$'
// must equal the whole word; the others match as prefixes.
struct ItemRow {
    std::string_view key;
    ItemId item;
    std::initializer_list<std::string_view> stems;
};

// The ways players name each request item, stems of every case form; fleeting
// vowels ("песок" / "песка") need both stems. Short words that begin other
// words are whole words ("медь$" but not "медик").
const ItemRow ITEM_ROWS[] = {
    {"log", Vox::LOG, {"бревн", "бревен", "дров", "древесин", "дерев", "полен", "чурб"}},
    {"planks", Vox::PLANKS, {"доск", "досок", "досоч", "досточ", "дощеч", "дощат"}},
    {"stick", ItemIds::STICK, {"палк", "палок", "палоч", "прутик", "прутья", "прутьев"}},
    {"cobble", Vox::COBBLE, {"булыжн", "булыг", "камн", "камен", "камуш", "камеш", "щебен", "щебн"}},
    {"dirt", Vox::DIRT, {"земл", "грунт", "почв"}},
    {"sand", Vox::SAND, {"песок", "песк", "песоч"}},
    {"glass", Vox::GLASS, {"стекл", "стекол"}},
    {"potato", ItemIds::POTATO, {"картош", "картоф", "картох", "клубн", "бульб"}},
    {"apple", ItemIds::APPLE, {"яблок", "яблоч"}},
    {"iron", ItemIds::IRON_INGOT, {"желез"}},
    {"copper", ItemIds::COPPER_INGOT, {"медь$", "меди$", "медью$", "медн"}},
    {"gold", ItemIds::GOLD_INGOT, {"золот"}},
    {"wire", ItemIds::COPPER_WIRE, {"провод", "проволок", "проволоч"}},
    {"fragment", ItemIds::METAL_FRAGMENT, {"фрагмент", "металл", "обломк", "обломок", "железк", "железяк"}},
    {"chip", ItemIds::CHIP, {"микросхем", "чип", "чипов$", "чипы$"}},
    {"cell", ItemIds::ENERGY_CELL, {"ячейк", "ячеек", "энергояче", "батарейк", "батареек", "аккумулятор"}},
    {"blaster", ItemIds::BLASTER, {"бластер", "пушк", "пушек", "пистолет"}},
    {"sapling", ItemIds::SAPLING, {"росток", "ростк", "саженец", "саженц"}},
    {"bed", ItemIds::BED, {"кроват", "постел", "койк"}},
    {"chest", ItemIds::CHEST, {"сундук", "сундуч"}},
    {"food", -1,
     {"еда$", "еды$", "еду$", "едой$", "поесть$", "покушать$", "кушать$", "пожрать$", "пожевать$", "перекус",
      "жратв", "пищ", "съестн", "хавчик", "харч", "провиант", "продукт"}},
};

bool is_cut_letter(char32_t c) {
    return c == U'а' || c == U'я' || c == U'о' || c == U'е' || c == U'ы' || c == U'и' || c == U'ь' || c == U'й' ||
           c == U'у' || c == U'ю';
}

// The stem of the first word of a catalogue name: its case endings cut off
// ("Бревно" → "бревн", "Железный слиток" → "железн").
std::string catalogue_stem(std::string_view name) {
    const auto words = TalkWords::split(name);
    if (words.empty()) return {};
    // Decoded to code points so that the limit of 4 counts letters and each cut removes a whole
    // one, where UTF-8 has two bytes per Cyrillic letter.
    std::u32string w = engine::Utf8::decode(words.front().norm);
    int cut = 0;
    // Removes at most two endings and never goes below four letters: "железный" loses "й" and "ы",
    // while "земля" stops at "земл".
    while (w.size() > 4 && cut < 2 && is_cut_letter(w.back())) {
        w.pop_back();
        ++cut;
    }
    return engine::Utf8::encode(w);
}

bool stem_matches(std::string_view stem, std::string_view word) {
    if (!stem.empty() && stem.back() == '$') return word == stem.substr(0, stem.size() - 1);
    return word.starts_with(stem);
}

}  // namespace

ItemWords::ItemWords() {
    for (const ItemRow& row : ITEM_ROWS) {
        Entry e{row.key, row.item, {}};
        for (std::string_view stem : row.stems) e.stems.emplace_back(stem);
        if (row.item >= 0) {
            const std::string own = catalogue_stem(ItemCatalogue::name_of(row.item));
            // Six bytes are three Cyrillic letters; a shorter stem would begin too many unrelated
            // words.
            if (own.size() >= 6 && std::find(e.stems.begin(), e.stems.end(), own) == e.stems.end())
                e.stems.push_back(own);
        }
        _entries.push_back(std::move(e));
    }
}

// Works in two passes: first each word is credited to entries, then the entries are compared. The
// returned key views the static table, so it outlives this object.
std::optional<ItemWords::Found> ItemWords::find(std::span<const TalkWord> words) const {
    struct Score {
        int words = 0;
        size_t first = SIZE_MAX;
    };
    std::vector<Score> scores(_entries.size());
    for (size_t w = 0; w < words.size(); ++w) {
        // Numbers name no item, but they keep their place, so `first` is an index into the full
        // span.
        if (words[w].digits) continue;
        // Only the items with the longest matching stem take the word:
        // "железки" are fragments, not iron.
        size_t best = 0;
        std::vector<size_t> takers;
        for (size_t e = 0; e < _entries.size(); ++e) {
            size_t longest = 0;
            // Lengths are in bytes and include the '$'. "железки" matches "желез" with 10 bytes
            // and "железк" with 12, so only the fragment entry takes it.
            for (const std::string& stem : _entries[e].stems)
                if (stem_matches(stem, words[w].norm)) longest = std::max(longest, stem.size());
            if (longest == 0) continue;
            if (longest > best) {
                best = longest;
                takers.clear();
            }
            // Entries that tie for the longest stem all get the word.
            if (longest == best) takers.push_back(e);
        }
        for (size_t e : takers) {
            ++scores[e].words;
            scores[e].first = std::min(scores[e].first, w);
        }
    }
    std::optional<size_t> pick;
    for (size_t e = 0; e < _entries.size(); ++e) {
        if (scores[e].words == 0) continue;
        if (!pick) {
            pick = e;
            continue;
        }
        const bool food_now = _entries[*pick].item < 0, food_this = _entries[e].item < 0;
        const Score& a = scores[e];
        const Score& b = scores[*pick];
        // A concrete item beats "food" whatever the counts or order: "еды и доски" gives planks
        // although food was named first.
        if (food_now != food_this) {
            if (food_now) pick = e;
            continue;
        }
        // "дров, бревна и камень" gives log by two words to one. "камень и доски" is one each, so
        // the earlier word decides for cobble. On a full tie the earlier table row stays.
        if (a.words > b.words || (a.words == b.words && a.first < b.first)) pick = e;
    }
    if (!pick) return std::nullopt;
    return Found{_entries[*pick].key, scores[*pick].first};
}

// Gives -1 both for "food" and for an unknown key, so the result alone can't tell them apart.
ItemId ItemWords::item_of(std::string_view key) {
    for (const ItemRow& row : ITEM_ROWS)
        if (row.key == key) return row.item;
    return -1;
}

std::string ItemWords::name_of(std::string_view key) {
    // Answered before the table search, because the food row holds -1, which is no catalogue item.
    if (key == "food") return "еда";
    for (const ItemRow& row : ITEM_ROWS)
        if (row.key == key) return std::string(ItemCatalogue::name_of(row.item));
    return {};
}
