// The words of requests: counts said in words, and item names in their cases.
#include <gtest/gtest.h>

#include "bot/bot_command.h"
#include "items/item_catalogue.h"
#include "talk/item_words.h"
#include "talk/number_words.h"

// Each text goes through TalkWords::split and then NumberWords::find, the words a request would be
// read from. A missing count is an empty optional, not 0.
TEST(NumberWords, reads_counts_in_words_and_digits) {
    struct Case {
        const char* text;
        int want;  // -1: no count
    };
    // Parts add up, so "сто двадцать пять" is 100 + 20 + 5 = 125. When two separate numbers occur,
    // the first wins: "дай 7 и пять" gives 7. A number that is too large becomes MAX_COUNT.
    const Case cases[] = {
        {"пять", 5},          {"двадцать пять", 25},     {"сто двадцать пять", 125}, {"пару", 2},
        {"десяток", 10},      {"дюжину", 12},            {"одну", 1},                {"трёх", 3},
        {"сорок два", 42},    {"девяносто девять", 99},  {"42", 42},                 {"дай 7 и пять", 7},
        {"пятьсот", 500},     {"99999999999", NumberWords::MAX_COUNT},                {"немного", -1},
        {"пятнадцать два", 15},  // a teen takes no unit after it
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto words = TalkWords::split(c.text);
        const auto n = NumberWords::find(words);
        if (c.want < 0) {
            EXPECT_FALSE(n.has_value());
        } else {
            // Must be an ASSERT, since the next line reads through the optional.
            ASSERT_TRUE(n.has_value());
            EXPECT_EQ(n->value, c.want);
        }
    }
}

TEST(ItemWords, names_each_item_in_its_cases_and_by_the_catalogue_name) {
    const ItemWords items;
    struct Case {
        const char* text;
        const char* key;
    };
    // The entries with nullptr must find nothing, though "медик" starts like "меди" and "камера"
    // like "камень". They guard against matching by too short a beginning.
    const Case cases[] = {
        {"брёвен", "log"},        {"дровишек", "log"},      {"досок", "planks"},      {"дощечки", "planks"},
        {"песка", "sand"},        {"песок", "sand"},        {"камней", "cobble"},     {"камень", "cobble"},
        {"стёкол", "glass"},      {"картохи", "potato"},    {"яблочек", "apple"},     {"меди", "copper"},
        {"медный слиток", "copper"}, {"медного провода", "wire"}, {"железки", "fragment"}, {"железа", "iron"},
        {"ростков", "sapling"},   {"саженцы", "sapling"},   {"бластеры", "blaster"},  {"сундучок", "chest"},
        {"поесть", "food"},       {"картошку поесть", "potato"},  // a named food wins over "something to eat"
        {"медик", nullptr},       {"камера", nullptr},      {"погода", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = items.find(TalkWords::split(c.text));
        if (!c.key) {
            // The streamed key is evaluated only when the check fails, which is when found holds a
            // value.
            EXPECT_FALSE(found.has_value()) << found->key;
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->key, c.key);
        }
    }
    // Every item key bots know is here, and the catalogue's own name of each
    // item is read as that item.
    for (std::string_view key : BotCommand::ITEMS) {
        SCOPED_TRACE(key);
        const ItemId id = ItemWords::item_of(key);
        // A negative id means the key has no item; stopping here keeps it from being used for the
        // name lookup.
        ASSERT_GE(id, 0);
        const std::string name(ItemCatalogue::name_of(id));
        EXPECT_EQ(ItemWords::name_of(key), name);
        // Closes the circle from key to id to catalogue name and back to the key. It fails if the
        // name's words lead to another item.
        const auto found = items.find(TalkWords::split(name));
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(found->key, key) << name;
    }
}
