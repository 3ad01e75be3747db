/*
 * Gives RequestGrammar::parse written Russian requests and compares the command it returns, or the
 * lack of one, with a table. The table serves two tests: one compares the fields of each row, the
 * other asks BotCommand whether it knows the kind and item that came out. The remaining tests
 * settle who counts as an addressee and how much of a long text is read. parse returns an
 * optional, so the command may be read only after a check that it is there.
 */
#include "talk/request_grammar.h"

#include <gtest/gtest.h>

namespace {

// A row lists only what its sentence says, and the defaults are expected for the rest. {"дай",
// "give"} therefore also asserts an empty item, count 0, no addressee and no target, so a field
// read by mistake fails the row.
struct Case {
    const char* text;
    const char* kind;  // nullptr: no request
    const char* item = "";
    // 0 means that no number was said: "дай яблоко" expects 0, but "дай одну микросхему" expects
    // 1.
    int count = 0;
    // Names as the list of bots spells them, whatever case the player used: "Васю прошу" gives
    // "Вася".
    std::vector<std::string> to = {};
    // Unlike an addressee, the target keeps the player's own form: "напади на Петю" gives "Петю",
    // although "Петя" is a known bot.
    const char* target = "";
};

// "Робот 7" is two words, one of them a number, so the name has to be recognised as a whole;
// otherwise its 7 could pass for a number of logs.
const std::vector<std::string> BOTS = {"Вася", "Петя", "Робот 7"};

// Written requests as players put them, with the command each must give.
const Case CASES[] = {
    // Handing over, with item names declined and counts in words and digits.
    {"дай мне пять брёвен", "give", "log", 5},
    {"Дай 3 доски", "give", "planks", 3},
    {"отдай мне десяток палок", "give", "stick", 10},
    {"поделись картошкой", "give", "potato"},
    {"дай яблоко", "give", "apple"},
    {"дай двадцать пять булыжников", "give", "cobble", 25},
    {"можешь дать пару медных слитков?", "give", "copper", 2},
    {"одолжи бластер", "give", "blaster"},
    {"дай мне поесть", "give", "food"},
    {"дай", "give"},
    {"мне нужно семь железных слитков", "give", "iron", 7},
    {"Вася, дай медный провод", "give", "wire", 0, {"Вася"}},
    {"подкинь три металлических фрагмента", "give", "fragment", 3},
    {"дай одну микросхему", "give", "chip", 1},
    {"дай энергоячейку", "give", "cell"},
    {"дай сундук", "give", "chest"},
    {"давай сюда картошку", "give", "potato"},
    {"брось мне палку", "give", "stick"},
    {"накорми меня", "give", "food"},
    {"верни мой сундук", "give", "chest"},
    {"не мог бы ты дать мне пару яблок?", "give", "apple", 2},
    // Bringing.
    {"принеси дров", "bring", "log"},
    {"Принеси 10 песка", "bring", "sand", 10},
    {"притащи земли", "bring", "dirt"},
    {"принесёшь мне стекла?", "bring", "glass"},
    {"достань золото", "bring", "gold"},
    {"найди мне росток дерева", "bring", "sapling"},
    {"принеси кровать", "bring", "bed"},
    {"Петя, принеси мне сто двадцать досок", "bring", "planks", 120, {"Петя"}},
    {"принеси мне что-нибудь поесть", "bring", "food"},
    // Work.
    {"наруби дров", "chop", "log"},
    {"наруби 8 брёвен", "chop", "log", 8},
    {"можешь нарубить дерева?", "chop", "log"},
    {"накопай камней", "mine", "cobble"},
    {"набери песка", "mine", "sand"},
    {"добудь пятнадцать камней", "mine", "cobble", 15},
    {"набери дров", "chop", "log"},
    {"собери картошку", "harvest", "potato"},
    {"выкопай картошку", "harvest", "potato"},
    {"собери урожай", "harvest"},
    {"собери яблоки", "bring", "apple"},
    {"добудь железо", "bring", "iron"},
    // Moving with or away from the player.
    {"иди за мной", "follow"},
    {"Пошли со мной", "follow"},
    {"ты можешь пойти со мной?", "follow"},
    {"следуй за мной!", "follow"},
    {"иди сюда", "come"},
    {"подойди ко мне", "come"},
    {"ко мне!", "come"},
    {"стой здесь", "stay"},
    {"подожди меня тут", "stay"},
    {"не уходи", "stay"},
    {"уйди отсюда", "go_away"},
    {"отстань от меня", "go_away"},
    {"иди отсюда", "go_away"},
    {"беги!", "flee"},
    {"спасайся, зомби идут", "flee"},
    {"иди домой", "home"},
    {"покажи свой дом", "show_home"},
    {"где твой дом?", "show_home"},
    {"защищай меня", "protect"},
    {"прикрой меня", "protect"},
    // Fighting and peace.
    {"напади на Петю", "attack", "", 0, {}, "Петю"},
    {"Вася, атакуй Петю!", "attack", "", 0, {"Вася"}, "Петю"},
    {"убей зомби", "attack", "", 0, {}, "зомби"},
    {"бей того робота", "attack", "", 0, {}, "того робота"},
    {"не бей меня", "peace"},
    {"хватит драться", "peace"},
    {"давай мириться", "peace"},
    {"не нападай на него", "peace"},
    // The bag, the chest, taking.
    {"что у тебя в сумке?", "inventory"},
    {"покажи инвентарь", "inventory"},
    {"сложи вещи в сундук", "store"},
    {"положи всё в свой сундук", "store"},
    {"возьми это", "take"},
    {"держи яблоки", "take", "apple"},
    // Dropping a request.
    {"больше ничего не надо", "free"},
    {"отбой", "free"},
    {"спасибо, больше ничего", "free"},
    {"не иди за мной", "free"},
    {"хватит", "free"},
    // Names: addressed, in another case, with digits; the name's digit is no count.
    {"Робот 7, наруби дров", "chop", "log", 0, {"Робот 7"}},
    {"Васю прошу: иди сюда", "come", "", 0, {"Вася"}},
    {"Вася и Петя, за мной", "follow", "", 0, {"Вася", "Петя"}},
    // Nonsense and talk that asks nothing.
    {"", nullptr},
    {"привет", nullptr},
    {"как дела?", nullptr},
    {"я сам нарублю дров", nullptr},
    {"ты рубишь дерево?", nullptr},
    {"кукуруза синяя", nullptr},
    {"qwerty 123", nullptr},
    {"!!! ???", nullptr},
    {"Вася", nullptr},
    {"сегодня хорошая погода", nullptr},
    {"помоги мне", nullptr},
    {"брось это", nullptr},
};

}  // namespace

