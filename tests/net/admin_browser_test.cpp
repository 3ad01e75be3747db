// The admin page in a real browser: headless Chromium logs in through the
// form of a real server process and kicks a connected net_client; a
// stranger's page on another port of the same host neither acts nor locks
// the operator out.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "browser_pipe.h"
#include "engine/net/http_head.h"
#include "net_rig.h"
#include "server_process.h"

namespace fs = std::filesystem;

TEST(AdminBrowser, logs_in_through_the_form_and_kicks_a_connected_player) {
    if (!BrowserPipe::available()) GTEST_SKIP() << "no /usr/bin/chromium";
    TestDir dir;
    ServerProcess server;
    server.admin_port = 24025;
    ASSERT_TRUE(server.start(dir.path, {"--server", "--world=" + (dir.path / "w.json").string(), "--admin-pass=Тайна-42"}))
        << server.log();
    ASSERT_TRUE(server.wait_for("[admin] служебный вход на 127.0.0.1:24025", 10.0)) << server.log();

    // The player's program, as a player starts it from the command line.
    ChildProcess player;
    const fs::path home = dir.path / "player";
    fs::create_directories(home);
    const std::string port = "--port=" + std::to_string(server.port);
    ASSERT_TRUE(player.spawn([&]() -> int {
        ::setenv("LUMIVARDEN_USER_DIR", home.c_str(), 1);
        ::execl(LV_NET_CLIENT, LV_NET_CLIENT, "--host=127.0.0.1", port.c_str(), "--name=Тест", "--seconds=60",
                static_cast<char*>(nullptr));
        return 127;
    }));
    ASSERT_TRUE(player.wait_for("[client] вошли", 15.0)) << player.log();

    BrowserPipe browser;
    ASSERT_TRUE(browser.start(dir.path / "profile"));
    browser.go("http://127.0.0.1:24025/");
    EXPECT_NE(browser.wait_text("Войти").find("Войти"), std::string::npos);
    // The password typed into the form's field, then its button.
    browser.eval("document.querySelector('input[name=p]').focus()");
    browser.type("Тайна-42");
    browser.eval("document.querySelector('button[type=submit]').click()");
    const std::string home_text = browser.wait_text("В игре сейчас");
    EXPECT_NE(home_text.find("1 — Тест"), std::string::npos) << home_text;
    EXPECT_EQ(browser.eval("document.location.pathname"), "/login");
    // The session cookie is not for scripts.
    EXPECT_EQ(browser.eval("document.cookie"), "");

    browser.eval("document.querySelector('form[action=\"/kick\"] button').click()");
    EXPECT_TRUE(player.wait_for("Вас отключил администратор: решение администратора", 10.0)) << player.log();
    ASSERT_TRUE(player.exited() || player.wait_for("[client] отказ", 5.0));
    for (int i = 0; i < 100 && !player.exited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(player.exited());
    EXPECT_EQ(player.exit_code(), 1);

    browser.go("http://127.0.0.1:24025/");
    const std::string after = browser.wait_text("выгнан Тест");
    EXPECT_NE(after.find("0 — никого"), std::string::npos) << after;
    EXPECT_NE(after.find("выгнан Тест: решение администратора"), std::string::npos) << after;
    const char* out = std::getenv("LV_SHOT_DIR");
    const fs::path shot = fs::path(out ? out : dir.path.c_str()) / "admin_page.png";
    EXPECT_TRUE(browser.screenshot(shot));
    EXPECT_GT(fs::file_size(shot), 10000u);
    EXPECT_EQ(server.stop(), 0) << server.log();
}

namespace {

// A page served from another port of 127.0.0.1: to the browser the same
// site as the admin page, so SameSite cookies go along with its requests.
class StrangerSite {
public:
    explicit StrangerSite(std::string html) {
        _http.Get("/", [html](const httplib::Request&, httplib::Response& res) { res.set_content(html, "text/html"); });
        port = _http.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _http.listen_after_bind(); });
    }
    ~StrangerSite() {
        _http.stop();
        _thread.join();
    }
    int port = -1;

private:
    httplib::Server _http;
    std::thread _thread;
};

}  // namespace

