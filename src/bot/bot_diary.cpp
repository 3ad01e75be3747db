#include "bot/bot_diary.h"

#include <string>

namespace {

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
};

bool starts(std::string_view s, std::string_view with) { return s.substr(0, with.size()) == with; }

}  // namespace

std::string BotDiary::note_of(std::string_view line) {
    if (starts(line, "ОТЧЁТ: погиб (")) {
        const size_t open = line.find('(');
        const size_t close = line.find(')', open);
        const std::string_view cause = line.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1);
        if (cause == "?" || starts(cause, "удар игрока")) return "погиб";
        return "погиб - " + std::string(cause);
    }
    if (starts(line, "меня ударил ")) {
        // The third word is the one who hit.
        size_t at = 0;
        for (int w = 0; w < 2 && at != std::string_view::npos; ++w) at = line.find(' ', at + (w ? 1 : 0));
        if (at == std::string_view::npos) return {};
        const size_t end = line.find(' ', at + 1);
        const std::string nick(line.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1));
        return nick.empty() ? std::string() : nick + " меня ударил, пришлось дать сдачи";
    }
    for (const DiaryRow& r : DIARY)
        if (line.find(r.key) != std::string_view::npos) return std::string(r.note);
    return {};
}
