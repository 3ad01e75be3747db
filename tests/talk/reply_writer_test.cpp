/*
 * Builds requests for decided commands, for a greeting and for plain words, and checks what
 * ReplyWriter::reply says to them. The writer is made over a RequestGrammar and is given the
 * request, the names of the bots and a seed that varies the wording, so most checks look for a
 * fragment over several seeds. An empty reply means that the bot keeps silent. What the bot tells
 * of its bag, work and hunger has to come from the context in the request.
 */
#include "talk/reply_writer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// "Жора" is the bot in every request here; "Зина" is listed so that words meant for another bot
// can be told apart.
const std::vector<std::string> BOTS = {"Жора", "Зина"};
// The expectations depend on these facts: "строишь" must come back as "строю", "голоден" as talk
// of food, and the bag with the same goods and counts. Changing the text means changing those
// checks.
constexpr const char* CONTEXT =
    "ты строитель; строишь; ты голоден; твой дом готов на 12 из 40 блоков; сейчас день; рядом: Оля; "
    "в сумке: Бревно 5, Доски 3";

// A reason goes with "no", "later" and a reduced "yes", and a price with "pay"; the other calls
// leave both empty.
TalkRequest cmd_request(const char* kind, const char* decision, const char* what, const char* why = "",
                        const char* price = "") {
    TalkRequest r;
    r.bot = "Жора";
    r.speaker = "Оля";
    r.context = CONTEXT;
    r.event = "cmd";
    r.cmd = kind;
    r.decision = decision;
    r.what = what;
    r.why = why;
    r.price = price;
    return r;
}

// Leaves the event and the command fields at their defaults, so that only the words themselves can
// be answered. engaged tells whether the player is already talking with this bot.
TalkRequest words(const char* text, bool engaged) {
    TalkRequest r;
    r.bot = "Жора";
    r.speaker = "Оля";
    r.context = CONTEXT;
    r.text = text;
    r.engaged = engaged;
    return r;
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

}  // namespace

TEST(ReplyWriter, every_decision_carries_its_reason_or_price_to_the_player) {
    const RequestGrammar grammar;
    // Declared after the grammar and so destroyed before it, which keeps the grammar alive for the
    // writer's whole life.
    const ReplyWriter writer(grammar);
    for (uint64_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        const auto no = writer.reply(cmd_request("give", "no", "дать ему Бревно", "у меня нет Бревно"), BOTS, seed);
        EXPECT_TRUE(has(no, "у меня нет Бревно")) << no;
        const auto later =
            writer.reply(cmd_request("chop", "later", "нарубить дерева", "ночь на дворе, утром сделаю"), BOTS, seed);
        EXPECT_TRUE(has(later, "ночь на дворе")) << later;
        const auto pay =
            writer.reply(cmd_request("chop", "pay", "нарубить дерева", "", "2 шт. «Металлические фрагменты»"), BOTS, seed);
        EXPECT_TRUE(has(pay, "2 шт. «Металлические фрагменты»")) << pay;
        // A reduced yes says why it is less.
        const auto less = writer.reply(
            cmd_request("give", "yes", "дать ему Картошка", "больше не могу, самому нужно"), BOTS, seed);
        EXPECT_TRUE(has(less, "больше не могу, самому нужно")) << less;
        // A report of finished work speaks to the player, not of him.
        const auto done = writer.reply(cmd_request("give", "done", "отдаёшь ему Бревно, 5 шт."), BOTS, seed);
        // Both the verb and the pronoun turn: "отдаёшь ему" becomes "отдаю тебе", while the goods
        // and the count stay as they were.
        EXPECT_TRUE(has(done, "отдаю тебе Бревно, 5 шт.")) << done;
        TalkRequest shown = cmd_request("show_home", "done", "привёл его к своему дому, вот он");
        shown.skin = 7;
        const auto home = writer.reply(shown, BOTS, seed);
        // With skin 7 the verb also changes gender: "привёл его" becomes "привела тебя".
        EXPECT_TRUE(has(home, "привела тебя к своему дому, вот он")) << home;
    }
}

TEST(ReplyWriter, the_bag_is_told_in_the_bots_own_words) {
    const RequestGrammar grammar;
    const ReplyWriter writer(grammar);
    const auto line = writer.reply(cmd_request("inventory", "yes", "рассказать, что у тебя в сумке"), BOTS, 1);
    // Here the whole line is compared. The goods come from the context, since what only names the
    // task.
    EXPECT_EQ(line, "У меня в сумке: Бревно 5, Доски 3.");
}

