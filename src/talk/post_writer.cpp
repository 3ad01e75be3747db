/*
 * Composes one mail or forum post by filling seeded templates. write() chooses a composer by the
 * request's kind; the composer reads the bot's situation from the context, turns it into a value
 * table and fills its templates from that. The thread steers the answers, while a diary is built
 * from the events. An empty text means there is nothing to say. Clipping to the byte limit comes
 * last, and no state is kept between calls.
 */
#include "talk/post_writer.h"

#include <string_view>
#include <vector>

#include "engine/core/hash.h"
#include "talk/bot_situation.h"
#include "talk/person_shift.h"
#include "talk/phrases.h"
#include "talk/talk_intent.h"
#include "talk/talk_words.h"

namespace {

std::string_view pick(std::span<const std::string_view> lines, uint64_t seed) { return Phrases::pick(lines, seed); }

constexpr std::string_view MAIL_OPEN[] = {"Привет, $speaker!", "Здравствуй, $speaker.", "$speaker, привет."};
// "Рад{|а}" gives "Рад" for a male bot and "Рада" for a female one.
constexpr std::string_view MAIL_THANKS[] = {"Спасибо, что пишешь.", "Рад{|а} весточке.", "Хорошо, что написал."};
constexpr std::string_view MAIL_HOW[] = {"У меня всё хорошо, спасибо.", "Живу помаленьку.", "Всё в порядке."};
constexpr std::string_view MAIL_WELCOME[] = {"Не за что!", "Обращайся.", "Всегда рад{|а} помочь."};
constexpr std::string_view MAIL_QUESTION[] = {"Хороший вопрос, подумаю.", "Точно не знаю, но спрошу у своих.",
                                 "Сложно сказать, посмотрим."};
constexpr std::string_view MAIL_STATUS[] = {"У меня всё по-старому: $doing.", "Сейчас $doing.", "Я тут $doing."};
constexpr std::string_view MAIL_CLOSE[] = {"Пиши, если что.", "Заходи в гости.", "Удачи!", "Если нужна помощь — проси."};

constexpr std::string_view CMD_YES[] = {"Хорошо, $speaker, {согласен|согласна}: $need. Сейчас займусь.",
                           "Договорились: $need. Берусь!", "Ладно, сделаю: $need."};
constexpr std::string_view CMD_NO[] = {"Извини, $speaker, не выйдет: $why.", "Нет: $why.", "Не могу, $speaker: $why."};
constexpr std::string_view CMD_LATER[] = {"Чуть позже, $speaker: $why.", "Не сейчас: $why. Напиши потом.",
                             "Подожди немного: $why."};
constexpr std::string_view CMD_PAY[] = {"Сделаю, но не даром: принеси и брось рядом со мной $price.",
                           "$speaker, могу за плату — $price. Брось рядом со мной, и я возьмусь.",
                           "Цена — $price. Принеси, брось рядом, и договоримся."};

constexpr std::string_view ASK[] = {"Привет, $speaker! Строю дом, и мне не хватает: $need. Если будет лишнее — положи в мой "
                       "сундук у дома, пожалуйста.",
                       "$speaker, выручай: нужно $need. Найдётся лишнее — оставь в моём сундуке у дома. Спасибо!",
                       "Здравствуй, $speaker. Для дома не хватает: $need. Поделишься — положи в сундук у моего дома."};

constexpr std::string_view DIARY_OPEN[] = {"Запись в дневнике.", "Что было за последнее время.", "Коротко о своих делах."};
constexpr std::string_view DIARY_CLOSE[] = {"Сейчас $doing.", "Дальше — больше.", "На сегодня всё.", "Завтра продолжу."};

constexpr std::string_view REPLY_OPEN[] = {"$last, {согласен|согласна}.", "Интересная тема.", "Про «$title» скажу так.",
                              "$last, хорошо сказано."};
constexpr std::string_view REPLY_BODY[] = {"У меня сейчас $doing.", "Сам{|а} сейчас $doing, так что понимаю.",
                              "Я пока $doing, но почитываю."};
constexpr std::string_view REPLY_CLOSE[] = {"Пишите ещё.", "Кто со мной согласен?", "Увидимся в колонии.", ""};

// Only the body goes through Phrases::fill; the title is copied as it stands, so it can hold no
// $name or pair. A new word in needs also wants its own condition in forum_topic, or the row is
// not drawn.
struct TopicRow {
    std::string_view needs;  // "house", "night", "hungry", "" (always)
    std::string_view title;
    std::string_view body;
};
const TopicRow TOPICS[] = {
    {"house", "Строю дом", "Делюсь новостями: $house. Кто строится рядом — заходите, посмотрим, как у вас."},
    {"night", "Ночи и зомби", "Опять ночь, зомби лезут. Как вы переживаете ночи? Я стараюсь сидеть дома."},
    {"hungry", "Где взять еду", "Еды вечно не хватает. Кто знает, где растёт картошка или водятся куры?"},
    {"", "Как живёт колония", "Я $role, сейчас $doing. Расскажите, кто чем занят и чего не хватает."},
    {"", "Обмен вещами", "Могу поменяться тем, что есть. $bag_cap. Пишите на пейджер."},
};

// Defaults stand in for missing facts because an empty value would leave a hole in the sentence.
// $why, $price and $last are not set here: the composers that use them add them to their own
// table.
Phrases::Values values_of(const WriteRequest& r, const BotSituation& s) {
    Phrases::Values v;
    v["speaker"] = r.speaker.empty() ? "друг" : r.speaker;
    v["bot"] = r.bot;
    v["role"] = s.role.empty() ? "колонист" : s.role;
    v["doing"] = s.doing.empty() ? "занимаюсь своими делами" : s.doing;
    v["need"] = PersonShift::to_listener(r.need, r.female());
    v["title"] = r.title;
    v["house"] = s.house.empty() ? "дом пока только в планах" : s.house;
    // fill raises only the first letter of the whole text, and $bag_cap opens a sentence in the
    // middle of one.
    v["bag_cap"] = Phrases::capitalise(s.bag.empty() ? "в карманах пусто" : s.bag);
    return v;
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Blank lines are dropped here, so callers get no empty strings.
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// "Вася: привет" → {"Вася", "привет"}.
std::pair<std::string, std::string> speaker_and_text(const std::string& line) {
    // Splits at the first colon followed by a blank, so "Вася: в 12:30" gives "Вася" and "в
    // 12:30". A line without one is kept whole with an empty speaker, which forum_reply passes
    // over.
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) return {"", line};
    return {line.substr(0, colon), line.substr(colon + 2)};
}

// Empty parts are skipped before the blank is added, so a missing middle leaves no double space.
std::string join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

// Sub-seeds for the several choices of one text: each part draws its own.
uint64_t part(uint64_t seed, int n) { return engine::mix64(seed + uint64_t(n) * 0x9E3779B97F4A7C15ull); }

}  // namespace

