/*
 * Picks and fills the line a bot says aloud. reply() reads the situation once, builds the value
 * table from it and hands both on in a Said. A player's words go to answer_text, which first
 * settles whether this bot should speak at all; a request goes to answer_cmd, which follows the
 * decision already made; the other events draw from one list each. An empty string means silence.
 */
#include "talk/reply_writer.h"

#include <array>
#include <string_view>

#include "talk/bot_situation.h"
#include "talk/person_shift.h"
#include "talk/phrases.h"
#include "talk/talk_intent.h"
#include "talk/talk_words.h"

namespace {

using Lines = std::initializer_list<std::string_view>;

std::string_view pick(Lines lines, uint64_t seed) {
    return Phrases::pick(std::span<const std::string_view>(lines.begin(), lines.size()), seed);
}

std::string_view pick(std::span<const std::string_view> lines, uint64_t seed) { return Phrases::pick(lines, seed); }

// Yes to a request, by kind. $what is the request's phrase said to the player.
struct YesRow {
    // Compared letter for letter with the request's cmd; a kind without a row, such as "give",
    // gets a YES_ANY line.
    std::string_view kind;
    Lines lines;
};
const YesRow YES_ROWS[] = {
    {"follow", {"Иду за тобой, $speaker.", "Хорошо, пошли вместе.", "{Согласен|Согласна}, веди."}},
    {"protect", {"Прикрою тебя, $speaker.", "Держись рядом, я тебя защищу.", "Хорошо, буду охранять."}},
    {"come", {"Иду к тебе!", "Уже бегу, $speaker.", "Сейчас подойду."}},
    {"stay", {"Стою, жду.", "Ладно, подожду тут.", "Хорошо, никуда не ухожу."}},
    {"go_away", {"Ладно, ухожу.", "Хорошо, не буду мешать.", "Понял{|а}, отхожу."}},
    {"flee", {"Бегу отсюда!", "Удираю!", "Понял{|а}, уношу ноги!"}},
    {"home", {"{Пошёл|Пошла} домой.", "Хорошо, иду домой.", "Домой так домой."}},
    {"show_home", {"Пойдём, покажу свой дом.", "Иди за мной, $speaker, дом недалеко.", "Хорошо, покажу, где живу."}},
    {"store", {"Сложу вещи в сундук.", "Хорошо, разберу сумку.", "Иду к сундуку."}},
    {"take", {"Давай, возьму.", "Хорошо, клади рядом — подберу.", "Жду, что дашь, $speaker."}},
    {"free", {"Ладно, займусь своими делами.", "Понял{|а}, больше ничего не делаю.", "Хорошо, я {свободен|свободна}."}},
    {"peace", {"Мир так мир.", "Ладно, мир, $speaker.", "Хорошо, больше не дерёмся."}},
    {"attack", {"Понял{|а}, нападаю!", "Сейчас я задам жару!", "В атаку!"}},
    {"chop", {"Хорошо, нарублю дерева.", "Ладно, иду за брёвнами.", "{Согласен|Согласна}, нарублю."}},
    {"mine", {"Хорошо, накопаю.", "Ладно, иду копать.", "{Согласен|Согласна} $what."}},
    {"harvest", {"Соберу картошку.", "Хорошо, иду на огород.", "Ладно, накопаю картошки."}},
};

constexpr std::string_view YES_ANY[] = {"Хорошо, $speaker, {согласен|согласна} $what.", "Ладно, сделаю: $what.",
                           "Договорились, $speaker."};
// $why comes in mid-sentence here, so it has to read as a clause with no capital and no closing
// stop.
constexpr std::string_view YES_BUT[] = {"{Согласен|Согласна} $what, но $why.", "Хорошо, только $why.",
                           "Ладно, $speaker, но $why."};
constexpr std::string_view NO[] = {"Нет, $why.", "Не стану, $speaker: $why.", "Извини, $speaker, $why."};
constexpr std::string_view LATER[] = {"Потом, $why.", "Не сейчас: $why.", "Подожди, $speaker, $why."};
constexpr std::string_view PAY[] = {"Сделаю за плату: брось рядом со мной $price.",
                       "Бесплатно не выйдет, $speaker. Принеси $price — тогда {согласен|согласна}.",
                       "Могу, но за $price. Брось рядом, и я возьмусь."};
constexpr std::string_view DONE[] = {"Готово: $what.", "Вот, $speaker: $what.", "Сделано! $what."};

constexpr std::string_view GREET[] = {"Привет, $speaker!", "Здравствуй, $speaker! Как жизнь?", "О, $speaker! Рад{|а} тебя видеть.",
                         "Привет, $speaker. Я тут $doing."};
constexpr std::string_view HIT[] = {"Ай! $speaker, за что?", "Эй, больно же!", "$speaker, ещё раз ударишь — пожалеешь.",
                       "Ты чего дерёшься, $speaker?"};
constexpr std::string_view POD[] = {"$speaker, это мой челнок, отойди!", "Челнок мой, $speaker, я {первый|первая} его {нашёл|нашла}!",
                       "Не трогай челнок, $speaker!"};

constexpr std::string_view HELLO_BACK[] = {"Привет, $speaker!", "Здравствуй, $speaker.", "И тебе привет, $speaker."};
// $doing_cap serves where the activity starts a sentence inside the line, since fill raises only
// the line's first letter.
constexpr std::string_view HOW_ARE_YOU[] = {"Нормально. Сейчас $doing.", "Да ничего, $doing.", "Всё хорошо, $speaker. $doing_cap."};
constexpr std::string_view WHAT_DOING[] = {"Сейчас $doing.", "Да вот, $doing.", "$doing_cap, а ты?"};
constexpr std::string_view WHO_ARE_YOU[] = {"Я $bot, $role.", "Меня зовут $bot. Я $role.", "$bot, $role этой колонии."};
constexpr std::string_view THANKS[] = {"Не за что!", "Обращайся, $speaker.", "Всегда пожалуйста."};
constexpr std::string_view BYE[] = {"Пока, $speaker!", "Бывай!", "До встречи, $speaker."};
constexpr std::string_view HUNGRY[] = {"Есть хочется.", "Я бы поел{|а}.", "Живот урчит."};
constexpr std::string_view SMALL_TALK[] = {"Угу.", "Понятно, $speaker.", "Хм, интересно.", "Не понял{|а}, повтори?",
                              "Может быть, $speaker."};

// Of the request's phrases only $what is turned into words said to the player; $why and $price go
// in as they came. A missing speaker, role or activity gets a default, because an empty value
// would leave a gap in the line.
Phrases::Values values_of(const TalkRequest& r, const BotSituation& s) {
    Phrases::Values v;
    v["speaker"] = r.speaker.empty() ? "друг" : r.speaker;
    v["bot"] = r.bot;
    v["role"] = s.role.empty() ? "колонист" : s.role;
    const std::string doing = s.doing.empty() ? "занимаюсь своими делами" : s.doing;
    v["doing"] = doing;
    v["doing_cap"] = Phrases::capitalise(doing);
    v["what"] = PersonShift::to_listener(r.what, r.female());
    v["why"] = r.why;
    v["price"] = r.price;
    return v;
}

}  // namespace

