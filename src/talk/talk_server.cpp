/*
 * Runs HTTP routes on worker threads while a single thread does the network work. serve() polls
 * the listener, queues what arrived as jobs and sends finished answers; work() takes a job, has
 * respond() build the answer and hands it back through _done. The mutex _m guards both queues, and
 * an eventfd wakes the serving thread when an answer is ready. Routes, guard and fallback are read
 * without a lock, so they must be set before serve(), as must a successful bind().
 */
#include "talk/talk_server.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/core/log.h"

namespace talk_http {

namespace {

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// The steady clock does not jump when the system time is set, so the listener's deadlines do not
// shift with it.
double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Non-blocking, because serve() reads the counter on each round even when no worker has written to
// it. If the eventfd cannot be made the descriptor stays -1, its uses are skipped, and answers go
// out when the listener's wait ends.
Server::Server(Options options) : _options(std::move(options)), _wake_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    _fallback = [](int status, Reply& r) {
        r.status = status;
        r.set_content("", "text/plain");
    };
}

Server::~Server() {
    // stop() only raises the flag and waits for nothing, so a serve() running on another thread
    // must have returned before the server is destroyed.
    stop();
    if (_wake_fd >= 0) ::close(_wake_fd);
}

void Server::route(const std::string& method, const std::string& path, Handler handler) {
    // Registering the same method and path again replaces the earlier handler.
    _routes[path][method] = std::move(handler);
}

bool Server::bind(const std::string& address, int port) {
    engine::HttpListener::Limits limits = _options.limits;
    _listener = engine::HttpListener::listen(address, port, limits);
    return _listener != nullptr;
}

std::string Server::frame(const Reply& reply) {
    std::string out = engine::strf("HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\nConnection: close\r\n\r\n",
                                   reply.status, reason(reply.status), reply.type.c_str(), reply.body.size());
    out += reply.body;
    return out;
}

std::string Server::respond(const Job& job) const {
    Request req;
    req.head = engine::HttpHead::parse(job.head);
    req.method = req.head.method;
    req.path = req.head.path;
    req.body = job.body;
    Reply reply;
    // The checks run in a fixed order: size, transfer encoding, guard, path, method. A body over
    // the limit therefore gets 413 without the guard being asked, and a refused request does not
    // learn whether its path exists.
    if (job.too_large) {
        _fallback(413, reply);
        return frame(reply);
    }
    // A body this server would not read whole is never taken in part.
    if (req.has_header("Transfer-Encoding")) {
        _fallback(400, reply);
        return frame(reply);
    }
    if (_guard && _guard(req, reply)) return frame(reply);
    const auto path = _routes.find(req.path);
    if (path == _routes.end()) {
        _fallback(404, reply);
        return frame(reply);
    }
    const auto method = path->second.find(req.method);
    if (method == path->second.end()) {
        _fallback(405, reply);
        return frame(reply);
    }
    method->second(req, reply);
    return frame(reply);
}

void Server::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_m);
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            // Stopping comes before queued work: jobs still in the queue are dropped unanswered.
            if (_stop) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Run without the lock, so that handlers work in parallel; what they share must stand
        // concurrent use.
        std::string bytes = respond(job);
        {
            std::lock_guard<std::mutex> lock(_m);
            // The answer is stored before the eventfd is written, so the serving thread finds it
            // once woken.
            _done.emplace_back(job.id, std::move(bytes));
        }
        // A counter that cannot take more is readable still: the write may fail.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t wrote = _wake_fd >= 0 ? ::write(_wake_fd, &one, sizeof one) : 0;
    }
}

void Server::serve() {
    if (!_listener) return;
    std::vector<std::thread> workers;
    for (int k = 0; k < std::max(1, _options.workers); ++k) workers.emplace_back([this] { work(); });
    while (!_stop) {
        std::vector<engine::HttpListener::Request> got = _listener->poll(steady_seconds());
        std::vector<std::pair<uint64_t, std::string>> done;
        {
            std::lock_guard<std::mutex> lock(_m);
            for (engine::HttpListener::Request& r : got) _jobs.push_back({r.id, std::move(r.head), std::move(r.body), r.too_large});
            // Swapping empties _done in one short step, and the answers are then sent without
            // holding up the workers.
            done.swap(_done);
        }
        if (!got.empty()) _wake.notify_all();
        for (auto& [id, bytes] : done) _listener->answer(id, std::move(bytes));
        // Until something comes; the short limit lets stop() and the
        // listener's deadlines be seen.
        _listener->wait(20, _wake_fd);
        // Reading resets the counter, or the next wait would return at once. An answer stored just
        // before this read is not lost, since the next round swaps _done again.
        uint64_t woken = 0;
        [[maybe_unused]] const ssize_t read = _wake_fd >= 0 ? ::read(_wake_fd, &woken, sizeof woken) : 0;
    }
    {
        // stop() sets the flag without the lock. Setting it again under the lock keeps a worker
        // from testing the old value and falling asleep just after the notify, which would hang
        // the join below.
        std::lock_guard<std::mutex> lock(_m);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& w : workers) w.join();
}

}  // namespace talk_http
