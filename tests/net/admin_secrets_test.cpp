// Where the admin page's secrets come from: an owner-only file, the
// environment, or (warned about) the command line; and a second server on
// the machine with a page of its own on --admin-port=.
#include "net/admin_secrets.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <map>

#include "engine/net/enet_transport.h"
#include "net_rig.h"
#include "server_process.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream is destroyed at the end of its statement, so the text is on file before the
// mode changes. The explicit chmod gives exactly the mode asked for, whereas a mode set at
// creation would be cut down by the umask.
void write_file(const fs::path& p, const std::string& text, mode_t mode) {
    std::ofstream(p, std::ios::binary) << text;
    ::chmod(p.c_str(), mode);
}

// The map is captured by value, so the returned function stays usable after the argument is gone.
// An absent name gives nullopt while a name set to "" gives an empty string; the cases below rely
// on that difference.
AdminSecrets::Env env_of(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

}  // namespace

// The order of sources holds for each secret on its own: in the last row the password and the site
// key come from the file while the wipe key still falls through to the command line.
TEST(AdminSecrets, the_file_then_the_environment_then_the_command_line) {
    TestDir dir;
    const fs::path file = dir.path / "secrets";
    // One line for each reading rule: a # line is skipped, the \r of a CRLF ending is not part of
    // the value, only the first = splits name from value, and an unknown name raises no error.
    write_file(file, "# the page's secrets\nadmin-pass=из файла\r\nsite-key=сайт=с=равно\nother=x\n", 0600);
    const std::string named = "--secrets-file=" + file.string();
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string pass, wipe, site;
        size_t warnings;
    };
    // Warnings count the secrets really taken from the command line. The repeated --admin-pass in
    // the first row gives the last value and one warning, plus one for --wipe-key, so 2; in the
    // second row the environment wins both and there are none.
    const Case cases[] = {
        {{"--admin-pass=a", "--admin-pass=b", "--wipe-key=w"}, {}, "b", "w", "", 2},
        {{"--admin-pass=a"}, {{AdminSecrets::ENV_PASS, "e"}, {AdminSecrets::ENV_WIPE, "ew"}}, "e", "ew", "", 0},
        {{"--admin-pass=a"}, {{AdminSecrets::ENV_PASS, ""}}, "a", "", "", 1},  // an empty variable gives nothing
        {{named, "--wipe-key=w"}, {{AdminSecrets::ENV_PASS, "e"}, {AdminSecrets::ENV_SITE, "es"}}, "из файла", "w",
         "сайт=с=равно", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const AdminSecrets::Found f = AdminSecrets::read(c.args, env_of(c.env));
        EXPECT_EQ(f.error, "");
        EXPECT_EQ(f.secrets.pass, c.pass);
        EXPECT_EQ(f.secrets.wipe_key, c.wipe);
        EXPECT_EQ(f.secrets.site_key, c.site);
        ASSERT_EQ(f.warnings.size(), c.warnings);
        // A warning names the option, never its value.
        for (const std::string& w : f.warnings)
            for (const std::string& a : c.args) EXPECT_EQ(w.find(a), std::string::npos) << w;
    }
}

// A file others may read, a link, a folder or no file at all keeps the page
// down: it does not come up with the command line's or no secrets instead.
TEST(AdminSecrets, a_file_that_is_not_the_owners_alone_keeps_the_page_down) {
    TestDir dir;
    write_file(dir.path / "open", "admin-pass=x\n", 0644);
    write_file(dir.path / "group", "admin-pass=x\n", 0640);
    write_file(dir.path / "good", "admin-pass=x\n", 0600);
    // The link points at a file that is accepted when named directly, as the last check shows, so
    // being a link is the only reason left to refuse it.
    fs::create_symlink(dir.path / "good", dir.path / "link");
    for (const char* name : {"open", "group", "link", "missing", "."}) {
        SCOPED_TRACE(name);
        // The password y is there to expose a fallback: if the refused file were merely skipped,
        // pass would come back as "y".
        const AdminSecrets::Found f =
            AdminSecrets::read({"--secrets-file=" + (dir.path / name).string(), "--admin-pass=y"}, env_of({}));
        EXPECT_NE(f.error, "");
        EXPECT_EQ(f.secrets.pass, "");
    }
    EXPECT_EQ(AdminSecrets::read({"--secrets-file=" + (dir.path / "good").string()}, env_of({})).secrets.pass, "x");
}

