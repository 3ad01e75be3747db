#pragma once
// The item words of requests: each request item key (BotCommand::ITEMS and
// "food") with the item it means and the word stems by which players name
// it in any case ("бревно", "брёвен", "дров"). The catalogue's own name of
// each item is one of the ways: its first word's stem is added to the table.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/item_ids.h"
#include "talk/talk_words.h"

class ItemWords {
public:
    struct Entry {
        std::string_view key;  // the request item key
        ItemId item;           // -1 for "food"
        std::vector<std::string> stems;  // a trailing '$' marks a whole word
    };
    struct Found {
        std::string_view key;
        size_t first = 0;  // index of the first word that named it
    };

    ItemWords();

    // The item the words name: the one named by the most words, and among
    // those the one named first; a word counts for the items whose longest
    // stem it begins with. A concrete item wins over "food".
    std::optional<Found> find(std::span<const TalkWord> words) const;
    // The catalogue's name of a request item key ("log" → "Бревно"); "еда"
    // for "food"; "" for an unknown key.
    static std::string name_of(std::string_view key);
    static ItemId item_of(std::string_view key);

    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};
