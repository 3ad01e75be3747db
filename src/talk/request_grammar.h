#pragma once
// The request grammar: a player's Russian words (speech as text, or pager
// mail) to a BotCommand. Kinds are told by phrase rules over the normalised
// words (verb forms a request takes: imperative, infinitive after "можешь",
// the question's future "принесёшь"; plain statements like "рублю" are no
// request); the item by its word stems in any case; the count in digits or
// words; the addressees by the bots' nicknames said anywhere but in the
// words naming whom to attack.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_command.h"
#include "talk/item_words.h"

class RequestGrammar {
public:
    RequestGrammar();

    // Whether the text says the nickname, in any case ("Жоре" says "Жора").
    static bool says_name(std::string_view text, std::string_view name);

    // nullopt when the text asks nothing a bot can do.
    std::optional<BotCommand> parse(std::string_view text, const std::vector<std::string>& bot_names) const;

    struct Slot {
        std::vector<std::string> forms;  // whole words, or stems ending in '*'
    };
    struct Rule {
        std::string kind;
        std::vector<Slot> slots;       // in order, at most MAX_GAP other words between two
        std::string when_negated;      // the kind when "не" stands before it; "" = the rule does not apply
        bool needs_item = false;       // applies only when an item is named
        bool kind_by_item = false;     // gathering verbs: potatoes are a harvest, logs a chop
        bool food_by_default = false;  // "накорми": food unless a thing is named
    };
    static constexpr size_t MAX_GAP = 3;
    // A request is a sentence or two (a mail holds at most 400 letters);
    // only this much of a longer text is read.
    static constexpr size_t MAX_TEXT_BYTES = 4096;

private:
    std::vector<Rule> _rules;
    ItemWords _items;
};
