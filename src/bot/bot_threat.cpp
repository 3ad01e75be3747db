#include "bot/bot_threat.h"

#include "engine/core/utf8.h"

BotThreat::Choice BotThreat::choose(bool has_weapon, double hp, double fullness, bool has_food, bool wolf) {
    if (wolf) return {true, ""};
    const double need = (fullness >= FED || has_food) ? FIGHT_HP_FED : FIGHT_HP_HUNGRY;
    if (has_weapon && hp > need) return {true, ""};
    return {false, has_weapon ? "мало здоровья" : "бить нечем"};
}

double BotThreat::scan_radius(std::string_view mode, std::string_view role, bool protecting) {
    if (protecting) return 18.0;
    if (mode == "fight") return 16.0;
    if (role == "warrior") return 22.0;
    return 10.0;
}

std::string BotThreat::striker(std::string_view notice) {
    if (notice.size() <= HIT_NOTE.size() || !notice.ends_with(HIT_NOTE)) return {};
    return std::string(notice.substr(0, notice.size() - HIT_NOTE.size()));
}

std::string BotThreat::hurt_cause(const Signs& s) {
    if (s.fell) return "падение";
    // "В вас ударила молния!" holds the blow's words too: only a notice that
    // ends with them names a player.
    if (std::string nick = striker(s.notice); !nick.empty()) return "удар игрока " + nick;
    // A guard's bolt or punch takes 12 to 16 at once, more than any zombie.
    if (s.guard_near) return std::string(GUARD_CAUSE);
    if (s.creature_near) return creature_cause(s.creature);
    if (s.radiation) return "радиация";
    if (s.toxic_air) return "ядовитый воздух";
    if (s.poisoned) return "отравление";
    return {};
}

namespace {

struct CauseRow {
    std::string_view hero;
    std::string_view bot;
};
// The causes the hero's own record names, in the words of the bot's report
// (and so of its diary); any other named cause is reported as the game names it.
constexpr CauseRow GAME_CAUSES[] = {
    {"Голод", "голод"},
    {"Радиация", "радиация"},
    {"Ядовитый воздух", "ядовитый воздух"},
    {"Отравление грибами", "отравление"},
    {"Падение с высоты", "падение"},
    {"Огонь", "огонь"},
    {"Молния", "молния"},
    {"Робот-охранник", BotThreat::GUARD_CAUSE},
};
// The causes the hero notes for harm that comes from no creature; any other
// name is a creature's label (the game names a blow by the labelled creature
// nearest its source) and reads as the bot's own signs name that creature.
constexpr std::string_view NOT_CREATURES[] = {"Колючки", "Копьё Кварры", "Турель", "Нападение"};
constexpr std::string_view UNKNOWN_CAUSE = "Неизвестная причина";

struct CreatureWord {
    std::string name;  // the label with a small first letter
    bool feminine = false;
};

CreatureWord creature_word(std::string_view label) {
    std::u32string name = engine::Utf8::decode(label);
    if (name.empty()) return {};
    name[0] = engine::Utf8::lower(name[0]);
    // A first word ending in а or я is feminine (матка, мухоловка,
    // матриарха); "Воин Кварры" is a man by its first word.
    const size_t blank = name.find(U' ');
    const char32_t last = name[(blank == std::u32string::npos || blank == 0 ? name.size() : blank) - 1];
    return {engine::Utf8::encode(name), last == U'а' || last == U'я'};
}

}  // namespace

std::string BotThreat::game_cause(std::string_view hero_cause) {
    if (hero_cause.empty() || hero_cause == UNKNOWN_CAUSE) return {};
    for (const CauseRow& r : GAME_CAUSES)
        if (r.hero == hero_cause) return std::string(r.bot);
    return names_creature(hero_cause) ? creature_cause(hero_cause) : std::string(hero_cause);
}

bool BotThreat::names_creature(std::string_view hero_cause) {
    if (hero_cause.empty() || hero_cause == UNKNOWN_CAUSE) return false;
    for (const CauseRow& r : GAME_CAUSES)
        if (r.hero == hero_cause) return false;
    for (std::string_view other : NOT_CREATURES)
        if (other == hero_cause) return false;
    return true;
}

std::string BotThreat::creature_cause(std::string_view label) {
    if (label.empty()) return "убил зомби";
    const CreatureWord w = creature_word(label);
    return (w.feminine ? "убила " : "убил ") + w.name;
}

std::string BotThreat::beaten_line(std::string_view label) {
    if (label.empty()) return "зомби побеждён";
    const CreatureWord w = creature_word(label);
    return w.name + (w.feminine ? " побеждена" : " побеждён");
}

bool BotThreat::reborn(double hp, double hp_prev, int bag, int bag_prev, double jumped) {
    if (!(hp_prev > 0.0)) return false;
    return (hp - hp_prev > 6.0 && jumped > 8.0) || (bag_prev >= 3 && bag == 0 && jumped > 3.0);
}

std::string BotThreat::wake_reason(const Waking& w) {
    if (w.day) return "утро - встаю";
    if (w.fullness < 6.0 - 2.0) return "проголодался - встаю поесть";
    if (w.creature_near) return "рядом зомби - встаю";
    if (w.landing) return "сюда падает челнок - встаю";
    if (w.guard_coming) return "ко мне идёт охрана челнока - встаю";
    if (w.radiation) return "радиация - встаю";
    if (w.tree_coming) return "здесь вырастет дерево - встаю";
    if (w.talker_dist >= 0.0 && w.talker_dist < 8.0) return "со мной заговорили - встаю";
    return {};
}
