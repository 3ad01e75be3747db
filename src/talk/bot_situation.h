#pragma once
// The bot's situation text read back: the sentences a bot sends with every
// request ("ты строитель; строишь; ты голоден; сейчас ночь, ...; в сумке:
// ..."), sorted into what the writers talk about, already in the bot's own
// words.
#include <string>
#include <string_view>
#include <vector>

struct BotSituation {
    std::string role;      // "строитель" ("" when not said)
    std::string doing;     // the activity or state, first person ("строю")
    std::string bag;       // "в сумке: Бревно 5, ..." or "в карманах пусто"
    std::string house;     // "мой дом готов на 12 из 40 блоков" or "у меня есть свой дом"
    bool hungry = false;
    bool night = false;

    static BotSituation read(std::string_view context, bool female);
};
