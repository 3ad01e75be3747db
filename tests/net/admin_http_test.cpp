// The admin page of a real dedicated server process (run_server, its loop,
// ENet and the page's listener on 127.0.0.1), called by a real HTTP client
// while a real player's program is connected.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "engine/net/http_head.h"
#include "net_rig.h"
#include "server_process.h"

namespace fs = std::filesystem;
using engine::HttpForm;
using engine::Json;

namespace {

const std::string PASS = "Тайна-42";
const std::string WIPE = "ключ вайпа";
const std::string SITE = "сайт+7&x";

struct Gamer {
    NetPeer peer;
    Net* net = nullptr;
    bool in = false;
    Gamer(const fs::path& home, int port, const std::string& nick) {
        fs::create_directories(home);
        Net::Config c;
        c.user_dir = home;
        net = static_cast<Net*>(peer.tree.root()->add_child(std::make_unique<Net>(std::move(c))));
        net->connected.connect([this] { in = true; });
        net->join("127.0.0.1", port, nick);
    }
    void frame() { peer.tree.frame(1.0 / 60.0); }
};

// One HTTP client; the player's program keeps running its frames while a
// request is under way, as it would beside a browser.
struct Admin {
    httplib::Client http;
    std::vector<Gamer*> players;
    std::string cookie;
    explicit Admin(int port) : http("127.0.0.1", port) {
        http.set_read_timeout(10, 0);
        http.set_keep_alive(false);
    }
    template <class F>
    httplib::Result pump(F call) {
        auto fut = std::async(std::launch::async, call);
        while (fut.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            for (Gamer* p : players) p->frame();
        return fut.get();
    }
    httplib::Headers headers() const {
        httplib::Headers h;
        if (!cookie.empty()) h.emplace("Cookie", "theme=dark; s=" + cookie);
        return h;
    }
    httplib::Result get(const std::string& path) {
        return pump([&] { return http.Get(path, headers()); });
    }
    httplib::Result post(const std::string& path, const std::string& form) {
        return pump([&] { return http.Post(path, headers(), form, "application/x-www-form-urlencoded"); });
    }
    Json json(const std::string& path, int status = 200) { return json_of(get(path), path, status); }
    // A site call that changes the game: its fields and key in a POST body.
    Json json_post(const std::string& path, const std::string& form, int status = 200) {
        return json_of(post(path, form), path, status);
    }
    Json json_of(const httplib::Result& r, const std::string& path, int status) {
        EXPECT_TRUE(r) << path;
        if (!r) return Json();
        EXPECT_EQ(r->status, status) << path;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json; charset=utf-8") << path;
        return Json::parse(r->body, nullptr, false);
    }
};

std::string key_q() { return "key=" + HttpForm::encode(SITE); }

// The value of the first hidden "t" field of a page: the form token.
std::string token_in(const std::string& html) {
    const std::string mark = "name=\"t\" value=\"";
    const size_t at = html.find(mark);
    if (at == std::string::npos) return {};
    return html.substr(at + mark.size(), html.find('"', at + mark.size()) - at - mark.size());
}

bool wait_until(double seconds, const std::function<bool()>& step) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (step()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::vector<fs::path> json_files_with(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
    return out;
}

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `wait`: the connect completes before this returns; else it goes on in the background.
int dial(int port, bool wait = true) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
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
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && (wait || errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server sends back on a raw connection until it closes (or 8 s).
std::string answer_of(int fd) {
    std::string out;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 8000) == 1) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    return out;
}

struct Server {
    TestDir dir;
    ServerProcess proc;
    bool start(int admin_port, std::vector<std::string> extra) {
        proc.admin_port = admin_port;
        std::vector<std::string> args = {"--server", "--world=" + (dir.path / "w.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return proc.start(dir.path, args) &&
               proc.wait_for("[admin] служебный вход на 127.0.0.1:" + std::to_string(admin_port), 10.0);
    }
};

}  // namespace

// Every route in the order the page tries them, with a player in the game
// whose nickname holds markup.
TEST(AdminHttp, a_real_client_walks_every_route_of_a_real_server) {
    Server s;
    ASSERT_TRUE(s.start(24021, {"--admin-pass=" + PASS, "--wipe-key=" + WIPE, "--site-key=" + SITE})) << s.proc.log();
    Gamer p(s.dir.path / "player", s.proc.port, "<b>Жук</b>");
    ASSERT_TRUE(wait_until(10.0, [&] {
        p.frame();
        return p.in;
    }));
    Admin a(24021);
    a.players.push_back(&p);
    const int64_t acc = p.net->account;
    const std::string accs = std::to_string(acc);

    // /verify: the site key first, then the account's own key.
    EXPECT_EQ(a.json("/verify?key=wrong&acc=" + accs, 403), (Json{{"ok", false}, {"why", "ключ"}}));
    EXPECT_EQ(a.json("/verify?" + key_q() + "&acc=" + accs + "&code="),
              (Json{{"ok", false}, {"acc", 0}, {"nick", ""}, {"banned", false}}));
    EXPECT_EQ(a.json("/verify?" + key_q() + "&acc=" + accs + "&code=" + p.net->account_key),
              (Json{{"ok", true}, {"acc", acc}, {"nick", "<b>Жук</b>"}, {"banned", false}}));
    // /api with the key; without it the request goes on to the session check.
    const Json figures = a.json("/api?" + key_q());
    EXPECT_EQ(figures["online"], Json::array({"<b>Жук</b>"}));
    EXPECT_EQ(figures["players_total"], 1);
    auto no_session = a.get("/api");
    ASSERT_TRUE(no_session);
    EXPECT_EQ(no_session->status, 401);
    EXPECT_NE(no_session->body.find("name=\"p\""), std::string::npos);
    // /g/ with and without the key.
    EXPECT_EQ(a.json("/g/players?key=nope", 403), (Json{{"ok", false}, {"msg", "ключ"}}));
    const Json players = a.json("/g/players?" + key_q());
    ASSERT_EQ(players["players"].size(), 1u);
    const int peer = players["players"][0]["peer"].get<int>();
    EXPECT_GT(peer, 0);
    EXPECT_EQ(players["players"][0]["online"], true);
    EXPECT_EQ(a.json("/g/dance?" + key_q())["msg"], "Неизвестный запрос");

    // /login: the form; a password in the query is never taken; a wrong
    // one is said; the right one in the POST body gives the session.
    auto form = a.get("/login?p=" + HttpForm::encode(PASS));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200);
    EXPECT_FALSE(form->has_header("Set-Cookie"));
    EXPECT_NE(form->body.find("method=\"post\""), std::string::npos);
    const std::string login_t = "&t=" + token_in(form->body);
    auto wrong = a.post("/login", "p=nope" + login_t);
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->body.find("Неверный пароль"), std::string::npos);
    EXPECT_FALSE(wrong->has_header("Set-Cookie"));
    auto in = a.post("/login", "p=" + HttpForm::encode(PASS) + login_t);
    ASSERT_TRUE(in);
    const std::string set = in->get_header_value("Set-Cookie");
    ASSERT_EQ(set.rfind("s=", 0), 0u) << set;
    EXPECT_NE(set.find("; Path=/; HttpOnly; SameSite=Strict; Max-Age=3600"), std::string::npos) << set;
    const std::string token = set.substr(2, set.find(';') - 2);
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);

