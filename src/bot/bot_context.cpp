// The bot's situation as the talk service reads it: short sentences in the
// second person, joined by "; ", so a written or spoken line can mention
// what the bot is doing, what it carries and whom it deals with.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot/bot_requests.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

// Both views point at string literals, which live as long as the program, so a phrase may be
// handed out without a copy.
struct StateRow {
    std::string_view state, phrase;
};
// What the bot is doing, by state; any state not listed is "its own business".
constexpr StateRow STATE_ROWS[] = {
    {"idle", "стоишь, осматриваешься"},
    {"rest", "отдыхаешь"},
    {"walk", "гуляешь"},
    {"goto", "идёшь по делу"},
    {"survey", "выбираешь место под дом"},
    {"seek_tree", "ищешь дерево"},
    {"chop", "рубишь дерево"},
    {"collect", "подбираешь вещи"},
    {"build", "строишь"},
    {"aim", "строишь"},
    {"wait_block", "строишь"},
    {"kit", "забираешь стартовый набор из сундука у кровати"},
    {"clear", "срезаешь листву, чтобы подойти к дереву"},
    {"forage", "ищешь еду"},
    {"harvest", "копаешь картошку"},
    {"recover", "обыскиваешь тело"},
    {"dig", "копаешь"},
    {"quarry", "копаешь карьер"},
    {"sand", "ищешь песок для стекла"},
    {"dirt", "ищешь землю для кирпича"},
    {"use", "ставишь вещь"},
    {"craft", "мастеришь у верстака"},
    {"smelt", "у печи"},
    {"chest", "у сундука"},
    {"greet", "идёшь поздороваться с игроком"},
    {"raid", "забираешь ящик в руинах"},
    {"pad", "грузишь детали на космодром"},
    {"board", "садишься в ракету"},
    {"ride", "летишь в ракете"},
    {"pillar", "ставишь подмости"},
    {"wreck", "разбираешь обломки упавшего челнока"},
    {"crack", "идёшь к сейфу соседа"},
    {"plant", "сажаешь росток дерева"},
    {"resume", "выбираешься из шахты"},
    {"hop", "спрыгиваешь с уступа"},
    {"takeback", "забираешь свои вещи с места, которое уступил"},
    {"sleep", "идёшь спать в свою кровать"},
    {"stjob", "у печи или станка"},
    {"charge", "заряжаешь энергоячейки у розетки"},
    {"follow", "идёшь за игроком, который попросил"},
};
// In seconds, the unit of _now.
constexpr double JUST_WOKE = 90.0;

// The first matching row wins. Several states may share a phrase, as build, aim and wait_block do,
// because the listener need not tell them apart.
std::string_view state_phrase(std::string_view state) {
    for (const StateRow& r : STATE_ROWS)
        if (r.state == state) return r.phrase;
    return "занят своим делом";
}

std::string joined(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    // The separator goes before every part but the first, so one part comes out bare and an empty
    // list gives an empty string.
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

}  // namespace

// Night is judged at the bot's own place on the planet, from the sun's height against its up
// direction. The sun must be a little below the horizon: at -0.03 it is still day. Without a
// world, a sky or a player the answer is false.
bool Bot::is_night() const {
    const SkyPart* part = _world ? _world->part<SkyPart>() : nullptr;
    return part && part->sky() && _p && part->sky()->sun_height(_body.up()) < -0.05;
}

// The fight, flight or meal that has taken over from the bot's ordinary state. An empty string
// means none of the modes named here, and context_text then leaves the sentence out.
std::string Bot::mode_text() const {
    if (_mode == "gun") {
        // Running from a gunfight is a sub-state of "gun", apart from the "flee" mode below, which
        // is about zombies.
        if (_gun_sub == "flee") return "убегаешь из перестрелки от " + _gun_nick;
        return engine::strf("перестреливаешься из бластера с %s%s", _gun_nick.c_str(),
                            _gun_reason == "pod" ? " за упавший челнок" : ": он напал первым");
    }
    // Must come before the plain "fight" line, which would otherwise call a player a zombie.
    if (_mode == "fight" && _foe.is_player())
        return engine::strf("дерёшься с игроком %s: он тебя ударил, ты даёшь сдачи", _rev_nick.c_str());
    if (_mode == "fight") return "дерёшься с зомби";
    if (_mode == "flee") return "убегаешь от зомби";
    if (_mode == "flee_rad") return "уходишь из радиации";
    if (_mode == "eat") return "ешь";
    return {};
}

