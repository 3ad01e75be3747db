/*
 * Measures nested sections of a frame and turns a slow frame into one line of text. A Scope
 * appends its name to the shared path and reads the clock; its destructor adds the elapsed time to
 * that path's total. end_frame ranks the totals and clears them. Scopes have to end in reverse
 * order of opening, because each close cuts the path at the newest mark.
 */
#include "bot/bot_frame_trace.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"

double BotFrameTrace::limit_from_env() {
    const char* text = std::getenv(ENV);
    if (!text || !*text) return 0.0;
    char* end = nullptr;
    const double ms = std::strtod(text, &end);
    // The negated test also rejects NaN. Trailing text is tolerated: "100ms" gives 100.
    if (end == text || !(ms > 0.0) || ms > 1.0e6) return 0.0;
    return ms;
}

BotFrameTrace::Scope::Scope(BotFrameTrace& trace, std::string_view name) {
    if (!trace.on()) return;
    _t = &trace;
    _t->_open(name);
    _t0 = _t->_clock();
}

BotFrameTrace::Scope::~Scope() {
    if (_t) _t->_close(_t->_clock() - _t0);
}

void BotFrameTrace::_open(std::string_view name) {
    // The mark is taken before the separator, so closing removes both: "think>build" is cut back
    // to length 5, "think".
    _marks.push_back(_path.size());
    if (!_path.empty()) _path += '>';
    _path += name;
}

void BotFrameTrace::_close(double ms) {
    auto it = std::find_if(_spent.begin(), _spent.end(), [this](const auto& s) { return s.first == _path; });
    if (it == _spent.end()) _spent.emplace_back(_path, ms);
    else it->second += ms;
    _path.resize(_marks.back());
    _marks.pop_back();
}

std::string BotFrameTrace::end_frame(double gap_ms, const std::string& outside) {
    std::string out;
    if (on() && gap_ms >= _limit) {
        std::vector<std::pair<std::string, double>> top = _spent;
        // Longest first; of equal times the enclosing section first.
        std::stable_sort(top.begin(), top.end(), [](const auto& a, const auto& b) {
            return a.second > b.second || (a.second == b.second && a.first.size() < b.first.size());
        });
        if (top.size() > SHOWN) top.resize(SHOWN);
        out = engine::strf("долгий кадр %d мс", int(gap_ms));
        if (!outside.empty()) out += " (" + outside + ")";
        out += ":";
        for (const auto& [path, ms] : top) out += engine::strf(" %s %.1f;", path.c_str(), ms);
    }
    _spent.clear();
    return out;
}
