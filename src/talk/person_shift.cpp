/*
 * Rewrites sentences addressed to the bot by swapping single words from a fixed table, one table
 * for the bot speaking of itself and one for it speaking to the asker. Both entry points run the
 * same shift(), which walks the text once and copies everything it doesn't know unchanged. There
 * is no grammar behind it: a verb or pronoun missing from the table stays in its old person.
 */
#include "talk/person_shift.h"

#include <vector>

#include "talk/talk_words.h"

namespace {

// `from` is compared with a normalised word, so a form spelt with "ё" there would never match; the
// two replacements are output as written and may contain it.
struct Swap {
    std::string_view from;  // normalised (ё → е)
    std::string_view male;
    std::string_view female;
};

// The verbs of the bot's situation sentences and of its work reports.
constexpr Swap SELF_SWAPS[] = {
    {"ты", "я", "я"}, {"тебя", "меня", "меня"}, {"тебе", "мне", "мне"}, {"тобой", "мной", "мной"},
    {"твой", "мой", "мой"}, {"твоя", "моя", "моя"}, {"твое", "моё", "моё"}, {"твои", "мои", "мои"},
    {"твоего", "моего", "моего"}, {"твоей", "моей", "моей"}, {"твоих", "моих", "моих"},
    {"стоишь", "стою", "стою"}, {"осматриваешься", "осматриваюсь", "осматриваюсь"},
    {"отдыхаешь", "отдыхаю", "отдыхаю"}, {"гуляешь", "гуляю", "гуляю"}, {"идешь", "иду", "иду"},
    {"выбираешь", "выбираю", "выбираю"}, {"ищешь", "ищу", "ищу"}, {"рубишь", "рублю", "рублю"},
    {"подбираешь", "подбираю", "подбираю"}, {"строишь", "строю", "строю"}, {"забираешь", "забираю", "забираю"},
    {"срезаешь", "срезаю", "срезаю"}, {"копаешь", "копаю", "копаю"}, {"обыскиваешь", "обыскиваю", "обыскиваю"},
    {"ставишь", "ставлю", "ставлю"}, {"мастеришь", "мастерю", "мастерю"}, {"грузишь", "гружу", "гружу"},
    {"садишься", "сажусь", "сажусь"}, {"летишь", "лечу", "лечу"}, {"разбираешь", "разбираю", "разбираю"},
    {"сажаешь", "сажаю", "сажаю"}, {"выбираешься", "выбираюсь", "выбираюсь"}, {"заряжаешь", "заряжаю", "заряжаю"},
    {"ешь", "ем", "ем"}, {"дерешься", "дерусь", "дерусь"}, {"убегаешь", "убегаю", "убегаю"},
    {"уходишь", "ухожу", "ухожу"}, {"перестреливаешься", "перестреливаюсь", "перестреливаюсь"},
    {"спишь", "сплю", "сплю"}, {"выполняешь", "выполняю", "выполняю"}, {"ждешь", "жду", "жду"},
    {"бьешься", "бьюсь", "бьюсь"}, {"даешь", "даю", "даю"}, {"отдаешь", "отдаю", "отдаю"},
    {"берешься", "берусь", "берусь"}, {"согласился", "согласился", "согласилась"},
    {"проснулся", "проснулся", "проснулась"}, {"голоден", "голоден", "голодна"}, {"ранен", "ранен", "ранена"},
    {"занят", "занят", "занята"}, {"привел", "привёл", "привела"}, {"отдал", "отдал", "отдала"},
    {"пришел", "пришёл", "пришла"}, {"взял", "взял", "взяла"}, {"отошел", "отошёл", "отошла"},
};

// The asker, spoken of in the third person, becomes "you"; the bot's own
// things, spoken of as "yours" to the bot, become "mine". Not "он": in
// "вот он" it is the house.
constexpr Swap LISTENER_SWAPS[] = {
    {"ему", "тебе", "тебе"}, {"нему", "тебе", "тебе"}, {"его", "тебя", "тебя"},
    {"него", "тебя", "тебя"}, {"ним", "тобой", "тобой"}, {"твой", "мой", "мой"}, {"твоя", "моя", "моя"},
    {"тебя", "меня", "меня"}, {"тебе", "мне", "мне"}, {"ты", "я", "я"}, {"отдаешь", "отдаю", "отдаю"},
    {"берешься", "берусь", "берусь"}, {"привел", "привёл", "привела"},
};

// Every byte of a multi-byte UTF-8 character counts, which keeps Cyrillic letters whole without
// decoding. Non-ASCII punctuation such as "«" therefore also sticks to its word, while digits and
// ASCII punctuation separate words. The parameter is unsigned because a plain char may be negative
// and would fail the 0x80 test.
bool word_byte(unsigned char c) { return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Taking the table by array reference lets one body serve tables of different lengths.
template <size_t N>
std::string shift(std::string_view text, const Swap (&swaps)[N], bool female) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // Separators are copied byte by byte, so spacing and punctuation come through exactly.
        if (!word_byte(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t j = i;
        while (j < text.size() && word_byte(static_cast<unsigned char>(text[j]))) ++j;
        const std::string_view word = text.substr(i, j - i);
        const std::string norm = TalkWords::normalise(word);
        bool swapped = false;
        // Each source word is replaced at most once and the output is not scanned again. With the
        // listener table "ему" becomes "тебе" and stays so, although "тебе" has its own row
        // turning it into "мне"; repeated passes would mix up the two persons.
        for (const Swap& s : swaps) {
            if (norm != s.from) continue;
            out += female ? s.female : s.male;  // lower case: callers capitalise sentence starts
            swapped = true;
            break;
        }
        // Adds the original word, not its normalised form, so capitals and "ё" survive.
        if (!swapped) out += word;
        i = j;
    }
    return out;
}

}  // namespace

// "ты голоден" becomes "я голодна" for a female bot and "я голоден" otherwise.
std::string PersonShift::to_self(std::string_view text, bool female) { return shift(text, SELF_SWAPS, female); }

// "отдаешь ему" becomes "отдаю тебе". Most verbs of the other table are absent here, so "строишь"
// passes through unchanged.
std::string PersonShift::to_listener(std::string_view text, bool female) {
    return shift(text, LISTENER_SWAPS, female);
}
