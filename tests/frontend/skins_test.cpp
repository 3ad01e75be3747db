/*
 * Pins down the arithmetic of skin codes, the texts and paths made from them, and the look picked
 * for a bot. A code is profession × 2 + female, so the six professions give codes 0 to 11, and
 * for_bot returns codes of the same form.
 */
#include "frontend/skins.h"

#include <gtest/gtest.h>

#include <set>

TEST(Skins, codes_professions_and_titles) {
    struct Case {
        // valid is the code expected back, not a flag: a code out of range becomes 0.
        int code, valid, prof;
        bool female;
    };
    const Case cases[] = {{-1, 0, 0, false}, {12, 0, 0, false}, {0, 0, 0, false},
                          {3, 3, 1, true},   {11, 11, 5, true}, {8, 8, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Skins::valid(c.code), c.valid);
        EXPECT_EQ(Skins::prof(c.code), c.prof);
        EXPECT_EQ(Skins::female(c.code), c.female);
    }
    // Professions are clamped, not wrapped: 9 becomes 5, giving 5 × 2 + 1 = 11, where wrapping
    // would give 7.
    EXPECT_EQ(Skins::make(9, true), 11);
    EXPECT_EQ(Skins::make(-2, false), 0);
    EXPECT_EQ(Skins::title(3), "Учёная");
    EXPECT_EQ(Skins::title(2), "Учёный");
    EXPECT_EQ(Skins::title(8), "Следопыт");
    EXPECT_EQ(Skins::title(9), "Следопыт");
    EXPECT_EQ(Skins::texture_path(5), "models/Colonist/skins/pil_f.png");
    EXPECT_EQ(Skins::clip_variant("Greet", 6), "Greet_farm");
}

TEST(Skins, kit_text_reads_the_catalogue_names) {
    EXPECT_EQ(Skins::kit_text(0), "верстак, каменная кирка, медный провод ×4, железный слиток ×2");
    const std::string scout = Skins::kit_text(8);
    // Four commas separate five items.
    EXPECT_EQ(std::count(scout.begin(), scout.end(), ','), 4) << scout;
    EXPECT_EQ(scout.find("×"), scout.rfind("×")) << "only the apples carry a count: " << scout;
    // Each kit must hold at least one item, since front() needs one.
    for (int code = 0; code < Skins::COUNT; ++code) EXPECT_EQ(Skins::kit(code).front().count, 1);
}

TEST(Skins, bots_pick_from_their_role_the_same_way_every_time) {
    for (const char* name : {"Бот-1", "Bot 7", "", "Фермер"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Skins::prof(Skins::for_bot(name, "farmer", false)), 3);
        EXPECT_EQ(Skins::for_bot(name, "explorer", true), Skins::for_bot(name, "explorer", true));
        EXPECT_TRUE(Skins::female(Skins::for_bot(name, "miner", true)));
    }
    std::set<int> warrior, any;
    for (int k = 0; k < 200; ++k) {
        warrior.insert(Skins::prof(Skins::for_bot("w" + std::to_string(k), "warrior", false)));
        any.insert(Skins::prof(Skins::for_bot("a" + std::to_string(k), "tourist", false)));
    }
    // Checks both ways over 200 names: no other profession appears, and both of these do.
    EXPECT_EQ(warrior, (std::set<int>{2, 4}));
    EXPECT_EQ(any.size(), 6u);
}
