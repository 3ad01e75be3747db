/*
 * Serves the bots' talk over local HTTP: hearing, parsing, replying, speaking and writing. The
 * constructor builds the server and installs the routes, after which bind() and then serve() are
 * to be called. A guard applies refusal() before a route runs; the handlers then check the JSON
 * body, call the grammar, voice or writers, and send the result through answer() or refuse(). They
 * run on several worker threads at once and share the roster, the voice and the seed counter.
 */
#include "talk/talk_service.h"

#include <algorithm>
#include <chrono>
#include <cctype>

#include "bot/json_fields.h"
#include "bot/talk_request.h"
#include "bot/write_request.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/files/json_file.h"
#include "talk/post_writer.h"
#include "talk/reply_writer.h"
#include "talk/voice_traits.h"

namespace {

using engine::Json;

constexpr const char* JSON_TYPE = "application/json";

double unix_now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

using talk_http::Reply;
using talk_http::Request;

void answer(Reply& res, int status, const Json& body) {
    res.status = status;
    // Compact JSON with non-ASCII letters left as they are. Invalid UTF-8 is replaced, because the
    // default handler would throw on it, and texts from requests can end up here.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), JSON_TYPE);
}

void refuse(Reply& res, int status, const std::string& why) { answer(res, status, {{"error", why}}); }

// The body as a JSON object, or nullopt with a 400 answer already given.
std::optional<Json> object_body(const Request& req, Reply& res) {
    auto doc = engine::parse_json(req.body);
    if (!doc) {
        refuse(res, 400, "the body is not JSON");
        return std::nullopt;
    }
    if (!doc->is_object()) {
        refuse(res, 400, "the body must be a JSON object");
        return std::nullopt;
    }
    return doc;
}

// The media type of a Content-Type value: before any ";", blanks off, lower case.
std::string media_type(const std::string& value) {
    // Without a ";" find() gives npos and the whole value is kept. " Application/JSON ;
    // charset=utf-8" becomes "application/json".
    std::string out = value.substr(0, value.find(';'));
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    size_t lead = 0;
    while (lead < out.size() && (out[lead] == ' ' || out[lead] == '\t')) ++lead;
    out.erase(0, lead);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Returns an empty string to let the request through, otherwise the reason. The guard picks the
// status by comparing that reason with "content type", so the wording must stay the same in both
// places.
std::string TalkService::refusal(const std::string& method, const std::string& path, const std::string& host,
                                 const std::string* origin, const std::string& content_type, int port) {
    // A page in a local browser may call 127.0.0.1, or reach it under a name
    // of its own after rebinding that name: only the loopback names with
    // this port are served, and a request a page sends names its origin.
    const std::string own = ":" + std::to_string(port);
    // The comparison is exact, port included: with port 8000, "localhost:8000" passes, while
    // "localhost" alone is refused.
    if (host != std::string("127.0.0.1") + own && host != "localhost" + own) return "host";
    // The pointer tells an absent header from an empty one; an Origin that is present but empty is
    // refused too.
    if (origin) return "origin";
    // A page may post text/plain or a form without asking first; JSON and
    // raw bytes need a preflight, which this service never grants.
    if (method == "POST") {
        const std::string type = media_type(content_type);
        // "/hear" takes raw bytes, the other POST paths take JSON. An unknown path is checked as
        // well, so it can get 415 before the router would say 404.
        if (path == "/hear" ? type != "application/octet-stream" : type != JSON_TYPE) return "content type";
    }
    return {};
}

// _roster reads _options, so _options must be declared before it in the class: members are
// initialised in the order of declaration. The routes capture this, so the service must stay at
// one address while it serves.
TalkService::TalkService(Options options)
    : _options(std::move(options)), _server(std::make_unique<talk_http::Server>(server_options())),
      _roster(_options.bot_records) {
    install_routes();
}

talk_http::Server::Options TalkService::server_options() {
    talk_http::Server::Options o;
    o.workers = WORKERS;
    o.limits.head_max = HEAD_MAX;
    o.limits.body_max = MAX_BODY;
    o.limits.read_off_large = true;
    // Every bot of the machine calls from 127.0.0.1.
    o.limits.open_max = OPEN_MAX;
    // With a single source address, a lower limit per source would become the limit for the whole
    // service.
    o.limits.per_source_max = OPEN_MAX;
    o.limits.head_life = 5.0;
    o.limits.life = 30.0;  // a 50 MB body refused is read off in that time
    o.limits.answer_life = 60.0;
    return o;
}

TalkService::~TalkService() = default;

// A voice that did not load does not stop the service: /health reports it and /speak answers 503,
// while the other routes go on working.
bool TalkService::bind() {
    if (!_server->bind(HOST, _options.port)) {
        engine::log_error(engine::strf("[talk] не могу занять порт %s:%d", HOST, _options.port));
        return false;
    }
    engine::log_info(engine::strf("[talk] слушаю %s:%d%s", HOST, _options.port,
                                  _voice.ready() ? "" : " (без голоса: espeak-ng не загрузился)"));
    return true;
}

void TalkService::serve() { _server->serve(); }

// Returns at once; serve() ends later, after the handlers already running have finished.
void TalkService::stop() { _server->stop(); }

uint64_t TalkService::next_seed(const std::string& key) {
    // The counter moves on with each call, so the same request made twice is not tied to one seed
    // and can be worded differently. fetch_add lets workers draw numbers at the same time.
    return VoiceTraits::hash_text(key) ^ engine::mix64(_serial.fetch_add(1));
}

void TalkService::install_routes() {
    talk_http::Server& s = *_server;
    const auto post = [&s](const char* path, talk_http::Handler h) { s.route("POST", path, std::move(h)); };

    s.guard([this](const Request& req, Reply& res) {
        const std::string origin = req.header("Origin");
        const std::string why = refusal(req.method, req.path, req.header("Host"),
                                        req.has_header("Origin") ? &origin : nullptr, req.header("Content-Type"),
                                        _options.port);
        if (why.empty()) return false;
        // A wrong media type gives 415; a refused host or origin gives 403.
        refuse(res, why == "content type" ? 415 : 403, "refused: " + why);
        return true;
    });

    s.route("GET", "/health", [this](const Request&, Reply& res) {
        answer(res, 200, {{"ok", true}, {"bots", _roster.recorded(unix_now())}, {"hear", false}, {"speak", _voice.ready()}});
    });

    post("/hear", [this](const Request& req, Reply& res) {
        // A recogniser given in the options takes the place of the built-in one.
        const std::string text = _options.recognise ? _options.recognise(req.body) : _hearing.hear(req.body);
        Json out = {{"text", text}};
        // "cmd" is added only when the text holds a request, whereas /parse always sends it, as
        // null when there is none.
        if (const auto cmd = _grammar.parse(text, _roster.names(unix_now()))) out["cmd"] = cmd->to_json();
        answer(res, 200, out);
    });

    post("/parse", [this](const Request& req, Reply& res) {
        const auto body = object_body(req, res);
        if (!body) return;
        std::string text, why;
        if (!json_fields::text(*body, "text", text, why)) return refuse(res, 400, why);
        // Tested apart from the field's type, so that leaving "text" out is told from giving it a
        // wrong value.
        if (!body->contains("text")) return refuse(res, 400, "\"text\" is missing");
        const auto cmd = _grammar.parse(text, _roster.names(unix_now()));
        answer(res, 200, {{"cmd", cmd ? cmd->to_json() : Json(nullptr)}});
    });

    post("/reply", [this](const Request& req, Reply& res) {
        const auto body = object_body(req, res);
        if (!body) return;
        std::string why;
        const auto r = TalkRequest::from_json(*body, &why);
        if (!r) return refuse(res, 400, why);
        // The bot is learnt before the names are read for the answer below.
        _roster.learn(r->bot);
        const ReplyWriter writer(_grammar);
        // The fields that tell one request from another, joined for the seed; an absent text
        // counts as an empty one.
        const std::string key = r->bot + "|" + r->speaker + "|" + r->event + "|" + r->cmd + "|" + r->decision + "|" +
                                r->text.value_or("");
        answer(res, 200, {{"say", writer.reply(*r, _roster.names(unix_now()), next_seed(key))}});
    });

    post("/speak", [this](const Request& req, Reply& res) {
        const auto body = object_body(req, res);
        if (!body) return;
        std::string bot, text, why;
        // Stays -1 when the request names no skin, which below counts as not odd.
        int skin = -1;
        if (!json_fields::text(*body, "bot", bot, why) || !json_fields::text(*body, "text", text, why) ||
            !json_fields::integer(*body, "skin", skin, why))
            return refuse(res, 400, why);
        if (!body->contains("text")) return refuse(res, 400, "\"text\" is missing");
        // Checked after the fields, so a malformed request gets 400 even when there is no voice.
        if (!_voice.ready()) return refuse(res, 503, "no voice: espeak-ng is not available");
        _roster.learn(bot);
        // The second argument is true for odd skins only: 7 gives true, 4 and -1 give false.
        const auto bytes = _voice.speak(text, VoiceTraits::of(bot, skin >= 0 && skin % 2 == 1));
        res.status = 200;
        // The sound goes out as raw bytes, so answer() with its JSON is passed by.
        res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
    });

    post("/write", [this](const Request& req, Reply& res) {
        const auto body = object_body(req, res);
        if (!body) return;
        std::string why;
        const auto r = WriteRequest::from_json(*body, &why);
        if (!r) return refuse(res, 400, why);
        _roster.learn(r->bot);
        const auto post = PostWriter::write(*r, next_seed(r->bot + "|" + r->kind + "|" + r->speaker + "|" + r->thread));
        // A forum topic is answered with a title and a body, other kinds with a single text; the
        // caller must read the keys that go with the kind it sent.
        if (r->kind == "forum_topic")
            answer(res, 200, {{"title", post.title}, {"body", post.body}});
        else
            answer(res, 200, {{"text", post.text}});
    });

    // Replaces the server's empty default answer, so its own errors have the same {"error": ...}
    // form as refuse() gives. A status not listed here is worded "bad request", which covers the
    // 400 for a Transfer-Encoding header.
    s.fallback([](int status, Reply& res) {
        const char* why = status == 404   ? "no such route"
                          : status == 405 ? "method not allowed"
                          : status == 413 ? "the body is too large"
                                          : "bad request";
        answer(res, status, {{"error", why}});
    });
}
