#pragma once
// Headless Chromium driven through its debugging pipe (fd 3 in, fd 4 out,
// one JSON message per NUL): a fresh profile, no network features of its
// own, one page the test opens, types into, clicks and photographs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/json_file.h"
#include "server_process.h"

class BrowserPipe {
public:
    using Json = engine::Json;

    static bool available() { return std::filesystem::exists("/usr/bin/chromium"); }

    ~BrowserPipe() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_to >= 0) ::close(_to);
        if (_from >= 0) ::close(_from);
    }

    bool start(const std::filesystem::path& profile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return false;
        const std::string dir = "--user-data-dir=" + profile.string();
        std::vector<const char*> argv = {"/usr/bin/chromium", "--headless", "--remote-debugging-pipe", dir.c_str(),
                                         "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                                         "--disable-background-networking", "--disable-component-update",
                                         "--disable-sync", "--disable-extensions", "--disable-default-apps",
                                         "--disable-domain-reliability", "--disable-client-side-phishing-detection",
                                         "--disable-breakpad", "--no-pings", "--metrics-recording-only",
                                         "--password-store=basic", "--window-size=1280,1000", "about:blank", nullptr};
        {
            // No allocation between the fork and the exec, and no fork while
            // a log reader of this process allocates (server_process.h).
            std::lock_guard<std::mutex> quiet(fork_guard());
            _pid = ::fork();
        }
        if (_pid < 0) return false;
        if (_pid == 0) {
            // The browser reads commands on 3 and answers on 4. The pipe's
            // own numbers may be 3 or 4 in a process with few files open, so
            // both are first moved out of the way.
            const int from = ::fcntl(in[0], F_DUPFD, 10), to = ::fcntl(out[1], F_DUPFD, 10);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::dup2(from, 3);
            ::dup2(to, 4);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(argv[0], const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        _to = in[1];
        _from = out[0];
        const Json target = call("Target.createTarget", {{"url", "about:blank"}});
        if (!target.contains("targetId")) return false;
        const Json attached = call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
        if (!attached.contains("sessionId")) return false;
        _session = attached["sessionId"].get<std::string>();
        call("Page.enable", Json::object(), true);
        return true;
    }

    // The command's result; an empty object on an error or after `seconds`.
    Json call(const std::string& method, const Json& params, bool in_page = false, double seconds = 20.0) {
        const int id = ++_next;
        Json msg{{"id", id}, {"method", method}, {"params", params}};
        if (in_page) msg["sessionId"] = _session;
        const std::string text = msg.dump() + '\0';
        if (::write(_to, text.data(), text.size()) != ssize_t(text.size())) return Json::object();
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (size_t nul; (nul = _buf.find('\0')) != std::string::npos;) {
                const Json got = Json::parse(_buf.substr(0, nul), nullptr, false);
                _buf.erase(0, nul + 1);
                if (got.is_object() && got.value("id", 0) == id) return got.value("result", Json::object());
            }
            pollfd p{_from, POLLIN, 0};
            if (::poll(&p, 1, 100) != 1) continue;
            char chunk[65536];
            const ssize_t n = ::read(_from, chunk, sizeof chunk);
            if (n <= 0) return Json::object();
            _buf.append(chunk, size_t(n));
        }
        return Json::object();
    }

    void go(const std::string& url) { call("Page.navigate", {{"url", url}}, true); }
    // The value of a script in the page (null when it failed).
    Json eval(const std::string& script) {
        const Json r = call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}}, true);
        return r.contains("result") && r["result"].contains("value") ? r["result"]["value"] : Json();
    }
    void type(const std::string& text) { call("Input.insertText", {{"text", text}}, true); }
    // The page's visible text once it holds `part` (after `seconds`: what it holds).
    std::string wait_text(const std::string& part, double seconds = 15.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string text;
        while (std::chrono::steady_clock::now() < end) {
            const Json v = eval("document.readyState === 'complete' && document.body ? document.body.innerText : ''");
            text = v.is_string() ? v.get<std::string>() : std::string();
            if (text.find(part) != std::string::npos) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return text;
    }
    // The page as a PNG file.
    bool screenshot(const std::filesystem::path& file) {
        const Json r = call("Page.captureScreenshot", {{"format", "png"}, {"captureBeyondViewport", true}}, true);
        if (!r.contains("data")) return false;
        const std::string png = from_base64(r["data"].get<std::string>());
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
        return std::fclose(f) == 0 && ok;
    }

    static std::string from_base64(const std::string& in) {
        auto value = [](char c) -> int {
            if (c >= 'A' && c <= 'Z') return c - 'A';
            if (c >= 'a' && c <= 'z') return c - 'a' + 26;
            if (c >= '0' && c <= '9') return c - '0' + 52;
            if (c == '+') return 62;
            if (c == '/') return 63;
            return -1;
        };
        std::string out;
        int bits = 0, acc = 0;
        for (char c : in) {
            const int v = value(c);
            if (v < 0) continue;
            acc = (acc << 6) | v;
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out += char((acc >> bits) & 0xFF);
            }
        }
        return out;
    }

private:
    pid_t _pid = -1;
    int _to = -1, _from = -1;
    int _next = 0;
    std::string _buf;
    std::string _session;
};
