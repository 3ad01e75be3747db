/*
 * Answers a player's request with yes, no, later or pay, judging by the passed facts and the
 * asker's score alone. One table gives the phrase of a kind, the other the item of a word, and
 * decide then runs down a chain of early returns: relation and presence, the bot's own state, the
 * checks of single kinds, and the price at the end. The order of that chain decides which reason
 * the asker hears when several apply, so moving a check changes answers. Nothing is kept between
 * calls.
 */
#include "bot/cmd_decision.h"

#include <algorithm>

#include "bot/bot_relations.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/vox.h"

namespace {

struct KindRow {
    std::string_view kind, what;
};
constexpr KindRow KIND_ROWS[] = {
    {"free", "больше ничего не надо"},
    {"peace", "перестать драться"},
    {"follow", "пойти с ним"},
    {"inventory", "рассказать, что у тебя в сумке"},
    {"store", "сложить вещи в свой сундук"},
    {"show_home", "показать твой дом"},
    {"home", "пойти домой"},
    {"take", "взять то, что он даёт"},
    {"give", "дать ему"},
    {"bring", "принести ему"},
    {"chop", "нарубить дерева"},
    {"mine", "накопать"},
    {"harvest", "собрать картошку"},
    {"flee", "убегать"},
    {"attack", "напасть"},
    {"protect", "защищать его"},
    {"come", "подойти к нему"},
    {"stay", "стоять и ждать"},
    {"go_away", "уйти от него"},
};
static_assert(std::size(KIND_ROWS) == BotCommand::KINDS.size(), "one phrase per request kind");

struct ItemRow {
    std::string_view word;
    ItemId item;
};
constexpr ItemRow ITEM_ROWS[] = {
    {"log", Vox::LOG},
    {"planks", Vox::PLANKS},
    {"stick", ItemIds::STICK},
    {"cobble", Vox::COBBLE},
    {"dirt", Vox::DIRT},
    {"sand", Vox::SAND},
    {"glass", Vox::GLASS},
    {"potato", ItemIds::POTATO},
    {"apple", ItemIds::APPLE},
    {"iron", ItemIds::IRON_INGOT},
    {"copper", ItemIds::COPPER_INGOT},
    {"gold", ItemIds::GOLD_INGOT},
    {"wire", ItemIds::COPPER_WIRE},
    {"fragment", ItemIds::METAL_FRAGMENT},
    {"chip", ItemIds::CHIP},
    {"cell", ItemIds::ENERGY_CELL},
    {"blaster", ItemIds::BLASTER},
    {"sapling", ItemIds::SAPLING},
    {"bed", ItemIds::BED},
    {"chest", ItemIds::CHEST},
};
static_assert(std::size(ITEM_ROWS) == BotCommand::ITEMS.size(), "one item per request item word");

// Goods the bot can go and fetch: a bring request for one of these can be accepted with nothing in
// the bag, free for a friend and paid by others.
constexpr ItemId GATHER[] = {Vox::LOG, Vox::PLANKS, Vox::COBBLE, Vox::DIRT, Vox::SAND, ItemIds::POTATO};

bool one_of(std::string_view kind, std::initializer_list<std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A said count: 0 when not said or not positive, at most MAX_COUNT.
int said_count(int count) { return std::clamp(count, 0, BotCommand::MAX_COUNT); }

CmdDecision answer(std::string d, std::string why, std::string what) {
    CmdDecision out;
    out.d = std::move(d);
    out.why = std::move(why);
    out.what = std::move(what);
    return out;
}

}  // namespace

std::string_view CmdRules::what_of(std::string_view kind) {
    for (const KindRow& r : KIND_ROWS)
        if (r.kind == kind) return r.what;
    return "что-то сделать";
}

ItemId CmdRules::item_of_word(std::string_view word) {
    for (const ItemRow& r : ITEM_ROWS)
        if (r.word == word) return r.item;
    return -1;
}

ItemId CmdRules::item_of(const BotCommand& c, ItemId food_item) {
    // food_item may itself be -1, and giving or bringing food is then refused like an unknown
    // word.
    if (c.item == BotCommand::FOOD) return food_item;
    return item_of_word(c.item);
}

bool CmdRules::is_work(std::string_view kind) { return one_of(kind, {"chop", "mine", "harvest", "bring"}); }

bool CmdRules::is_gather(ItemId item) { return std::find(std::begin(GATHER), std::end(GATHER), item) != std::end(GATHER); }

bool CmdRules::needs_asker(std::string_view kind) {
    return one_of(kind, {"follow", "protect", "come", "take", "give", "show_home"});
}

CmdDecision CmdRules::decide(const CmdFacts& f, const std::string& nick, double score, const BotCommand& c) {
    (void)nick;
    const std::string_view kind = c.kind;
    const auto name = [&f](ItemId item) { return f.name ? f.name(item) : std::string(Items::name_of(item)); };
    const auto pieces = [&f](ItemId item) { return f.pieces ? f.pieces(item) : 0; };
    const auto spare = [&f](ItemId item) { return f.spare ? f.spare(item) : 0; };
    const ItemId item = item_of(c, f.food_item);
    const int count = said_count(c.count);

    std::string what(what_of(kind));
    if ((kind == "give" || kind == "bring") && item >= 0) what += " " + name(item);
    const bool is_friend = score >= BotRelations::FRIEND;
    const bool offender = score <= BotRelations::ENEMY;

    if (offender && !one_of(kind, {"go_away", "peace", "free", "inventory"}))
        return answer("no", "ты меня обижал, не стану тебе помогать", what);
    if (!f.asker_in_game && one_of(kind, {"follow", "protect", "come", "take", "show_home", "give", "attack", "flee"}))
        return answer("no", "ты сейчас не рядом со мной в игре", what);
    // Comes after the two refusals, so an enemy asking for help hears no rather than later even
    // while the bot is dead.
    if (f.dead) return answer("later", "я только что погиб", what);
    if (f.in_rocket && !one_of(kind, {"free", "inventory", "peace"})) return answer("later", "я в ракете, лечу", what);
    const bool work = is_work(kind);
    if (work || one_of(kind, {"attack", "protect", "follow", "show_home", "come", "give"})) {
        if (f.health < 8.0) return answer("later", "я ранен, сперва отлежусь", what);
        if (f.gunfight) return answer("later", "я сейчас в перестрелке", what);
        // Handing something over is let through during a pod fight, though the gunfight check
        // above still stops it.
        if (f.pod_fight && kind != "give") return answer("later", "я бьюсь за упавший челнок", what);
    }
    if (work) {
        if (f.hunger < 6.0 && f.food_points <= 0) return answer("later", "я голодный, сперва найду поесть", what);
        if (f.night && !is_friend) return answer("later", "ночь на дворе, утром сделаю", what);
    }
    if (kind == "attack") {
        if (!f.target) return answer("no", "не вижу, на кого нападать", what);
        const CmdTarget& t = *f.target;
        // An empty nick means a creature: it takes the fixed word here and skips the refusals
        // below, which all concern named targets.
        what = "напасть на " + (t.nick.empty() ? std::string("зомби") : t.nick);
        if (!t.nick.empty()) {
            const char* n = t.nick.c_str();
            if (t.nick == f.current_asker) return answer("no", engine::strf("я сейчас помогаю %s", n), what);
            if (t.score >= BotRelations::FRIEND) return answer("no", engine::strf("%s мой друг", n), what);
            if (f.defend_only && !t.is_bot) return answer("no", "людей я первым не трогаю", what);
            // A person must have hit the bot at least once; another bot needs no such cause, but a
            // non-friend pays for that attack further down.
            if (!t.is_bot && t.hits <= 0)
                return answer("no", engine::strf("%s мне ничего плохого не сделал", n), what);
        }
    }

    // Built after the attack branch because that one rewrites what.
    CmdDecision yes = answer("yes", "", what);
    yes.target = f.target && kind == "attack" ? f.target : std::nullopt;
    // Works on a copy, so n and the target set before survive; a price count of 0 or less becomes
    // 1.
    const auto pay = [&f, &name](CmdDecision d) {
        d.d = "pay";
        d.why.clear();
        d.price_item = f.price_item;
        d.price_count = std::max(f.price_count, 1);
        d.price = engine::strf("%d шт. «%s»", d.price_count, name(d.price_item).c_str());
        return d;
    };

    if ((kind == "home" || kind == "show_home") && !f.has_house) return answer("no", "у меня ещё нет дома", what);
    if (kind == "give") {
        if (item < 0) return answer("no", "не понял, что дать", what);
        const int have = pieces(item);
        if (have <= 0) return answer("no", engine::strf("у меня нет %s", name(item).c_str()), what);
        // Unsaid counts: 3 for food, else up to 5 of what is there, so 12 logs give 5 and 2 give
        // 2. Asked for 10 with 4 to spare, the answer is yes with n = 4 and a reason.
        const int n = count > 0 ? count : Items::is_food(item) ? 3 : std::min(have, 5);
        const int free_n = spare(item);
        yes.n = n;
        if (free_n >= n) return yes;
        if (free_n > 0) {
            yes.n = free_n;
            yes.why = "больше не могу, самому нужно";
            return yes;
        }
        // Nothing is spare here. A friend may still take from the bot's own stock, at most what
        // the bag holds; weapons go on to the price even for a friend.
        if (is_friend && !Items::is_weapon(item)) {
            yes.n = std::min(n, have);
            return yes;
        }
        return pay(yes);
    }
    if (kind == "bring") {
        if (item < 0) return answer("no", "не понял, что принести", what);
        const int n = count > 0 ? count : 5;
        yes.n = n;
        // A friend's request counts the whole bag, another's only the spare pieces: 8 asked, 8
        // held and 2 spare is yes for the friend, while others pay if the item can be gathered and
        // are refused if not.
        if (spare(item) >= n || (is_friend && pieces(item) >= n)) return yes;
        if (is_gather(item)) return is_friend ? yes : pay(yes);
        return answer("no", engine::strf("у меня нет %s, и добыть негде", name(item).c_str()), what);
    }
    if (one_of(kind, {"chop", "mine", "harvest"}) && !is_friend) return pay(yes);
    // Creatures and people who got this far are fought for free; only bots have a price here, and
    // friends are exempt.
    if (kind == "attack" && yes.target && yes.target->is_bot && !is_friend) return pay(yes);
    return yes;
}