// Holds the request by reference, so it must not outlive the request given to reply().
struct ReplyWriter::Said {
    const TalkRequest& r;
    BotSituation s;
    Phrases::Values v;
};

std::string ReplyWriter::reply(const TalkRequest& r, const std::vector<std::string>& bot_names, uint64_t seed) const {
    BotSituation s = BotSituation::read(r.context, r.female());
    // Must be built before s is moved into said, because values_of reads s.
    Phrases::Values v = values_of(r, s);
    const Said said{r, std::move(s), std::move(v)};
    // Text is tested first, so when there are words the event is not looked at. answer_text relies
    // on this test when it dereferences r.text.
    if (r.text) return answer_text(said, bot_names, seed);
    if (r.event == "cmd") return answer_cmd(said, seed);
    if (r.event == "greet") return Phrases::fill(pick(GREET, seed), said.v, r.female());
    if (r.event == "hit") return Phrases::fill(pick(HIT, seed), said.v, r.female());
    if (r.event == "pod") return Phrases::fill(pick(POD, seed), said.v, r.female());
    return {};
}

// Any decision other than the four tested first is taken as a yes.
std::string ReplyWriter::answer_cmd(const Said& said, uint64_t seed) const {
    const TalkRequest& r = said.r;
    const BotSituation& s = said.s;
    const Phrases::Values& v = said.v;
    const bool f = r.female();
    if (r.decision == "no") return Phrases::fill(pick(NO, seed), v, f);
    if (r.decision == "later") return Phrases::fill(pick(LATER, seed), v, f);
    if (r.decision == "pay") return Phrases::fill(pick(PAY, seed), v, f);
    if (r.decision == "done") return Phrases::fill(pick(DONE, seed), v, f);
    // yes
    if (r.cmd == "inventory") {
        // A yes to "inventory" is answered from the bag itself, ahead of the templates and of any
        // $why.
        if (s.bag.empty()) return "Сейчас посмотрю... ничего особенного.";
        // A bag phrase that starts with its place gets an owner: "в сумке хлеб" becomes "У меня в
        // сумке хлеб." Other phrases are only capitalised and closed with a stop.
        return Phrases::capitalise(s.bag.starts_with("в сумке") ? "у меня " + s.bag : s.bag) + ".";
    }
    // Checked before the rows because none of their lines has a place for $why, and the condition
    // would go unsaid.
    if (!r.why.empty()) return Phrases::fill(pick(YES_BUT, seed), v, f);
    for (const YesRow& row : YES_ROWS)
        if (row.kind == r.cmd) return Phrases::fill(pick(row.lines, seed), v, f);
    return Phrases::fill(pick(YES_ANY, seed), v, f);
}

