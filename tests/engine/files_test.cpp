#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/files/json_file.h"
#include "engine/files/key_file.h"
#include "engine/files/user_paths.h"

namespace fs = std::filesystem;
using engine::Json;
using engine::KeyFile;

namespace {

class TempDir : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lv_files_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    fs::path dir;
};

int count_warnings(const std::function<void()>& fn) {
    int n = 0;
    engine::ScopedLogCapture cap([&](engine::LogLevel l, std::string_view) { n += l == engine::LogLevel::Warning; });
    fn();
    return n;
}

// The warnings a write of `target` logs.
std::string warnings_of_write(const fs::path& target) {
    std::string said;
    engine::ScopedLogCapture cap([&](engine::LogLevel l, std::string_view t) {
        if (l == engine::LogLevel::Warning) said.append(t).append("\n");
    });
    if (engine::write_json_file(target, Json{{"v", 2}})) said += "written\n";
    return said;
}

// The same in a child process that sees `folder` as a read-only file system
// (a mount namespace of its own, so nothing outside changes); nullopt when
// the system lets no such namespace be made.
std::optional<std::string> warnings_of_write_on_read_only(const fs::path& folder, const fs::path& target) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        const bool own = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        if (!own || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("lv", folder.c_str(), "tmpfs", 0, nullptr) != 0)
            ::_exit(77);
        std::ofstream(target) << "{\"v\": 1}";
        if (::mount("lv", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(77);
        const std::string said = warnings_of_write(target);
        const bool kept = engine::read_file(target) == std::optional<std::string>("{\"v\": 1}");
        const std::string report = said + (kept ? "kept\n" : "lost\n");
        const bool sent = ::write(out[1], report.data(), report.size()) == ssize_t(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(out[1]);
    std::string got;
    char buf[512];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) got.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return got;
}

}  // namespace

using JsonFile = TempDir;

TEST_F(JsonFile, missing_and_malformed_give_defaults) {
    const Json fallback = {{"version", 2}};
    EXPECT_EQ(engine::read_json_file_or(dir / "none.json", fallback), fallback);
    write(dir / "bad.json", "{\"version\": 2,, }");
    int warnings = count_warnings([&] { EXPECT_EQ(engine::read_json_file_or(dir / "bad.json", fallback), fallback); });
    EXPECT_EQ(warnings, 1);
    write(dir / "empty.json", "");
    EXPECT_FALSE(engine::read_json_file(dir / "empty.json").has_value());
}

TEST_F(JsonFile, round_trip_keeps_utf8_and_number_keys_as_text) {
    const Json doc = {{"nick", "Игрок"}, {"edits", {{"12", 5}, {"-3", 0}}}, {"r", 0.1}};
    ASSERT_TRUE(engine::write_json_file(dir / "w.json", doc, 1));
    EXPECT_EQ(engine::read_json_file(dir / "w.json"), doc);
    EXPECT_FALSE(fs::exists(dir / "w.json.tmp"));
}

TEST_F(JsonFile, failed_write_keeps_the_old_file) {
    const fs::path target = dir / "world.json";
    ASSERT_TRUE(engine::write_json_file(target, Json{{"v", 1}}));
    // A directory where the temp file should go makes the write fail midway,
    // as a crash or a full disk would.
    fs::create_directories(dir / "world.json.tmp");
    EXPECT_FALSE(engine::write_json_file(target, Json{{"v", 2}}));
    EXPECT_EQ(engine::read_json_file(target), (Json{{"v", 1}}));
    // A leftover temp file from a crash never hides the real one.
    fs::remove_all(dir / "world.json.tmp");
    write(dir / "world.json.tmp", "{\"v\": 3");
    EXPECT_EQ(engine::read_json_file(target), (Json{{"v", 1}}));
    ASSERT_TRUE(engine::write_json_file(target, Json{{"v", 4}}));
    EXPECT_EQ(engine::read_json_file(target), (Json{{"v", 4}}));
}

