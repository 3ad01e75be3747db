/*
 * Turns the hero's statistics into the Russian text of the game-over report. The report method
 * pulls each statistic through JsonRead, so a missing or mistyped key reads as zero or as an empty
 * list, and passes the death and kill dictionaries on to the tallies and the tip picker. Both of
 * these rank their entries through by_count, so the causes named first in a tally are also the
 * first candidates for advice. Nothing is kept between calls. Causes are compared as exact
 * strings, so a cause spelled differently in the statistics misses its own tip.
 */
#include "frontend/game_over_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "frontend/json_read.h"

namespace {

using engine::Json;

// Both views point at string literals, which live as long as the program, so tip_of can hand them
// out without copying.
struct Tip {
    std::string_view cause;
    std::string_view text;
};

// The order of the rows has no effect on the advice: lookup is by exact name, and the ranking
// comes from the counts.
constexpr Tip TIPS[] = {
    {"Зомби", "Ночью зомби выходят толпой: к закату будьте дома за дверью и при свете, держите топор или бластер."},
    {"Волк", "Волки живут в лесу и бегают стаей: не заходите в чащу без оружия и брони."},
    {"Голод", "Всегда носите еду и ешьте заранее: сытость сама лечит раны, а голод их открывает."},
    {"Падение с высоты", "Не прыгайте с обрывов: спускайтесь по лестнице или ступенькам."},
    {"Радиация", "В радиации без защитного костюма долго не прожить - и следите за его износом."},
    {"Ядовитый воздух", "На Петре дышать можно только в костюме или в ракете: держите запасной костюм в сундуке ракеты."},
    {"Отравление грибами", "Незнакомые грибы ядовиты: ешьте проверенные, а при отравлении - активированный уголь."},
    {"Огонь", "Горите - бегите в воду или под дождь, не стойте у горящих деревьев и обломков."},
    {"Молния", "В грозу не стойте на открытом месте и под одиноким деревом - лучше переждать под крышей."},
    {"Колючки", "Обходите кактусы и колючие кусты Ариды - они колют при каждом касании."},
    {"Копьё Кварры", "Копья Кварры бьют издалека: плетёный щит в сумке гасит их втрое."},
    {"Робот-охранник", "Охранники разбитых челноков сильны: подходите с бластером, бронёй и полным здоровьем."},
    {"Паук-робот", "Пауки-роботы стерегут обломки на Ариде: не лезьте к челноку без бластера."},
    {"Турель", "Турели стреляют, пока видят: обходите их за стенами или разбирайте сзади."},
    {"Песчаный червь", "Песчаный червь нападает из-под песка: на Ариде не стойте подолгу на открытых дюнах."},
    {"Петух", "Не обижайте кур: петух защищает свою стаю."},
};

constexpr std::string_view OTHER_PLAYER_TIP =
    "В общем мире держитесь подальше от тех, кто нападает: сражаться удобнее у своего дома.";
// The catch-all for a cause that no table here names, so a new kind of death without its own row
// gets this text.
constexpr std::string_view ALIEN_TIP =
    "Существа чужих планет опасны: летите туда с бластером, бронёй, едой и запасом печатей в капсуле.";
// Stands in when no cause produced a tip, as in a world without deaths or with none but those in
// NO_TIP.
constexpr std::string_view FALLBACK_TIP = "Отступайте, когда сердец мало, и лечитесь сытной едой.";
constexpr std::string_view POD_TIP =
    "Пополняйте биопринтер: любая еда в капсуле - сырьё для новых тел (12 единиц сытости на тело). Держите запас "
    "хотя бы на 3 тела и поставьте вторую капсулу у дома.";
// Causes that teach nothing.
constexpr std::string_view NO_TIP[] = {"Неизвестная причина", "Нападение", "Курица", "Цыплёнок"};

// A count as a whole number (counts are stored as reals by the statistics).
int64_t count_of(const Json& v) { return JsonRead::whole(v, 0, INT64_MIN / 4, INT64_MAX / 4); }

// Keys by count, largest first; equal counts keep the dictionary's order.
std::vector<std::pair<std::string, int64_t>> by_count(const Json& d) {
    std::vector<std::pair<std::string, int64_t>> rows;
    // An absent statistic arrives as null and gives no rows, which makes its tally an empty text.
    if (!d.is_object()) return rows;
    for (const auto& [key, v] : d.items()) rows.emplace_back(key, count_of(v));
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return rows;
}

// An empty view means that the cause deserves no advice; tips skips it and goes on to the next
// cause.
std::string_view tip_of(std::string_view cause) {
    for (const Tip& t : TIPS)
        if (t.cause == cause) return t.text;
    if (cause == "Другой игрок") return OTHER_PLAYER_TIP;
    if (std::find(std::begin(NO_TIP), std::end(NO_TIP), cause) != std::end(NO_TIP)) return {};
    return ALIEN_TIP;
}

}  // namespace