TEST(RequestGrammar, reads_the_table_of_written_requests) {
    const RequestGrammar grammar;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        const auto cmd = grammar.parse(c.text, BOTS);
        // A row without a kind must end here, because the checks below need a command to read. The
        // failure message does read cmd, but it is built only when the expectation fails, which is
        // when cmd holds a value.
        if (!c.kind) {
            EXPECT_FALSE(cmd.has_value()) << "read as " << cmd->to_json().dump();
            continue;
        }
        // An assertion and not an expectation, since the next lines dereference cmd. It also ends
        // the test, so the rows after the first unread request are not tried.
        ASSERT_TRUE(cmd.has_value());
        // The kind depends on the thing as well as the verb: "набери песка" is "mine", "набери
        // дров" is "chop", and "добудь железо" is "bring" while "добудь пятнадцать камней" is
        // "mine".
        EXPECT_EQ(cmd->kind, c.kind);
        EXPECT_EQ(cmd->item, c.item);
        // Number words have to be added up: "двадцать пять" gives 25 and "сто двадцать" 120.
        // "пару" counts as 2 and "десяток" as 10.
        EXPECT_EQ(cmd->count, c.count);
        EXPECT_EQ(cmd->to, c.to);
        EXPECT_EQ(cmd->target, c.target);
    }
}

TEST(RequestGrammar, a_name_is_an_addressee_only_when_it_is_a_bot_the_service_knows) {
    const RequestGrammar grammar;
    // The name is not in the list, yet the request must still be read, only without an addressee.
    // The same sentence with "Коля" listed then returns him, so the list decides.
    const auto unknown = grammar.parse("Коля, принеси дров", BOTS);
    ASSERT_TRUE(unknown.has_value());
    EXPECT_TRUE(unknown->to.empty());
    const auto known = grammar.parse("Коля, принеси дров", {"Коля"});
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->to, std::vector<std::string>{"Коля"});
    // A short word is never taken for a longer name ("вас" is not "Василий").
    const auto short_word = grammar.parse("вас прошу: принеси дров", {"Василий"});
    ASSERT_TRUE(short_word.has_value());
    EXPECT_TRUE(short_word->to.empty());
}

TEST(RequestGrammar, every_kind_it_gives_is_a_kind_bots_know) {
    const RequestGrammar grammar;
    for (const Case& c : CASES) {
        // Checks what parse really returned and not the table's expectation, so a kind that is
        // wrong for its row is still tested here.
        if (const auto cmd = grammar.parse(c.text, BOTS)) {
            EXPECT_TRUE(BotCommand::is_kind(cmd->kind)) << c.text;
            // Kinds such as "follow" name no thing, so an empty item is allowed.
            EXPECT_TRUE(cmd->item.empty() || BotCommand::is_item(cmd->item)) << c.text;
        }
    }
}

TEST(RequestGrammar, only_the_head_of_a_long_text_is_read) {
    const RequestGrammar grammar;
    // The request stands at the very start, and the padding carries the text far beyond the part
    // that is read. Further down, substr(12) counts bytes: the six letters of "наруби" take 12 in
    // UTF-8, so it drops the verb, and the only whole request left is the one at the far end.
    std::string text = "наруби дров ";
    while (text.size() < 100000) text += "бла ";
    const auto head = grammar.parse(text, BOTS);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->kind, "chop");
    // Past the head nothing is read, however long the text.
    EXPECT_FALSE(grammar.parse(text.substr(12) + "принеси дров", BOTS).has_value());
    // A cut in the middle of a letter reads as a stray character, not a fault.
    std::string cut(RequestGrammar::MAX_TEXT_BYTES - 1, 'a');
    // This letter takes two bytes and only one is left below the limit, so the limit falls in the
    // middle of it.
    cut += "ж";
    EXPECT_FALSE(grammar.parse(cut, BOTS).has_value());
}