// Bots on one machine write the same shared file from several processes at
// once: every write lands whole, none fails, and the file is always one of
// the texts written, never a mix or a half.
TEST_F(JsonFile, writers_in_several_processes_never_tear_or_lose_the_shared_file) {
    const fs::path target = dir / "net_stones.json";
    constexpr int WRITERS = 4, ROUNDS = 60;
    auto text_of = [](int who) { return std::string(200000, char('a' + who)); };
    std::vector<pid_t> kids;
    for (int who = 0; who < WRITERS; ++who) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int k = 0; k < ROUNDS; ++k) failed += engine::write_file_atomic(target, text_of(who)) ? 0 : 1;
            ::_exit(failed == 0 ? 0 : 1);
        }
        kids.push_back(pid);
    }
    for (int k = 0; k < ROUNDS * 2; ++k) {
        const std::optional<std::string> now = engine::read_file(target);
        if (!now) continue;  // not written yet
        ASSERT_EQ(now->size(), 200000u);
        EXPECT_EQ(now->find_first_not_of(now->front()), std::string::npos) << "a mix of two writers";
    }
    for (pid_t pid : kids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's write failed";
    }
    const std::optional<std::string> last = engine::read_file(target);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->size(), 200000u);
    EXPECT_FALSE(fs::exists(dir / "net_stones.json.tmp"));
}