std::string_view GameOverText::plural(int64_t n, std::string_view one, std::string_view few, std::string_view many) {
    // The second modulo lifts negative remainders into range: -3 gives m10 = 7 rather than -3.
    const int64_t m10 = ((n % 10) + 10) % 10, m100 = ((n % 100) + 100) % 100;
    // The last digit decides, except for the teens: 1, 21 and 101 take the first form, while 11
    // and 111 fall through to the last.
    if (m10 == 1 && m100 != 11) return one;
    // So 3 and 22 take the second form, but 12 to 14 and 112 do not.
    if (m10 >= 2 && m10 <= 4 && (m100 < 12 || m100 > 14)) return few;
    return many;
}

std::string GameOverText::tally(const Json& d, int top) {
    const auto rows = by_count(d);
    std::string out;
    // A negative top is raised to zero first, since the cast to size_t would turn it into a huge
    // limit.
    const size_t shown = std::min(rows.size(), size_t(std::max(top, 0)));
    for (size_t k = 0; k < shown; ++k) {
        if (!out.empty()) out += ", ";
        out += engine::strf("%s ×%lld", rows[k].first.c_str(), static_cast<long long>(rows[k].second));
    }
    // The tail counts the causes left out, not their deaths: six causes with top 4 end in "ещё 2".
    if (rows.size() > shown) {
        if (!out.empty()) out += ", ";
        out += engine::strf("ещё %d", int(rows.size() - shown));
    }
    return out;
}

int64_t GameOverText::sum(const Json& d) {
    int64_t s = 0;
    if (!d.is_object()) return 0;
    // Each entry is cut to a whole number before adding, so 1.9 and 1.9 sum to 2, and an entry
    // that is no number adds 0.
    for (const auto& [key, v] : d.items()) s += count_of(v);
    return s;
}

// The latest cause leads whatever its count, then the rest by frequency. With Волк 5, Зомби 4,
// Голод 1 and Голод as the last cause, the order is Голод, Волк, Зомби.
std::vector<std::string> GameOverText::tips(const Json& deaths, std::string_view last) {
    std::vector<std::string> keys;
    for (auto& [key, n] : by_count(deaths)) keys.push_back(key);
    if (!last.empty()) {
        // Removed before it is put in front, so it appears once; a last cause absent from the
        // dictionary is still added.
        keys.erase(std::remove(keys.begin(), keys.end(), last), keys.end());
        keys.insert(keys.begin(), std::string(last));
    }
    std::vector<std::string> out;
    for (const std::string& key : keys) {
        if (out.size() >= 3) break;
        const std::string_view tip = tip_of(key);
        // Several causes can share one text, as all unlisted ones do, so the texts are compared,
        // not the causes. A skipped cause uses up none of the three places.
        if (tip.empty() || std::find(out.begin(), out.end(), tip) != out.end()) continue;
        out.emplace_back(tip);
    }
    if (out.empty()) out.emplace_back(FALLBACK_TIP);
    // Added after the limit of three was applied, so it is present however many causes there were.
    out.emplace_back(POD_TIP);
    return out;
}