// Collects the sentences in a fixed order, from role and mood through house, place and company to
// belongings and dealings. Parts with nothing to tell are mostly left out, so the text grows and
// shrinks with the situation.
std::string Bot::context_text() {
    std::vector<std::string> s;
    s.push_back("ты " + std::string(BotSetup::title(_o.role)));
    if (std::string m = mode_text(); !m.empty()) s.push_back(std::move(m));
    // Hunger counts down: a low value means the bot needs food.
    if (_p && _p->hunger() < 8.0) s.emplace_back("ты голоден");
    // Asleep, the sentence about sleep stands in for the state phrase, since the two could
    // contradict each other.
    if (is_sleeping()) {
        s.emplace_back("спишь в своей кровати, тебя будят голосом");
    } else {
        // emplace_back is needed here: a string_view does not turn into a std::string implicitly,
        // so push_back would not compile.
        s.emplace_back(state_phrase(state));
        // Woken at 1000, the bot still mentions it at 1089 and no longer at 1090.
        if (_now - _woke_t < JUST_WOKE) s.emplace_back("ты только что проснулся в своей кровати");
    }
    if (_builder->has_site()) {
        const int all = int(_builder->cells().size());
        const int built = _builder->built();
        // A house left unfinished for the role still counts its blocks.
        if (all > 0 && (job == "home" || _builder->pending_until() > 0.0))
            s.push_back(engine::strf("твой дом готов на %d из %d блоков", built, all));
        else
            s.emplace_back("у тебя есть свой дом");
    }
    if (_p && _in_town_pos(_p->position_d())) s.emplace_back("ты в посёлке колонистов на точке высадки");
    // is_night also returns false when there is no sky part, so such a world is told as day.
    if (_p && _world) s.emplace_back(is_night() ? "сейчас ночь, могут вылезти зомби" : "сейчас день");
    std::vector<std::string> near, words;
    for (const BotPeer& e : roster()) {
        // Only peers within 40 are named, and without a player there is no position to measure
        // from, so nobody is.
        if (!_p || glm::distance(e.pos, _p->position_d()) > 40.0) continue;
        near.push_back(e.nick.empty() ? "?" : e.nick);
        // Relations are gathered only for peers who are near, but told much later, after the bag
        // and the deals. An empty word means there is nothing to say about that peer.
        const std::string w = _requests->relations().word(e.nick);
        if (!w.empty()) words.push_back(e.nick + " тебе " + w);
    }
    if (!near.empty()) s.push_back("рядом: " + joined(near, ", "));
    std::vector<std::string> bag;
    // Stops at six kinds of item, in the inventory's own order, to keep the text short; the rest
    // go unmentioned.
    if (_p)
        for (const auto& [item, n] : _p->inv.inventory)
            if (n > 0 && bag.size() < 6) bag.push_back(engine::strf("%s %d", std::string(Items::name_of(item)).c_str(), n));
    // Also said when there is no player, as the list is then empty.
    s.push_back(bag.empty() ? std::string("в карманах пусто") : "в сумке: " + joined(bag, ", "));
    if (!_garden_beds().empty()) s.emplace_back("у дома огород с картошкой");
    if (_crafter.count(Items::PAGER) > 0) s.emplace_back("у тебя есть пейджер: почта и форум сервера");
    // Minutes left are cut to whole ones and one is added, so 130 seconds read as 3 minutes. A
    // request already past its time is held at 0 and reads as 1, never as a negative number.
    if (const auto& c = _requests->current())
        s.push_back(engine::strf("ты выполняешь просьбу игрока %s: %s (ещё %d мин)", c->nick.c_str(),
                                 std::string(CmdRules::what_of(c->kind)).c_str(),
                                 int(std::max(c->until - _now, 0.0) / 60.0) + 1));
    if (const auto& d = _requests->deal())
        s.push_back(engine::strf("ждёшь плату от %s: %d шт. «%s»", d->nick.c_str(), d->count,
                                 std::string(Items::name_of(d->item)).c_str()));
    if (!words.empty()) s.push_back(joined(words, ", "));
    // A blaster that is not ready to fire is still mentioned, with the lack of charged cells
    // added, so the bot does not sound armed when it cannot shoot.
    if (_crafter.count(Items::BLASTER) > 0)
        s.push_back(std::string("у тебя есть бластер") + (_gun_ready() ? "" : ", но нет заряженных ячеек"));
    if (_pod_target) s.emplace_back("рядом упал челнок, ты за него бьёшься");
    return joined(s, "; ");
}
