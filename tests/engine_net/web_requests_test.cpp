// Web requests off the frame: which addresses they read, and a request
// answered by a local server.
#include "engine/net/web_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <httplib.h>

namespace {

engine::WebRequests::Ask ask(std::string url, double timeout = 10.0) {
    engine::WebRequests::Ask a;
    a.url = std::move(url);
    a.timeout = timeout;
    return a;
}

// Collects every 5 ms until something is there or the time is up, then returns that first batch.
// An empty result means nothing finished in time, so callers check the size before reading an
// entry.
std::vector<engine::WebRequests::Done> wait_for(engine::WebRequests& w, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<engine::WebRequests::Done> got;
    while (got.empty() && std::chrono::steady_clock::now() < until) {
        got = w.collect();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
}

}  // namespace

TEST(WebRequests, reads_http_and_https_addresses_and_nothing_else) {
    const struct {
        const char* url;
        const char* host;
    } cases[] = {{"http://forum.example/t?x=1", "forum.example"},
                 {"https://forum.example:8443/topics", "forum.example"},
                 {"https://forum.example", "forum.example"},
                 {"ftp://forum.example/", ""},
                 {"httpsx://forum.example/", ""},
                 {"http://", ""},
                 {"forum.example/path", ""}};
    // An empty host means the address is refused. The scheme must match whole, so "httpsx" fails,
    // and a port or path is cut off the host.
    for (const auto& k : cases) EXPECT_EQ(engine::WebRequests::host_of(k.url), k.host) << k.url;
    engine::WebRequests w;
    // Id 0 means the request was never started. It also leaves no result behind, which the count
    // of one below confirms.
    EXPECT_EQ(w.start(ask("ftp://127.0.0.1/")), 0u);
    // A secure address is started like any other (nobody listens there).
    EXPECT_NE(w.start(ask("https://127.0.0.1:1/", 2.0)), 0u);
    // Waits longer than the request's own timeout of 2 seconds, so even a request that runs into
    // it is reported in time.
    const auto done = wait_for(w, 5.0);
    ASSERT_EQ(done.size(), 1u);
    // A failed request still comes back as a finished one, with answered left false.
    EXPECT_FALSE(done[0].answered);
}

TEST(WebRequests, a_local_server_answers_off_the_frame) {
    httplib::Server srv;
    srv.Get("/topics", [](const httplib::Request& r, httplib::Response& res) {
        res.set_content("[\"" + r.get_param_value("q") + "\"]", "application/json");
    });
    // The port is bound before the thread starts, so the address is known when the request is
    // built.
    const int port = srv.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread run([&srv] { srv.listen_after_bind(); });
    engine::WebRequests w;
    const uint64_t id = w.start(ask("http://127.0.0.1:" + std::to_string(port) + "/topics?q=day", 5.0));
    ASSERT_NE(id, 0u);
    const auto done = wait_for(w, 5.0);
    // The thread stays inside listen_after_bind until the server is stopped, so joining first
    // would wait forever.
    srv.stop();
    run.join();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, id);
    EXPECT_TRUE(done[0].answered);
    EXPECT_EQ(done[0].status, 200);
    EXPECT_EQ(done[0].body, "[\"day\"]");
}
