/*
 * Finds the subject of a text by looking up fixed phrases in its normalised words.
 * TalkIntent::of() joins the words with single blanks and tries the rows of INTENT_ROWS from the
 * top, so the order of the table decides between several matches: "спасибо, пока" is THANKS, not
 * BYE.
 */
#include "talk/talk_intent.h"

#include <initializer_list>
#include <string>

#include "talk/talk_words.h"

namespace {

struct IntentRow {
    TalkIntent::Kind kind;
    std::initializer_list<std::string_view> phrases;  // normalised words, blank-separated
};

// In the order they win.
const IntentRow INTENT_ROWS[] = {
    {TalkIntent::HOW, {"как дела", "как ты", "как жизнь", "как поживаешь", "как оно", "как сам", "как сама"}},
    {TalkIntent::WHAT, {"что делаешь", "чем занят", "чем занята", "что ты делаешь", "чем занимаешься"}},
    {TalkIntent::WHO, {"кто ты", "ты кто", "как тебя зовут", "как зовут"}},
    {TalkIntent::THANKS, {"спасибо", "благодарю", "спс", "пасибо"}},
    {TalkIntent::BYE, {"пока", "до свидания", "бывай", "увидимся", "прощай"}},
    {TalkIntent::HELLO, {"привет", "здравствуй", "здравствуйте", "здорово", "хай", "салют", "приветствую", "добрый"}},
};

}  // namespace

TalkIntent::Kind TalkIntent::of(std::string_view text) {
    // " привет как дела " — the words between blanks, for phrase lookups.
    std::string words = " ";
    for (const TalkWord& w : TalkWords::split(text)) words += w.norm + " ";
    // The blanks around the phrase make it match whole words only: "пока" is not found in
    // "покажи". Words in between break a match, which is why "что ты делаешь" is listed beside
    // "что делаешь". An empty text matches nothing and gives NONE.
    for (const IntentRow& row : INTENT_ROWS)
        for (std::string_view phrase : row.phrases)
            if (words.find(" " + std::string(phrase) + " ") != std::string::npos) return row.kind;
    return NONE;
}
