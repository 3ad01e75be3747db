/*
 * Carries on a bot's mail and forum life as chains of asynchronous requests driven from the frame
 * loop. frame() polls the request in flight and hands its answer to the stored continuation, which
 * may start the next request. second() begins new work only while _busy is false: unread mail
 * first, then asking for materials, then a forum visit. wait() sets _busy, and a chain must end in
 * done(), or second() would start nothing more. What has to outlive a restart (times, seen mail,
 * diary topics, notes) sits in _state, which save() writes to the bot's JSON file.
 */
#include "bot/bot_pager.h"

#include <algorithm>
#include <chrono>

#include "bot/bot.h"
#include "bot/bot_requests.h"
#include "bot/bot_slug.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "items/items.h"
#include "player/player.h"

using engine::Json;

namespace {

// The first `n` characters of a text, never cut inside a character.
std::string head(const std::string& text, size_t n) {
    // The length counts code points, not bytes: 380 Cyrillic letters pass a limit of 380 although
    // they take 760 bytes in UTF-8. A text that fits is returned as it came, without being encoded
    // again.
    const std::u32string s = engine::Utf8::decode(text);
    return s.size() <= n ? text : engine::Utf8::encode(std::u32string_view(s).substr(0, n));
}

std::string lower(const std::string& text) { return engine::Utf8::lower(text); }

std::string text_of(const Json& o, const char* key) {
    // A value that is no object, a missing key and a value of another type all give the empty
    // string, so callers need only one test for "no text".
    const auto it = o.is_object() ? o.find(key) : o.end();
    return o.is_object() && it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t int_of(const Json& o, const char* key) {
    const auto it = o.is_object() ? o.find(key) : o.end();
    // Zero stands for "absent" as well as for a real 0. Callers rely on it: a stored time of 0
    // reads as "never happened" and a topic id of 0 as "no topic".
    if (!o.is_object() || it == o.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // The bound keeps the cast defined, as turning a NaN, an infinity or a double beyond the
    // int64_t range into an integer is undefined behaviour. It also lies just below 2^53, up to
    // which a double holds whole numbers exactly.
    return std::isfinite(v) && std::abs(v) < 9e15 ? int64_t(v) : 0;
}

std::vector<Json> list_of(const Json& o, const char* key) {
    const auto it = o.is_object() ? o.find(key) : o.end();
    if (!o.is_object() || it == o.end() || !it->is_array()) return {};
    // The elements are copied, so a continuation can keep the list after the answer it came from
    // is gone. Elements that are not objects are dropped.
    std::vector<Json> out;
    for (const Json& e : *it)
        if (e.is_object()) out.push_back(e);
    return out;
}

// The section for a list of words: the first whose title and slug hold a
// word, in word order; else the first section.
std::string section_for(const std::vector<Json>& sections, std::initializer_list<const char*> words) {
    // The words form the outer loop, so an earlier word beats an earlier section: with the words
    // "общ", "план" and the sections "Планы", "Общий", the second section wins. Only the section's
    // text is lowered, so the words must be given in lower case.
    for (const char* w : words)
        for (const Json& s : sections)
            if (lower(text_of(s, "title") + " " + text_of(s, "slug")).find(w) != std::string::npos)
                return text_of(s, "slug");
    return sections.empty() ? std::string() : text_of(sections.front(), "slug");
}

}  // namespace

BotPager::BotPager(Bot& bot, HudNet& net, TalkCall talk, PagerSite::Call site_call, std::string site, bool forum_on)
    : engine::Node("BotPager"),
      _bot(bot),
      _net(net),
      _talk(std::move(talk)),
      _site_call(std::move(site_call)),
      _site(PagerSite::address(std::move(site))),
      _forum_on(forum_on) {
    // The file name must be built the same way as in save(), or the bot would not find its own
    // state after a restart.
    const std::string slug = _bot.options().bot_name.empty() ? std::string("bot") : BotSlug::of(_bot.options().bot_name);
    const auto doc = engine::read_json_file(_bot.links().user_dir / ("bot_" + slug + "_social.json"));
    _state = doc && doc->is_object() ? *doc : Json::object();
    // These keys are later indexed and written to as objects. A missing one, or one of another
    // type in an old or damaged file, is replaced by an empty object here so that the later code
    // needs no checks.
    for (const char* k : {"mail_t", "mail_seen", "diary", "replied"})
        if (!_state[k].is_object()) _state[k] = Json::object();
    if (!_state["notes"].is_array()) _state["notes"] = Json::array();
    // The first visit comes 5 to 20 minutes after the start, at a random moment, so bots started
    // together do not reach the forum together.
    _next_forum = now() + _bot.rng().randf_range(300.0, 1200.0);
}

// A request still out finishes on its own thread; its answer is dropped.
BotPager::~BotPager() = default;

int BotPager::pager_id() { return ItemIds::PAGER; }

bool BotPager::has_pager() const { return supported() && _bot.crafter().count(pager_id()) > 0; }

double BotPager::forum_t() const { return double(int_of(_state, "forum_t")); }

// Unix time rather than time since the start, because the moments kept in _state are compared
// again after a restart.
double BotPager::now() const { return _bot.links().unix_clock(); }

// Writes the whole of _state. Changing a field does not save it by itself: whoever changes one
// calls this, or leaves it to a later step of the same chain, as the forum replies and topics do
// with after_visit().
void BotPager::save() {
    const std::string slug = _bot.options().bot_name.empty() ? std::string("bot") : BotSlug::of(_bot.options().bot_name);
    // Off the frame: a note comes with a log line, often in the middle of work.
    _bot.files().write(_bot.links().user_dir / ("bot_" + slug + "_social.json"),
                       _state.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void BotPager::note(const std::string& text) {
    Json& notes = _state["notes"];
    // A full list refuses new notes rather than pushing out old ones: with eight kept, the ninth
    // is lost, and there is room again once diary() has posted them. A note already in the list is
    // not added twice.
    if (notes.size() >= NOTES_MAX) return;
    for (const Json& n : notes)
        if (n == text) return;
    notes.push_back(text);
    save();
}

// ---------------------------------------------------------------- requests

void BotPager::wait(std::future<TalkAnswer> f, Then then) {
    // _busy stays set between the requests of one chain, not just while a future is out; only
    // done() clears it. There is a single slot for the future and its continuation, so a second
    // wait() before the first answer would overwrite both.
    _busy = true;
    _pending = std::move(f);
    _then = std::move(then);
}

// The request is taken by value because the bot's name, context and skin are filled in here, at
// the moment of sending; callers set only the fields of their own kind of text.
void BotPager::write(WriteRequest r, std::function<void(std::optional<Json>)> then) {
    r.bot = _bot.options().bot_name;
    r.context = _bot.context_text();
    r.skin = _bot.skin();
    wait(_talk("POST", "/write", r.to_json().dump(-1, ' ', false, Json::error_handler_t::replace), "application/json"),
         [then](const TalkAnswer& a) {
             // Any status but 200, a body that does not parse and a JSON value that is no object
             // all reach the continuation as nothing, so callers handle one kind of failure.
             auto doc = a.status == 200 ? engine::parse_json(a.body) : std::nullopt;
             then(doc && doc->is_object() ? doc : std::nullopt);
         });
}

void BotPager::api(const std::string& what, const std::string& query, const PagerSite::Fields& form,
                   std::function<void(std::optional<Json>)> then) {
    const int64_t acc = _net.pager_account();
    const std::string key = _net.pager_key();
    // Without an account, a key or a site address no request is made and the continuation runs at
    // once, inside this call. Callers must therefore have their state in order before calling
    // api().
    if (acc <= 0 || key.empty() || _site.empty()) return then(std::nullopt);
    const PagerSite::Fields headers = {{"X-Acc", std::to_string(acc)}, {"X-Key", key}};
    wait(_site_call(PagerSite::url(_site, what, query), headers, PagerSite::form(form)),
         [this, what, key, then](const TalkAnswer& a) {
             const double t = now();
             if (a.status == 0) {
                 // A silent site is logged at most once in 600 s. A missing entry in _said reads
                 // as 0, which is far in the past in Unix time, so the first failure is logged at
                 // once.
                 if (t - _said["site"] >= 600.0) {
                     _said["site"] = t;
                     _bot.log("форум: нет связи с сайтом");
                 }
                 return then(std::nullopt);
             }
             auto ok = PagerSite::ok_answer(a);
             if (!ok) {
                 const auto doc = engine::parse_json(a.body);
                 std::string msg = doc ? text_of(*doc, "msg") : std::string();
                 if (msg.empty()) msg = engine::strf("ошибка %d", a.status);
                 // Refusals are counted apart for each kind of call, so a refused "reply" does not
                 // hide a refused "new" within the same 600 s.
                 if (t - _said["site:" + what] >= 600.0) {
                     _said["site:" + what] = t;
                     _bot.log(PagerSite::masked(
                         engine::strf("форум (%s): сайт ответил - %s", what.c_str(), head(msg, 200).c_str()), key));
                 }
             }
             then(ok);
         });
}

// ---------------------------------------------------------------- every second

void BotPager::frame(double delta) {
    // A zero wait only asks whether the answer is there, so the frame never blocks. The future
    // must come from work that runs by itself: a deferred one would never report ready, and _busy
    // would stay set.
    if (_pending && _pending->valid() && _pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const TalkAnswer a = _pending->get();
        _pending.reset();
        // The slot is emptied before the continuation runs, because the continuation may call
        // wait() and fill it again. Running it from _then directly would let that call destroy the
        // function, with all it captured, while it is still executing.
        Then then = std::move(_then);
        _then = nullptr;
        if (then) then(a);
    }
    _tick += delta;
    if (_tick < 1.0) return;
    // The rest is dropped, not carried over: after a frame of 3 s second() runs once, not three
    // times.
    _tick = 0.0;
    second();
}

void BotPager::second() {
    Player* p = _bot.player();
    // Nothing new starts before the bot is in the game, while it is dead or while a chain is
    // running. A request already out is still finished, since frame() polls it before coming here.
    if (!_bot.started() || !p || p->health() <= 0.0 || _busy || !supported()) return;
    const double t = now();
    // This stands before the pager check because tell_no_pager() goes through the contacts too, so
    // the list must stay fresh without a pager.
    if (t >= _next_contacts) {
        _next_contacts = t + CONTACTS_EVERY;
        _net.pager_ask_contacts();
    }
    if (!has_pager()) {
        tell_no_pager(t);
        return;
    }
    // One contact is handled per call, as its mail may start a chain of requests. Other unread
    // mail waits for a later second, and asking and the forum wait until no contact has any.
    for (const HudNet::PagerContact& c : _net.pager_contacts())
        if (_net.pager_unread(c.acc) > 0) {
            handle_mail(c.acc);
            return;
        }
    if (ask_step()) return;
    if (_forum_on && t >= _next_forum) forum_visit();
}

// ---------------------------------------------------------------- mail

void BotPager::tell_no_pager(double t) {
    for (const HudNet::PagerContact& c : _net.pager_contacts()) {
        // Other bots get no such answer; only mail from players is answered here.
        if (_net.pager_unread(c.acc) <= 0 || _bot.is_bot_name(c.nick)) continue;
        // The mail stays unread: a pager found later reads it as usual.
        auto told = _no_pager_told.find(c.acc);
        // As the mail stays unread, this contact turns up again every second, and the gap alone
        // stops a flood: told at 1000, it is told again from 4600 on. The times live in memory
        // only, so a restart forgets them.
        if (told != _no_pager_told.end() && t - told->second < NO_PAGER_GAP) continue;
        _no_pager_told[c.acc] = t;
        send_text(c.acc, NO_PAGER_TEXT);
        _bot.log(engine::strf("пейджер: пейджера нет, сказал об этом %s", c.nick.c_str()));
        return;
    }
}

// Returns the text as cut to MAIL_MAX characters, so the log shows what was really sent.
std::string BotPager::send_text(int64_t acc, const std::string& text) {
    const std::string cut = head(text, MAIL_MAX);
    _net.pager_send(acc, cut);
    return cut;
}

void BotPager::handle_mail(int64_t acc) {
    // Cleared first, so that second() does not pick the same contact again on its next turn.
    _net.pager_clear_unread(acc);
    const std::string key = std::to_string(acc);
    const double seen = double(int_of(_state["mail_seen"], key.c_str()));
    std::vector<HudNet::PagerRow> fresh;
    // The thread holds both sides and old rows as well; only rows from the other side that are
    // newer than the saved mark count as new.
    for (const HudNet::PagerRow& r : _net.pager_thread(acc))
        if (r.from == acc && r.t > seen) fresh.push_back(r);
    if (fresh.empty()) return;
    // The mark is saved before an answer is even asked for. A restart in the middle of the chain
    // therefore does not answer the same mail twice, but a mail whose answer failed is not taken
    // up again either.
    _state["mail_seen"][key] = fresh.back().t;
    save();
    std::string nick = "игрок";
    for (const HudNet::PagerContact& c : _net.pager_contacts())
        if (c.acc == acc) nick = c.nick;
    const bool bot_peer = _bot.is_bot_name(nick);
    // Of several new mails only the last is tried as a request. Earlier ones still reach the
    // writer through the thread that plain_mail() sends along.
    const std::string text = fresh.back().text;
    _bot.log(engine::strf("пейджер: пишет %s - %s", nick.c_str(), head(text, 80).c_str()));
    // Mail from another bot is never parsed as a request; it goes straight to the plain answer
    // with the longer gap.
    if (bot_peer) {
        plain_mail(acc, nick, true);
        return;
    }
    mail_request(acc, nick, text, [this, acc, nick](bool was_request) {
        if (!was_request) plain_mail(acc, nick, false);
        else done();
    });
}

// Runs two requests in a row: /parse turns the text into a command, then the writer words the
// reply to the decision. The continuation gets false when the mail is no command for this bot, and
// handle_mail() then answers it as plain mail; true means it was answered here.
void BotPager::mail_request(int64_t acc, const std::string& nick, const std::string& text,
                            std::function<void(bool)> then) {
    const Json ask = {{"text", text}};
    wait(_talk("POST", "/parse", ask.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json"),
         [this, acc, nick, then](const TalkAnswer& a) {
             const auto doc = a.status == 200 ? engine::parse_json(a.body) : std::nullopt;
             const auto cmd_it = doc && doc->is_object() ? doc->find("cmd") : Json::const_iterator();
             if (!doc || !doc->is_object() || cmd_it == doc->end() || !cmd_it->is_object()) return then(false);
             const std::optional<BotCommand> c = BotCommand::from_json(*cmd_it);
             if (!c || c->kind.empty()) return then(false);
             // A command that names its addressees without this bot is left alone. An empty list
             // of names means whoever reads it.
             if (!c->to.empty() && std::find(c->to.begin(), c->to.end(), _bot.options().bot_name) == c->to.end())
                 return then(false);
             // A sender who is not in the roster keeps the peer -1, and the command is still
             // decided, by nick.
             int peer = -1;
             for (const BotPeer& e : _bot.roster())
                 if (e.nick == nick) peer = e.peer;
             BotRequests& req = _bot.requests();
             // The decision is made before the text is written, so the writer only words it and
             // cannot change it. The fallback says the same in fixed words, which means a request
             // gets its answer even when the talk service fails.
             const CmdDecision d = req.cmd_decide(peer, nick, *c);
             WriteRequest w;
             w.kind = "cmd_mail";
             w.speaker = nick;
             w.need = d.what;
             std::string fallback = "Хорошо.";
             if (d.d == "yes") {
                 w.thread = "Ты согласился и сейчас это сделаешь.";
                 fallback = "Хорошо, сделаю!";
             } else if (d.d == "no") {
                 w.thread = engine::strf("Ты отказываешься: %s.", d.why.c_str());
                 fallback = engine::strf("Нет: %s.", d.why.c_str());
             } else if (d.d == "later") {
                 w.thread = engine::strf("Ты просишь подождать: %s.", d.why.c_str());
                 fallback = engine::strf("Не сейчас: %s.", d.why.c_str());
             } else if (d.d == "pay") {
                 w.thread = engine::strf("Ты сделаешь это за плату: пусть принесёт и бросит рядом с тобой %s.",
                                         d.price.c_str());
                 fallback = engine::strf("Принеси %s - сделаю.", d.price.c_str());
             }
             write(w, [this, acc, nick, c = *c, d, peer, fallback, then](std::optional<Json> out) {
                 std::string text = out ? text_of(*out, "text") : std::string();
                 if (text.empty()) text = fallback;
                 const std::string sent = send_text(acc, text);
                 _bot.log(engine::strf("пейджер: просьба %s - %s; ответил: %s", nick.c_str(), d.what.c_str(),
                                        sent.c_str()));
                 // The decision is applied only after the reply has gone out, and it is the very
                 // one that was worded: it was captured, not made anew.
                 _bot.requests().cmd_apply(peer, nick, c, d);
                 then(true);
             });
         });
}

void BotPager::plain_mail(int64_t acc, const std::string& nick, bool bot_peer) {
    const std::string key = std::to_string(acc);
    const double t = now();
    const double last = double(int_of(_state["mail_t"], key.c_str()));
    // With an answer given at 1000, a human writing at 1015 gets none (15 < 20), while a bot gets
    // none before 2200. The longer gap keeps two bots from answering each other without end.
    // Replies to requests neither obey nor restart this gap.
    if (last > 0.0 && t - last < (bot_peer ? MAIL_GAP_BOT : MAIL_GAP_HUMAN)) return done();
    std::vector<HudNet::PagerRow> rows = _net.pager_thread(acc);
    // The writer sees at most the last eight rows, from both sides, oldest first.
    if (rows.size() > 8) rows.erase(rows.begin(), rows.end() - 8);
    std::string thread;
    for (const HudNet::PagerRow& r : rows)
        thread += (thread.empty() ? "" : "\n") +
                  engine::strf("%s: %s", (r.from == acc ? nick : _bot.options().bot_name).c_str(), r.text.c_str());
    WriteRequest w;
    w.kind = "mail";
    w.speaker = nick;
    w.thread = thread;
    write(w, [this, acc, key, nick](std::optional<Json> out) {
        const std::string text = out ? text_of(*out, "text") : std::string();
        // There is no fixed text for plain mail: without a written one the bot stays silent. The
        // time is not stamped then, so the next mail can be answered at once.
        if (text.empty()) return done();
        _state["mail_t"][key] = int64_t(now());
        save();
        const std::string sent = send_text(acc, text);
        _bot.log(engine::strf("пейджер: ответил %s - %s", nick.c_str(), sent.c_str()));
        done();
    });
}

// ---------------------------------------------------------------- asking

bool BotPager::ask_step() {
    const double t = now();
    if (_bot.wants().empty() || t - _ask_t < ASK_GAP) return false;
    const auto contacts = _net.pager_contacts();
    if (contacts.empty()) return false;
    // Set before a suitable bot is looked for, so a search that finds nobody also waits the full
    // ASK_GAP. The earlier returns, with nothing wanted or no contacts, leave the time alone and
    // are tried again the next second.
    _ask_t = t;
    std::string need;
    bool raid = false;
    for (const auto& [item, n] : _bot.wants()) {
        need += (need.empty() ? "" : ", ") + engine::strf("%s %d", std::string(Items::name_of(item)).c_str(), n);
        // One chip or metal fragment among the wants turns the whole request to a raider;
        // otherwise a miner is asked, and the message still lists everything wanted.
        raid = raid || item == ItemIds::CHIP || item == ItemIds::METAL_FRAGMENT;
    }
    const std::string role = raid ? "raider" : "miner";
    int64_t to = 0;
    std::string to_nick;
    for (const Json& r : _bot.board().others(_bot.options().bot_name, _bot.server_key(), _bot.planet_index())) {
        if (text_of(r, "role") != role) continue;
        // The board knows names and roles but the pager needs an account, so a bot can only be
        // asked if its name is also among the contacts.
        for (const HudNet::PagerContact& c : contacts)
            if (c.nick == text_of(r, "name")) {
                to = c.acc;
                to_nick = c.nick;
            }
        if (to) break;
    }
    if (!to) return false;
    WriteRequest w;
    w.kind = "ask";
    w.speaker = to_nick;
    w.need = need;
    write(w, [this, to, to_nick, need](std::optional<Json> out) {
        std::string text = out ? text_of(*out, "text") : std::string();
        if (text.empty())
            text = engine::strf("Привет! Мне для дома не хватает: %s. Если будет лишнее - положи в мой сундук у дома, "
                                "пожалуйста.",
                                need.c_str());
        const std::string sent = send_text(to, text);
        _bot.log(engine::strf("пейджер: попросил %s - %s", to_nick.c_str(), head(sent, 80).c_str()));
        done();
    });
    // True tells second() that a chain has started, so it must not begin a forum visit in the same
    // turn.
    return true;
}

// ---------------------------------------------------------------- the forum

void BotPager::forum_visit() {
    const double t = now();
    // The next visit is set before anything can fail, so a site that is down is tried again after
    // FORUM_MIN to FORUM_MAX seconds, not every second.
    _next_forum = t + _bot.rng().randf_range(FORUM_MIN, FORUM_MAX);
    for (const auto& [name, r] : _bot.board().all()) {
        if (name == _bot.options().bot_name) continue;
        const double ft = double(int_of(r, "forum_t"));
        // The bots keep their posts apart through the forum_t each shows on the board. If another
        // posted 200 s ago, this visit is put off by 300 to 900 s.
        if (ft > 0.0 && t - ft < FORUM_GAP) {
            _next_forum = t + _bot.rng().randf_range(300.0, 900.0);
            return;
        }
    }
    api("sections", "", {}, [this](std::optional<Json> a) {
        const std::vector<Json> sections = a ? list_of(*a, "sections") : std::vector<Json>{};
        if (sections.empty()) return done();
        // The steps are built back to front, each holding the one after it: diary, then a reply,
        // then a new topic. The first success goes straight to after_visit(), so a visit makes at
        // most one post. They capture by value because they run long after this function has
        // returned.
        const auto then_reply = [this, sections](bool posted) {
            if (posted) return after_visit(true);
            const auto then_topic = [this, sections](bool posted2) {
                // A topic_t never stored reads as 0, so the first topic is not held back by the
                // gap.
                if (posted2 || now() - double(int_of(_state, "topic_t")) <= TOPIC_GAP) return after_visit(posted2);
                new_topic(sections, [this](bool posted3) { after_visit(posted3); });
            };
            // In about a quarter of the cases the reply is skipped and the visit goes on to the
            // check for a new topic.
            if (_bot.rng().randf() < 0.75) reply_somewhere(sections, then_topic);
            else then_topic(false);
        };
        if (!_state["notes"].empty()) diary(sections, then_reply);
        else then_reply(false);
    });
}

// Where a forum chain ends. The save here also stores what the steps before it changed in _state,
// such as "replied" and "topic_t"; publish() follows so that the other bots can take the new
// forum_t into account.
void BotPager::after_visit(bool posted) {
    if (posted) {
        _state["forum_t"] = int64_t(now());
        save();
        _bot.publish();
    }
    done();
}

void BotPager::diary(std::vector<Json> sections, std::function<void(bool)> then) {
    std::string events;
    for (const Json& n : _state["notes"])
        if (n.is_string()) events += (events.empty() ? "" : "; ") + n.get<std::string>();
    WriteRequest w;
    w.kind = "diary";
    w.events = events;
    write(w, [this, sections, events, then](std::optional<Json> out) {
        std::string body = out ? text_of(*out, "text") : std::string();
        if (body.empty()) body = engine::strf("Записываю, что было: %s.", events.c_str());
        const std::string server = _bot.server_key();
        // Topics are kept by server key, so the bot has a separate diary for each server it plays
        // on.
        const int64_t topic = int_of(_state["diary"], server.c_str());
        const auto posted = [this, body, then](bool ok) {
            if (ok) {
                _bot.log("форум: запись в дневнике - " + head(body, 100));
                // The notes go only once the site has taken the entry; after a failure they stay
                // for the next visit.
                _state["notes"] = Json::array();
                save();
            }
            then(ok);
        };
        const auto open_new = [this, sections, body, server, posted]() {
            const std::string slug =
                section_for(sections, {"дневник", "истори", "блог", "постро", "build", "колони", "общ"});
            api("new", "", {{"s", slug}, {"title", "Дневник: " + _bot.options().bot_name}, {"body", body}},
                [this, server, posted](std::optional<Json> a) {
                    // The new topic's id is stored before posted() runs, since posted() does the
                    // saving.
                    if (a && int_of(*a, "t") > 0) _state["diary"][server] = int_of(*a, "t");
                    posted(a.has_value());
                });
        };
        if (topic > 0) {
            api("reply", "", {{"t", std::to_string(topic)}, {"body", body}}, [this, server, posted](std::optional<Json> a) {
                // A diary topic the site no longer takes replies in is forgotten.
                if (!a) _state["diary"].erase(server);
                posted(a.has_value());
            });
        } else {
            open_new();
        }
    });
}

void BotPager::reply_somewhere(std::vector<Json> sections, std::function<void(bool)> then) {
    const std::string slug = section_for(sections, {"общ", "обсужд", "болт", "разговор", "колони", "план", "идеи"});
    api("topics", PagerSite::query("s", slug), {}, [this, then](std::optional<Json> a) {
        std::vector<Json> topics;
        const int64_t own = int_of(_state["diary"], _bot.server_key().c_str());
        for (const Json& t : a ? list_of(*a, "topics") : std::vector<Json>{}) {
            const int64_t id = int_of(t, "id");
            const auto locked = t.find("locked");
            // The bot's own diary is left out, as are locked topics and entries without a usable
            // id. The first three that remain are looked at.
            if (id <= 0 || id == own || (locked != t.end() && locked->is_boolean() && locked->get<bool>())) continue;
            topics.push_back(t);
            if (topics.size() == 3) break;
        }
        // Looks at the topics one after another: a shared chain of steps.
        auto look = std::make_shared<std::function<void(size_t, std::optional<Json>, std::vector<Json>)>>();
        *look = [this, topics, then, weak = std::weak_ptr(look)](size_t k, std::optional<Json> chosen, std::vector<Json> chosen_posts) {
            const auto reply = [this, then](std::optional<Json> topic, std::vector<Json> posts) {
                if (!topic) return then(false);
                std::string thread;
                // The last six posts are quoted, each cut to 300 characters: with ten posts the
                // quote starts at index 4.
                const size_t from = posts.size() > 6 ? posts.size() - 6 : 0;
                for (size_t i = from; i < posts.size(); ++i) {
                    const std::string nick = text_of(posts[i], "nick");
                    thread += (thread.empty() ? "" : "\n") +
                              engine::strf("%s: %s", nick.empty() ? "?" : nick.c_str(),
                                           head(text_of(posts[i], "body"), 300).c_str());
                }
                WriteRequest w;
                w.kind = "forum_reply";
                w.title = text_of(*topic, "title");
                w.thread = thread;
                const int64_t id = int_of(*topic, "id");
                const size_t count = posts.size();
                write(w, [this, id, count, title = w.title, then](std::optional<Json> out) {
                    const std::string body = out ? text_of(*out, "text") : std::string();
                    if (body.empty()) return then(false);
                    api("reply", "", {{"t", std::to_string(id)}, {"body", body}},
                        [this, id, count, title, body, then](std::optional<Json> a) {
                            if (a) {
                                // The count includes the bot's own new post. After replying to a
                                // topic of 5 posts it stores 6, and the check on a later visit
                                // passes the topic over until it has at least 7.
                                _state["replied"][std::to_string(id)] = int64_t(count + 1);
                                _bot.log(engine::strf("форум: ответил в теме «%s» - %s", title.c_str(),
                                                       head(body, 100).c_str()));
                            }
                            then(a.has_value());
                        });
                });
            };
            if (k >= topics.size()) return reply(chosen, chosen_posts);
            // The step in flight keeps the chain alive; the chain never holds itself.
            const auto look = weak.lock();
            const Json topic = topics[k];
            const int64_t id = int_of(topic, "id");
            api("topic", PagerSite::query("t", std::to_string(id)), {},
                [this, k, topic, id, chosen, chosen_posts, look, reply](std::optional<Json> t) {
                    const std::vector<Json> posts = t ? list_of(*t, "posts") : std::vector<Json>{};
                    const int64_t replied = int_of(_state["replied"], std::to_string(id).c_str());
                    // An empty or failed topic, one where the bot spoke last, and one with nothing
                    // new since its reply are passed over, and the candidate found earlier is
                    // kept.
                    const bool skip = posts.empty() || text_of(posts.back(), "nick") == _bot.options().bot_name ||
                                      int64_t(posts.size()) <= replied;
                    if (skip) return (*look)(k + 1, chosen, chosen_posts);
                    // A human's last word is answered first.
                    if (!_bot.is_bot_name(text_of(posts.back(), "nick"))) return reply(topic, posts);
                    (*look)(k + 1, topic, posts);
                });
        };
        (*look)(0, std::nullopt, {});
    });
}

void BotPager::new_topic(std::vector<Json> sections, std::function<void(bool)> then) {
    WriteRequest w;
    w.kind = "forum_topic";
    write(w, [this, sections, then](std::optional<Json> out) {
        const std::string title = out ? text_of(*out, "title") : std::string();
        const std::string body = out ? text_of(*out, "body") : std::string();
        // Both parts must come from the writer; there is no fixed text for a new topic, so the
        // visit then ends without a post.
        if (title.empty() || body.empty()) return then(false);
        const std::string slug = section_for(sections, {"общ", "обсужд", "колони", "план", "идеи", "разговор"});
        api("new", "", {{"s", slug}, {"title", title}, {"body", body}}, [this, title, body, then](std::optional<Json> a) {
            if (a) {
                _state["topic_t"] = int64_t(now());
                _bot.log(engine::strf("форум: открыл тему «%s» - %s", title.c_str(), head(body, 100).c_str()));
            }
            then(a.has_value());
        });
    });
}
