// The admin page's answers on a server Net with a clock the test turns.
#include "net/admin_page.h"

#include <gtest/gtest.h>

#include "net_rig.h"

using engine::HttpHead;
using engine::Json;

namespace {

struct Page {
    double now = 1.8e9;
    int tokens = 0;
    AdminPage page;
    Page(Net* net, AdminPage::Secrets s)
        : page(net, std::move(s), 27080,
               AdminPage::Clocks{[this] { return now; }, [this] { return "t" + std::to_string(++tokens); }}) {}
    AdminPage::Answer ask(const std::string& method, const std::string& target, const std::string& extra = "",
                          const std::string& body = "") {
        return page.handle(HttpHead::parse(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:27080\r\n" + extra + "\r\n"),
                           body);
    }
    AdminPage::Answer get(const std::string& target, const std::string& cookie = "") {
        return ask("GET", target, cookie.empty() ? "" : "Cookie: " + cookie + "\r\n");
    }
    // The login form's post, with the token of a form this page handed out.
    AdminPage::Answer login(const std::string& pass, const std::string& extra = "") {
        return ask("POST", "/login", extra, "p=" + pass + "&t=" + form_token(get("/login").body));
    }
    // The value of the first hidden "t" field of a page.
    static std::string form_token(const std::string& html) {
        const std::string mark = "name=\"t\" value=\"";
        const size_t at = html.find(mark);
        if (at == std::string::npos) return {};
        return html.substr(at + mark.size(), html.find('"', at + mark.size()) - at - mark.size());
    }
};

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AdminPage, uptime_reads_in_days_hours_or_minutes) {
    EXPECT_EQ(AdminPage::uptime_text(86400 + 3600 + 60), "1 сут 1 ч");
    EXPECT_EQ(AdminPage::uptime_text(3600 + 90), "1 ч 1 мин");
    EXPECT_EQ(AdminPage::uptime_text(59), "0 мин");
}

TEST(AdminPage, the_frame_of_an_answer) {
    AdminPage::Answer a;
    a.status = 401;
    a.body = "ж";
    EXPECT_EQ(AdminPage::frame(a),
              "HTTP/1.1 401 Unauthorized\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 2\r\n"
              "Connection: close\r\n\r\nж");
    a.status = 200;
    a.cookie = "abc";
    EXPECT_NE(AdminPage::frame(a).find("Set-Cookie: s=abc; Path=/; HttpOnly; SameSite=Strict; Max-Age=3600\r\n"),
              std::string::npos);
    EXPECT_EQ(AdminPage::escape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

// Which secrets were given decides which doors open.
TEST(AdminPage, a_site_key_alone_or_a_password_alone) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    Page site(&srv, {"", "", "k"});
    EXPECT_EQ(site.get("/g/players?key=k").status, 200);
    EXPECT_EQ(site.get("/verify?key=k").status, 200);
    EXPECT_EQ(site.get("/").status, 401);
    EXPECT_EQ(site.get("/api").status, 401);
    const AdminPage::Answer login = site.login("");
    EXPECT_TRUE(login.cookie.empty());
    EXPECT_NE(login.body.find("Неверный пароль"), std::string::npos);

    Page pass(&srv, {"pw", "", ""});
    EXPECT_EQ(pass.get("/verify?key=").status, 403);
    EXPECT_EQ(pass.get("/g/players?key=").status, 403);
    EXPECT_EQ(pass.get("/api?key=").status, 401);
    const AdminPage::Answer in = pass.login("pw");
    ASSERT_EQ(in.cookie, "t1");
    EXPECT_EQ(pass.get("/api", "s=t1").status, 200);
    // The wipe is closed without a wipe key, even with the confirmation.
    const std::string t = Page::form_token(pass.get("/", "s=t1").body);
    EXPECT_NE(pass.ask("POST", "/wipe", "Cookie: s=t1\r\n", "t=" + t + "&w=&do=%D0%A1%D0%A2%D0%95%D0%A0%D0%95%D0%A2%D0%AC").body.find(
                  "Вайп запрещён: сервер запущен без --wipe-key"),
              std::string::npos);
    // Without a Net every page says the server is not up; the JSON doors stay shut.
    Page early(nullptr, {"pw", "", "k"});
    early.login("pw");
    EXPECT_NE(early.get("/", "s=t1").body.find("Сервер ещё не поднялся"), std::string::npos);
    EXPECT_EQ(early.get("/verify?key=k").status, 403);
}

TEST(AdminPage, sessions_live_an_hour_and_the_cookie_line_is_read_piece_by_piece) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    Page p(&srv, {"pw", "", ""});
    p.login("pw");
    struct Case {
        std::string cookie;
        int status;
    };
    const Case cases[] = {
        {"theme=dark; s=t1", 200},
        {" s = t1 ", 401},  // "s =" is no "s=" piece
        {"s=t1x", 401},
        {"a=1; s=nope; s=t1", 401},  // the first "s=" decides
    };
    for (const Case& c : cases) EXPECT_EQ(p.get("/", c.cookie).status, c.status) << c.cookie;
    // A line without an "s=" piece leaves the decision to the next one.
    EXPECT_EQ(p.ask("GET", "/", "Cookie: a=1\r\nCookie: s=t1\r\n").status, 200);
    p.now += AdminPage::SESSION_LIFE + 1.0;
    EXPECT_EQ(p.get("/", "s=t1").status, 401);
    EXPECT_EQ(p.page.live_sessions(), 0u);
    // The failed-login window is a minute long.
    for (int i = 0; i < AdminPage::LOGINS_PER_MINUTE; ++i) p.login("x");
    EXPECT_NE(p.login("pw").body.find("Слишком много попыток"), std::string::npos);
    p.now += 61.0;
    EXPECT_FALSE(p.login("pw").cookie.empty());
}

// The chart shows the last two hours: 130 samples give 120 bars.
TEST(AdminPage, the_online_chart_and_the_event_table) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    Page p(&srv, {"pw", "", ""});
    p.login("pw");
    EXPECT_NE(p.get("/", "s=t1").body.find("Наблюдений пока нет"), std::string::npos);
    srv.online_log.clear();
    for (int i = 0; i < 130; ++i) srv.online_log.emplace_back(1.8e9 + 60.0 * i, 0);
    std::string home = p.get("/", "s=t1").body;
    EXPECT_EQ(count_of(home, "<div style=\"height:"), 120u);
    EXPECT_EQ(count_of(home, "<div style=\"height:0%\" title=\"0\">"), 120u);
    EXPECT_NE(home.find("больше всего 1"), std::string::npos);
    srv.online_log[9].second = 50;  // outside the last 120
    srv.online_log[10].second = 4;
    srv.online_log.back().second = 3;
    home = p.get("/", "s=t1").body;
    EXPECT_NE(home.find("<div style=\"height:100%\" title=\"4\">"), std::string::npos);
    EXPECT_NE(home.find("<div style=\"height:75%\" title=\"3\">"), std::string::npos);
    EXPECT_NE(home.find("больше всего 4"), std::string::npos);
    // The event table: the last 30, oldest first, the time of day in UTC.
    // The rig's Unix clock is 1.7e9 + t, 22:13:20 UTC at t = 0: the events
    // are logged from 05:00:07 on, one a second.
    const double rig_t = rig.t;
    for (int i = 0; i < 40; ++i) {
        rig.t = 3600.0 * 5 + 7 + i - 80000.0 + 86400.0;
        srv.admin().log_event("<событие " + std::to_string(i) + ">");
    }
    rig.t = rig_t;
    home = p.get("/", "s=t1").body;
    EXPECT_EQ(home.find("&lt;событие 9&gt;"), std::string::npos);
    EXPECT_NE(home.find("<td>05:00:17</td><td>&lt;событие 10&gt;</td>"), std::string::npos);
    EXPECT_LT(home.find("событие 10"), home.find("событие 39"));
}

