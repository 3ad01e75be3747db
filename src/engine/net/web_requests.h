#pragma once
// Web requests that never block the frame: each runs on a thread of its own
// with its own time-out, and its owner collects the finished ones once a
// frame. Dropping the owner abandons the requests still running; their
// threads end on their own.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequests {
public:
    struct Ask {
        std::string url;  // "http[s]://host[:port]/path?query"
        std::vector<std::pair<std::string, std::string>> headers;
        bool post = false;
        std::string body;  // a POST's form, application/x-www-form-urlencoded
        double timeout = 10.0;
    };
    struct Done {
        uint64_t id = 0;
        bool answered = false;  // false: no connection, a time-out or a broken transfer
        int status = 0;
        std::string body;
    };

    WebRequests();
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // 0 when the request could not be started (an address it cannot read).
    uint64_t start(Ask ask);
    std::vector<Done> collect();
    size_t running() const;

    // The host of an address ("" when it has none).
    static std::string host_of(const std::string& url);

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
    uint64_t _next = 1;
};

}  // namespace engine