TEST_F(JsonFile, owner_only_files_are_never_readable_by_others) {
    const fs::path target = dir / "account.json";
    // A leftover temporary file with wide rights must not leak them.
    write(dir / "account.json.tmp", "{}");
    ::chmod((dir / "account.json.tmp").c_str(), 0666);
    ASSERT_TRUE(engine::write_json_file(target, Json{{"key", "x"}}, -1, engine::FileAccess::OwnerOnly));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(engine::write_json_file(dir / "shared.json", Json{{"v", 1}}));
    ASSERT_EQ(::stat((dir / "shared.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0600, 0600u);  // the owner keeps read and write (others follow the umask)
}

// Someone who can write in the folder plants the temporary name as a link
// (to another file, to a missing one, or to a folder): the write never goes
// through it, and the file it points to keeps its bytes and its rights.
TEST_F(JsonFile, a_planted_link_on_the_temporary_name_is_never_followed) {
    const fs::path target = dir / "world.json";
    const fs::path tmp = dir / "world.json.tmp";
    const fs::path victim = dir / "victim.txt";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    write(victim, "precious");
    ::chmod(victim.c_str(), 0644);
    const fs::path pointees[] = {victim, dir / "not-there.json", elsewhere};
    int round = 0;
    for (const fs::path& to : pointees) {
        SCOPED_TRACE(to.string());
        fs::remove(tmp);
        fs::create_symlink(to, tmp);
        ASSERT_TRUE(engine::write_json_file(target, Json{{"v", ++round}}, -1, engine::FileAccess::OwnerOnly));
        EXPECT_EQ(engine::read_json_file(target), (Json{{"v", round}}));
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    }
    EXPECT_EQ(engine::read_file(victim), "precious");
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_FALSE(fs::exists(dir / "not-there.json"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// A write the system refuses says why in the system's words, not a guess
// about the temporary file.
TEST_F(JsonFile, a_refused_write_logs_the_reason_the_system_gave) {
    // A plain file where the folder should be.
    write(dir / "blocker", "not a folder");
    std::string said = warnings_of_write(dir / "blocker" / "account.json");
    EXPECT_NE(said.find(std::strerror(ENOTDIR)), std::string::npos) << said;
    // A folder with files in it under the temporary name.
    fs::create_directories(dir / "account.json.tmp" / "inside");
    said = warnings_of_write(dir / "account.json");
    EXPECT_NE(said.find(std::strerror(EISDIR)), std::string::npos) << said;
    EXPECT_EQ(said.find("written"), std::string::npos);

    // A read-only file system: the old file stays, and the log says so.
    fs::create_directories(dir / "ro");
    const std::optional<std::string> ro = warnings_of_write_on_read_only(dir / "ro", dir / "ro" / "account.json");
    if (!ro) GTEST_SKIP() << "no mount namespace here";
    EXPECT_NE(ro->find(std::strerror(EROFS)), std::string::npos) << *ro;
    EXPECT_EQ(ro->find("in the way"), std::string::npos) << *ro;
    EXPECT_NE(ro->find("kept"), std::string::npos) << *ro;
}

using KeyFileTest = TempDir;

TEST_F(KeyFileTest, typed_round_trip_keeps_order) {
    KeyFile k;
    k.set("game", "master_volume", 0.8);
    k.set("game", "render_distance", int64_t(8));
    k.set("game", "clouds", true);
    k.set("game", "nick", std::string("Игрок \"Бодрый\"\\n"));
    k.set("game", "day_length", 1800.0);
    k.set("other", "x", int64_t(-3));
    ASSERT_TRUE(k.save(dir / "settings.cfg"));
    KeyFile back;
    ASSERT_TRUE(back.load(dir / "settings.cfg"));
    EXPECT_EQ(back.keys("game"),
              (std::vector<std::string>{"master_volume", "render_distance", "clouds", "nick", "day_length"}));
    EXPECT_EQ(back.get("game", "master_volume"), engine::KeyValue(0.8));
    EXPECT_EQ(back.get("game", "render_distance"), engine::KeyValue(int64_t(8)));
    EXPECT_EQ(back.get("game", "day_length"), engine::KeyValue(1800.0));  // stays a real
    EXPECT_EQ(back.get("game", "clouds"), engine::KeyValue(true));
    EXPECT_EQ(back.get_string("game", "nick", ""), "Игрок \"Бодрый\"\\n");
    EXPECT_EQ(back.get_int("other", "x", 0), -3);
    EXPECT_EQ(back.to_text(), k.to_text());
}

TEST_F(KeyFileTest, malformed_lines_are_skipped_with_warnings) {
    write(dir / "bad.cfg",
          "garbage before any section\n[game]\nclouds=true\nbroken\nnick=\"unterminated\n=5\n"
          "render_distance=12\n[unclosed\nmusic_volume=0.15\n");
    KeyFile k;
    int warnings = count_warnings([&] { EXPECT_TRUE(k.load(dir / "bad.cfg")); });
    EXPECT_EQ(warnings, 5);
    EXPECT_TRUE(k.get_bool("game", "clouds", false));
    EXPECT_EQ(k.get_int("game", "render_distance", 8), 12);
    EXPECT_DOUBLE_EQ(k.get_double("game", "music_volume", 0.0), 0.15);
    EXPECT_FALSE(k.has("game", "nick"));
}

TEST_F(KeyFileTest, missing_or_unreadable_file_loads_empty) {
    KeyFile k;
    EXPECT_FALSE(k.load(dir / "none.cfg"));
    write(dir / "binary.cfg", std::string("\x01\x02\xff\n", 4));
    EXPECT_FALSE(k.load(dir / "binary.cfg"));
    EXPECT_TRUE(k.sections().empty());
    EXPECT_EQ(k.get_int("game", "render_distance", 8), 8);
}

TEST(KeyValue, parse_table) {
    struct Case { const char* text; std::optional<engine::KeyValue> want; };
    const Case cases[] = {
        {"8", engine::KeyValue(int64_t(8))},   {"-1", engine::KeyValue(int64_t(-1))},
        {"0.8", engine::KeyValue(0.8)},        {"1e3", engine::KeyValue(1000.0)},
        {"true", engine::KeyValue(true)},      {"\"\"", engine::KeyValue(std::string())},
        {"8x", std::nullopt},                  {"nan", std::nullopt},
        {"", std::nullopt},                    {"\"a\"b\"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFile::parse_value(c.text), c.want) << c.text;
}

using UserPaths = TempDir;

TEST_F(UserPaths, environment_overrides_and_utf8) {
    ::setenv("LUMIVARDEN_USER_DIR", (dir / "user").c_str(), 1);
    EXPECT_EQ(engine::user_data_dir(), dir / "user");
    EXPECT_TRUE(fs::is_directory(dir / "user"));  // created on demand
    const fs::path p = engine::user_path("saves/мир.json");
    EXPECT_EQ(engine::path_to_utf8(p.filename()), "мир.json");
    ::setenv("LUMIVARDEN_ASSETS", (dir / "no_assets").c_str(), 1);
    EXPECT_EQ(engine::resource_path("x.png"), dir / "no_assets" / "x.png");
    ::unsetenv("LUMIVARDEN_USER_DIR");
}
