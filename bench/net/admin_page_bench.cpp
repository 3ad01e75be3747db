// The admin page. BM_AdminRequest: one request head parsed, the home page of
// a server with 50 accounts, 300 events and a day of online samples built,
// and the answer framed. Goal: under 1 ms.
// BM_ServerFrameAdmin/N: one frame of a dedicated server whose admin page
// listens on 127.0.0.1, while a visitor asks it N times a second (0: none)
// for its home page over real sockets; the frame runs the Net node's tick
// and the page's poll. Goal: the frame with 100 requests a second within
// a few tenths of a millisecond of the one without. Measured on the shared
// 15-core machine (load about 16): BM_AdminRequest 90-150 us; the frame 57-66
// us without visitors and 155-175 us at 100 answered requests a second,
// against the 16.7 ms of a frame and the 66.7 ms between ticks.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/http_head.h"
#include "engine/net/loopback_transport.h"
#include "engine/scene/scene_tree.h"
#include "net/admin_page.h"
#include "net/net.h"
#include "temp_dir.h"

namespace {

struct Server {
    TempDir temp{"lv_admin_bench"};
    const std::filesystem::path& dir = temp.path();
    engine::LoopbackHub hub;
    engine::SceneTree tree;
    Net* net = nullptr;
    explicit Server(int admin_port) {
        Net::Config c;
        c.args = {"--server", "--world=" + (dir / "w.json").string(), "--admin-pass=bench"};
        c.listen = [this](int) -> std::unique_ptr<engine::NetTransport> { return hub.listen(); };
        c.user_dir = dir;
        c.admin_port = admin_port;
        net = static_cast<Net*>(tree.root()->add_child(std::make_unique<Net>(std::move(c))));
        for (int i = 1; i <= 50; ++i) net->world.accounts.add("Игрок " + std::to_string(i), "k");
        for (int i = 0; i < ServerAdmin::EVENTS_MAX; ++i) net->admin().log_event("выдано Игрок: Камень x" + std::to_string(i));
        for (int i = 0; i < Net::ONLINE_MAX; ++i) net->online_log.emplace_back(1.8e9 + 60.0 * i, i % 40);
    }
};

void BM_AdminRequest(benchmark::State& state) {
    engine::ScopedLogCapture quiet([](engine::LogLevel, std::string_view) {});
    Server s(0);
    AdminPage page(s.net, {"bench", "", ""}, 27080, {});
    // A session to send, through the login form's own token.
    const std::string form =
        page.handle(engine::HttpHead::parse("GET /login HTTP/1.1\r\nHost: 127.0.0.1:27080\r\n\r\n"), "").body;
    const std::string mark = "name=\"t\" value=\"";
    const size_t at = form.find(mark) + mark.size();
    const AdminPage::Answer in = page.handle(
        engine::HttpHead::parse("POST /login HTTP/1.1\r\nHost: 127.0.0.1:27080\r\n\r\n"),
        "p=bench&t=" + form.substr(at, form.find('"', at) - at));
    if (in.cookie.empty()) state.SkipWithError("no session");
    const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:27080\r\nUser-Agent: bench\r\nAccept: text/html\r\n"
                             "Cookie: theme=dark; s=" + in.cookie + "\r\n\r\n";
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = AdminPage::frame(page.handle(engine::HttpHead::parse(head), ""));
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["answer_kb"] = double(bytes) / 1024.0;
}

// A visitor on its own thread: one whole request a connection, read to the end.
void visit(int port, int per_second, const std::atomic<bool>& stop, std::atomic<int>& answered) {
    const auto gap = std::chrono::microseconds(1000000 / std::max(per_second, 1));
    auto next = std::chrono::steady_clock::now();
    const std::string req = "GET /login HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    while (!stop) {
        next += gap;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The server stops framing when the measurement ends: a read waits a second at most.
        const timeval wait{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
            ::send(fd, req.data(), req.size(), MSG_NOSIGNAL);
            char buf[4096];
            ssize_t n = 0, got = 0;
            while (!stop && (n = ::recv(fd, buf, sizeof buf, 0)) > 0) got += n;
            if (got > 0) ++answered;
        }
        ::close(fd);
        std::this_thread::sleep_until(next);
    }
}

void BM_ServerFrameAdmin(benchmark::State& state) {
    engine::ScopedLogCapture quiet([](engine::LogLevel, std::string_view) {});
    const int per_second = int(state.range(0));
    Server s(34026);
    s.tree.frame(1.0 / 60.0);  // boots the server scene and its page
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    // Four visitors: a page waits for the next frame, so one alone could not ask 100 times a second.
    std::vector<std::thread> visitors;
    if (per_second > 0)
        for (int k = 0; k < 4; ++k) visitors.emplace_back(visit, 34026, per_second / 4, std::cref(stop), std::ref(answered));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.tree.frame(1.0 / 60.0);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(16000));  // the server loop's frame rate
        state.ResumeTiming();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["answers_per_s"] = double(answered) / seconds;
    stop = true;
    for (std::thread& v : visitors) v.join();
}

}  // namespace

BENCHMARK(BM_AdminRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServerFrameAdmin)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);
