#pragma once
// NoticeDebounce: lets a repeated refusal show its notice at most once per
// interval, so holding the dig button on a locked cell does not flood the
// screen. Time is the caller's clock in seconds.
class NoticeDebounce {
public:
    explicit NoticeDebounce(double interval_seconds) : _interval(interval_seconds) {}

    // True (and the time is remembered) when at least the interval has passed
    // since the last notice that was let through; the clock starts at 0.
    bool should_show(double now_seconds) {
        if (now_seconds - _last < _interval) return false;
        _last = now_seconds;
        return true;
    }
    double last() const { return _last; }

private:
    double _interval;
    double _last = 0.0;
};
