/*
 * Runs a spoken conversation as a chain of service calls driven from frame(). Sound gathers per
 * speaker in _buf and _last, moves to _queue once the speaker falls quiet, then passes through
 * handle(), treat() and answer() into _pacer, which frame() drains to the network. _busy covers a
 * whole chain, not a single request, so each chain has to end in finish() or went_down() or
 * nothing further is asked. Callbacks run inside frame(), which lets them touch the bot's state
 * and start the next call directly.
 */
#include "bot/bot_voice.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_requests.h"
#include "engine/core/log.h"
#include "player/player.h"

namespace {

constexpr const char* JSON_TYPE = "application/json";

std::string trimmed(std::string s) {
    // Only these four ASCII bytes count as blank, so the bytes of a multi-byte UTF-8 letter are
    // never cut off.
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t a = 0;
    while (a < s.size() && blank(s[a])) ++a;
    return s.substr(a);
}

// The JSON object of a 200 answer, or nothing.
std::optional<engine::Json> object_of(const TalkAnswer& a) {
    if (a.status != 200) return std::nullopt;
    auto doc = engine::parse_json(a.body);
    if (!doc || !doc->is_object()) return std::nullopt;
    return doc;
}

// The type is checked first because get<std::string>() throws on a number or null. A missing or
// wrongly typed field reads as empty, which callers treat as nothing said.
std::string text_field(const engine::Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BotVoice::BotVoice(Bot& bot, TalkCall call, bool off) : _bot(bot), _call(std::move(call)), _off(off) {
    set_name("BotVoice");
    mic_ok = false;
    mic_problem = "бот";
    // The first check goes out before any frame has run. _up stays false until frame() collects
    // the answer, so hear() ignores packets until then.
    if (!_off) health();
}

BotVoice::~BotVoice() {
    // A request still out finishes on its own thread; its answer is dropped.
}

std::string BotVoice::nick_of(int peer) const {
    for (const BotPeer& e : _bot.roster())
        if (e.peer == peer) return e.nick;
    return "игрок";
}

// ---------------------------------------------------------------- requests

void BotVoice::call(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& type, Then then) {
    // There is one slot for the request and its callback, so call this only when nothing is out or
    // from within a callback, where frame() has already emptied the slot.
    _busy = true;
    _then = std::move(then);
    _pending_path = path;
    // The deadline restarts with each call: a chain of /hear, /reply and /speak may take nearly 10
    // s for each.
    _pending_since = _t;
    _pending = _call(method, path, body, type);
}

void BotVoice::went_down() {
    // Logged at the first failure and again after each recovery; the repeated failed checks in
    // between stay quiet.
    if (_up || !_warned) _bot.log(engine::strf("мозг (%s) не отвечает - играю молча", PROGRAM));
    _warned = true;
    _up = false;
    _health_left = HEALTH_EVERY;
    // Nothing heard now can be answered: the bot stops standing for it.
    _queue.clear();
    _buf.clear();
    _last.clear();
    // Speech already in the pacer plays to its end, so its hold is kept.
    if (!is_speaking()) end_hold();
    // The dropped callback would have cleared _busy; without this no later health check could
    // start.
    finish();
}

void BotVoice::health() {
    _health_left = HEALTH_EVERY;
    call("GET", "/health", "", "", [this](const TalkAnswer& a) {
        const bool ok = a.status == 200;
        if (ok) {
            // A 200 with an unreadable body still counts as up; it just adds no names.
            if (const auto doc = object_of(a)) {
                const auto bots = doc->find("bots");
                if (bots != doc->end() && bots->is_array())
                    for (const auto& n : *bots)
                        if (n.is_string()) bot_names.insert(n.get<std::string>());
            }
            if (!_up) _bot.log("мозг на связи: слышу и говорю");
            _up = true;
            finish();
        } else {
            went_down();
        }
        _checked = true;
    });
}

// ---------------------------------------------------------------- hearing

void BotVoice::hear(int peer, const std::vector<uint8_t>& data) {
    if (_off || !_up) return;
    const std::string nick = nick_of(peer);
    // Dropped before buffering, so bots do not keep answering one another.
    if (_bot.is_bot_name(nick)) return;
    std::vector<uint8_t>& buf = _buf[peer];
    // The size is tested before the append, so the last packet may overshoot: 119,900 bytes plus
    // 200 gives 120,100, and later packets are dropped. _last still advances, so the utterance
    // ends only when the speaker goes quiet.
    if (buf.size() < MAX_UTTER) buf.insert(buf.end(), data.begin(), data.end());
    _last[peer] = _t;
    // The bot turns to a speaker it already talks with, or to a near one
    // when it is the nearest bot to them.
    Player* p = _bot.player();
    if (!p || p->health() <= 0.0) return;
    const bool held = talk_peer == peer && _t < talk_until;
    bool near = false;
    for (const BotPeer& e : _bot.roster())
        if (e.peer == peer) near = glm::distance(e.pos, p->position_d()) <= HEARD_RANGE;
    if (held || (near && _bot.requests().nearest_bot_to(peer))) hold(peer, HEARD_HOLD);
}

void BotVoice::forget(int peer) {
    _buf.erase(peer);
    _last.erase(peer);
}

void BotVoice::hold(int peer, double seconds) {
    // Time left for another peer must not pass to the new one. For the same peer a hold never
    // shrinks: with 35 s left, hold(peer, 10) keeps 35; for a new peer it gives 10.
    if (talk_peer != peer) talk_until = 0.0;
    talk_peer = peer;
    talk_until = std::max(talk_until, _t + seconds);
}

// The 0.6 s window is shorter than UTTER_GAP, so frame() has not yet erased the entry when it is
// needed here. If several talk at once, the lowest peer id wins.
int BotVoice::someone_talking() const {
    for (const auto& [peer, t] : _last)
        if (_t - t < 0.6) return peer;
    return -1;
}

int BotVoice::hold_peer() const {
    if (is_speaking()) return talk_peer;
    const int talking_now = someone_talking();
    // A live talker does not take the bot from a running hold. With peer 3 held until 50, peer 5
    // talking at 40 still yields 3; at 51 it yields 5.
    if (talking_now >= 0 && (talking_now == talk_peer || talk_peer < 0 || _t >= talk_until)) return talking_now;
    return _t < talk_until ? talk_peer : -1;
}

// ---------------------------------------------------------------- every frame

void BotVoice::frame(double delta) {
    _t += delta;
    // Speech first: it keeps its pace whatever else the frame does.
    const bool was_speaking = _pacer.speaking();
    for (const auto& chunk : _pacer.tick(delta)) {
        talking = true;
        if (net && net->online()) net->send_voice_up(chunk);
    }
    // The listener gets a full HOLD counted from the last sound, not from the request. A zero
    // talk_until means the hold was let go, and it is not revived.
    if (was_speaking && !_pacer.speaking() && talk_peer >= 0 && talk_until > 0.0) talk_until = _t + HOLD;
    talking = _pacer.speaking();

    if (_pending && _pending->valid() && _pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const TalkAnswer a = _pending->get();
        _pending.reset();
        // Taken out of the members before it runs, because the callback may start another call
        // that fills _pending and _then again.
        Then then = std::move(_then);
        _then = nullptr;
        // No answer at all is the service gone, whichever call it was.
        if (a.status == 0 && _pending_path != "/health")
            went_down();
        else if (then)
            then(a);
    } else if (_pending && _t - _pending_since > CALL_DEADLINE) {
        // Its thread finishes on its own; the answer, if any, is dropped.
        _pending.reset();
        _then = nullptr;
        went_down();
    }
    if (_off) return;
    if (!_up) {
        _health_left -= delta;
        // _busy keeps a second check from starting while one is still out.
        if (_health_left <= 0.0 && !_busy) health();
        return;
    }
    for (auto it = _last.begin(); it != _last.end();) {
        if (_t - it->second <= UTTER_GAP) {
            ++it;
            continue;
        }
        const int peer = it->first;
        std::vector<uint8_t> bytes = std::move(_buf[peer]);
        _buf.erase(peer);
        it = _last.erase(it);
        if (bytes.size() < MIN_UTTER) continue;
        // One waiting utterance a speaker: a newer one replaces it, so one
        // talker cannot fill the queue and starve the others.
        std::erase_if(_queue, [peer](const auto& q) { return q.first == peer; });
        // A replacement joins at the back: with 3 and 5 waiting, new words from 3 make the order
        // 5, 3.
        _queue.emplace_back(peer, std::move(bytes));
    }
    if (!_busy && !_queue.empty() && !is_speaking()) {
        // The pair is moved into a local of its own, so the bytes outlive pop_front().
        auto [peer, bytes] = std::move(_queue.front());
        _queue.pop_front();
        handle(peer, std::move(bytes));
    }
    _greet_left -= delta;
    if (_greet_left <= 0.0) {
        _greet_left = 2.0;
        // Waiting words go before a greeting.
        if (!_busy && !is_speaking() && _queue.empty()) greet();
    }
}

// ---------------------------------------------------------------- answering

void BotVoice::handle(int peer, std::vector<uint8_t> bytes) {
    const std::string body(bytes.begin(), bytes.end());
    call("POST", "/hear", body, "application/octet-stream", [this, peer](const TalkAnswer& a) {
        std::string text;
        engine::Json cmd;
        // A failed or unreadable answer leaves the text empty, and treat() then closes the chain.
        if (const auto doc = object_of(a)) {
            text = trimmed(text_field(*doc, "text"));
            const auto c = doc->find("cmd");
            if (c != doc->end() && c->is_object()) cmd = *c;
        }
        treat(peer, nick_of(peer), text, cmd);
    });
}

void BotVoice::treat(int peer, const std::string& nick, const std::string& text, const engine::Json& cmd) {
    if (text.empty()) {
        // Nothing was understood, so the wait is cut to 6 s at most: at 105 a hold until 140
        // becomes 111, while one until 108 stays.
        if (talk_peer == peer && holding() && !is_speaking()) talk_until = std::min(talk_until, _t + 6.0);
        finish();
        return;
    }
    _bot.log(engine::strf("слышу %s: %s", nick.c_str(), text.c_str()));
    TalkRequest r;
    r.speaker = nick;
    const std::optional<BotCommand> c = cmd.is_object() ? BotCommand::from_json(cmd) : std::nullopt;
    BotRequests& req = _bot.requests();
    if (c && !c->kind.empty() && req.cmd_for_me(peer, *c)) {
        const CmdDecision d = req.cmd_decide(peer, nick, *c);
        // The decision is carried out before the reply is requested, so it stands even if the bot
        // ends up saying nothing.
        req.cmd_apply(peer, nick, *c, d);
        r.event = "cmd";
        r.cmd = c->kind;
        r.what = d.what;
        r.decision = d.d;
        r.why = d.why;
        r.price = d.price;
    } else {
        r.text = text;
        r.engaged = req.is_engaged(peer);
    }
    answer(peer, std::move(r), [this, peer, nick](bool said) {
        // True means the voice bytes reached the pacer, not that they have been played.
        if (said) _bot.requests().rel_add(nick, 0.3, "talk");
        else if (talk_peer == peer && holding() && !is_speaking()) talk_until = std::min(talk_until, _t + 6.0);
        finish();
    });
}

void BotVoice::answer(int peer, TalkRequest request, std::function<void(bool)> done) {
    request.bot = _bot.options().bot_name;
    request.context = _bot.context_text();
    request.skin = _bot.skin();
    // Nicks and heard text may hold broken UTF-8; the replace handler substitutes those bytes
    // where the default dump would throw.
    call("POST", "/reply", request.to_json().dump(-1, ' ', false, engine::Json::error_handler_t::replace), JSON_TYPE,
         [this, peer, done](const TalkAnswer& a) {
             const auto doc = object_of(a);
             const std::string say = doc ? trimmed(text_field(*doc, "say")) : std::string();
             if (say.empty()) return done(false);
             const engine::Json speak = {{"bot", _bot.options().bot_name}, {"text", say}, {"skin", _bot.skin()}};
             call("POST", "/speak", speak.dump(-1, ' ', false, engine::Json::error_handler_t::replace), JSON_TYPE,
                  [this, peer, say, done](const TalkAnswer& s) {
                      if (s.status != 200 || s.body.empty()) return done(false);
                      _bot.log("говорю: " + say);
                      // hold_peer() returns this peer for as long as the speech lasts.
                      talk_peer = peer;
                      _pacer.add(std::vector<uint8_t>(s.body.begin(), s.body.end()));
                      done(true);
                  });
         });
}

void BotVoice::say_cmd(int peer, const std::string& nick, const std::string& kind, const std::string& what) {
    // A report that cannot be spoken now is dropped, not queued.
    if (!may_speak()) return;
    TalkRequest r;
    r.speaker = nick;
    r.event = "cmd";
    r.cmd = kind;
    r.what = what;
    r.decision = "done";
    _busy = true;
    answer(peer, std::move(r), [this](bool) { finish(); });
}

void BotVoice::react_hit(int peer, const std::string& nick) {
    if (!may_speak()) return;
    auto it = _hit_said.find(nick);
    if (it != _hit_said.end() && _t - it->second < 20.0) return;
    // Stamped before the reply is asked for, so a failed attempt also uses up the 20 s for this
    // nick.
    _hit_said[nick] = _t;
    TalkRequest r;
    r.speaker = nick;
    r.event = "hit";
    _busy = true;
    answer(peer, std::move(r), [this](bool) { finish(); });
}

void BotVoice::react_pod(int peer, const std::string& nick) {
    if (!may_speak()) return;
    auto it = _pod_said.find(nick);
    if (it != _pod_said.end() && _t - it->second < 30.0) return;
    _pod_said[nick] = _t;
    TalkRequest r;
    r.speaker = nick;
    r.event = "pod";
    _busy = true;
    answer(peer, std::move(r), [this](bool) { finish(); });
}

void BotVoice::greet() {
    Player* p = _bot.player();
    // Checked before the roster, so nobody's greeting is used up while the bot cannot speak.
    if (!p || !may_speak() || _bot.state == "sleep") return;
    for (const BotPeer& e : _bot.roster()) {
        if (e.nick.empty() || _bot.is_bot_name(e.nick)) continue;
        if (glm::distance(e.pos, p->position_d()) > GREET_RANGE) continue;
        auto it = _greeted.find(e.nick);
        if (it != _greeted.end() && _t - it->second < GREET_AGAIN) continue;
        // Marked before the random draw: a player passed over by it waits GREET_AGAIN like one who
        // was greeted. Either way the pass ends here, so at most one player is considered each
        // time.
        _greeted[e.nick] = _t;
        if (_bot.rng().randf() >= 0.6) return;
        TalkRequest r;
        r.speaker = e.nick;
        r.event = "greet";
        _busy = true;
        answer(e.peer, std::move(r), [this](bool) { finish(); });
        return;
    }
}
