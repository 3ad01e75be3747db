/*
 * Checks the words of the game-over report as pure functions of JSON stats, with no scene or
 * audio. The small helpers come first (plural forms, tallies, tips, play time), then the full
 * report that shows their wording together. The report is searched for fragments, so lines not
 * named here may change freely, while tallies and times are compared whole.
 */
#include "frontend/game_over_text.h"

#include <gtest/gtest.h>

using engine::Json;

TEST(GameOverText, plural_forms) {
    struct Case {
        std::vector<int64_t> n;
        std::string_view want;
    };
    // The last digit picks the form, except that 11 to 14 take the third: 21 and 101 read like 1,
    // but 11 and 111 to 114 do not read like 1 to 4.
    const Case cases[] = {{{1, 21, 101, 1001}, "день"},
                          {{2, 3, 4, 22, 23, 24, 102}, "дня"},
                          {{0, 5, 11, 12, 13, 14, 15, 19, 20, 111, 112, 113, 114}, "дней"}};
    for (const Case& c : cases)
        for (int64_t n : c.n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(GameOverText::plural(n, "день", "дня", "дней"), c.want);
        }
}

TEST(GameOverText, tally_and_sum) {
    const Json deaths = {{"Волк", 5}, {"Зомби", 4}, {"Голод", 3}, {"Огонь", 2}, {"Молния", 1}, {"Турель", 1}};
    EXPECT_EQ(GameOverText::sum(deaths), 16);
    // The limit of 4 names the four largest causes; Молния and Турель, one death each, fold into
    // "ещё 2", so the line still adds up to 16.
    EXPECT_EQ(GameOverText::tally(deaths, 4), "Волк ×5, Зомби ×4, Голод ×3, Огонь ×2, ещё 2");
    // Counts may arrive as doubles and must still print without a fraction.
    EXPECT_EQ(GameOverText::tally(Json{{"Волк", 2.0}}, 4), "Волк ×2");
    EXPECT_EQ(GameOverText::tally(Json::object(), 4), "");
    // Stats of the wrong JSON type count as no deaths instead of throwing.
    EXPECT_EQ(GameOverText::tally(Json::array({1}), 4), "");
    EXPECT_EQ(GameOverText::sum("many"), 0);
}

TEST(GameOverText, tips_walk_the_causes) {
    // The pod tip closes the list even with no deaths, so it is taken from there and not spelled
    // out again.
    const std::string pod = GameOverText::tips(Json::object(), "").back();
    const std::string fallback = "Отступайте, когда сердец мало, и лечитесь сытной едой.";
    const std::string alien =
        "Существа чужих планет опасны: летите туда с бластером, бронёй, едой и запасом печатей в капсуле.";
    EXPECT_EQ(GameOverText::tips(Json::object(), ""), (std::vector<std::string>{fallback, pod}));
    EXPECT_EQ(GameOverText::tips(Json::object(), "Курица"), (std::vector<std::string>{fallback, pod}));
    EXPECT_EQ(GameOverText::tips(Json::object(), "Мухоловка").front(), alien);
    // Three alien causes give their tip once; the walk goes on to the wolf.
    const auto t = GameOverText::tips(Json{{"Кварра", 9}, {"Мухоловка", 8}, {"Сколопендра", 7}, {"Волк", 1}}, "");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], alien);
    EXPECT_NE(t[1].find("Волки"), std::string::npos);
    // The last cause comes first, at most three tips before the pod tip.
    const auto u = GameOverText::tips(Json{{"Зомби", 3}, {"Волк", 2}, {"Голод", 1}}, "Огонь");
    ASSERT_EQ(u.size(), 4u);
    EXPECT_NE(u[0].find("Горите"), std::string::npos);
    EXPECT_EQ(u[3], pod);
}

TEST(GameOverText, play_time_and_report) {
    EXPECT_EQ(GameOverText::play_time(59 * 60), "59 мин");
    EXPECT_EQ(GameOverText::play_time(61 * 60), "1 ч 1 мин");
    GameOverFacts f;
    f.reason = "Капсулы нет. Печатать тело не из чего и негде.";
    // 3700 s is 61 full minutes, hence 1 h 1 min. With 1800 s days, two have passed and the third
    // has begun, which gives 3 days.
    f.stats = {{"time", 3700.0}, {"deaths", {{"Волк", 2}}}, {"mined", 10.0}, {"dist", 1530.0},
               {"planets", {"Терра", "Арида"}}};
    f.has_sky = true;
    f.day_length = 1800.0;
    const std::string r = GameOverText::report(f);
    EXPECT_NE(r.find("[b]Итоги мира[/b]"), std::string::npos);
    EXPECT_NE(r.find("• Прожито: 3 дня, в игре 1 ч 1 мин"), std::string::npos) << r;
    EXPECT_NE(r.find("• Смертей: 2 — Волк ×2"), std::string::npos);
    EXPECT_NE(r.find("• Побеждено: 0\n"), std::string::npos);
    EXPECT_NE(r.find("• Пройдено: 1.5 км, планеты: Терра, Арида"), std::string::npos);
    EXPECT_EQ(r.find("Последняя смерть"), std::string::npos);
    f.world_name = "Терра-1";
    f.last_death_cause = "Волк";
    // The day length of 1800 is still set but no longer counts: 3700 / 900 is a little over 4, so
    // the fifth day is running.
    f.has_sky = false;
    const std::string r2 = GameOverText::report(f);
    EXPECT_NE(r2.find("[b]Итоги мира «Терра-1»[/b]"), std::string::npos);
    EXPECT_NE(r2.find("[b]Последняя смерть:[/b] Волк"), std::string::npos);
    EXPECT_NE(r2.find("• Прожито: 5 дней"), std::string::npos) << "900 s days without a sky";
}
