/*
 * Writes log lines to the console and hands them to the registered sinks. One mutex-guarded state
 * serves the writer and both scoped classes, so a scope opened on one thread affects logging on
 * all of them. strf only builds text and takes no lock.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::function<void(LogLevel, std::string_view)>> sinks;
    // A count rather than a flag, so scopes can nest: info returns to stdout when the last one
    // ends.
    int info_aside = 0;
};

LogState& log_state() {
    static LogState state;
    return state;
}

}  // namespace

void log_line(LogLevel level, std::string_view text) {
    LogState& s = log_state();
    std::lock_guard lock(s.mutex);
    FILE* out = level == LogLevel::Info && s.info_aside == 0 ? stdout : stderr;
    const char* prefix = level == LogLevel::Error ? "ERROR: " : (level == LogLevel::Warning ? "WARNING: " : "");
    std::fprintf(out, "%s%.*s\n", prefix, int(text.size()), text.data());
    std::fflush(out);
    // Sinks run with the mutex held, so a sink must not log or open a capture.
    for (auto& sink : s.sinks) sink(level, text);
}

std::string strf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up an argument list, so this pass gets the copy and the writing pass the
    // original.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), size_t(n) + 1, fmt, args);
    va_end(args);
    return out;
}

ScopedLogCapture::ScopedLogCapture(std::function<void(LogLevel, std::string_view)> sink) {
    LogState& s = log_state();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

// Drops the newest sink, whichever object dies, so captures must end in reverse order of their
// start.
ScopedLogCapture::~ScopedLogCapture() {
    LogState& s = log_state();
    std::lock_guard lock(s.mutex);
    if (!s.sinks.empty()) s.sinks.pop_back();
}

ScopedInfoToStderr::ScopedInfoToStderr() {
    LogState& s = log_state();
    std::lock_guard lock(s.mutex);
    ++s.info_aside;
}

ScopedInfoToStderr::~ScopedInfoToStderr() {
    LogState& s = log_state();
    std::lock_guard lock(s.mutex);
    --s.info_aside;
}

}  // namespace engine