// A kind that matches none of the names gives an empty post.
PostWriter::Post PostWriter::write(const WriteRequest& r, uint64_t seed) {
    Post p;
    if (r.kind == "mail") p.text = mail(r, seed);
    if (r.kind == "cmd_mail") p.text = cmd_mail(r, seed);
    if (r.kind == "ask") p.text = ask(r, seed);
    if (r.kind == "diary") p.text = diary(r, seed);
    if (r.kind == "forum_reply") p.text = forum_reply(r, seed);
    if (r.kind == "forum_topic") p = forum_topic(r, seed);
    // The limit counts bytes, and a Cyrillic letter takes two in UTF-8, so 760 bytes hold about
    // 380 letters.
    p.text = Phrases::clip(p.text, MAX_BYTES);
    p.body = Phrases::clip(p.body, MAX_BYTES);
    return p;
}

// Joins an opening, a middle, a status and a closing, each drawn with its own sub-seed so that one
// choice does not fix the others.
std::string PostWriter::mail(const WriteRequest& r, uint64_t seed) {
    const BotSituation s = BotSituation::read(r.context, r.female());
    const Phrases::Values v = values_of(r, s);
    const bool f = r.female();
    // What the other wrote last decides the middle of the answer.
    std::string last;
    for (const std::string& line : lines_of(r.thread)) {
        const auto [who, text] = speaker_and_text(line);
        // Later lines overwrite earlier ones, so this ends with the newest line that is not the
        // bot's own.
        if (who != r.bot) last = text;
    }
    std::string middle;
    const TalkIntent::Kind intent = TalkIntent::of(last);
    // These intents are tried before the question mark, so a question of a known sort gets its own
    // answer rather than a MAIL_QUESTION line.
    if (intent == TalkIntent::HOW)
        middle = Phrases::fill(pick(MAIL_HOW, part(seed, 1)), v, f);
    else if (intent == TalkIntent::THANKS)
        middle = Phrases::fill(pick(MAIL_WELCOME, part(seed, 1)), v, f);
    else if (intent == TalkIntent::WHAT || intent == TalkIntent::WHO)
        middle.clear();  // the status line below answers it
    else if (last.find('?') != std::string::npos)
        middle = Phrases::fill(pick(MAIL_QUESTION, part(seed, 1)), v, f);
    else if (!last.empty())
        middle = Phrases::fill(pick(MAIL_THANKS, part(seed, 1)), v, f);
    return join({Phrases::fill(pick(MAIL_OPEN, part(seed, 0)), v, f), middle,
                 Phrases::fill(pick(MAIL_STATUS, part(seed, 2)), v, f),
                 Phrases::fill(pick(MAIL_CLOSE, part(seed, 3)), v, f)});
}

