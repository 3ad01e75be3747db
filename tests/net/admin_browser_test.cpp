// The admin page in a real browser: headless Chromium logs in through the
// form of a real server process and kicks a connected net_client.
#include <gtest/gtest.h>

#include <cstdlib>

#include "browser_pipe.h"
#include "net_rig.h"
#include "server_process.h"

namespace fs = std::filesystem;

TEST(AdminBrowser, logs_in_through_the_form_and_kicks_a_connected_player) {
    if (!BrowserPipe::available()) GTEST_SKIP() << "no /usr/bin/chromium";
    TestDir dir;
    ServerProcess server;
    server.admin_port = 34025;
    ASSERT_TRUE(server.start(dir.path, {"--server", "--world=" + (dir.path / "w.json").string(), "--admin-pass=Тайна-42"}))
        << server.log();
    ASSERT_TRUE(server.wait_for("[admin] служебный вход на 127.0.0.1:34025", 10.0)) << server.log();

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
    browser.go("http://127.0.0.1:34025/");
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

    browser.eval("document.querySelector('a[href^=\"/kick\"]').click()");
    EXPECT_TRUE(player.wait_for("Вас отключил администратор: решение администратора", 10.0)) << player.log();
    ASSERT_TRUE(player.exited() || player.wait_for("[client] отказ", 5.0));
    for (int i = 0; i < 100 && !player.exited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(player.exited());
    EXPECT_EQ(player.exit_code(), 1);

    browser.go("http://127.0.0.1:34025/");
    const std::string after = browser.wait_text("выгнан Тест");
    EXPECT_NE(after.find("0 — никого"), std::string::npos) << after;
    EXPECT_NE(after.find("выгнан Тест: решение администратора"), std::string::npos) << after;
    const char* out = std::getenv("LV_SHOT_DIR");
    const fs::path shot = fs::path(out ? out : dir.path.c_str()) / "admin_page.png";
    EXPECT_TRUE(browser.screenshot(shot));
    EXPECT_GT(fs::file_size(shot), 10000u);
    EXPECT_EQ(server.stop(), 0) << server.log();
}
