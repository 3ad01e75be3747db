#pragma once
// The road from a bot to the talk service: one HTTP request each call, run
// off the main thread so the frame loop goes on while it waits. The answer
// is a status (0 when no answer came: refused, timed out, broken) and the
// body, cut at MAX_ANSWER bytes so a runaway service cannot fill memory.
#include <functional>
#include <future>
#include <string>

struct TalkAnswer {
    int status = 0;
    std::string body;
};

using TalkCall = std::function<std::future<TalkAnswer>(const std::string& method, const std::string& path,
                                                       const std::string& body, const std::string& type)>;

class TalkHttp {
public:
    static constexpr const char* HOST = "127.0.0.1";
    static constexpr int PORT = 8765;
    static constexpr int TIMEOUT_S = 60;
    static constexpr size_t MAX_ANSWER = 1 << 20;

    // A call that reaches the service at host:port with the time-out given.
    static TalkCall make(std::string host = HOST, int port = PORT, int timeout_s = TIMEOUT_S);
    // The same request, on the calling thread.
    static TalkAnswer request(const std::string& host, int port, int timeout_s, const std::string& method,
                              const std::string& path, const std::string& body, const std::string& type);
};
