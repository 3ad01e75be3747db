/*
 * Drives the online flow against a scripted service, with no network. A test calls connect, then
 * plays the server by emitting joined or join_failed, or lets time run through tick, and reads the
 * flow's status, screen and note. The same flow also handles the recovery code, which needs no
 * connection.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/online_flow.h"
#include "frontend/online_service.h"
#include "frontend/settings.h"

namespace {

// Records the calls it gets, in order, and leaves the answer to the test, which emits ok or fail
// itself.
struct FakeNet final : OnlineService {
    engine::Signal<> ok;
    engine::Signal<std::string> fail;
    std::vector<std::string> calls;
    int64_t acc = 0;
    std::string code;
    bool fresh = false;
    bool refuse_setup = false;
    std::string last_ip, last_nick;
    int last_port = 0;

    std::string online_host() const override { return "10.0.0.9"; }
    int online_port() const override { return 27015; }
    void reload_account() override { calls.push_back("load"); }
    int64_t account_number() const override { return acc; }
    std::string account_code() const override { return code; }
    // The result is the error text, and an empty one means the code was accepted and stored.
    std::string apply_code(const std::string& c) override { return c.empty() ? "Код пустой" : (code = c, ""); }
    bool start_join(const std::string& ip, int port, const std::string& nick) override {
        last_ip = ip, last_port = port, last_nick = nick;
        calls.push_back("join");
        // The failure is signalled from inside start_join, before it returns false, so the flow
        // has to cope with the signal while connect is still running.
        if (refuse_setup) fail.emit("Неверный адрес");
        return !refuse_setup;
    }
    void stop_join() override { calls.push_back("leave"); }
    bool made_fresh_account() const override { return fresh; }
    engine::Signal<>& joined() override { return ok; }
    engine::Signal<std::string>& join_failed() override { return fail; }
};

// The flow refers to settings and net, so they are declared first and outlive it. The process id
// keeps parallel test runs off each other's file, and the destructor removes it so the next rig in
// the same test starts clean.
struct FlowRig {
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("lv_online_flow_" + std::to_string(::getpid()) + ".cfg");
    Settings settings{file, false};
    FakeNet net;
    OnlineFlow flow{settings, &net};
    int entered = 0;
    FlowRig() { flow.enter_game = [this] { ++entered; }; }
    ~FlowRig() { std::filesystem::remove(file); }
};

}  // namespace

TEST(OnlineFlow, the_nickname_and_the_address_are_cleaned_and_stored) {
    struct Case {
        std::string typed, joins;
    };
    // Names are trimmed, then cut to 16 letters, not bytes: each Cyrillic letter takes two bytes
    // in UTF-8, and the last case goes from 20 letters to 16.
    for (const Case& c : {Case{"", "Игрок"}, Case{"   ", "Игрок"}, Case{"  Аня  ", "Аня"},
                          Case{"Абвгдеёжзийклмнопрст", "Абвгдеёжзийклмно"}}) {
        SCOPED_TRACE(c.typed);
        FlowRig r;
        r.settings.set_v("server_port", int64_t(0));
        r.flow.connect(c.typed);
        EXPECT_EQ(r.net.last_nick, c.joins);
        EXPECT_EQ(r.settings.get_text("nick", ""), c.joins);
        EXPECT_EQ(r.net.last_ip, "10.0.0.9");
        EXPECT_EQ(r.net.last_port, 27015);
        EXPECT_EQ(r.settings.get_int("server_port", -1), 27015);
        EXPECT_EQ(r.flow.status, "Соединяемся с 10.0.0.9:27015…");
    }
}

TEST(OnlineFlow, an_attempt_times_out_fails_or_enters_the_game) {
    {
        FlowRig r;
        r.flow.connect("Аня");
        EXPECT_TRUE(r.flow.pending());
        r.flow.connect("Аня");  // a second press while pending does nothing
        EXPECT_EQ(std::count(r.net.calls.begin(), r.net.calls.end(), "join"), 1);
        // The limit lies between 7.9 and 8.1 s of ticks summed over calls.
        r.flow.tick(7.9);
        EXPECT_TRUE(r.flow.pending());
        r.flow.tick(0.2);
        EXPECT_FALSE(r.flow.pending());
        EXPECT_EQ(r.net.calls.back(), "leave");
        EXPECT_EQ(r.flow.status, "Сервер не ответил. Проверь, запущен ли он");
    }
    {
        FlowRig r;
        r.flow.connect("Аня");
        r.net.fail.emit("Сервер не отвечает");
        // Time past the limit after a failure must not replace the server's reason with the
        // timeout text.
        r.flow.tick(9.0);
        EXPECT_EQ(r.flow.status, "Сервер не отвечает");
        EXPECT_EQ(r.entered, 0);
    }
    {
        FlowRig r;
        r.net.refuse_setup = true;
        r.flow.connect("Аня");
        EXPECT_FALSE(r.flow.pending());
        EXPECT_EQ(r.flow.status, "Неверный адрес");
    }
    {
        FlowRig r;
        r.flow.connect("Аня");
        r.net.ok.emit();
        EXPECT_EQ(r.entered, 1);
        EXPECT_EQ(r.flow.screen, OnlineFlow::Screen::GAME);
        EXPECT_FALSE(r.settings.get_bool("load_on_start", true));
    }
}

TEST(OnlineFlow, a_fresh_account_on_a_device_that_had_one_shows_the_recovery_screen) {
    FlowRig r;
    // The device already holds account 12 when the attempt starts; the fresh account and its code
    // arrive while it is pending.
    r.net.acc = 12;
    r.flow.connect("Аня");
    r.net.fresh = true;
    r.net.code = "99-ABCD-EF01-2345-6789";
    r.net.ok.emit();
    EXPECT_EQ(r.entered, 0);
    EXPECT_EQ(r.flow.screen, OnlineFlow::Screen::RECOVERY);
    EXPECT_EQ(r.flow.code_line, "99-ABCD-EF01-2345-6789");
    EXPECT_EQ(r.flow.note, "Прежний код не найден - сервер завёл нового игрока. Проверьте код и войдите снова, либо "
                           "играйте с чистого листа.");
    EXPECT_EQ(r.net.calls.back(), "leave");
}

TEST(OnlineFlow, the_recovery_screen_copies_and_applies_codes) {
    FlowRig r;
    r.flow.show_code();
    EXPECT_EQ(r.flow.code_line, "Код появится после первого входа на сервер");
    // The placeholder line is not a code, so copying gives nothing and leaves the note empty.
    EXPECT_EQ(r.flow.copy_code(), "");
    EXPECT_EQ(r.flow.note, "");
    r.flow.apply_code("");
    EXPECT_EQ(r.flow.note, "Код пустой");
    r.flow.apply_code("5-abcd-ef01-2345-6789");
    EXPECT_EQ(r.flow.note, "Код принят. Войдите в игру - сервер вас узнает");
    EXPECT_EQ(r.flow.code_line, "5-abcd-ef01-2345-6789");
    EXPECT_EQ(r.flow.copy_code(), "5-abcd-ef01-2345-6789");
    EXPECT_EQ(r.flow.note, "Код скопирован");
    EXPECT_EQ(r.flow.hero_text(), "Герой: выбрать");
    // Odd codes are the female forms, so skin 1 shows the sign.
    r.settings.set_v("skin", int64_t(1));
    EXPECT_NE(r.flow.hero_text().find(" ♀"), std::string::npos);
}
