/*
 * Cuts the situation text at semicolons and files each sentence by how its normalised form begins,
 * while the stored text is the original put into first person by PersonShift. "ты строитель;
 * строишь; ты голоден" gives role "строитель", doing "строю" and hungry set.
 */
#include "talk/bot_situation.h"

#include "talk/person_shift.h"
#include "talk/talk_words.h"

namespace {

std::vector<std::string> split_sentences(std::string_view context) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < context.size()) {
        size_t end = context.find(';', start);
        if (end == std::string_view::npos) end = context.size();
        std::string_view s = context.substr(start, end - start);
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '.')) s.remove_suffix(1);
        // Blank sentences are dropped, so index 0 in read() is the first sentence with text even
        // after a leading semicolon.
        if (!s.empty()) out.emplace_back(s);
        start = end + 1;
    }
    return out;
}

bool starts(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

}  // namespace

BotSituation BotSituation::read(std::string_view context, bool female) {
    BotSituation b;
    const auto raw = split_sentences(context);
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string norm = TalkWords::normalise(raw[i]);
        const std::string self = PersonShift::to_self(raw[i], female);
        // Only the first sentence can name the role; "ты голоден" is excepted because a text
        // without a role may open with it.
        if (i == 0 && starts(norm, "ты ") && norm != "ты голоден") {
            b.role = raw[i].substr(std::string_view("ты ").size());
            continue;
        }
        if (starts(norm, "в сумке") || starts(norm, "в карманах")) {
            b.bag = self;
        } else if (starts(norm, "твой дом") || starts(norm, "у тебя есть свой дом")) {
            b.house = self;
        } else if (norm == "ты голоден") {
            b.hungry = true;
        } else if (starts(norm, "сейчас ночь")) {
            b.night = true;
        } else if (starts(norm, "дерешься") || starts(norm, "перестреливаешься") || starts(norm, "убегаешь")) {
            // Overwrites what an earlier sentence stored, while the last branch fills `doing` only
            // when empty. So a fight wins wherever it stands, and otherwise the first fitting
            // sentence stays.
            b.doing = self;  // a fight is what the bot does, whatever its state says
        } else if (b.doing.empty() && !starts(norm, "сейчас") && !starts(norm, "рядом") && !starts(norm, "ты ") &&
                   !starts(norm, "у ") && norm.find(" тебе ") == std::string::npos && !starts(norm, "ждешь")) {
            b.doing = self;
        }
    }
    return b;
}
