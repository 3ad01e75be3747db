// The answers a bot gives to players' requests, one table of every rule in
// the order the rules are tried, on a bot snapshot the rows change.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "bot/cmd_decision.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "planet/vox.h"

namespace {

// Copies the name into a std::string, so the callers can join it with + and hand its c_str() to
// strf.
std::string name(ItemId item) { return std::string(Items::name_of(item)); }

// One request with the answer expected for it. The rows are filled by position, so a field added
// or moved here shifts the values in the whole table; only n may be left out at the end.
struct Row {
    const char* label;
    const char* kind;
    const char* item;
    int count;
    double score;  // the asker's relation
    // Runs after the loop has filled in the bag, the spare pieces and the food points, so a row
    // may replace any of them, as the row that makes five of any item spare does.
    std::function<void(CmdFacts&)> change;
    const char* d;
    std::string why;  // the whole reason expected ("" for none)
    // A row that leaves n at -1 says nothing of the number handed over, so its refusal or
    // postponement is judged by the answer and the reason alone.
    int n = -1;       // pieces handed over, checked when >= 0
};

// Hits and score decide the attack rows: at relation 0 a player with 0 hits is refused as harmless
// and one with 2 hits is attacked, yet the same 2 hits with score 5 are refused because the target
// is a friend.
CmdTarget player(const char* nick, int hits, double score = 0.0) {
    CmdTarget t;
    t.peer = 7;
    t.nick = nick;
    t.hits = hits;
    t.score = score;
    return t;
}

// Zero hits on purpose: a player with none is refused as a target, while this one is attacked for
// a price or, at relation 3, for free. That shows the rule about harmless players does not cover
// bots.
CmdTarget bot_target() {
    CmdTarget t = player("Тайга", 0);
    t.is_bot = true;
    return t;
}

}  // namespace

