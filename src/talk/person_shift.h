#pragma once
// Turning the bot's situation, written to it in the second person ("ты
// строишь", "у тебя есть свой дом"), into its own words ("я строю", "у меня
// есть свой дом"), and the bot-side phrase of a request ("дать ему", "пойти
// с ним") into words said to the player ("дать тебе", "пойти с тобой").
#include <string>
#include <string_view>

class PersonShift {
public:
    // Second person → first person, gendered forms by `female`.
    static std::string to_self(std::string_view text, bool female);
    // "он"/"ему"/"его" (the asker) → "ты"/"тебе"/"тебя", and the bot's
    // "твой"/"тебя" → "мой"/"меня".
    static std::string to_listener(std::string_view text, bool female);
};
