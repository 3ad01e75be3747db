#pragma once
// Console logging. Lines carry the bracketed tag of the part that writes them,
// e.g. "[net] peer 3 joined". Errors are start-up failures, warnings refusals.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Writes one line: info to stdout, warnings and errors to stderr. Thread-safe.
void log_line(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) { log_line(LogLevel::Info, text); }
inline void log_warn(std::string_view text) { log_line(LogLevel::Warning, text); }
inline void log_error(std::string_view text) { log_line(LogLevel::Error, text); }

// printf-style formatting into a std::string.
std::string strf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// While alive, every line also goes to `sink` (tests read what was logged).
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(std::function<void(LogLevel, std::string_view)> sink);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
};

// While alive, info lines go to stderr with the rest: a program whose
// standard output is data (a benchmark's JSON) keeps it clean.
class ScopedInfoToStderr {
public:
    ScopedInfoToStderr();
    ~ScopedInfoToStderr();
    ScopedInfoToStderr(const ScopedInfoToStderr&) = delete;
    ScopedInfoToStderr& operator=(const ScopedInfoToStderr&) = delete;
};

}  // namespace engine
