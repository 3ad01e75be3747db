/*
 * Runs each HTTP request on a detached thread and gathers the results for the owner to pick up.
 * start checks the address, counts the request as running and launches the thread, which later
 * moves its result into the shared list that collect empties. The mutex guards that list and the
 * running count.
 */
#include "engine/net/web_requests.h"

#include <string_view>

#include <httplib.h>

#include <cmath>
#include <mutex>
#include <thread>

namespace engine {

// Held by the owner and by each worker thread, so a thread that outlives the owner still has
// somewhere to put its result.
struct WebRequests::Shared {
    std::mutex m;
    std::vector<Done> done;
    size_t running = 0;
};

namespace {

struct Parts {
    std::string origin;  // scheme://host[:port]
    std::string path;    // with the query, "/" at least
};

bool split(const std::string& url, Parts& out) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string_view name(url.data(), scheme);
    if (name != "http" && name != "https") return false;
    const size_t slash = url.find('/', scheme + 3);
    out.origin = url.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    return out.origin.size() > scheme + 3;
}

}  // namespace

WebRequests::WebRequests() : _shared(std::make_shared<Shared>()) {}
WebRequests::~WebRequests() = default;

std::string WebRequests::host_of(const std::string& url) {
    Parts p;
    if (!split(url, p)) return {};
    std::string host = p.origin.substr(p.origin.find("://") + 3);
    return host.substr(0, host.find(':'));
}

uint64_t WebRequests::start(Ask ask) {
    Parts parts;
    if (!split(ask.url, parts)) return 0;
    const uint64_t id = _next++;
    {
        // Counted before the thread exists, so the worker's decrement cannot come first.
        std::lock_guard<std::mutex> lock(_shared->m);
        ++_shared->running;
    }
    std::thread([shared = _shared, ask = std::move(ask), parts = std::move(parts), id] {
        Done d;
        d.id = id;
        httplib::Client client(parts.origin);
        // Whole seconds and the rest in microseconds: 2.5 becomes 2 and 500000. Connecting,
        // reading and writing each get this limit.
        const time_t whole = time_t(ask.timeout);
        const time_t micro = time_t((ask.timeout - double(whole)) * 1e6);
        client.set_connection_timeout(whole, micro);
        client.set_read_timeout(whole, micro);
        client.set_write_timeout(whole, micro);
        httplib::Headers headers(ask.headers.begin(), ask.headers.end());
        httplib::Result r = ask.post ? client.Post(parts.path, headers, ask.body, "application/x-www-form-urlencoded")
                                     : client.Get(parts.path, headers);
        // Any HTTP response counts as answered, a 404 included.
        if (r) {
            d.answered = true;
            d.status = r->status;
            d.body = r->body;
        }
        // One lock covers both changes, so a request is never seen as neither running nor done.
        std::lock_guard<std::mutex> lock(shared->m);
        --shared->running;
        shared->done.push_back(std::move(d));
    }).detach();
    return id;
}

std::vector<WebRequests::Done> WebRequests::collect() {
    std::lock_guard<std::mutex> lock(_shared->m);
    std::vector<Done> out;
    // Results come in the order they finished, which may differ from the order of start.
    out.swap(_shared->done);
    return out;
}

size_t WebRequests::running() const {
    std::lock_guard<std::mutex> lock(_shared->m);
    return _shared->running;
}

}  // namespace engine