// A wipe needs the wipe key in a POST body on every route; a server started
// without one wipes on none. The marker is a cracked block, which every wipe clears.
TEST(AdminPage, the_wipe_key_guards_the_site_route_too) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    const std::string do_word = "do=%D0%A1%D0%A2%D0%95%D0%A0%D0%95%D0%A2%D0%AC";
    struct Case {
        std::string wipe_key, method, target, body, msg;
        bool wiped;
    };
    const Case cases[] = {
        {"", "GET", "/g/wipe?key=k&" + do_word, "", AdminPage::POST_ONLY, false},
        {"", "POST", "/g/wipe", "key=k&" + do_word, AdminPage::WIPE_OFF, false},
        {"", "POST", "/g/wipe", "key=k&w=&" + do_word, AdminPage::WIPE_OFF, false},
        {"wk", "GET", "/g/wipe?key=k&w=wk&" + do_word, "", AdminPage::POST_ONLY, false},
        {"wk", "POST", "/g/wipe", "key=k&" + do_word, AdminPage::WIPE_BAD_KEY, false},
        {"wk", "POST", "/g/wipe?key=k&w=wk&" + do_word, "key=k", AdminPage::WIPE_BAD_KEY, false},
        {"wk", "POST", "/g/wipe", "key=k&w=wk", "Нет подтверждения", false},
        {"wk", "POST", "/g/wipe", "key=k&w=wk&" + do_word, "Стёрто: мир. Копия прежнего мира сохранена", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target + " " + c.body + " wipe key '" + c.wipe_key + "'");
        srv.world.cracked[1] = {5};
        Page site(&srv, {"", c.wipe_key, "k"});
        const AdminPage::Answer a = site.ask(c.method, c.target, "", c.body);
        EXPECT_EQ(Json::parse(a.body, nullptr, false).value("msg", ""), c.msg);
        EXPECT_EQ(srv.world.cracked.empty(), c.wiped);
    }
}

