#pragma once
// A small HTTP/1.1 listener polled by its owner once a frame: non-blocking
// sockets, no threads, one request a connection, answered and closed. It
// bounds what one visitor may cost: the head's size, the body's size, the
// number of open connections (in all and from one address), the time to
// send the head and a connection's life. When full, a new connection takes
// the place of the oldest one still waiting for its request, so visitors
// that send slowly cannot hold every place against a request sent whole.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpListener {
public:
    struct Limits {
        size_t head_max = 8192;  // bytes up to and with the empty line
        size_t body_max = 8192;  // a declared Content-Length above this is closed
        size_t open_max = 64;          // connections open at once
        size_t per_source_max = 16;    // of them from one address
        double head_life = 2.0;        // seconds a connection has to deliver its head
        double life = 5.0;             // seconds a connection has to deliver its request
        // A waiting connection younger than this is not pushed out for a
        // newer one: a burst of connects refuses the newcomers instead.
        double evict_grace = 0.1;
        // Seconds a request handed out may wait for its answer.
        double answer_life = 5.0;
        // A declared body above body_max is read off and dropped, and the
        // request handed out marked too large (so it can be refused with a
        // word), instead of the connection being closed at once.
        bool read_off_large = false;
    };
    struct Request {
        uint64_t id = 0;
        std::string head;  // with the empty line
        std::string body;
        bool too_large = false;  // its body was above the limit and was dropped
    };

    // Binds `address` (an IPv4 text) and `port` (0: any free one); null on failure.
    static std::unique_ptr<HttpListener> listen(const std::string& address, int port, Limits limits);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    int port() const { return _port; }
    size_t open_count() const { return _conns.size(); }

    // Accepts, reads, writes and closes what is due at `now` (seconds, any
    // steady clock); returns the requests completed in this poll.
    std::vector<Request> poll(double now);
    // The whole answer of a request; it is written and the connection closed.
    void answer(uint64_t id, std::string bytes);
    // For an owner with a thread of its own: sleeps until a connection
    // waits, bytes or room to write come, `wake_fd` (if not -1) turns
    // readable, or `timeout_ms` pass.
    void wait(int timeout_ms, int wake_fd = -1) const;

private:
    HttpListener(int fd, int port, Limits limits) : _fd(fd), _port(port), _limits(limits) {}
    struct Conn {
        int fd = -1;
        uint32_t source = 0;  // the peer's IPv4 address
        double opened = 0.0;
        double due = 0.0;
        std::string in;
        size_t head_end = 0;  // 0 until the empty line has come
        size_t body_len = 0;
        bool too_large = false;
        size_t dropped = 0;  // bytes of a too-large body read off so far
        bool answered = false;  // handed out: reads stop, the answer is awaited
        std::string out;
        size_t sent = 0;
        bool writing = false;
    };
    void _accept(double now);
    // Closes the oldest connection still waiting for its request (of that
    // source when given) and older than the grace; false when there is none.
    bool _evict_oldest(double now, const uint32_t* source);
    // False when the connection is to be closed.
    bool _read(Conn& c, uint64_t id, double now, std::vector<Request>& done);
    bool _write(Conn& c);
    static void _close(Conn& c);

    int _fd = -1;
    int _port = 0;
    Limits _limits;
    uint64_t _next = 1;
    std::map<uint64_t, Conn> _conns;
};

}  // namespace engine
