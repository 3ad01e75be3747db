// The talk service as bots reach it: the real program on the loopback, every
// route's contract, its refusals of bad bodies, and how it starts and stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/files/json_file.h"
#include "talk/talk_service.h"
#include "talk_program.h"

namespace {

using engine::Json;

// Each test program runs its own service; ctest runs them side by side, so
// each takes the first free port of FIRST_PORT..LAST_PORT.
constexpr int FIRST_PORT = 24080;
constexpr int LAST_PORT = 24087;
// 24088 lies just past the range that the suite searches, so the start test can occupy it without
// taking a port from a service that is still looking for one.
constexpr int SPARE_PORT = 24088;

// Wall clock rather than a steady clock, because the value goes into a file that another process
// compares with its own time.
double unix_now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One service process is shared by every test of the suite, so what a request leaves in it, such
// as a claimed name, is still there in later tests. A test that checks a name must use one that no
// other test claims. The state is static because gtest makes a new fixture object for each test.
class TalkServiceTest : public testing::Test {
protected:
    // The records are written before the program starts, so its first look at the folder already
    // finds them. A port that does not come up costs one deleted process and the search goes on
    // with the next; the loop ends as soon as _program is set. An ASSERT here returns from the
    // set-up and fails the suite.
    static void SetUpTestSuite() {
        // The process id keeps test programs that run side by side out of each other's folders.
        _dir = std::filesystem::temp_directory_path() / ("lv_talk_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir / "bots");
        // Records of bots on this machine: one fresh, one gone for a day, one torn.
        engine::write_json_file(_dir / "bots" / "жора.json", {{"name", "Жора"}, {"t", unix_now()}});
        engine::write_json_file(_dir / "bots" / "старик.json", {{"name", "Старик"}, {"t", unix_now() - 86400}});
        // The text stops before the value, so it cannot parse. The temporary stream closes at the
        // end of this statement, which puts the bytes in the file before the program starts.
        std::ofstream(_dir / "bots" / "broken.json") << "{\"name\": ";
        for (int port = FIRST_PORT; port <= LAST_PORT && !_program; ++port) {
            auto* p = new TalkProgram;
            ASSERT_TRUE(p->start({"--port=" + std::to_string(port)}, _dir));
            // wait_up first looks for the listening line in this child's own log. A /health answer
            // alone could come from another test program's service that already holds the port.
            if (p->wait_up(port)) {
                _program = p;
                _port = port;
            } else {
                delete p;
            }
        }
        ASSERT_TRUE(_program) << "no free port in " << FIRST_PORT << ".." << LAST_PORT;
    }
    static void TearDownTestSuite() {
        // _program is still null when no port was found. Otherwise the program is stopped and
        // deleted before its folder goes, and an exit code other than 0 fails the suite.
        if (_program) {
            EXPECT_EQ(_program->stop(), 0) << _program->log();
        }
        delete _program;
        _program = nullptr;
        std::filesystem::remove_all(_dir);
    }

    // Each call makes a separate client, so threads that speak at the same time do not share a
    // connection.
    static httplib::Client client() {
        httplib::Client cli("127.0.0.1", _port);
        cli.set_read_timeout(60, 0);
        return cli;
    }
    // The JSON object of a 200 answer to a POST, or a failed assertion.
    static Json post_json(const std::string& path, const Json& body) {
        auto cli = client();
        auto res = cli.Post(path.c_str(), body.dump(), "application/json");
        EXPECT_TRUE(res) << path;
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << path << " " << res->body;
        auto doc = engine::parse_json(res->body);
        EXPECT_TRUE(doc && doc->is_object()) << res->body;
        return doc ? *doc : Json();
    }

    static inline std::filesystem::path _dir;
    static inline TalkProgram* _program = nullptr;
    static inline int _port = 0;
};

}  // namespace

TEST_F(TalkServiceTest, health_lists_the_bots_of_fresh_records_and_requests_name_the_addressees) {
    auto cli = client();
    auto res = cli.Get("/health");
    ASSERT_TRUE(res);
    // The torn record lies in the same folder, so a 200 here also shows that one unreadable file
    // does not spoil the answer.
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    auto doc = engine::parse_json(res->body);
    ASSERT_TRUE(doc && doc->is_object());
    const auto bots = (*doc)["bots"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(bots.begin(), bots.end(), "Жора"), bots.end());
    EXPECT_EQ(std::find(bots.begin(), bots.end(), "Старик"), bots.end());

    // A name claimed in a request is read as an addressee, but never listed
    // as a bot: any local program could claim a player's name and have the
    // bots ignore that player's voice.
    post_json("/reply", {{"bot", "Зина"}, {"speaker", "Оля"}, {"event", "greet"}});
    // Asked again after the /reply that claimed the name, since the first list was taken before it
    // and could prove nothing.
    doc = engine::parse_json(cli.Get("/health")->body);
    const auto after = (*doc)["bots"].get<std::vector<std::string>>();
    EXPECT_EQ(std::find(after.begin(), after.end(), "Зина"), after.end());
    const Json parsed = post_json("/parse", {{"text", "Зина, иди сюда"}});
    EXPECT_EQ(parsed["cmd"]["kind"], "come");
    EXPECT_EQ(parsed["cmd"]["to"], Json::array({"Зина"}));
}

// Covers a service that has no speech recognition: the request still succeeds, with an empty text
// and the cmd key left out.
TEST_F(TalkServiceTest, hear_answers_an_empty_text_and_no_command_and_says_why_once) {
    auto cli = client();
    const std::string utterance(8000, char(0x20));
    // The second, identical request is what would write the log line again if the service did not
    // remember having said it.
    for (int i = 0; i < 2; ++i) {
        auto res = cli.Post("/hear", utterance, "application/octet-stream");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        auto doc = engine::parse_json(res->body);
        ASSERT_TRUE(doc && doc->is_object());
        EXPECT_EQ((*doc)["text"], "");
        EXPECT_FALSE(doc->contains("cmd"));
    }
    const std::string line = "распознавание речи недоступно";
    // The program's log comes in through a pipe: its line may follow the answer.
    for (int n = 0; n < 500 && _program->log().find(line) == std::string::npos; ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A repeated line could still be on its way through the pipe. Without this pause the check for
    // a second one could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // One copy serves both searches, so the position found first stays valid while the program may
    // go on logging.
    const std::string log = _program->log();
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

TEST_F(TalkServiceTest, parse_gives_the_command_or_null) {
    Json doc = post_json("/parse", {{"text", "Жора, принеси мне пять брёвен"}});
    ASSERT_TRUE(doc["cmd"].is_object());
    EXPECT_EQ(doc["cmd"]["kind"], "bring");
    EXPECT_EQ(doc["cmd"]["item"], "log");
    EXPECT_EQ(doc["cmd"]["count"], 5);
    EXPECT_EQ(doc["cmd"]["to"], Json::array({"Жора"}));
    doc = post_json("/parse", {{"text", "просто погода хорошая"}});
    // The key must be present and null here, unlike in /hear, which leaves cmd out. Indexing alone
    // would not tell the two apart.
    EXPECT_TRUE(doc.contains("cmd"));
    EXPECT_TRUE(doc["cmd"].is_null());
}

TEST_F(TalkServiceTest, reply_and_write_answer_in_the_bots_words) {
    const Json no = post_json("/reply", {{"bot", "Жора"},
                                          {"context", "ты строитель; строишь; сейчас день"},
                                          {"speaker", "Оля"},
                                          {"event", "cmd"},
                                          {"cmd", "give"},
                                          {"what", "дать ему Бревно"},
                                          {"decision", "no"},
                                          {"why", "у меня нет Бревно"},
                                          {"price", ""}});
    // The caller's reason has to appear word for word in the refusal; the words around it are left
    // open.
    EXPECT_NE(no["say"].get<std::string>().find("у меня нет Бревно"), std::string::npos) << no;
    // Words not meant for this bot get silence.
    const Json quiet =
        post_json("/reply", {{"bot", "Жора"}, {"speaker", "Оля"}, {"text", "ну и погода"}, {"engaged", false}});
    // The line names no bot and engaged is false. Silence is an ordinary 200 answer with an empty
    // say, not an error.
    EXPECT_EQ(quiet["say"], "");

    // The kind decides the shape of the answer: mail comes back in text, a forum topic in title
    // and body. Only emptiness is checked, so the wording may change freely.
    const Json mail = post_json("/write", {{"bot", "Жора"},
                                           {"context", "ты строитель; строишь"},
                                           {"kind", "mail"},
                                           {"speaker", "Оля"},
                                           {"thread", "Оля: привет, как ты?"}});
    EXPECT_FALSE(mail["text"].get<std::string>().empty());
    const Json topic = post_json("/write", {{"bot", "Жора"}, {"context", "ты строитель"}, {"kind", "forum_topic"}});
    EXPECT_FALSE(topic["title"].get<std::string>().empty());
    EXPECT_FALSE(topic["body"].get<std::string>().empty());
}

TEST_F(TalkServiceTest, speak_gives_voice_bytes_whose_length_follows_the_line) {
    auto cli = client();
    // A failed request also returns an empty string, but it records a failure first, so the check
    // of the empty line below cannot pass by mistake.
    auto speak = [&](const std::string& text) {
        auto res = cli.Post("/speak", Json{{"bot", "Жора"}, {"text", text}}.dump(), "application/json");
        EXPECT_TRUE(res);
        if (!res) return std::string();
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/octet-stream");
        return res->body;
    };
    const std::string ten = speak("Сегодня я нарублю много дров и построю себе новый дом");
    // Counts 8000 bytes as one second, so the ten-word line must be between 16000 and 40000 bytes
    // long.
    const double seconds = double(ten.size()) / 8000.0;
    EXPECT_GE(seconds, 2.0);
    EXPECT_LE(seconds, 5.0);
    const std::string three = speak("Привет, как дела");
    EXPECT_GT(three.size(), 0u);
    // Three words must take less than two thirds of the bytes of ten: if ten is 24000, three must
    // stay under 16000. A service that gave a fixed length for any line would fail here.
    EXPECT_LT(three.size(), ten.size() * 2 / 3);
    EXPECT_TRUE(speak("").empty());
}

TEST_F(TalkServiceTest, bots_speaking_at_once_each_get_their_own_whole_line) {
    const std::vector<std::string> lines = {"Привет", "Сегодня я нарублю много дров и построю себе новый дом",
                                            "Иду за тобой", "Принеси мне пять досок и две картошки, пожалуйста"};
    // Returns only the length, and 0 for any failure. The checks are left to the main thread after
    // the join.
    auto speak = [&](size_t k) {
        auto cli = client();
        auto res = cli.Post("/speak", Json{{"bot", "Бот " + std::to_string(k)}, {"text", lines[k]}}.dump(),
                            "application/json");
        return res && res->status == 200 ? res->body.size() : size_t(0);
    };
    // The lengths of the lines spoken one at a time are the measure for the concurrent run, so
    // they must be taken before any thread starts.
    std::vector<size_t> alone(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) alone[k] = speak(k);
    // Sized in full before the threads start. Each thread appends only to its own inner vector, so
    // no lock is needed.
    std::vector<std::vector<size_t>> together(lines.size());
    std::vector<std::thread> bots;
    for (size_t k = 0; k < lines.size(); ++k)
        bots.emplace_back([&, k] {
            for (int i = 0; i < 3; ++i) together[k].push_back(speak(k));
        });
    for (auto& t : bots) t.join();
    // espeak's pauses vary by a few hundredths of a second with what it said
    // before; a line mixed with another's would differ by far more.
    for (size_t k = 0; k < lines.size(); ++k) {
        // A zero length must end the test here: the tolerance below would then be zero too, and
        // failed requests of length 0 would match it.
        ASSERT_GT(alone[k], 0u) << lines[k];
        // The tolerance is 5 percent of the line's own length, so 20000 bytes alone allow 19000 to
        // 21000 together.
        for (size_t n : together[k]) EXPECT_NEAR(double(n), double(alone[k]), 0.05 * double(alone[k])) << lines[k];
    }
}

TEST_F(TalkServiceTest, bad_bodies_are_refused_with_400_and_a_reason) {
    struct Case {
        const char* path;
        // Raw text, because several bodies are not JSON at all and one holds bytes that are not
        // valid UTF-8.
        std::string body;
    };
    // The cases cover text that does not parse, JSON that is not an object, missing fields, fields
    // of the wrong type, and words outside the known set such as the event "dance".
    const Case cases[] = {
        {"/parse", "not json"},  {"/parse", "[1, 2]"},          {"/parse", "\"text\""},
        {"/parse", "{}"},        {"/parse", R"({"text": 5})"},  {"/parse", "{\"text\": \"\xff\xfe\"}"},  {"/reply", "{"},
        {"/reply", "[]"},        {"/reply", R"({"bot": "Жора"})"},
        {"/reply", R"({"text": "привет", "engaged": "да"})"},  {"/reply", R"({"event": "dance"})"},
        {"/reply", R"({"event": "cmd", "decision": "maybe"})"}, {"/reply", R"({"text": "a", "skin": "f"})"},
        {"/speak", "speak"},     {"/speak", "[\"a\"]"},         {"/speak", R"({"text": ["a"]})"},
        {"/speak", R"({"bot": 1, "text": "a"})"},               {"/speak", R"({"bot": "Жора"})"},
        {"/write", ""},          {"/write", "null"},             {"/write", R"({"kind": "poem"})"},
        {"/write", R"({"kind": "mail", "thread": 3})"},
    };
    auto cli = client();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        // The content type is the right one, so the refusal must come from the body and not from
        // the 415 check.
        auto res = cli.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        auto doc = engine::parse_json(res->body);
        ASSERT_TRUE(doc && doc->is_object());
        EXPECT_TRUE((*doc)["error"].is_string());
    }
}

TEST_F(TalkServiceTest, a_fifty_megabyte_body_is_refused_with_413_and_the_service_goes_on) {
    // 50 shifted by 20 bits is 52428800 bytes.
    const std::string huge(50u << 20, 'x');
    auto cli = client();
    for (const char* path : {"/parse", "/hear"}) {
        // Each path gets the content type it accepts, so size is the only ground for refusal.
        auto res = cli.Post(path, huge, std::string(path) == "/hear" ? "application/octet-stream" : "application/json");
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 413) << path;
    }
    EXPECT_EQ(post_json("/parse", {{"text", "иди сюда"}})["cmd"]["kind"], "come");
    // The limit is 100 MiB of resident memory. Two bodies of 50 MiB that were kept would reach it
    // by themselves.
    EXPECT_LT(_program->resident_kib(), 100 * 1024);
}

TEST_F(TalkServiceTest, unknown_routes_and_wrong_methods_have_their_codes) {
    auto cli = client();
    EXPECT_EQ(cli.Get("/nothing")->status, 404);
    // A known path with the wrong method gives 405, while 404 is left for paths that no route has.
    EXPECT_EQ(cli.Get("/parse")->status, 405);
    EXPECT_EQ(cli.Post("/health", "{}", "application/json")->status, 405);
}

// What a page in a local browser can send: simple cross-origin posts, an
// Origin of its own, a rebound host name. None is served and no name it
// claims joins the roster.
TEST_F(TalkServiceTest, a_web_page_in_a_local_browser_is_not_served) {
    const std::string port = std::to_string(_port);
    // Had one of these posts been served, it would have claimed this name as a bot; the checks
    // after the loop look for it.
    const std::string reply = Json{{"bot", "Чужак"}, {"speaker", "Игрок"}, {"event", "greet"}}.dump();
    struct Case {
        std::string method, path, body, type;
        httplib::Headers headers;
        int status;
    };
    // A type other than the expected one gives 415; a foreign Origin or Host gives 403. Host must
    // carry the exact port: none at all is refused, and so is the right one with a 0 added, which
    // a comparison of the beginning alone would let through. The two cases with 200 show that
    // localhost is accepted and that the media type is read without regard to letter case or a
    // charset.
    const Case cases[] = {
        {"POST", "/parse", R"({"text": "иди сюда"})", "text/plain", {}, 415},
        {"POST", "/reply", reply, "text/plain;charset=UTF-8", {}, 415},
        {"POST", "/speak", R"({"bot": "Чужак", "text": "а"})", "application/x-www-form-urlencoded", {}, 415},
        {"POST", "/hear", "bytes", "text/plain", {}, 415},
        {"POST", "/parse", R"({"text": "иди сюда"})", "application/json", {{"Origin", "http://127.0.0.1:8000"}}, 403},
        {"POST", "/reply", reply, "application/json", {{"Origin", "null"}}, 403},
        {"GET", "/health", "", "", {{"Host", "rebound.example:" + port}}, 403},
        {"GET", "/health", "", "", {{"Host", "127.0.0.1"}}, 403},
        {"GET", "/health", "", "", {{"Host", "127.0.0.1:" + port + "0"}}, 403},
        {"GET", "/health", "", "", {{"Host", "localhost:" + port}}, 200},
        {"POST", "/parse", R"({"text": "иди сюда"})", "Application/JSON; charset=utf-8", {}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.type);
        auto cli = client();
        httplib::Headers h = c.headers;
        auto res = c.method == "GET" ? cli.Get(c.path.c_str(), h) : cli.Post(c.path.c_str(), h, c.body, c.type.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
    }
    auto health = client().Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body.find("Чужак"), std::string::npos) << health->body;
    const Json parsed = post_json("/parse", {{"text", "Чужак, иди сюда"}});
    // Either no command or a command without addressees will do. Both mean that the name was not
    // learned from the refused posts.
    EXPECT_TRUE(parsed["cmd"].is_null() || parsed["cmd"].value("to", Json::array()).empty()) << parsed.dump();
}

// Header lines that never end, from four connections at once: each is cut
// off after a few kilobytes, the service stays small and answers on.
TEST_F(TalkServiceTest, a_head_that_never_ends_is_cut_off_and_costs_no_memory) {
    // A plain socket is used because the HTTP client sends only complete requests. The opening
    // text stops inside the X-Pad value without a line end, so everything sent later still belongs
    // to the same header line.
    auto open_one = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uint16_t(_port));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa), 0);
        // Without a send timeout, a service that stopped reading but kept the connection open
        // would block the test forever.
        const timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        const std::string start = "GET /health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(_port) + "\r\nX-Pad: ";
        ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
        return fd;
    };
    std::vector<int> fds;
    for (int k = 0; k < 4; ++k) fds.push_back(open_one());
    const std::string pad(64 << 10, 'a');
    std::vector<size_t> sent(fds.size(), 0);
    std::vector<bool> cut(fds.size(), false);
    // Up to 256 MB each, until the service closes the connection.
    for (int round = 0; round < 4096; ++round) {
        bool any = false;
        // Taking turns keeps all the connections growing together instead of finishing one before
        // the next begins.
        for (size_t k = 0; k < fds.size(); ++k) {
            if (cut[k]) continue;
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE would kill the test program.
            const ssize_t n = ::send(fds[k], pad.data(), pad.size(), MSG_NOSIGNAL);
            if (n <= 0) cut[k] = true;
            else sent[k] += size_t(n), any = true;
        }
        if (!any) break;
    }
    for (size_t k = 0; k < fds.size(); ++k) {
        EXPECT_TRUE(cut[k]) << k;
        // The bound is far above a few kilobytes because socket buffers on both sides accept bytes
        // that the service never reads.
        EXPECT_LT(sent[k], size_t(16) << 20) << k;
    }
    // Measured while the sockets are still open on this side, and again after they are closed and
    // the service has answered once more.
    EXPECT_LT(_program->resident_kib(), 100 * 1024);
    for (int fd : fds) ::close(fd);
    auto health = client().Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_LT(_program->resident_kib(), 100 * 1024);
}

