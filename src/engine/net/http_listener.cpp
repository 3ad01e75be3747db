/*
 * Serves one request per connection without blocking, driven by repeated calls to poll(). A poll
 * first accepts newcomers, then moves each connection one stage on: reading until the request is
 * whole, waiting for the owner's answer, or writing that answer out. The owner gets the request
 * with an id and hands the bytes back through answer() under the same id. The flags in the
 * connection record decide its stage, and its deadline is moved when the request is handed out.
 * Both poll() and the stored times must use the same clock.
 */
#include "engine/net/http_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "engine/net/http_head.h"

namespace engine {

namespace {

// The declared body length; nullopt when the value is not a plain number.
std::optional<size_t> content_length(std::string_view head) {
    // No header means no body. from_chars has to consume the whole value, so "12x", an empty value
    // and a number too big for size_t all give nullopt, and the connection is closed.
    const std::optional<std::string> v = HttpHead::parse(head).header("Content-Length");
    if (!v) return size_t(0);
    size_t n = 0;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec != std::errc() || ptr != v->data() + v->size()) return std::nullopt;
    return n;
}

}  // namespace

std::unique_ptr<HttpListener> HttpListener::listen(const std::string& address, int port, Limits limits) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(port));
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) return nullptr;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return nullptr;
    }
    // Reads the address back so that port() holds the port the system chose when 0 was asked for.
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return std::unique_ptr<HttpListener>(new HttpListener(fd, ntohs(sa.sin_port), limits));
}

void HttpListener::_close(Conn& c) {
    // The answer's end is said before the socket goes, so it is not cut.
    if (c.writing) ::shutdown(c.fd, SHUT_WR);
    ::close(c.fd);
}

HttpListener::~HttpListener() {
    for (auto& [id, c] : _conns) ::close(c.fd);
    if (_fd >= 0) ::close(_fd);
}

// Connections already handed out or being written are passed over, so no accepted request loses
// its answer to a newcomer. With a grace of 0.1 and now at 10.0, one opened at 9.95 is too young
// to be pushed out.
bool HttpListener::_evict_oldest(double now, const uint32_t* source) {
    auto oldest = _conns.end();
    for (auto it = _conns.begin(); it != _conns.end(); ++it) {
        const Conn& c = it->second;
        if (c.answered || c.writing || c.opened > now - _limits.evict_grace) continue;
        if (source && c.source != *source) continue;
        if (oldest == _conns.end() || c.opened < oldest->second.opened) oldest = it;
    }
    if (oldest == _conns.end()) return false;
    _close(oldest->second);
    _conns.erase(oldest);
    return true;
}

void HttpListener::_accept(double now) {
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const int fd = ::accept4(_fd, reinterpret_cast<sockaddr*>(&from), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const uint32_t source = from.sin_addr.s_addr;
        size_t from_source = 0;
        // Counted anew for each newcomer. If the limit for one address evicts a connection, the
        // check on the total that follows already sees the freed place.
        for (const auto& [id, c] : _conns) from_source += c.source == source;
        // Past a limit a connection costs one accept and one close, unless
        // an old one that still waits for its request makes room.
        if ((from_source >= _limits.per_source_max && !_evict_oldest(now, &source)) ||
            (_conns.size() >= _limits.open_max && !_evict_oldest(now, nullptr))) {
            ::close(fd);
            continue;
        }
        Conn c;
        c.fd = fd;
        c.source = source;
        c.opened = now;
        c.due = now + _limits.life;
        // Ids count up and are not reused, so a late answer cannot reach a different connection.
        _conns.emplace(_next++, std::move(c));
    }
}