TEST(CmdDecision, every_rule_in_order_on_one_table) {
    // What the bot carries. An item absent here, such as iron, counts as 0 and makes a give end in
    // "no".
    std::map<ItemId, int> bag = {{ItemIds::POTATO, 10}, {Vox::LOG, 20},   {Vox::COBBLE, 6},
                                 {Vox::GLASS, 2},       {ItemIds::BLASTER, 1}};
    // What it can part with freely. Glass is carried but not spare: a stranger asking for 2 must
    // pay, while a friend asking for 5 gets the 2 there are. The blaster has no entry, which reads
    // as 0 spare.
    std::map<ItemId, int> spare = {{ItemIds::POTATO, 2}, {Vox::LOG, 14}, {Vox::COBBLE, 0}, {Vox::GLASS, 0}};
    const auto night = [](CmdFacts& f) { f.night = true; };
    const auto none = [](CmdFacts&) {};
    // Built from the item table's own name, so a renamed item does not break the price check.
    const std::string fragments = engine::strf("2 шт. «%s»", name(ItemIds::METAL_FRAGMENT).c_str());
    // The counts trace how a give is sized. No count, or one below zero, becomes a default
    // portion: 5 logs, but 3 potatoes. A count above what is spare is cut to it and the reason
    // says so: 5000 logs become 14 and 10 potatoes become 2. Relation shifts the outcome too:
    // chopping at night is put off at relation 0 and granted at 3.
    const Row rows[] = {
        {"an offender is refused", "follow", "", 0, -3.0, none, "no", "ты меня обижал, не стану тебе помогать"},
        {"an offender may send the bot away", "go_away", "", 0, -5.0, none, "yes", ""},
        {"an offender may make peace", "peace", "", 0, -5.0, none, "yes", ""},
        {"an offender may drop the request", "free", "", 0, -5.0, none, "yes", ""},
        {"an offender may ask what it carries", "inventory", "", 0, -5.0, none, "yes", ""},
        {"follow from outside the game", "follow", "", 0, 0.0, [](CmdFacts& f) { f.asker_in_game = false; }, "no",
         "ты сейчас не рядом со мной в игре"},
        {"bring by mail from outside the game", "bring", "log", 3, 0.0,
         [](CmdFacts& f) { f.asker_in_game = false; }, "yes", "", 3},
        {"a dead bot", "follow", "", 0, 0.0, [](CmdFacts& f) { f.dead = true; }, "later", "я только что погиб"},
        {"in the rocket", "come", "", 0, 0.0, [](CmdFacts& f) { f.in_rocket = true; }, "later", "я в ракете, лечу"},
        {"in the rocket it still tells its bag", "inventory", "", 0, 0.0, [](CmdFacts& f) { f.in_rocket = true; },
         "yes", ""},
        {"wounded", "follow", "", 0, 0.0, [](CmdFacts& f) { f.health = 7.5; }, "later", "я ранен, сперва отлежусь"},
        {"in a gunfight", "chop", "", 0, 0.0, [](CmdFacts& f) { f.gunfight = true; }, "later",
         "я сейчас в перестрелке"},
        {"a pod fight does not stop a give", "give", "log", 2, 0.0, [](CmdFacts& f) { f.pod_fight = true; }, "yes", "",
         2},
        {"a pod fight stops a come", "come", "", 0, 0.0, [](CmdFacts& f) { f.pod_fight = true; }, "later",
         "я бьюсь за упавший челнок"},
        {"hungry without food", "mine", "cobble", 0, 0.0,
         [](CmdFacts& f) {
             // Both values are needed here: the loop gives the bot 30 food points beforehand, so
             // hunger alone would not make it a bot without food.
             f.hunger = 5.0;
             f.food_points = 0;
         },
         "later", "я голодный, сперва найду поесть"},
        {"night for a stranger", "chop", "", 0, 0.0, night, "later", "ночь на дворе, утром сделаю"},
        {"night for a friend, and free", "chop", "", 0, 3.0, night, "yes", ""},
        {"work by day costs a stranger", "harvest", "", 0, 0.0, none, "pay", ""},
        {"give 10 potatoes with 2 spare", "give", "potato", 10, 0.0, none, "yes", "больше не могу, самому нужно", 2},
        {"give food without a count", "give", "potato", 0, 0.0,
         [](CmdFacts& f) { f.spare = [](ItemId) { return 5; }; }, "yes", "", 3},
        {"give logs without a count", "give", "log", 0, 0.0, none, "yes", "", 5},
        {"give a count above the cap", "give", "log", 5000, 0.0, none, "yes", "больше не могу, самому нужно", 14},
        {"give a count below zero", "give", "log", -5, 0.0, none, "yes", "", 5},
        {"give what it has none of", "give", "iron", 1, 0.0, none, "no",
         engine::strf("у меня нет %s", name(ItemIds::IRON_INGOT).c_str())},
        {"give of no item", "give", "", 1, 0.0, none, "no", "не понял, что дать"},
        {"give with nothing spare to a stranger", "give", "glass", 2, 0.0, none, "pay", "", 2},
        {"give with nothing spare to a friend", "give", "glass", 5, 4.0, none, "yes", "", 2},
        {"a friend pays for a weapon", "give", "blaster", 1, 4.0, none, "pay", "", 1},
        {"bring what cannot be had", "bring", "iron", 2, 0.0, none, "no",
         engine::strf("у меня нет %s, и добыть негде", name(ItemIds::IRON_INGOT).c_str())},
        {"bring of no item", "bring", "", 2, 0.0, none, "no", "не понял, что принести"},
        {"bring gathered stone for a stranger", "bring", "cobble", 0, 0.0, none, "pay", "", 5},
        {"bring gathered stone for a friend", "bring", "cobble", 0, 3.5, none, "yes", "", 5},
        {"attack nobody", "attack", "", 0, 0.0, none, "no", "не вижу, на кого нападать"},
        {"attack a player who never hit it", "attack", "", 0, 0.0, [](CmdFacts& f) { f.target = player("Зина", 0); },
         "no", "Зина мне ничего плохого не сделал"},
        {"attack a player who hit it", "attack", "", 0, 0.0, [](CmdFacts& f) { f.target = player("Зина", 2); }, "yes",
         ""},
        {"attack the one it helps", "attack", "", 0, 0.0,
         [](CmdFacts& f) {
             // Two hits alone would earn a "yes", as in the row above, so the refusal can come
             // only from the target being the one the bot is helping now. The asker is somebody
             // else, "Вася".
             f.target = player("Зина", 2);
             f.current_asker = "Зина";
         },
         "no", "я сейчас помогаю Зина"},
        {"attack its friend", "attack", "", 0, 0.0, [](CmdFacts& f) { f.target = player("Зина", 2, 5.0); }, "no",
         "Зина мой друг"},
        {"defend only", "attack", "", 0, 0.0,
         [](CmdFacts& f) {
             // Again a target that would be attacked for its two hits; defend_only alone turns the
             // answer to "no".
             f.target = player("Зина", 2);
             f.defend_only = true;
         },
         "no", "людей я первым не трогаю"},
        {"attack a bot costs a stranger", "attack", "", 0, 0.0, [](CmdFacts& f) { f.target = bot_target(); }, "pay",
         ""},
        {"attack a bot is free for a friend", "attack", "", 0, 3.0, [](CmdFacts& f) { f.target = bot_target(); },
         "yes", ""},
        {"home without a house", "show_home", "", 0, 0.0, none, "no", "у меня ещё нет дома"},
        {"home with a house", "home", "", 0, 0.0, [](CmdFacts& f) { f.has_house = true; }, "yes", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Fresh facts for each row, so what one row changes cannot leak into the next.
        CmdFacts f;
        // The count check comes first because at() throws for an item the map lacks.
        f.pieces = [&bag](ItemId item) { return bag.count(item) ? bag.at(item) : 0; };
        f.spare = [&spare](ItemId item) { return spare.count(item) ? spare.at(item) : 0; };
        f.food_points = 30;
        // Must stay after the defaults above; run earlier, the changes to spare and food_points
        // would be overwritten.
        r.change(f);
        BotCommand c;
        c.kind = r.kind;
        c.item = r.item;
        c.count = r.count;
        // The row's score is the asker's relation; the relation to a victim travels separately in
        // f.target.
        const CmdDecision d = CmdRules::decide(f, "Вася", r.score, c);
        EXPECT_EQ(d.d, r.d);
        EXPECT_EQ(d.why, r.why);
        if (r.n >= 0) {
            EXPECT_EQ(d.n, r.n);
        }
        // The price is given as text and as item and count, and both forms must agree. Any other
        // answer must leave the text empty.
        if (d.d == "pay") {
            // The price: two fragments when the bot wishes for nothing.
            EXPECT_EQ(d.price, fragments);
            EXPECT_EQ(d.price_item, ItemIds::METAL_FRAGMENT);
            EXPECT_EQ(d.price_count, 2);
        } else {
            EXPECT_EQ(d.price, "");
        }
        // The kind is a C string, so it is wrapped to compare the text and not the pointers. The
        // check of f.target keeps the row without a victim from being dereferenced, and refusals
        // are left out.
        if (std::string(r.kind) == "attack" && f.target && d.d != "no") {
            // An ASSERT, since the next line dereferences the target. A failure ends the whole
            // test, and the rows after it do not run.
            ASSERT_TRUE(d.target);
            EXPECT_EQ(d.target->nick, f.target->nick);
            EXPECT_EQ(d.what, "напасть на " + f.target->nick);
        }
    }
}

TEST(CmdDecision, the_phrase_names_the_item_and_unknown_kinds_read_as_something) {
    CmdFacts f;
    // Nine carried and nine spare, so neither limit cuts the portion checked below.
    f.pieces = [](ItemId) { return 9; };
    f.spare = [](ItemId) { return 9; };
    BotCommand c;
    c.kind = "give";
    c.item = "food";
    // The word "food" names no single item: the bot's own choice in food_item settles it, and the
    // phrase must then name the apple.
    f.food_item = ItemIds::APPLE;
    const CmdDecision d = CmdRules::decide(f, "Вася", 0.0, c);
    EXPECT_EQ(d.what, "дать ему " + name(ItemIds::APPLE));
    // No count was set, so this is the default portion of food, 3 of the 9 spare, as with the
    // potatoes above.
    EXPECT_EQ(d.n, 3);
    // An unknown kind still yields a phrase that can be spoken, while an unknown item word yields
    // -1, which callers must check before using it as an item.
    EXPECT_EQ(CmdRules::what_of("dance"), "что-то сделать");
    EXPECT_EQ(CmdRules::item_of_word("unobtainium"), -1);
}
