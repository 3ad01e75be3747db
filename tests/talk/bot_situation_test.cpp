/*
 * Feeds BotSituation::read a context in the second person, its facts parted by semicolons, and
 * checks that they come back from the bot's own side in separate fields. What the context leaves
 * out must leave its field empty or false.
 */
#include "talk/bot_situation.h"

#include <gtest/gtest.h>

TEST(BotSituation, reads_the_situation_back_in_the_bots_own_words) {
    const char* context =
        "ты разведчик; дерёшься с игроком Оля: он тебя ударил, ты даёшь сдачи; ты голоден; идёшь по делу; "
        "ты только что проснулся в своей кровати; твой дом готов на 12 из 40 блоков; сейчас ночь, могут вылезти "
        "зомби; рядом: Оля; в сумке: Бревно 5; ты выполняешь просьбу игрока Оля: пойти с ним (ещё 3 мин)";
    const BotSituation he = BotSituation::read(context, false);
    EXPECT_EQ(he.role, "разведчик");
    // The fight wins over the state: it is what the bot does now.
    EXPECT_EQ(he.doing, "дерусь с игроком Оля: он меня ударил, я даю сдачи");
    EXPECT_EQ(he.house, "мой дом готов на 12 из 40 блоков");
    EXPECT_EQ(he.bag, "в сумке: Бревно 5");
    EXPECT_TRUE(he.hungry);
    EXPECT_TRUE(he.night);

    // With no fight in the context, the state fills doing: "спишь" turns into "сплю" and "тебя"
    // into "меня".
    const BotSituation she = BotSituation::read("ты фермер; спишь в своей кровати, тебя будят голосом; сейчас день", true);
    EXPECT_EQ(she.doing, "сплю в своей кровати, меня будят голосом");
    EXPECT_FALSE(she.night);
    EXPECT_FALSE(she.hungry);
    EXPECT_TRUE(she.house.empty());

    const BotSituation nothing = BotSituation::read("", false);
    EXPECT_TRUE(nothing.role.empty());
    EXPECT_TRUE(nothing.doing.empty());
}