bool HttpListener::_read(Conn& c, uint64_t id, double now, std::vector<Request>& done) {
    const double answer_due = now + _limits.answer_life;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        // The client ended before its request was whole; a whole request returns below without
        // another recv.
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.in.append(buf, size_t(n));
        if (c.head_end == 0) {
            const size_t blank = c.in.find("\r\n\r\n");
            if (blank == std::string::npos) {
                if (c.in.size() > _limits.head_max) return false;
                continue;
            }
            // The limit includes the empty line: with head_max 8192, a blank found at 8188 just
            // fits and one at 8189 is refused.
            if (blank + 4 > _limits.head_max) return false;
            c.head_end = blank + 4;
            const std::optional<size_t> body = content_length(std::string_view(c.in).substr(0, c.head_end));
            if (!body || (*body > _limits.body_max && !_limits.read_off_large)) return false;
            c.body_len = *body;
            c.too_large = *body > _limits.body_max;
        }
        if (c.too_large) {
            // What comes of the body costs nothing but the reading.
            c.dropped += c.in.size() - c.head_end;
            // Keeps the head and drops the body bytes just counted, so memory stays small however
            // long the declared body is.
            c.in.resize(c.head_end);
            if (c.dropped < c.body_len) continue;
            c.answered = true;
            c.due = answer_due;
            done.push_back({id, c.in.substr(0, c.head_end), std::string(), true});
            c.in.clear();
            return true;
        }
        // body_len is at most body_max here. Bytes beyond the declared body are tolerated up to
        // this cap and left out of the request.
        if (c.in.size() > c.head_end + _limits.body_max) return false;
        if (c.in.size() >= c.head_end + c.body_len) {
            // From here poll() stops reading this connection, and due becomes the deadline for the
            // owner's answer.
            c.answered = true;
            c.due = answer_due;
            done.push_back({id, c.in.substr(0, c.head_end), c.in.substr(c.head_end, c.body_len)});
            c.in.clear();
            return true;
        }
    }
}

// True means bytes are left for a later poll; false means close, on success as on error.
// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that could end
// the process.
bool HttpListener::_write(Conn& c) {
    while (c.sent < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.sent += size_t(n);
    }
    return false;  // all out: close
}

std::vector<HttpListener::Request> HttpListener::poll(double now) {
    std::vector<Request> done;
    _accept(now);
    for (auto it = _conns.begin(); it != _conns.end();) {
        Conn& c = it->second;
        bool keep = true;
        // due still holds the answer deadline. With the default limits, a request whole at 3.0 has
        // due 8.0, and its answer may be written until 13.0.
        if (c.writing)
            keep = now < c.due + _limits.life && _write(c);  // a reader that never reads is let go
        else if (now >= c.due || (c.head_end == 0 && !c.answered && now >= c.opened + _limits.head_life))
            keep = false;  // no whole request (or head) in time: closed without an answer
        else if (!c.answered)
            keep = _read(c, it->first, now, done);
        if (keep) {
            ++it;
        } else {
            _close(c);
            it = _conns.erase(it);
        }
    }
    return done;
}

void HttpListener::wait(int timeout_ms, int wake_fd) const {
    std::vector<pollfd> fds;
    fds.push_back({_fd, POLLIN, 0});
    if (wake_fd >= 0) fds.push_back({wake_fd, POLLIN, 0});
    // Connections awaiting their answer are left out, since more input from them would end the
    // sleep with nothing to do. Deadlines do not wake it either; timeout_ms bounds how late they
    // are noticed.
    for (const auto& [id, c] : _conns) {
        if (c.writing) fds.push_back({c.fd, POLLOUT, 0});
        else if (!c.answered) fds.push_back({c.fd, POLLIN, 0});
    }
    ::poll(fds.data(), nfds_t(fds.size()), timeout_ms);
}

void HttpListener::answer(uint64_t id, std::string bytes) {
    auto it = _conns.find(id);
    // The connection may have run out of time since its request was handed out; the answer is then
    // dropped.
    if (it == _conns.end()) return;
    Conn& c = it->second;
    c.out = std::move(bytes);
    c.sent = 0;
    c.writing = true;
    // Written at once; what the socket cannot take now goes at the next poll.
    if (!_write(c)) {
        _close(c);
        _conns.erase(it);
    }
}

}  // namespace engine