// Two real server programs on one machine, each with its page on its own
// port; the one given its password on the command line blanks it in the
// process list and says why.
TEST(AdminSecrets, two_servers_serve_their_own_pages_and_the_process_list_holds_no_password) {
    TestDir dir;
    const std::string pass = "пароль-в-строке";
    struct Program {
        ChildProcess proc;
        int admin_port;
    };
    // Port 0 lets the system pick an unused port; the result is 0 if listening fails.
    auto free_udp = [] {
        auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, 1);
        return t ? t->bound_port() : 0;
    };
    // These two ports are repeated as literals in the awaited log lines, the process list check
    // and the table of requests, so change them together.
    Program first{{}, 24036}, second{{}, 24037};
    const fs::path secrets = dir.path / "second.secrets";
    write_file(secrets, "site-key=второй\n", 0600);
    auto start = [&](Program& p, const std::string& name, std::vector<std::string> extra) {
        fs::create_directories(dir.path / name);
        std::vector<std::string> args = {LV_GAME_PROGRAM, "--server", "--port=" + std::to_string(free_udp()),
                                         "--world=" + (dir.path / name / "w.json").string(),
                                         "--admin-port=" + std::to_string(p.admin_port)};
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path home = dir.path / name;
        // execv replaces the whole process, so this body has to run in the child. Both programs
        // get the same site key in their environment; the second one's file must override it.
        return p.proc.spawn([args, home]() -> int {
            ::setenv("LUMIVARDEN_USER_DIR", home.c_str(), 1);
            ::setenv(AdminSecrets::ENV_SITE, "первый", 1);
            // The pointers refer into the captured strings, which live until execv; the array must
            // end with a null pointer.
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached only when execv fails, since it does not return on success.
            return 127;
        });
    };
    ASSERT_TRUE(start(first, "first", {"--admin-pass=" + pass}));
    ASSERT_TRUE(start(second, "second", {"--secrets-file=" + secrets.string()}));
    ASSERT_TRUE(first.proc.wait_for("[admin] служебный вход на 127.0.0.1:24036", 20.0)) << first.proc.log();
    ASSERT_TRUE(second.proc.wait_for("[admin] служебный вход на 127.0.0.1:24037", 20.0)) << second.proc.log();
    EXPECT_NE(first.proc.log().find("--admin-pass в командной строке виден всем"), std::string::npos) << first.proc.log();
    EXPECT_EQ(second.proc.log().find("виден всем"), std::string::npos) << second.proc.log();

    // Linux separates the arguments here with NUL bytes. Building the string from iterators keeps
    // them, so the searches cover the whole list.
    std::ifstream cmdline("/proc/" + std::to_string(first.proc.pid()) + "/cmdline", std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(cmdline)), {});
    // Proves the list was really read; an empty string would pass the password check below as
    // well.
    EXPECT_NE(list.find("--admin-port=24036"), std::string::npos);
    EXPECT_EQ(list.find(pass), std::string::npos);

    // Each page answers with its own site key only.
    struct Ask {
        int port;
        std::string key;
        int status;
    };
    // Each key is tried on both ports. The last row also shows the file beating the environment,
    // because the second server was started with "первый" in its environment.
    const Ask asks[] = {{24036, "первый", 200}, {24036, "второй", 403}, {24037, "второй", 200}, {24037, "первый", 403}};
    for (const Ask& a : asks) {
        httplib::Client http("127.0.0.1", a.port);
        auto r = http.Get("/verify?key=" + engine::HttpForm::encode(a.key));
        ASSERT_TRUE(r) << a.port;
        EXPECT_EQ(r->status, a.status) << a.port << " " << a.key;
    }
    EXPECT_EQ(first.proc.stop(), 0);
    EXPECT_EQ(second.proc.stop(), 0);
}

TEST(AdminSecrets, an_admin_port_that_is_no_port_ends_the_server) {
    TestDir dir;
    // Below the range, not a number, and above 65535.
    for (const char* bad : {"--admin-port=0", "--admin-port=abc", "--admin-port=70000"}) {
        ServerProcess server;
        EXPECT_FALSE(server.start(dir.path, {"--server", "--world=" + (dir.path / "w.json").string(), bad,
                                             "--admin-pass=x"}))
            << bad;
        server.stop();
        EXPECT_EQ(server.exit_code(), 1) << bad << server.log();
    }
}
