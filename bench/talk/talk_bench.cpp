// The talk service's goals, on the real program over the loopback as bots
// reach it: /parse under 1 ms, /speak of a 10-word line under 200 ms, and
// the program's resident memory under 100 MB after it has heard, parsed,
// written and spoken. The grammar alone is measured too, to tell it from
// the HTTP round trip.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/files/json_file.h"
#include "talk/request_grammar.h"

namespace {

constexpr int PORT = 34089;  // outside the tests' ports
constexpr const char* TEN_WORDS = "Сегодня я нарублю много дров и построю себе новый дом";

// One program for the whole run; its console goes to /dev/null so the
// benchmark's own output stays clean JSON when asked.
class Program {
public:
    Program() {
        _dir = std::filesystem::temp_directory_path() / ("lv_talk_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        std::string port = "--port=" + std::to_string(PORT);
        std::string env = "LUMIVARDEN_USER_DIR=" + _dir.string();
        std::string path = LV_TALK_PROGRAM;
        char* argv[] = {path.data(), port.data(), nullptr};
        char* envp[] = {env.data(), nullptr};
        _pid = ::fork();
        if (_pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execve(argv[0], argv, envp);
            ::_exit(127);
        }
        for (int i = 0; i < 500; ++i) {
            httplib::Client cli("127.0.0.1", PORT);
            if (auto r = cli.Get("/health"); r && r->status == 200) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Program() {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
        std::filesystem::remove_all(_dir);
    }
    // Peak resident memory so far, in KiB.
    long peak_kib() const {
        FILE* f = std::fopen(("/proc/" + std::to_string(_pid) + "/status").c_str(), "r");
        if (!f) return -1;
        char line[256];
        long kib = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::string_view(line).starts_with("VmHWM:")) kib = std::atol(line + 6);
        std::fclose(f);
        return kib;
    }

private:
    pid_t _pid = -1;
    std::filesystem::path _dir;
};

Program& program() {
    static Program p;
    return p;
}

httplib::Client client() {
    httplib::Client cli("127.0.0.1", PORT);
    cli.set_keep_alive(true);
    cli.set_tcp_nodelay(true);
    cli.set_read_timeout(60, 0);
    return cli;
}

void BM_ParseGrammar(benchmark::State& state) {
    const RequestGrammar grammar;
    const std::vector<std::string> bots = {"Жора", "Зина", "Робот 7", "Петя"};
    for (auto _ : state) benchmark::DoNotOptimize(grammar.parse("Жора, принеси мне, пожалуйста, двадцать пять досок", bots));
}
BENCHMARK(BM_ParseGrammar);

void BM_ParseRoute(benchmark::State& state) {
    program();
    auto cli = client();
    const std::string body = engine::Json{{"text", "Жора, принеси мне, пожалуйста, двадцать пять досок"}}.dump();
    for (auto _ : state) {
        auto res = cli.Post("/parse", body, "application/json");
        if (!res || res->status != 200) state.SkipWithError("no answer from /parse");
    }
}
BENCHMARK(BM_ParseRoute)->Unit(benchmark::kMicrosecond);

void BM_SpeakRoute(benchmark::State& state) {
    program();
    auto cli = client();
    const std::string body = engine::Json{{"bot", "Жора"}, {"text", TEN_WORDS}}.dump();
    size_t bytes = 0;
    for (auto _ : state) {
        auto res = cli.Post("/speak", body, "application/json");
        if (!res || res->status != 200) state.SkipWithError("no answer from /speak");
        if (res) bytes = res->body.size();
    }
    state.counters["voice_s"] = double(bytes) / 8000.0;
}
BENCHMARK(BM_SpeakRoute)->Unit(benchmark::kMillisecond);

void BM_ResidentMemory(benchmark::State& state) {
    program();
    auto cli = client();
    const std::string utterance(120000, char(0x11));
    for (auto _ : state) {
        cli.Post("/hear", utterance, "application/octet-stream");
        cli.Post("/parse", engine::Json{{"text", "наруби дров"}}.dump(), "application/json");
        cli.Post("/reply", engine::Json{{"bot", "Жора"}, {"speaker", "Оля"}, {"event", "greet"}}.dump(),
                 "application/json");
        cli.Post("/write", engine::Json{{"bot", "Жора"}, {"kind", "forum_topic"}}.dump(), "application/json");
        cli.Post("/speak", engine::Json{{"bot", "Зина"}, {"skin", 1}, {"text", TEN_WORDS}}.dump(), "application/json");
    }
    state.counters["peak_resident_MB"] = double(program().peak_kib()) / 1024.0;
}
BENCHMARK(BM_ResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
