#pragma once
// The talk service: a local HTTP program beside the bot processes, on the
// loopback interface only. Routes (bodies UTF-8, JSON unless said):
//   GET  /health  → {"ok", "bots": nicknames of this machine's bot records, "hear", "speak"}
//   POST /hear    raw voice codec bytes of one utterance → {"text", "cmd"?}
//   POST /parse   {"text"} → {"cmd": BotCommand or null}
//   POST /reply   TalkRequest → {"say"} ("" = stay silent)
//   POST /speak   {"bot", "text", "skin"?} → voice codec bytes (octet-stream)
//   POST /write   WriteRequest → {"text"}, or {"title", "body"} for "forum_topic"
// A body that is not JSON, not an object or has a field of the wrong type is
// answered 400 {"error"}; a body above MAX_BODY 413; another method 405.
// Only requests naming Host 127.0.0.1 or localhost with the service's port
// and no Origin are served (403), and a POST must say application/json
// (application/octet-stream for /hear) or it is refused with 415, so a web
// page in a local browser can neither call it nor read it.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "talk/bot_roster.h"
#include "talk/espeak_voice.h"
#include "talk/hearing.h"
#include "talk/request_grammar.h"

#include "talk/talk_server.h"

class TalkService {
public:
    static constexpr int DEFAULT_PORT = 8765;
    static constexpr const char* HOST = "127.0.0.1";
    // An utterance is at most 15 s of voice (120000 bytes); texts are short.
    static constexpr size_t MAX_BODY = 1 << 20;
    // Bots on one machine share the service: requests of several bots run
    // at once (a line spoken, an utterance heard).
    static constexpr int WORKERS = 8;
    // What one connection may make the service hold: a head of 8 KiB and a
    // body of MAX_BODY, for at most OPEN_MAX connections at once.
    static constexpr size_t HEAD_MAX = 8192;
    static constexpr size_t OPEN_MAX = 32;

    struct Options {
        int port = DEFAULT_PORT;
        std::filesystem::path bot_records;  // the shared "bots" folder of the user data folder
        // What turns an utterance into text; the built-in Hearing when empty
        // (the program uses that). A recogniser given here replaces it.
        std::function<std::string(std::string_view voice_bytes)> recognise;
    };

    explicit TalkService(Options options);
    ~TalkService();

    // Binds the port; false (logged) when it cannot be bound.
    bool bind();
    // Serves until stop(); call after bind().
    void serve();
    void stop();

    // Why a request is refused before its route runs ("host", "origin",
    // "content type"), or empty. `origin`: the Origin header when sent.
    static std::string refusal(const std::string& method, const std::string& path, const std::string& host,
                               const std::string* origin, const std::string& content_type, int port);

private:
    void install_routes();
    static talk_http::Server::Options server_options();
    uint64_t next_seed(const std::string& key);

    Options _options;
    std::unique_ptr<talk_http::Server> _server;
    RequestGrammar _grammar;
    EspeakVoice _voice;
    Hearing _hearing;
    BotRoster _roster;
    std::atomic<uint64_t> _serial{0};
};
