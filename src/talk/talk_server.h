#pragma once
// The talk service's HTTP side: the engine's bounded listener, polled on
// the serving thread, with a small pool of workers that run the routes. The
// listener bounds what one connection may cost before any route runs (the
// head's size and time, the body's size, the connections open), so a head
// line that never ends costs its 8 KiB and is closed. One request a
// connection, answered and closed.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_head.h"
#include "engine/net/http_listener.h"


namespace talk_http {

struct Request {
    std::string method, path;
    engine::HttpHead head;
    std::string body;
    std::string header(std::string_view name) const { return head.header(name).value_or(""); }
    bool has_header(std::string_view name) const { return head.header(name).has_value(); }
};

struct Reply {
    int status = 200;
    std::string type = "application/json";
    std::string body;
    void set_content(std::string bytes, std::string content_type) {
        body = std::move(bytes);
        type = std::move(content_type);
    }
};

// A route's work: fills the reply.
using Handler = std::function<void(const Request&, Reply&)>;
// Runs before the route: true when it answered the request itself.
using Guard = std::function<bool(const Request&, Reply&)>;
// The answer to what no route takes (404, 405), to a body above the limit
// (413) and to a request that cannot be read (400).
using Fallback = std::function<void(int status, Reply&)>;

class Server {
public:
    struct Options {
        engine::HttpListener::Limits limits;
        int workers = 8;
    };
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    void route(const std::string& method, const std::string& path, Handler handler);
    void guard(Guard g) { _guard = std::move(g); }
    void fallback(Fallback f) { _fallback = std::move(f); }

    bool bind(const std::string& address, int port);
    // Serves until stop() (from any thread).
    void serve();
    void stop() { _stop = true; }

    // The whole answer on the wire.
    static std::string frame(const Reply& reply);

private:
    struct Job {
        uint64_t id = 0;
        std::string head, body;
        bool too_large = false;
    };
    void work();
    std::string respond(const Job& job) const;

    Options _options;
    std::unique_ptr<engine::HttpListener> _listener;
    std::map<std::string, std::map<std::string, Handler>> _routes;  // path -> method -> handler
    Guard _guard;
    Fallback _fallback;
    std::atomic<bool> _stop{false};
    std::mutex _m;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<std::pair<uint64_t, std::string>> _done;
    int _wake_fd = -1;  // written when an answer is done, so the serving thread writes it at once
};

}  // namespace talk_http