// Leftover seconds are dropped: 3725 gives "1 ч 2 мин" and 59 gives "0 мин".
std::string GameOverText::play_time(int64_t s) {
    const int64_t hours = s / 3600, minutes = (s % 3600) / 60;
    if (hours > 0) return engine::strf("%lld ч %lld мин", static_cast<long long>(hours), static_cast<long long>(minutes));
    return engine::strf("%lld мин", static_cast<long long>(minutes));
}

std::string GameOverText::report(const GameOverFacts& f) {
    const Json& stats = JsonRead::object(f.stats);
    // Returns references into f.stats or to a shared null, so nothing is copied and a missing key
    // needs no check here.
    const auto stat = [&](const char* key) -> const Json& { return JsonRead::at(stats, key); };
    std::vector<std::string> lines;
    lines.push_back("[b]Причина:[/b] " + f.reason);
    if (!f.last_death_cause.empty()) lines.push_back("[b]Последняя смерть:[/b] " + f.last_death_cause);
    // An empty entry becomes a blank line once the lines are joined.
    lines.emplace_back();
    lines.push_back(f.world_name.empty() ? "[b]Итоги мира[/b]" : "[b]Итоги мира «" + f.world_name + "»[/b]");

    const int64_t s = JsonRead::whole(stat("time"), 0, 0, INT64_MAX / 4);
    // The floor of 60 seconds keeps the division below away from a zero day length; without a sky
    // a day counts as 900 seconds.
    const double day = f.has_sky ? std::max(f.day_length, 60.0) : 900.0;
    // Days are numbered from 1: at 900 seconds a day, 0 seconds played is day 1 and 1000 seconds
    // is day 2.
    const int64_t days = int64_t(std::floor(double(s) / day)) + 1;
    // The plural form is copied into a string because a view does not promise the terminating zero
    // that %s needs; the temporary lives until strf has returned.
    lines.push_back(engine::strf("• Прожито: %lld %s, в игре %s", static_cast<long long>(days),
                                 std::string(plural(days, "день", "дня", "дней")).c_str(), play_time(s).c_str()));

    const int64_t deaths = sum(stat("deaths"));
    // The breakdown follows just for a positive total, so the dash never stands before an empty
    // tally.
    lines.push_back(engine::strf("• Смертей: %lld", static_cast<long long>(deaths)) +
                    (deaths > 0 ? " — " + tally(stat("deaths"), 4) : std::string()));
    const int64_t kills = sum(stat("kills"));
    lines.push_back(engine::strf("• Побеждено: %lld", static_cast<long long>(kills)) +
                    (kills > 0 ? " — " + tally(stat("kills"), 5) : std::string()));
    const auto whole = [&](const char* key) {
        return static_cast<long long>(JsonRead::whole(stat(key), 0, INT64_MIN / 4, INT64_MAX / 4));
    };
    lines.push_back(engine::strf("• Добыто блоков: %lld, поставлено: %lld, съедено: %lld", whole("mined"),
                                 whole("placed"), whole("eaten")));
    std::string planets;
    // Entries that are not text are skipped; the rest keep their stored order, repeats included.
    for (const Json& p : JsonRead::array(stat("planets"))) {
        if (!p.is_string()) continue;
        if (!planets.empty()) planets += ", ";
        planets += p.get<std::string>();
    }
    // Divided by 1000 for kilometres, so 12345 prints as 12.3.
    lines.push_back(engine::strf("• Пройдено: %.1f км, планеты: %s", JsonRead::real(stat("dist"), 0.0) / 1000.0,
                                 planets.empty() ? "—" : planets.c_str()));
    lines.emplace_back();
    lines.emplace_back("[b]Как не допустить в следующий раз[/b]");
    for (const std::string& tip : tips(stat("deaths"), f.last_death_cause)) lines.push_back("• " + tip);

    std::string out;
    for (size_t k = 0; k < lines.size(); ++k) {
        // The break goes before each line but the first, so the text does not end in one.
        if (k) out += '\n';
        out += lines[k];
    }
    return out;
}
