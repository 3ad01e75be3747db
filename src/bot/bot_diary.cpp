/*
 * Turns one logged line into a short diary sentence, or into an empty string when the line is not
 * worth a note. The line is tried first as a death report, then as a report of being hit, and last
 * against a table of phrases. Finished notes from the death and phrase branches pass word by word
 * through the feminine table when the bot is female. Nothing is kept between calls.
 */
#include "bot/bot_diary.h"

#include <string>

namespace {

// The three tables match differently: DIARY keys are searched for anywhere in a line, DEATH_DIARY
// keys must equal the whole cause, and FEM keys must equal a whole word. A verb added to a note
// needs its FEM row, or it stays masculine.
struct DiaryRow {
    std::string_view key, note;
};
constexpr DiaryRow DIARY[] = {
    {"выбрал место для дома", "выбрал место и начал строить большой дом"},
    {"ОТЧЁТ: дом обустроен", "обустроил дом: плита, станок, свет, ветряки"},
    {"ОТЧЁТ: ракета собрана", "собрал ракету, она стоит на старте"},
    {"выхожу в колонию", "прилетел на Сильву, в колонию"},
    {"разобрал обломки челнока", "разобрал упавший челнок и забрал, что выпало"},
    {"сделал: Пейджер", "сделал себе пейджер"},
    {"посадил картошку", "посадил картошку у дома"},
    {"посадил росток", "посадил дерево"},
    {"обыскал тело", "вернул свои вещи с места гибели"},
    {"обчистил чужой сундук", "нашёл открытый ничейный сундук"},
    {"ушёл от челнока - не гонюсь", "отбил упавший челнок у соперника"},
    {"отступаю от челнока", "проиграл перестрелку за упавший челнок, еле ушёл"},
    {"сделал: Бластер", "сделал себе бластер"},
};

// The cause of a death report → its note.
constexpr DiaryRow DEATH_DIARY[] = {
    {"голод", "погиб от голода"},
    {"убил зомби", "погиб - загрызли зомби"},
    {"убил волк", "погиб - загрыз волк"},
    {"радиация", "погиб от радиации в руинах"},
    {"робот-охранник", "погиб - подстрелила охрана упавшего челнока"},
    {"падение", "разбился, упал с высоты"},
    {"ядовитый воздух", "задохнулся ядовитым воздухом"},
    {"отравление", "отравился и погиб"},
    {"огонь", "сгорел"},
    {"молния", "погиб от удара молнии"},
};

// Masculine past form → feminine, for every verb the notes use.
constexpr DiaryRow FEM[] = {
    {"погиб", "погибла"},       {"разбился", "разбилась"},   {"упал", "упала"},
    {"задохнулся", "задохнулась"}, {"отравился", "отравилась"}, {"выбрал", "выбрала"},
    {"начал", "начала"},        {"обустроил", "обустроила"}, {"собрал", "собрала"},
    {"прилетел", "прилетела"},  {"разобрал", "разобрала"},   {"забрал", "забрала"},
    {"сделал", "сделала"},      {"посадил", "посадила"},     {"вернул", "вернула"},
    {"нашёл", "нашла"},         {"отбил", "отбила"},         {"проиграл", "проиграла"},
    {"ушёл", "ушла"},           {"сгорел", "сгорела"},
};

// substr stops at the end of a short line, so a line shorter than the prefix compares unequal and
// nothing is read past it.
bool starts(std::string_view s, std::string_view with) { return s.substr(0, with.size()) == with; }

std::string death_note(std::string_view cause) {
    // Exact causes go first: "убил волк" has its own note, and the creature rule below would
    // otherwise claim it.
    for (const DiaryRow& r : DEATH_DIARY)
        if (cause == r.key) return std::string(r.note);
    if (cause.empty() || cause == "?" || starts(cause, "удар игрока")) return "погиб";
    // Any other creature by its name: the verb is the creature's, not the bot's.
    for (std::string_view by : {std::string_view("убил "), std::string_view("убила ")})
        if (starts(cause, by) && cause.size() > by.size()) return "погиб в схватке: " + std::string(cause.substr(by.size()));
    return "погиб - " + std::string(cause);
}

std::string feminine_word(std::string_view word) {
    // Trailing punctuation is set aside for the lookup and put back after it: "разбился," is
    // looked up as "разбился" and returns as "разбилась,". An empty word or bare punctuation has
    // no core and comes back unchanged.
    const size_t core_end = word.find_last_not_of(",.;:!");
    if (core_end == std::string_view::npos) return std::string(word);
    const std::string_view core = word.substr(0, core_end + 1);
    for (const DiaryRow& r : FEM)
        if (core == r.key) return std::string(r.note) + std::string(word.substr(core_end + 1));
    return std::string(word);
}

}  // namespace

std::string BotDiary::feminine(std::string_view sentence) {
    std::string out;
    size_t at = 0;
    while (true) {
        const size_t blank = sentence.find(' ', at);
        out += feminine_word(sentence.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at));
        if (blank == std::string_view::npos) break;
        out += ' ';
        at = blank + 1;
    }
    return out;
}

std::string BotDiary::note_of(std::string_view line, bool female) {
    const auto g = [female](std::string note) { return female ? feminine(note) : note; };
    if (starts(line, "ОТЧЁТ: погиб (")) {
        const size_t open = line.find('(');
        // A report without the closing bracket yields an empty cause, which becomes the plain
        // "погиб".
        const size_t close = line.find(')', open);
        const std::string_view cause = line.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1);
        return g(death_note(cause));
    }
    if (starts(line, "меня ударил ")) {
        // The third word is the one who hit.
        size_t at = 0;
        // The second search starts one past the first blank, or it would find the same one again.
        for (int w = 0; w < 2 && at != std::string_view::npos; ++w) at = line.find(' ', at + (w ? 1 : 0));
        if (at == std::string_view::npos) return {};
        const size_t end = line.find(' ', at + 1);
        const std::string nick(line.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1));
        // Returned without g: the verb here belongs to the one who hit, not to the bot.
        return nick.empty() ? std::string() : nick + " меня ударил, пришлось дать сдачи";
    }
    // Table order decides: a line holding two keys gets the note of the earlier row.
    for (const DiaryRow& r : DIARY)
        if (line.find(r.key) != std::string_view::npos) return g(std::string(r.note));
    return {};
}