TEST(AdminBrowser, a_strangers_page_on_another_port_neither_acts_nor_locks_the_operator_out) {
    if (!BrowserPipe::available()) GTEST_SKIP() << "no /usr/bin/chromium";
    TestDir dir;
    ServerProcess server;
    server.admin_port = 24026;
    const std::string site_key = "ключ-сайта";
    ASSERT_TRUE(server.start(dir.path, {"--server", "--world=" + (dir.path / "w.json").string(),
                                        "--admin-pass=Тайна-42", "--site-key=" + site_key}))
        << server.log();
    ASSERT_TRUE(server.wait_for("[admin] служебный вход на 127.0.0.1:24026", 10.0)) << server.log();
    const std::string admin = "http://127.0.0.1:24026";

    BrowserPipe browser;
    ASSERT_TRUE(browser.start(dir.path / "profile"));
    auto log_in = [&] {
        browser.go(admin + "/login");
        browser.wait_text("Войти");
        browser.eval("document.querySelector('input[name=p]').focus()");
        browser.type("Тайна-42");
        browser.eval("document.querySelector('button[type=submit]').click()");
        return browser.wait_text("В игре сейчас");
    };
    ASSERT_NE(log_in().find("В игре сейчас"), std::string::npos);

    // With the operator's session cookie in the browser, the stranger's page
    // tries each way a page may send a request without reading the answer:
    // an image, a no-cors fetch of a form body, twenty password guesses,
    // and last a form posted by navigation.
    const std::string page =
        "<html><body><img id=i src='" + admin + "/ban?acc=4242&why=img'>"
        "<form id=f method=post action='" + admin + "/ban'><input name=acc value=4243></form><script>"
        "const post=(path,body)=>fetch('" + admin + "'+path,{method:'POST',mode:'no-cors',credentials:'include',"
        "headers:{'Content-Type':'application/x-www-form-urlencoded'},body:body}).catch(()=>0);"
        "const img=new Promise(r=>{i.onload=r;i.onerror=r;});"
        "const guesses=[];for(let n=0;n<20;++n)guesses.push(post('/login','p=guess'+n+'&t='));"
        "Promise.all([img,post('/ban','acc=4244'),post('/backup',''),...guesses]).then(()=>{"
        "document.title='sent';setTimeout(()=>f.submit(),100);});"
        "</script></body></html>";
    StrangerSite stranger(page);
    ASSERT_GT(stranger.port, 0);
    browser.go("http://127.0.0.1:" + std::to_string(stranger.port) + "/");
    // The form's post lands on the admin page, which names its refusal.
    const std::string refused = browser.wait_text("чужой страницы");
    EXPECT_NE(refused.find("Запрос пришёл с чужой страницы"), std::string::npos) << refused;

    httplib::Client site("127.0.0.1", 24026);
    for (int acc : {4242, 4243, 4244}) {
        auto r = site.Get("/verify?key=" + engine::HttpForm::encode(site_key) + "&acc=" + std::to_string(acc));
        ASSERT_TRUE(r) << acc;
        EXPECT_EQ(engine::Json::parse(r->body, nullptr, false).value("banned", true), false) << acc;
    }
    EXPECT_EQ(server.log().find("забанен"), std::string::npos) << server.log();
    EXPECT_TRUE(std::none_of(fs::directory_iterator(dir.path), fs::directory_iterator(), [](const fs::directory_entry& e) {
        return e.path().filename().string().find("-copy-") != std::string::npos;
    }));
    // Twenty guesses later the operator still logs in through the form.
    const std::string again = log_in();
    EXPECT_NE(again.find("В игре сейчас"), std::string::npos) << again;
    EXPECT_EQ(again.find("Слишком много попыток"), std::string::npos) << again;
    EXPECT_EQ(server.stop(), 0) << server.log();
}