TEST(ReplyWriter, gendered_forms_follow_the_bots_skin) {
    const RequestGrammar grammar;
    const ReplyWriter writer(grammar);
    // The yes lines of "go_away" all hold a gendered form in one of their choices.
    std::set<std::string> male, female;
    for (uint64_t seed = 0; seed < 12; ++seed) {
        TalkRequest r = cmd_request("free", "yes", "больше ничего не надо");
        r.skin = 4;  // a scout, male
        // The sets gather the lines of twelve seeds, so the checks below ask whether a wording
        // turns up at all, not which seed gives it.
        male.insert(writer.reply(r, BOTS, seed));
        r.skin = 5;  // a scout, female
        female.insert(writer.reply(r, BOTS, seed));
    }
    EXPECT_TRUE(male.count("Понял, больше ничего не делаю.")) << *male.begin();
    EXPECT_TRUE(female.count("Поняла, больше ничего не делаю."));
    EXPECT_TRUE(female.count("Хорошо, я свободна."));
    // The comma matters: "Понял" alone is also the beginning of "Поняла", so without it her
    // correct lines would fail.
    for (const auto& line : female) EXPECT_FALSE(has(line, "Понял,")) << line;
    // And in the situation read back: "ты голоден" is "голодна" for her.
    TalkRequest r = words("как дела?", true);
    r.skin = 1;
    bool said_hungry = false;
    // An answer need not mention hunger, so seeds are tried until one does, forty at most.
    for (uint64_t seed = 0; seed < 40 && !said_hungry; ++seed) {
        const auto line = writer.reply(r, BOTS, seed);
        // The space after "поел" keeps the pattern from matching "поела".
        EXPECT_FALSE(has(line, "поел ")) << line;
        said_hungry = has(line, "поела") || has(line, "Есть хочется") || has(line, "урчит");
    }
    EXPECT_TRUE(said_hungry);
}

TEST(ReplyWriter, the_seed_varies_the_line_and_the_same_seed_repeats_it) {
    const RequestGrammar grammar;
    const ReplyWriter writer(grammar);
    TalkRequest greet;
    greet.bot = "Жора";
    greet.speaker = "Оля";
    greet.context = CONTEXT;
    greet.event = "greet";
    std::set<std::string> lines;
    for (uint64_t seed = 0; seed < 16; ++seed) {
        const auto line = writer.reply(greet, BOTS, seed);
        // The second call has the same arguments, so nothing kept from the first may change the
        // choice.
        EXPECT_EQ(line, writer.reply(greet, BOTS, seed));
        EXPECT_TRUE(has(line, "Оля") || has(line, "Я тут")) << line;
        lines.insert(line);
    }
    EXPECT_GE(lines.size(), 3u);
}

TEST(ReplyWriter, plain_words_are_answered_only_by_the_bot_they_are_for) {
    const RequestGrammar grammar;
    const ReplyWriter writer(grammar);
    struct Case {
        const char* text;
        bool engaged;
        bool answers;
    };
    // Being engaged is enough to answer unless another bot is named, and hearing its own name is
    // enough without being engaged. The row with "Зина" has engaged set and still expects silence.
    const Case cases[] = {
        {"привет!", true, true},
        {"привет!", false, false},        // to nobody in particular, and this bot is not the one talked to
        {"Жора, привет!", false, true},   // its name was said
        {"скажи Жоре спасибо", false, true},  // in another case too
        {"Зина, принеси дров", true, false},  // a request to another bot is hers to answer
        {"", true, false},
        {"что делаешь?", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(!writer.reply(words(c.text, c.engaged), BOTS, 3).empty(), c.answers);
    }
    const auto doing = writer.reply(words("что делаешь?", true), BOTS, 0);
    EXPECT_TRUE(has(doing, "строю")) << doing;
    // A greeting with a question is answered as the question.
    for (uint64_t seed = 0; seed < 3; ++seed) {
        const auto how = writer.reply(words("привет, Жора, как дела?", false), BOTS, seed);
        // The search is by bytes and heeds case, so the word is looked for both inside a sentence
        // and at its start.
        EXPECT_TRUE(has(how, "строю") || has(how, "Строю")) << how;
    }
}