// One template is the whole answer, so the seed is used directly. The decision is found by
// matching fixed phrases, which must stay letter for letter the same as the sentences in the
// thread.
std::string PostWriter::cmd_mail(const WriteRequest& r, uint64_t seed) {
    const BotSituation s = BotSituation::read(r.context, r.female());
    Phrases::Values v = values_of(r, s);
    const bool f = r.female();
    // The thread tells how the bot decided, in the sentences the pager writes.
    const std::string& t = r.thread;
    // Gives the rest of the thread after the marker, or "" if the marker is absent. Trailing
    // stops, blanks and line ends go because the templates bring their own stop: "Ты
    // отказываешься: мало еды." yields "мало еды", and CMD_NO can make "Нет: мало еды." of it.
    auto after = [&](std::string_view marker) {
        const size_t at = t.find(marker);
        if (at == std::string::npos) return std::string();
        std::string rest = t.substr(at + marker.size());
        while (!rest.empty() && (rest.back() == '.' || rest.back() == '\n' || rest.back() == ' ')) rest.pop_back();
        return rest;
    };
    // Both genders are looked for anywhere in the thread, and agreement wins over the markers
    // below.
    if (t.find("согласился") != std::string::npos || t.find("согласилась") != std::string::npos)
        return Phrases::fill(pick(CMD_YES, seed), v, f);
    // An empty reason counts as no match, and the next marker is tried.
    if (const std::string why = after("Ты отказываешься: "); !why.empty()) {
        v["why"] = why;
        return Phrases::fill(pick(CMD_NO, seed), v, f);
    }
    if (const std::string why = after("Ты просишь подождать: "); !why.empty()) {
        v["why"] = why;
        return Phrases::fill(pick(CMD_LATER, seed), v, f);
    }
    if (const std::string price = after("бросит рядом с тобой "); !price.empty()) {
        v["price"] = price;
        return Phrases::fill(pick(CMD_PAY, seed), v, f);
    }
    return {};  // a decision the writer does not know: the bot's own fallback answers
}

std::string PostWriter::ask(const WriteRequest& r, uint64_t seed) {
    // Each ASK line is built around $need, so without one no mail is written.
    if (r.need.empty()) return {};
    const BotSituation s = BotSituation::read(r.context, r.female());
    return Phrases::fill(pick(ASK, seed), values_of(r, s), r.female());
}

std::string PostWriter::diary(const WriteRequest& r, uint64_t seed) {
    const BotSituation s = BotSituation::read(r.context, r.female());
    const Phrases::Values v = values_of(r, s);
    const bool f = r.female();
    std::string events;
    size_t start = 0;
    // Cuts the events at "; " and makes each a sentence: "нарубил дров; поел." becomes "Нарубил
    // дров. Поел." An event's own closing stop is stripped first so that it is not doubled.
    while (start < r.events.size()) {
        size_t end = r.events.find("; ", start);
        if (end == std::string::npos) end = r.events.size();
        std::string e = r.events.substr(start, end - start);
        while (!e.empty() && (e.back() == '.' || e.back() == ' ')) e.pop_back();
        if (!e.empty()) events += (events.empty() ? "" : " ") + Phrases::capitalise(e) + ".";
        // For the last piece end is the full size, so this steps past it and ends the loop.
        start = end + 2;
    }
    if (events.empty()) return {};
    return join({Phrases::fill(pick(DIARY_OPEN, part(seed, 0)), v, f), events,
                 Phrases::fill(pick(DIARY_CLOSE, part(seed, 1)), v, f)});
}

std::string PostWriter::forum_reply(const WriteRequest& r, uint64_t seed) {
    const BotSituation s = BotSituation::read(r.context, r.female());
    Phrases::Values v = values_of(r, s);
    const bool f = r.female();
    std::string last;
    for (const std::string& line : lines_of(r.thread)) {
        const auto [who, text] = speaker_and_text(line);
        // Lines with no speaker, the bot's own and those from "?" give no one to address; of the
        // other names the latest wins.
        if (!who.empty() && who != r.bot && who != "?") last = who;
    }
    v["last"] = last.empty() ? "Коллеги" : last;
    return join({Phrases::fill(pick(REPLY_OPEN, part(seed, 0)), v, f),
                 Phrases::fill(pick(REPLY_BODY, part(seed, 1)), v, f),
                 Phrases::fill(pick(REPLY_CLOSE, part(seed, 2)), v, f)});
}

PostWriter::Post PostWriter::forum_topic(const WriteRequest& r, uint64_t seed) {
    const BotSituation s = BotSituation::read(r.context, r.female());
    const Phrases::Values v = values_of(r, s);
    std::vector<const TopicRow*> fits;
    for (const TopicRow& row : TOPICS) {
        const bool ok = row.needs.empty() || (row.needs == "house" && !s.house.empty()) ||
                        (row.needs == "night" && s.night) || (row.needs == "hungry" && s.hungry);
        if (ok) fits.push_back(&row);
    }
    // Rows with empty needs fit any situation; at least one must stay in TOPICS, because an empty
    // list would make this a modulo by zero. With no house, by day and not hungry two rows fit,
    // and seed 5 takes index 1, "Обмен вещами".
    const TopicRow& row = *fits[seed % fits.size()];
    Post p;
    p.title = std::string(row.title);
    p.body = Phrases::fill(row.body, v, r.female());
    return p;
}
