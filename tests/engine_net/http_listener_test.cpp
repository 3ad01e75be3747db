// The listener with real sockets on 127.0.0.1, polled as its owner does.
#include "engine/net/http_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using engine::HttpListener;

namespace {

int dial(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // From another loopback address: the many ports these connections take
    // are then never the fixed ports other tests listen on at 127.0.0.1.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void say(int fd, const std::string& text) { ASSERT_EQ(::send(fd, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }

// True when the server closed the socket (the read sees the end) within the polls.
bool closed_by_peer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) return false;
    char c;
    return ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

struct Rig {
    std::unique_ptr<HttpListener> l = HttpListener::listen("127.0.0.1", 0, HttpListener::Limits{});
    double t = 0.0;
    std::vector<HttpListener::Request> got;
    void poll(int times = 20, double dt = 0.01) {
        for (int i = 0; i < times; ++i) {
            t += dt;
            for (auto& r : l->poll(t)) got.push_back(std::move(r));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

std::string read_all(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, size_t(n));
    return out;
}

}  // namespace

TEST(HttpListener, answers_a_head_that_comes_in_pieces_once_the_empty_line_is_there) {
    Rig rig;
    ASSERT_TRUE(rig.l);
    const int fd = dial(rig.l->port());
    say(fd, "GET /a HTTP/1.1\r\nHost: x");
    rig.poll();
    EXPECT_TRUE(rig.got.empty());
    say(fd, "\r\n\r");
    rig.poll();
    EXPECT_TRUE(rig.got.empty());
    say(fd, "\n");
    rig.poll();
    ASSERT_EQ(rig.got.size(), 1u);
    EXPECT_EQ(rig.got[0].head, "GET /a HTTP/1.1\r\nHost: x\r\n\r\n");
    rig.l->answer(rig.got[0].id, "HTTP/1.1 200 OK\r\n\r\nhi");
    rig.poll(2);
    EXPECT_EQ(read_all(fd), "HTTP/1.1 200 OK\r\n\r\nhi");
    EXPECT_EQ(rig.l->open_count(), 0u);
    ::close(fd);
}

TEST(HttpListener, waits_for_the_declared_body) {
    Rig rig;
    const int fd = dial(rig.l->port());
    say(fd, "POST /login HTTP/1.1\r\nContent-Length: 6\r\n\r\np=ab");
    rig.poll();
    EXPECT_TRUE(rig.got.empty());
    say(fd, "cd");
    rig.poll();
    ASSERT_EQ(rig.got.size(), 1u);
    EXPECT_EQ(rig.got[0].body, "p=abcd");
    ::close(fd);
}

// What one visitor may cost: an oversized head or body, a connection that
// never finishes its request, and connections beyond the open limit.
TEST(HttpListener, closes_what_is_too_big_too_slow_or_too_many) {
    Rig rig;
    const int big = dial(rig.l->port());
    std::string head = "GET / HTTP/1.1\r\nX: " + std::string(1 << 20, 'a');
    ::send(big, head.data(), head.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    const int body = dial(rig.l->port());
    say(body, "POST / HTTP/1.1\r\nContent-Length: 100000\r\n\r\n");
    const int odd = dial(rig.l->port());
    say(odd, "POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n");
    rig.poll();
    EXPECT_TRUE(closed_by_peer(big));
    EXPECT_TRUE(closed_by_peer(body));
    EXPECT_TRUE(closed_by_peer(odd));
    EXPECT_TRUE(rig.got.empty());

    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) idle.push_back(dial(rig.l->port()));
    rig.poll(5);
    EXPECT_EQ(rig.l->open_count(), 16u);
    int shut = 0;
    for (int fd : idle) shut += closed_by_peer(fd);
    EXPECT_EQ(shut, 24);
    // A whole request from a 17th visitor waits for room; the idle ones are
    // let go after their five seconds.
    rig.poll(1, 5.1);
    EXPECT_EQ(rig.l->open_count(), 0u);
    const int late = dial(rig.l->port());
    say(late, "GET / HTTP/1.1\r\n\r\n");
    rig.poll();
    EXPECT_EQ(rig.got.size(), 1u);
    for (int fd : idle) ::close(fd);
    for (int fd : {big, body, odd, late}) ::close(fd);
}

// Slow visitors that keep every place they can taken, each replaced as soon
// as it is dropped, from the operator's own address: each of the
// operator's whole requests still gets in and is answered.
TEST(HttpListener, a_slow_request_flood_does_not_keep_a_whole_request_out) {
    Rig rig;
    std::vector<int> slow(40, -1);
    auto refill = [&] {
        for (int& fd : slow) {
            if (fd >= 0 && !closed_by_peer(fd)) continue;
            if (fd >= 0) ::close(fd);
            fd = dial(rig.l->port());
            if (fd >= 0) ::send(fd, "GET / HTTP/1.1\r\nX-Slow: ", 25, MSG_NOSIGNAL);
        }
    };
    int answered = 0;
    const int ROUNDS = 48;
    for (int round = 0; round < ROUNDS; ++round) {
        refill();
        rig.poll(5, 0.05);
        const int op = dial(rig.l->port());
        say(op, "GET /op HTTP/1.1\r\n\r\n");
        for (int i = 0; i < 5; ++i) {
            rig.poll(1);
            for (const HttpListener::Request& r : rig.got) rig.l->answer(r.id, "HTTP/1.1 200 OK\r\n\r\nok");
            rig.got.clear();
        }
        pollfd p{op, POLLIN, 0};
        if (::poll(&p, 1, 200) == 1 && read_all(op).find("ok") != std::string::npos) ++answered;
        ::close(op);
    }
    EXPECT_EQ(answered, ROUNDS);
    EXPECT_LE(rig.l->open_count(), HttpListener::Limits{}.per_source_max);
    for (int fd : slow)
        if (fd >= 0) ::close(fd);
}

TEST(HttpListener, binds_loopback_only_and_refuses_a_bad_address) {
    EXPECT_FALSE(HttpListener::listen("not an address", 0, {}));
    auto a = HttpListener::listen("127.0.0.1", 0, {});
    ASSERT_TRUE(a);
    // The port is taken: a second listener on it fails instead of sharing it.
    EXPECT_FALSE(HttpListener::listen("127.0.0.1", a->port(), {}));
}
