#pragma once
// What a player's plain words (not a request) are about, for the answer:
// a question how the bot is, what it does, who it is, thanks, a goodbye, a
// greeting. A text with several takes the most telling one ("привет, как
// дела?" asks how the bot is).
#include <string_view>

class TalkIntent {
public:
    enum Kind { NONE, HOW, WHAT, WHO, THANKS, BYE, HELLO };
    static Kind of(std::string_view text);
};
