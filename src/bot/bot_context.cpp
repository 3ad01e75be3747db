// The bot's situation as the talk service reads it: short sentences in the
// second person, joined by "; ", so a written or spoken line can mention
// what the bot is doing, what it carries and whom it deals with.
#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_requests.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/player.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

namespace {

struct StateRow {
    std::string_view state, phrase;
};
constexpr StateRow STATE_ROWS[] = {
    {"idle", "стоишь, осматриваешься"}, {"rest", "отдыхаешь"},       {"walk", "гуляешь"},
    {"goto", "идёшь по делу"},          {"craft", "мастеришь у верстака"}, {"chop", "рубишь дерево"},
    {"collect", "подбираешь вещи"},     {"dig", "копаешь"},          {"follow", "идёшь за игроком, который попросил"},
    {"sleep", "идёшь спать в свою кровать"}, {"ride", "летишь в ракете"}, {"board", "садишься в ракету"},
};

std::string joined(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

}  // namespace

bool Bot::_is_night() const {
    const SkyPart* part = _world ? _world->part<SkyPart>() : nullptr;
    return part && part->sky() && _p && part->sky()->sun_height(_body.up()) < -0.05;
}

std::string Bot::context_text() {
    std::vector<std::string> s;
    s.push_back("ты " + std::string(BotSetup::title(_o.role)));
    if (_mode == "fight") s.emplace_back("дерёшься с зомби");
    else if (_mode == "flee") s.emplace_back("убегаешь от зомби");
    else if (_mode == "eat") s.emplace_back("ешь");
    if (_p && _p->hunger() < 8.0) s.emplace_back("ты голоден");
    std::string phrase = "занят своим делом";
    for (const StateRow& r : STATE_ROWS)
        if (r.state == state) phrase = std::string(r.phrase);
    s.push_back(phrase);
    if (_p && _world) {
        s.emplace_back(_is_night() ? "сейчас ночь, могут вылезти зомби" : "сейчас день");
    }
    std::vector<std::string> near, words;
    for (const BotPeer& e : roster()) {
        if (!_p || glm::distance(e.pos, _p->position_d()) > 40.0) continue;
        near.push_back(e.nick.empty() ? "?" : e.nick);
        const std::string w = _requests->relations().word(e.nick);
        if (!w.empty()) words.push_back(e.nick + " тебе " + w);
    }
    if (!near.empty()) s.push_back("рядом: " + joined(near, ", "));
    std::vector<std::string> bag;
    if (_p)
        for (const auto& [item, n] : _p->inv.inventory)
            if (n > 0 && bag.size() < 6) bag.push_back(engine::strf("%s %d", std::string(Items::name_of(item)).c_str(), n));
    s.push_back(bag.empty() ? std::string("в карманах пусто") : "в сумке: " + joined(bag, ", "));
    if (_count(Items::PAGER) > 0) s.emplace_back("у тебя есть пейджер: почта и форум сервера");
    if (const auto& c = _requests->current())
        s.push_back(engine::strf("ты выполняешь просьбу игрока %s: %s (ещё %d мин)", c->nick.c_str(),
                                 std::string(CmdRules::what_of(c->kind)).c_str(),
                                 int(std::max(c->until - _now, 0.0) / 60.0) + 1));
    if (const auto& d = _requests->deal())
        s.push_back(engine::strf("ждёшь плату от %s: %d шт. «%s»", d->nick.c_str(), d->count,
                                 std::string(Items::name_of(d->item)).c_str()));
    if (!words.empty()) s.push_back(joined(words, ", "));
    if (_count(Items::BLASTER) > 0) s.emplace_back("у тебя есть бластер");
    return joined(s, "; ");
}
