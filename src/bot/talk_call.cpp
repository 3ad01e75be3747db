/*
 * Sends one blocking HTTP request and gathers the answer through streaming callbacks, so that the
 * body can be stopped at the cap while it arrives. make wraps that request in a callable which
 * starts a detached thread for each call and hands back a future. The thread and the future share
 * nothing but the promise's state.
 */
#include "bot/talk_call.h"

#include <httplib.h>

#include <memory>
#include <thread>

TalkAnswer TalkHttp::request(const std::string& host, int port, int timeout_s, const std::string& method,
                             const std::string& path, const std::string& body, const std::string& type) {
    httplib::Client client(host, port);
    client.set_connection_timeout(timeout_s, 0);
    client.set_read_timeout(timeout_s, 0);
    client.set_write_timeout(timeout_s, 0);
    TalkAnswer out;
    int status = 0;
    bool cut = false;
    // The status is noted as the headers come in, because a transfer stopped by the body callback
    // ends as an error with no response to read it from.
    const auto on_head = [&status](const httplib::Response& r) {
        status = r.status;
        return true;
    };
    const auto on_body = [&out, &cut](const char* data, size_t n) {
        // Never underflows, since the body is not grown past MAX_ANSWER. A body of exactly that
        // size is not cut.
        const size_t room = MAX_ANSWER - out.body.size();
        out.body.append(data, std::min(n, room));
        if (n > room) cut = true;
        // Returning false makes the client abandon the transfer.
        return !cut;
    };
    httplib::Request req;
    req.method = method;
    req.path = path;
    if (method != "GET") {
        req.body = body;
        req.set_header("Content-Type", type);
    }
    req.response_handler = on_head;
    req.content_receiver = [&on_body](const char* data, size_t n, uint64_t, uint64_t) { return on_body(data, n); };
    httplib::Result r = client.send(req);
    if (r) {
        out.status = r->status;
    } else if (cut && status == 200) {
        // Cut short on purpose: what arrived counts, up to the cap.
        out.status = status;
    } else {
        // Drops a partial body, so a broken transfer, or a cut one whose status isn't 200, reads
        // as no answer.
        out = {};
    }
    return out;
}

TalkCall TalkHttp::make(std::string host, int port, int timeout_s) {
    return [host = std::move(host), port, timeout_s](const std::string& method, const std::string& path,
                                                       const std::string& body, const std::string& type) {
        // A thread of its own that nobody joins: dropping the future (a bot
        // that quits) never waits for a slow service.
        auto done = std::make_shared<std::promise<TalkAnswer>>();
        std::future<TalkAnswer> answer = done->get_future();
        // Capturing by value copies the strings behind the references, which may be gone before
        // the thread runs. The shared pointer keeps the promise alive until the value is set.
        std::thread([=] { done->set_value(request(host, port, timeout_s, method, path, body, type)); }).detach();
        return answer;
    };
}