// Reasons for silence come first: blank words, a request that names only other bots, or words from
// outside a conversation that do not say this bot's name. What is left is answered by intent.
std::string ReplyWriter::answer_text(const Said& said, const std::vector<std::string>& bot_names,
                                     uint64_t seed) const {
    const TalkRequest& r = said.r;
    const BotSituation& s = said.s;
    const Phrases::Values& v = said.v;
    const std::string& text = *r.text;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    const bool f = r.female();
    // A request to other bots is theirs to answer.
    if (const auto cmd = _grammar.parse(text, bot_names)) {
        // A request with no names, or with this bot among them, goes on to the checks below.
        if (!cmd->to.empty() && std::find(cmd->to.begin(), cmd->to.end(), r.bot) == cmd->to.end()) return {};
    }
    // says_name takes inflected forms: for "Вася" the first max(3, 4 − 2) = 3 letters must match
    // and the word may have up to 6, so "Васю" counts.
    const bool named = !r.bot.empty() && RequestGrammar::says_name(text, r.bot);
    // Words to nobody in particular get an answer only from the bot being talked to.
    if (!r.engaged && !named) return {};
    switch (TalkIntent::of(text)) {
        case TalkIntent::HOW: {
            std::string line = Phrases::fill(pick(HOW_ARE_YOU, seed), v, f);
            // The shift gives this draw other bits of the seed, so a hunger line is not tied to
            // one answer: seed 260 takes index 2 of HOW_ARE_YOU (260 % 3) and index 1 of HUNGRY
            // (260 >> 8 = 1).
            if (s.hungry) line += " " + Phrases::fill(pick(HUNGRY, seed >> 8), v, f);
            return line;
        }
        case TalkIntent::WHAT: return Phrases::fill(pick(WHAT_DOING, seed), v, f);
        case TalkIntent::WHO: return Phrases::fill(pick(WHO_ARE_YOU, seed), v, f);
        case TalkIntent::THANKS: return Phrases::fill(pick(THANKS, seed), v, f);
        case TalkIntent::BYE: return Phrases::fill(pick(BYE, seed), v, f);
        case TalkIntent::HELLO: return Phrases::fill(pick(HELLO_BACK, seed), v, f);
        case TalkIntent::NONE: break;
    }
    // Reached for intent NONE, so words of no known sort still get an answer.
    return Phrases::fill(pick(SMALL_TALK, seed), v, f);
}
