// The hero's gender settles the "(а)" of the notices it is told.
#include <gtest/gtest.h>

#include "frontend/skins.h"
#include "hero_scene.h"
#include "player/gendered_text.h"

// Every "(а)" in a text is settled, not just the first: the second row holds two. A male hero
// loses the whole marker, a female one only its brackets, so a text that is nothing but the marker
// comes out empty or as "а".
TEST(GenderedText, the_bracketed_ending_follows_the_gender) {
    const struct {
        const char* text;
        const char* male;
        const char* female;
    } cases[] = {
        {"Поставил(а): Верстак", "Поставил: Верстак", "Поставила: Верстак"},
        {"Ты устал(а) и отдохнул(а)", "Ты устал и отдохнул", "Ты устала и отдохнула"},
        {"Без окончаний", "Без окончаний", "Без окончаний"},
        {"(а)", "", "а"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GenderedText::resolve(c.text, false), c.male) << c.text;
        EXPECT_EQ(GenderedText::resolve(c.text, true), c.female) << c.text;
    }
}

// The skin is swapped between two notices in one running scene, so the gender must be looked up
// when a notice is sent.
TEST(GenderedText, a_heroine_placing_a_workbench_is_told_in_her_own_gender) {
    HeroScene s(1);
    s.frames(2);
    for (const bool female : {false, true}) {
        s.player->hero_skin = Skins::make(1, female);
        s.player->notify("Поставил(а): Верстак");
        EXPECT_EQ(s.hud->notice(), female ? "Поставила: Верстак" : "Поставил: Верстак");
    }
}
