#include "talk/request_grammar.h"

#include <algorithm>

#include "talk/number_words.h"
#include "talk/talk_words.h"

namespace {

enum RuleFlag : unsigned { NONE = 0, NEEDS_ITEM = 1, BY_ITEM = 2, FOOD_BY_DEFAULT = 4 };

struct RuleRow {
    std::string_view kind;
    // Slots split by blanks, the forms of a slot by '|'; a form ending in
    // '*' is a stem. All words are normalised (lower case, "е" for "ё").
    std::string_view pattern;
    std::string_view when_negated;
    unsigned flags;
};

// First matching row wins, so the order is the grammar: phrases that hold a
// weaker row's word come before it ("хватит драться" before "хватит", "не
// бей" before "бей", "беги за мной" before "беги"), verbs that name work
// before "возьми", and rows of a lone adverb ("сюда", "домой") last.
constexpr RuleRow RULE_ROWS[] = {
    // Making peace and dropping a request.
    {"peace", "перестань|перестаньте|прекрати|прекратите|хватит|кончай|завязывай|довольно "
              "драться|драку|биться|стрелять|ссориться|воевать|нападать|бить", "", NONE},
    {"peace", "не дерись|деритесь|бей|бейте|стреляй|стреляйте|нападай|нападайте|трогай|трогайте|убивай", "", NONE},
    {"peace", "мир|помиримся|мириться|мирись|помирись|перемирие|мировую|сдаюсь|извини|прости|простите", "", NONE},
    {"peace", "давай дружить", "", NONE},
    {"free", "ничего не надо|нужно", "", NONE},
    {"free", "больше ничего", "", NONE},
    {"free", "не надо|нужно", "", NONE},
    {"free", "отбой|отмена|отменяю|отмени|забудь|забей|свободен|свободна|свободны|вольно", "", NONE},
    {"free", "можешь идти|отдыхать|быть", "", NONE},
    {"stay", "никуда не уходи|уходите|уходить", "", NONE},
    // What the bot carries.
    {"inventory", "что|покажи|покажите|расскажи|скажи "
                  "сумк*|рюкзак*|карман*|инвентар*|несешь|тащишь", "", NONE},
    {"inventory", "что собой", "", NONE},
    {"inventory", "что есть", "", NONE},
    {"inventory", "инвентарь", "", NONE},
    // Its chest and its house.
    {"store", "сложи|сложите|сложить|положи|положите|положить|убери|уберите|убрать|спрячь|спрятать|выгрузи|"
              "сгрузи|выложи|выложить|отнеси|отнести сундук*", "free", NONE},
    {"store", "сложи|сложите|разложи|разложить|выгрузи вещи|все|барахло|добычу|хлам|сумку|пожитки", "free", NONE},
    {"show_home", "покажи|покажите|показать|проводи|проводить|отведи|отвести|своди|веди "
                  "дом|дома|домик*|жилье|жилище|хату|избу|избушку", "", NONE},
    {"show_home", "где дом|домик|живешь|живете", "", NONE},
    // Following before the plain "иди" / "беги" rows.
    {"follow", "возьми|возьмите меня с", "", NONE},
    {"follow", "иди|идите|пойди|пойдите|пошли|пойдем|идем|ступай|давай|беги|бегите|двигай|топай за мной|нами",
     "free", NONE},
    {"follow", "пойдем|пойдемте|идем|идемте|пошли|айда|иди|пойди|пойти|идти со мной|нами", "free", NONE},
    {"follow", "следуй|следуйте|следовать|последуй|последуйте|следуешь", "free", NONE},
    {"protect", "защищай|защищайте|защити|защитите|защищать|защитить|защитишь|охраняй|охраняйте|охранять|"
                "охрани|прикрой|прикройте|прикрывай|прикрывать|прикроешь|сопровождай|сопроводи|"
                "телохранител*", "free", NONE},
    // Handing over and gathering.
    {"give", "угости|угостите|угостить|накорми|накормите|накормить", "free", FOOD_BY_DEFAULT},
    {"give", "дай|дайте|дать|отдай|отдайте|отдать|дашь|дадите|поделись|поделитесь|поделиться|одолжи|одолжить|"
             "подари|подарить|подкинь|подкиньте|отсыпь|выдай|выдать|верни|верните|вернуть", "free", NONE},
    {"give", "давай|давайте сюда", "free", NEEDS_ITEM},
    {"bring", "принеси|принесите|принести|принесешь|притащи|притащите|притащить|тащи|неси|несите|"
              "раздобудь|раздобыть|достань|достаньте|достать|найди|найдите|найти|доставь|доставить|"
              "наготовь|запаси", "free", NONE},
    {"chop", "наруби|нарубите|нарубить|нарубишь|руби|рубите|рубить|сруби|срубите|срубить|порубить|поруби|"
             "заготовь|заготовить|напили|напилить|спили|спилить", "free", NONE},
    {"harvest", "собери|соберите|собрать|соберешь|выкопай|выкопать|накопай|накопать|копай|убери|уберите|убрать "
                "урожай|урожая|картош*|картоф*|огород*", "free", NONE},
    {"harvest", "урожай|урожая", "free", NONE},
    {"mine", "накопай|накопайте|накопать|накопаешь|копай|копайте|копать|выкопай|выкопать|вскопай|откопай|"
             "добудь|добудьте|добыть|добудешь|добывай|наковыряй|набери|наберите|набрать|наберешь|собери|"
             "соберите|собрать|нагреби|намой", "free", BY_ITEM},
    {"take", "возьми|возьмите|взять|возьмешь|бери|берите|держи|держите|лови|ловите|забирай|забирайте|забери|"
             "заберите|получай|получи|хватай|прими|примите|принять", "free", NONE},
    {"give", "брось|бросьте|кинь|киньте|скинь|скиньте|швырни|давай|давайте", "free", NEEDS_ITEM},
    {"give", "нужн*|надо|нужен|хочу|хочется|хотел|хотела|попрошу|прошу", "", NEEDS_ITEM},
    // Going home, coming, going away.
    {"home", "домой", "free", NONE},
    {"come", "иди|идите|подойди|подойдите|подходи|подходите|приди|придите|беги|бегите|давай|ступай|двигай|"
             "топай|иди сюда|ко", "free", NONE},
    {"come", "подойди|подойдите|подходи|подходите|подойти|приди|придите|прийти|подойдешь|подъедь", "free", NONE},
    {"go_away", "иди|идите|пошел|пошла|пошли|вали|валите|уходи|проваливай|убирайся|катись "
                "отсюда|прочь|вон", "stay", NONE},
    {"go_away", "уйди|уйдите|уходи|уходите|уйти|отойди|отойдите|отойти|отходи|отстань|отстаньте|отвали|"
                "отвалите|проваливай|убирайся|убирайтесь|уматывай|свали|свалите|катись|исчезни|отвянь|"
                "посторонись|подвинься", "stay", NONE},
    // Running and fighting.
    {"flee", "беги|бегите|убегай|убегайте|убеги|спасайся|спасайтесь|удирай|удирайте|тикай|драпай|прячься|"
             "прячьтесь|спрячься|спрячьтесь|сматывайся|сваливай|уноси|отступай|отступаем", "free", NONE},
    {"attack", "напади|нападите|нападай|нападайте|напасть|атакуй|атакуйте|атаковать|убей|убейте|убить|убьешь|"
               "бей|бейте|бить|побей|ударь|ударьте|врежь|вмажь|стреляй|стреляйте|пристрели|застрели|мочи|"
               "замочи|уничтожь|прикончи|дерись|деритесь|подерись|отлупи|накажи|отомсти|фас",
     "peace", NONE},
    {"stay", "стой|стойте|стоять|постой|постойте|жди|ждите|ждать|подожди|подождите|подождать|замри|замрите|"
             "останься|останьтесь|оставайся|стоп|погоди|погодите|тормози|стоим", "", NONE},
    // Lone adverbs and words: weaker than any verb above.
    {"follow", "за мной|нами", "free", NONE},
    {"come", "сюда", "free", NONE},
    {"come", "ко мне", "free", NONE},
    {"free", "хватит|довольно|достаточно", "", NONE},
};

std::vector<std::string> split_on(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t end = std::min(s.find(sep, start), s.size());
        if (end > start) out.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool form_matches(const std::string& form, const std::string& word) {
    if (!form.empty() && form.back() == '*') return word.starts_with(std::string_view(form).substr(0, form.size() - 1));
    return word == form;
}

bool slot_matches(const RequestGrammar::Slot& slot, const std::string& word) {
    for (const std::string& f : slot.forms)
        if (form_matches(f, word)) return true;
    return false;
}

struct Match {
    size_t first = 0;  // word index of the first slot
    size_t last = 0;   // word index of the last slot
};

// The earliest place the rule's slots match in order, each within MAX_GAP
// words of the one before.
std::optional<Match> match_rule(const RequestGrammar::Rule& rule, const std::vector<TalkWord>& words) {
    for (size_t start = 0; start < words.size(); ++start) {
        if (!slot_matches(rule.slots[0], words[start].norm)) continue;
        size_t at = start;
        bool ok = true;
        for (size_t s = 1; s < rule.slots.size() && ok; ++s) {
            ok = false;
            for (size_t next = at + 1; next < words.size() && next <= at + 1 + RequestGrammar::MAX_GAP; ++next) {
                if (slot_matches(rule.slots[s], words[next].norm)) {
                    at = next;
                    ok = true;
                    break;
                }
            }
        }
        if (ok) return Match{start, at};
    }
    return std::nullopt;
}

// The words of a nickname, normalised ("Робот 7" → "робот", "7").
std::vector<TalkWord> name_words(std::string_view name) { return TalkWords::split(name); }

// Whether the words from `at` on say the name: its first word begins with
// the name's first max(3, length − 2) letters (so "Васю" is "Вася") and is at
// most two letters longer; any further word of the name is said as it is.
size_t name_said_at(const std::vector<TalkWord>& name, const std::vector<TalkWord>& words, size_t at) {
    if (name.empty() || at + name.size() > words.size()) return 0;
    const std::string& head = name[0].norm;
    const size_t len = TalkWords::letters(head);
    const std::string& word = words[at].norm;
    if (name[0].digits || len < 3) {
        if (word != head) return 0;
    } else {
        const std::string prefix = TalkWords::first_letters(head, std::max<size_t>(3, len - 2));
        if (!word.starts_with(prefix) || TalkWords::letters(word) > len + 2) return 0;
    }
    for (size_t k = 1; k < name.size(); ++k)
        if (words[at + k].norm != name[k].norm) return 0;
    return name.size();
}

// What gathering a thing is: wood is chopped, potatoes dug in the garden,
// stone, dirt and sand dug from the ground; anything else is fetched.
std::string gather_kind(std::string_view item) {
    if (item.empty() || item == "cobble" || item == "dirt" || item == "sand") return "mine";
    if (item == "log") return "chop";
    if (item == "potato") return "harvest";
    return "bring";
}

constexpr std::string_view ITEM_KINDS[] = {"give", "bring", "chop", "mine", "harvest", "take"};

// Words left out of the words naming whom to attack.
constexpr std::string_view TARGET_SKIP[] = {"на", "в", "во", "по", "с", "со", "пожалуйста", "давай", "ну", "же",
                                            "скорее", "быстро", "быстрее", "срочно"};

}  // namespace

RequestGrammar::RequestGrammar() {
    for (const RuleRow& row : RULE_ROWS) {
        Rule rule;
        rule.kind = row.kind;
        for (const std::string& slot : split_on(row.pattern, ' ')) rule.slots.push_back({split_on(slot, '|')});
        rule.when_negated = row.when_negated;
        rule.needs_item = (row.flags & NEEDS_ITEM) != 0;
        rule.kind_by_item = (row.flags & BY_ITEM) != 0;
        rule.food_by_default = (row.flags & FOOD_BY_DEFAULT) != 0;
        _rules.push_back(std::move(rule));
    }
}

bool RequestGrammar::says_name(std::string_view text, std::string_view name) {
    const auto words = TalkWords::split(text);
    const auto nw = name_words(name);
    for (size_t i = 0; i < words.size(); ++i)
        if (name_said_at(nw, words, i) > 0) return true;
    return false;
}

std::optional<BotCommand> RequestGrammar::parse(std::string_view text, const std::vector<std::string>& bot_names) const {
    const std::vector<TalkWord> all = TalkWords::split(text.substr(0, std::min(text.size(), MAX_TEXT_BYTES)));
    if (all.empty()) return std::nullopt;

    // Nicknames said: their words are taken out before the request is read
    // (a "Робот 7" must not give a count of 7), remembered by position.
    struct NameAt {
        size_t at;  // index into `all`
        size_t words;
        std::string name;
    };
    std::vector<NameAt> names;
    std::vector<bool> taken(all.size(), false);
    for (const std::string& name : bot_names) {
        const auto nw = name_words(name);
        for (size_t i = 0; i < all.size(); ++i) {
            if (taken[i]) continue;
            const size_t n = name_said_at(nw, all, i);
            if (n == 0) continue;
            names.push_back({i, n, name});
            for (size_t k = 0; k < n; ++k) taken[i + k] = true;
        }
    }
    std::vector<TalkWord> words;
    std::vector<size_t> origin;  // index into `all` of each word
    for (size_t i = 0; i < all.size(); ++i) {
        if (taken[i]) continue;
        words.push_back(all[i]);
        origin.push_back(i);
    }
    if (words.empty()) return std::nullopt;

    const auto item = _items.find(words);
    for (const Rule& rule : _rules) {
        const auto m = match_rule(rule, words);
        if (!m) continue;
        if (rule.needs_item && !item) continue;
        std::string kind = rule.kind;
        if (m->first > 0 && words[m->first - 1].norm == "не") {
            if (rule.when_negated.empty()) continue;
            kind = rule.when_negated;
        }
        BotCommand c;
        c.kind = kind;
        if (item) c.item = std::string(item->key);
        if (rule.kind_by_item && kind == "mine") c.kind = gather_kind(c.item);
        if (rule.food_by_default && c.item.empty()) c.item = std::string(BotCommand::FOOD);
        if (const auto n = NumberWords::find(words)) c.count = n->value;
        // Only requests for things carry an item and a count: the "сундук" of
        // "сложи вещи в сундук" is where, not what.
        if (std::find(std::begin(ITEM_KINDS), std::end(ITEM_KINDS), c.kind) == std::end(ITEM_KINDS)) {
            c.item.clear();
            c.count = 0;
        }
        // Whom to attack: the words said after the verb, nicknames included.
        size_t target_from = all.size();
        if (c.kind == "attack") {
            target_from = origin[m->last] + 1;
            std::string said;
            for (size_t i = target_from; i < all.size(); ++i) {
                if (std::find(std::begin(TARGET_SKIP), std::end(TARGET_SKIP), all[i].norm) != std::end(TARGET_SKIP))
                    continue;
                if (!said.empty()) said += ' ';
                said += all[i].said;
            }
            c.target = said;
        }
        for (const NameAt& n : names)
            if (n.at < target_from && std::find(c.to.begin(), c.to.end(), n.name) == c.to.end()) c.to.push_back(n.name);
        return c;
    }
    return std::nullopt;
}