// GET changes nothing; an action is a POST of this session's form, and a
// browser's word that it came from another origin refuses it.
TEST(AdminPage, an_action_needs_a_post_of_the_sessions_form) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    srv.world.accounts.records[77] = Json{{"nick", "Жук"}};
    Page p(&srv, {"pw", "", ""});
    ASSERT_EQ(p.login("pw").cookie, "t1");
    Page other(&srv, {"pw", "", ""});
    const std::string t = Page::form_token(p.get("/", "s=t1").body);
    const std::string foreign_t = Page::form_token(other.get("/login").body);
    ASSERT_FALSE(t.empty());
    const std::string origin = "Origin: http://127.0.0.1:27080\r\n";
    struct Case {
        std::string method, target, extra, body;
        int status;
        bool banned;
    };
    const Case cases[] = {
        {"GET", "/ban?acc=77&t=" + t, "", "", 405, false},
        {"POST", "/ban", "", "acc=77", 403, false},
        {"POST", "/ban", "", "acc=77&t=" + foreign_t, 403, false},
        {"POST", "/ban", "", "acc=77&t=" + t + "x", 403, false},
        {"POST", "/ban", "Origin: http://127.0.0.1:8000\r\n", "acc=77&t=" + t, 403, false},
        {"POST", "/ban", "Origin: null\r\n", "acc=77&t=" + t, 403, false},
        {"POST", "/ban", "Sec-Fetch-Site: same-site\r\n", "acc=77&t=" + t, 403, false},
        {"POST", "/ban", origin + "Sec-Fetch-Site: same-origin\r\n", "acc=77&t=" + t, 200, true},
        {"POST", "/ban", "", "acc=77&t=" + t, 200, true},  // a client that sends neither header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target + " " + c.extra + c.body);
        srv.world.bans.clear();
        const AdminPage::Answer a = p.ask(c.method, c.target, "Cookie: s=t1\r\n" + c.extra, c.body);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(srv.world.bans.count(77) == 1, c.banned);
    }
    // Another session's form token opens nothing of this one.
    ASSERT_EQ(p.login("pw").cookie, "t2");
    const std::string t2 = Page::form_token(p.get("/", "s=t2").body);
    EXPECT_NE(t2, t);
    EXPECT_EQ(p.ask("POST", "/ban", "Cookie: s=t2\r\n", "acc=77&t=" + t).status, 403);
    // The site's calls that change the game are POSTs too.
    Page site(&srv, {"", "", "k"});
    srv.world.bans.clear();
    EXPECT_EQ(site.get("/g/ban?key=k&acc=77").status, 405);
    EXPECT_TRUE(srv.world.bans.empty());
    EXPECT_EQ(site.ask("POST", "/g/ban", "", "key=k&acc=77").status, 200);
    EXPECT_EQ(srv.world.bans.count(77), 1u);
    EXPECT_EQ(site.get("/g/players?key=k").status, 200);
}

// Posts without a form this page handed out never reach the failed-login
// counter, so a stranger's page cannot close the door on the operator.
TEST(AdminPage, guesses_without_the_form_do_not_lock_the_operator_out) {
    NetRig rig;
    Net& srv = *rig.start_server().net;
    Page p(&srv, {"pw", "", ""});
    for (int i = 0; i < 50; ++i) {
        const std::string forged = std::to_string(int64_t(p.now)) + ".0123456789abcdef";
        EXPECT_EQ(p.ask("POST", "/login", "", "p=guess&t=" + (i % 2 ? forged : std::string())).status, 403);
    }
    // A form of another run of the page, and one that is too old.
    Page earlier(&srv, {"pw", "", ""});
    EXPECT_EQ(p.ask("POST", "/login", "", "p=guess&t=" + Page::form_token(earlier.get("/login").body)).status, 403);
    const std::string old_form = Page::form_token(p.get("/login").body);
    p.now += AdminTokens::LOGIN_FORM_LIFE + 1.0;
    EXPECT_EQ(p.ask("POST", "/login", "", "p=pw&t=" + old_form).status, 403);
    // A cross-origin post with a good form is refused before it is read.
    EXPECT_EQ(p.login("guess", "Origin: http://127.0.0.1:8000\r\n").status, 403);
    EXPECT_FALSE(p.login("pw").cookie.empty());
    // Wrong passwords through the page's own form still count.
    for (int i = 0; i < AdminPage::LOGINS_PER_MINUTE; ++i) p.login("x");
    EXPECT_NE(p.login("pw").body.find("Слишком много попыток"), std::string::npos);
}
