/*
 * Checks how command-line arguments become BotOptions, how an account file name is built from a
 * nickname and a host, and how text turns into a slug. The option tests go through one parse
 * helper that supplies two fixed hosts and a seeded generator, then look at fields of the result.
 * Bad input takes one of two paths: the frame cap, nickname and role fall back to something
 * usable, while a bad port or talk address fills the error text.
 */
#include "bot/bot_options.h"

#include <gtest/gtest.h>

#include "bot/bot_slug.h"

namespace {

constexpr const char* DEV = "127.0.0.1";
constexpr const char* LIVE = "live.example";

// The generator is made anew with the same seed on each call, so a test can compare the results of
// two calls without one having used up the other's draws.
BotOptions parse(std::vector<std::string> args) {
    engine::Rng rng(7);
    return BotSetup::parse(args, DEV, LIVE, rng);
}

}  // namespace

TEST(BotOptions, the_frame_cap_is_clamped_and_text_reads_as_the_lowest_cap) {
    const std::pair<const char*, int> cases[] = {
        {"--fps=0", 5}, {"--fps=abc", 5}, {"--fps=", 5}, {"--fps=120", 60}, {"--fps=12", 12}, {"--fps=-3", 5}};
    // The cap keeps to 5..60: 120 comes down to 60 and -3 comes up to 5. Text and an empty value
    // also give 5, not the 30 used when the option is absent.
    for (const auto& [arg, fps] : cases) EXPECT_EQ(parse({arg}).fps, fps) << arg;
    EXPECT_EQ(parse({}).fps, 30);
}

TEST(BotOptions, a_port_that_is_no_port_is_an_error_a_later_good_one_clears_it) {
    for (const char* bad : {"--port=-1", "--port=abc", "--port=0", "--port=70000", "--port=12x", "--port="}) {
        const BotOptions o = parse({bad});
        EXPECT_FALSE(o.error.empty()) << bad;
    }
    const BotOptions o = parse({"--port=abc", "--port=24030"});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.port, 24030);
}

TEST(BotOptions, the_talk_service_address_is_host_and_port_and_anything_else_is_an_error) {
    struct Case {
        const char* arg;
        const char* host;  // null: refused
        int port;
    };
    // The last colon parts host from port, so ::1:8800 gives host ::1 and port 8800; brackets
    // round a host are dropped.
    const Case cases[] = {
        {"--talk=10.0.0.5:9000", "10.0.0.5", 9000}, {"--talk=talk.lan:8765", "talk.lan", 8765},
        {"--talk=[::1]:8800", "::1", 8800},         {"--talk=::1:8800", "::1", 8800},
        {"--talk=10.0.0.5", nullptr, 0},            {"--talk=:9000", nullptr, 0},
        {"--talk=h:0", nullptr, 0},                 {"--talk=h:70000", nullptr, 0},
        {"--talk=h:12x", nullptr, 0},               {"--talk=", nullptr, 0},
    };
    for (const Case& c : cases) {
        const BotOptions o = parse({c.arg});
        if (!c.host) {
            EXPECT_FALSE(o.error.empty()) << c.arg;
            continue;
        }
        EXPECT_TRUE(o.error.empty()) << c.arg << ": " << o.error;
        EXPECT_EQ(o.talk_host, c.host) << c.arg;
        EXPECT_EQ(o.talk_port, c.port) << c.arg;
    }
    // A good port clears the error of a bad port, not that of a refused talk address.
    EXPECT_FALSE(parse({"--talk=nowhere", "--port=24030"}).error.empty());
    // Without the option the bot asks the service on this machine.
    EXPECT_TRUE(parse({}).talk_host.empty());
}

TEST(BotOptions, the_later_of_live_and_host_wins) {
    EXPECT_EQ(parse({"--live", "--host=10.0.0.2"}).host, "10.0.0.2");
    EXPECT_EQ(parse({"--host=10.0.0.2", "--live"}).host, LIVE);
}

TEST(BotOptions, names_and_roles) {
    // No nickname, an empty one or only blanks: a built-in one.
    for (const char* arg : {"", "--name=", "--name=   "}) {
        const BotOptions o = parse({arg});
        EXPECT_NE(std::find(std::begin(BotSetup::NAMES), std::end(BotSetup::NAMES), o.bot_name),
                  std::end(BotSetup::NAMES))
            << arg;
    }
    // A huge one is cut as the server cuts nicknames.
    EXPECT_EQ(parse({"--name=" + std::string(300, 'x')}).bot_name, std::string(16, 'x'));
    // An unknown role gives the nickname's own role, the same every time.
    const BotOptions a = parse({"--name=Сосна", "--role=wizard"});
    const BotOptions b = parse({"--name=Сосна"});
    EXPECT_TRUE(BotSetup::is_role(a.role));
    EXPECT_EQ(a.role, b.role);
    EXPECT_EQ(parse({"--name=Сосна", "--role=miner"}).role, "miner");
}

TEST(BotOptions, the_account_file_name_never_leaves_the_user_folder) {
    struct Case {
        const char* nick;
        const char* host;
        const char* file;
    };
    // The DEV host adds no suffix. Another follows an @, its colon turned into _ and its slashes
    // dropped while dots stay; a host of just two dots gets a _ in front. The nickname goes in as
    // a slug, so ../Ель becomes ___ель after bot_.
    const Case cases[] = {
        {"Сосна", DEV, "bot_сосна.json"},
        {"Сосна", "10.0.0.2:27016", "bot_сосна@10.0.0.2_27016.json"},
        {"Сосна", "../../etc/passwd", "bot_сосна@....etcpasswd.json"},
        {"Сосна", "a\\b/c", "bot_сосна@abc.json"},
        {"Сосна", "..", "bot_сосна@_...json"},
        {"../Ель", DEV, "bot____ель.json"},
    };
    for (const Case& c : cases) {
        const std::string name = BotSetup::account_file_name(c.nick, c.host, DEV);
        EXPECT_EQ(name, c.file) << c.host;
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('\\'), std::string::npos);
    }
}

TEST(BotSlug, letters_kept_in_lower_case_everything_else_an_underscore) {
    EXPECT_EQ(BotSlug::of("Ёжик ИЗ-Тумана"), "ёжик_из_тумана");
    EXPECT_EQ(BotSlug::of("Bot_7.x"), "bot_7_x");
    EXPECT_EQ(BotSlug::of("a/b\\c"), "a_b_c");
}