TEST(TalkProgramStart, a_bad_or_taken_port_ends_it_with_exit_code_1) {
    // Removed however the test ends.
    struct TempDir {
        // The initializer sets the path before the constructor body creates the folder. The object
        // is declared ahead of the programs, so it is destroyed after them and the folder outlives
        // each one.
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("lv_talk_start_" + std::to_string(::getpid()));
        TempDir() { std::filesystem::create_directories(path); }
        ~TempDir() { std::filesystem::remove_all(path); }
    } temp;
    const auto& dir = temp.path;
    // One value below the valid range, one above 65535, and one that is not a number.
    for (const char* bad : {"--port=0", "--port=70000", "--port=abc"}) {
        TalkProgram p;
        ASSERT_TRUE(p.start({bad}, dir));
        // wait_exit gives -2 for a program that is still running, so a bad port that was quietly
        // accepted fails as well.
        EXPECT_EQ(p.wait_exit(10.0), 1) << bad;
    }
    TalkProgram first;
    ASSERT_TRUE(first.start({"--port=" + std::to_string(SPARE_PORT)}, dir));
    // The first program must hold the port before the second starts, or the second could win it.
    ASSERT_TRUE(first.wait_up(SPARE_PORT)) << first.log();
    TalkProgram second;
    ASSERT_TRUE(second.start({"--port=" + std::to_string(SPARE_PORT)}, dir));
    EXPECT_EQ(second.wait_exit(10.0), 1) << second.log();
    // The first must still be running and end normally, which shows that the second attempt did
    // not disturb it.
    EXPECT_EQ(first.stop(), 0);
}