    // Every other path needs the session.
    auto home_out = a.get("/");
    ASSERT_TRUE(home_out);
    EXPECT_EQ(home_out->status, 401);
    a.cookie = token;
    auto home = a.get("/");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->status, 200);
    EXPECT_NE(home->body.find("&lt;b&gt;Жук&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(home->body.find("<b>Жук</b>"), std::string::npos);
    const std::string t = "t=" + token_in(home->body);
    EXPECT_NE(home->body.find("action=\"/kick\""), std::string::npos);
    EXPECT_NE(home->body.find("name=\"id\" value=\"" + std::to_string(peer) + "\""), std::string::npos);
    EXPECT_EQ(a.json("/api")["players_total"], 1);

    // /kick: the player's program is put out by the server.
    auto kicked = a.post("/kick", t + "&id=" + std::to_string(peer));
    ASSERT_TRUE(kicked);
    EXPECT_EQ(kicked->status, 200);
    EXPECT_TRUE(wait_until(5.0, [&] {
        p.frame();
        return !p.net->is_net();
    }));
    EXPECT_EQ(p.net->last_reject, "Вас отключил администратор: решение администратора");
    a.players.clear();
    EXPECT_EQ(a.json_post("/g/kick", key_q() + "&id=" + std::to_string(peer))["msg"], "Игрок уже не в игре");
    // /unban and /ban; "+" reads as a blank (sent raw: the client library
    // would escape it).
    const int raw = dial(24021);
    const std::string ban_form = t + "&acc=" + accs + "&why=по+правилам";
    const std::string ban_req = "POST /ban HTTP/1.1\r\nHost: 127.0.0.1:24021\r\nCookie: s=" + token +
                                "\r\nContent-Length: " + std::to_string(ban_form.size()) + "\r\n\r\n" + ban_form;
    ::send(raw, ban_req.data(), ban_req.size(), MSG_NOSIGNAL);
    const std::string banned = answer_of(raw);
    ::close(raw);
    EXPECT_EQ(banned.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(banned.find("action=\"/unban\""), std::string::npos);
    EXPECT_EQ(a.json("/verify?" + key_q() + "&acc=" + accs)["banned"], true);
    auto unbanned = a.post("/unban", t + "&acc=" + accs);
    ASSERT_TRUE(unbanned);
    EXPECT_NE(unbanned->body.find("action=\"/ban\""), std::string::npos);
    // /grant.
    auto too_many = a.post("/grant", t + "&acc=" + accs + "&item=101&n=10000");
    ASSERT_TRUE(too_many);
    EXPECT_NE(too_many->body.find("<p class=\"note\">Неразумное количество</p>"), std::string::npos);
    auto granted = a.post("/grant", t + "&acc=" + accs + "&item=101&n=5");
    ASSERT_TRUE(granted);
    EXPECT_NE(granted->body.find("<p class=\"note\">Выдано</p>"), std::string::npos);
    // /backup.
    auto backup = a.post("/backup", t);
    ASSERT_TRUE(backup);
    EXPECT_NE(backup->body.find("Копия снята"), std::string::npos);
    EXPECT_EQ(json_files_with(s.dir.path, "server_world-copy-").size(), 1u);
    // /wipe: the key in a POST body only, then the confirmation word.
    struct Step {
        bool post;
        std::string form;
        std::string note;
    };
    const Step steps[] = {
        {false, t + "&w=" + HttpForm::encode(WIPE) + "&do=СТЕРЕТЬ", "Действие принимается только запросом POST"},
        {true, t + "&w=wrong&do=" + HttpForm::encode("СТЕРЕТЬ"), "Ключ вайпа не подошёл"},
        {true, t + "&w=" + HttpForm::encode(WIPE), "Нужно подтверждение: добавьте do=СТЕРЕТЬ"},
        {true, t + "&w=" + HttpForm::encode(WIPE) + "&do=" + HttpForm::encode("СТЕРЕТЬ"),
         "Стёрто: мир. Копия прежнего мира сохранена"},
    };
    for (const Step& st : steps) {
        auto r = st.post ? a.post("/wipe", st.form) : a.get("/wipe?" + st.form);
        ASSERT_TRUE(r);
        EXPECT_NE(r->body.find(st.note), std::string::npos) << st.note;
    }
    EXPECT_EQ(json_files_with(s.dir.path, "-до-вайпа-").size(), 1u);
    // The online chart and the event log.
    const Json online = a.json("/g/online?" + key_q());
    ASSERT_GE(online["log"].size(), 1u);
    const Json events = a.json("/g/events?" + key_q());
    std::vector<std::string> texts;
    for (const Json& e : events["events"]) texts.push_back(e[1].get<std::string>());
    for (const std::string& want : std::vector<std::string>{"выгнан <b>Жук</b>: решение администратора",
                                   "забанен <b>Жук</b> (номер " + accs + "): по правилам",
                                   "разбанен <b>Жук</b> (номер " + accs + ")", "выдано <b>Жук</b>: "})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(want, 0) == 0; }))
            << want;
    auto last = a.get("/");
    ASSERT_TRUE(last);
    EXPECT_NE(last->body.find("<div class=\"chart\"><div style=\"height:"), std::string::npos);
    EXPECT_NE(last->body.find("выгнан &lt;b&gt;Жук&lt;/b&gt;: решение администратора"), std::string::npos);
    // The site's wipe of the world and the players.
    EXPECT_EQ(a.json_post("/g/wipe", key_q() + "&w=" + HttpForm::encode(WIPE) + "&do=" + HttpForm::encode("СТЕРЕТЬ") +
                                         "&all=1")["msg"],
              "Стёрто: мир и все игроки. Копия прежнего мира сохранена");
    EXPECT_EQ(a.json("/api?" + key_q())["players_total"], 0);

    // No secret is in the log, the world file or a copy.
    EXPECT_EQ(s.proc.stop(), 0);
    std::vector<std::string> places = {s.proc.log()};
    for (const auto& e : fs::directory_iterator(s.dir.path))
        if (e.is_regular_file()) places.push_back(file_text(e.path()));
    for (const std::string& text : places)
        for (const std::string& secret : {PASS, WIPE, SITE, token}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

// The safe form of the page: the loopback host only, five failed logins a
// minute, heads and connections bounded, and bad text read harmlessly.
TEST(AdminHttp, refuses_what_a_hostile_visitor_sends) {
    Server s;
    ASSERT_TRUE(s.start(24022, {"--admin-pass=" + PASS, "--site-key=" + SITE})) << s.proc.log();
    Admin a(24022);

    // Another site's page that makes the browser call here names its own host.
    for (const std::string& host : std::vector<std::string>{"evil.example:24022", "127.0.0.1", "localhost:80", "127.0.0.1:24022.evil"}) {
        auto r = a.pump([&] { return a.http.Get("/verify?" + key_q(), {{"Host", host}}); });
        ASSERT_TRUE(r) << host;
        EXPECT_EQ(r->status, 403) << host;
        EXPECT_EQ(r->body.find("\"ok\""), std::string::npos) << host;
    }
    auto local = a.pump([&] { return a.http.Get("/verify?" + key_q(), {{"Host", "localhost:24022"}}); });
    ASSERT_TRUE(local);
    EXPECT_EQ(local->status, 200);

    // Invalid escapes read as text; "%zz" is no number.
    EXPECT_EQ(a.json_post("/g/ban", key_q() + "&acc=%zz")["msg"], "Нет такого игрока");
    EXPECT_EQ(a.json("/g/players?key=%ZZ%", 403)["msg"], "ключ");
    EXPECT_EQ(a.json("/verify?" + key_q() + "&acc=%C0%AF&code=%FF%FE")["ok"], false);

    // Five failed logins a minute, then even the right password waits.
    auto login_form = a.get("/login");
    ASSERT_TRUE(login_form);
    const std::string login_t = "&t=" + token_in(login_form->body);
    for (int i = 0; i < 5; ++i) {
        auto r = a.post("/login", "p=guess" + std::to_string(i) + login_t);
        ASSERT_TRUE(r);
        EXPECT_NE(r->body.find("Неверный пароль"), std::string::npos);
    }
    auto blocked = a.post("/login", "p=" + HttpForm::encode(PASS) + login_t);
    ASSERT_TRUE(blocked);
    EXPECT_NE(blocked->body.find("Слишком много попыток"), std::string::npos);
    EXPECT_FALSE(blocked->has_header("Set-Cookie"));

    // A head of 1 MB is closed without an answer.
    const int big = dial(24022);
    const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:24022\r\nX-Pad: " + std::string(1 << 20, 'a') + "\r\n\r\n";
    ::send(big, head.data(), head.size(), MSG_NOSIGNAL);
    EXPECT_EQ(answer_of(big), "");
    ::close(big);

    // A thousand idle connections: beyond 16 each is closed at once, the
    // rest after their five seconds; the server goes on answering.
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i) idle.push_back(dial(24022, false));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(wait_until(8.0, [&] {
        auto r = a.get("/verify?" + key_q());
        return r && r->status == 200;
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(8));
    for (int fd : idle)
        if (fd >= 0) ::close(fd);
    // The server is still whole and stops cleanly.
    EXPECT_EQ(s.proc.stop(), 0) << s.proc.log();
}

// The server's own page node over real HTTP with a day's worth of online
// samples: the chart shows the last two hours, 120 bars of 130 samples.
TEST(AdminHttp, the_chart_of_130_samples_has_120_bars) {
    NetRig rig;
    rig.admin_port = 24027;
    Net& srv = *rig.start_server({"--admin-pass=" + PASS}).net;
    rig.run(0.1);
    srv.online_log.clear();
    for (int i = 0; i < 130; ++i) srv.online_log.emplace_back(1.8e9 + 60.0 * i, i < 10 ? 9 : i % 3);
    httplib::Client http("127.0.0.1", 24027);
    auto ask = [&](auto call) {
        auto fut = std::async(std::launch::async, call);
        while (fut.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) rig.run(1.0 / 60.0);
        return fut.get();
    };
    auto form = ask([&] { return http.Get("/login"); });
    ASSERT_TRUE(form);
    auto in = ask([&] {
        return http.Post("/login", "p=" + HttpForm::encode(PASS) + "&t=" + token_in(form->body),
                         "application/x-www-form-urlencoded");
    });
    ASSERT_TRUE(in);
    const std::string set = in->get_header_value("Set-Cookie");
    const std::string token = set.substr(2, set.find(';') - 2);
    auto home = ask([&] { return http.Get("/", {{"Cookie", "s=" + token}}); });
    ASSERT_TRUE(home);
    size_t bars = 0;
    for (size_t at = home->body.find("<div style=\"height:"); at != std::string::npos;
         at = home->body.find("<div style=\"height:", at + 1))
        ++bars;
    EXPECT_EQ(bars, 120u);
    // The nine-player samples are older than two hours: the top is 2.
    EXPECT_NE(home->body.find("больше всего 2"), std::string::npos);
    EXPECT_NE(home->body.find("<div style=\"height:50%\" title=\"1\">"), std::string::npos);
}
