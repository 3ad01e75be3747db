#pragma once
// A stereo mix being rendered: two channels of float samples at one rate,
// with the few whole-buffer steps the tracks end with.
#include <cstddef>
#include <vector>

struct Level {
    double peak_db = -120.0;  // highest |sample|, dBFS
    double rms_db = -120.0;   // both channels, dBFS
};

class StereoBuffer {
public:
    StereoBuffer(int rate, double seconds);

    int rate() const { return _rate; }
    size_t frames() const { return _left.size(); }
    double seconds() const { return double(frames()) / _rate; }
    std::vector<float>& left() { return _left; }
    std::vector<float>& right() { return _right; }
    const std::vector<float>& left() const { return _left; }
    const std::vector<float>& right() const { return _right; }

    // Adds a mono sample at a pan of -1 (left) .. 1 (right), equal power.
    void add(size_t frame, float value, float pan) {
        if (frame >= _left.size()) return;
        _left[frame] += value * pan_left(pan);
        _right[frame] += value * pan_right(pan);
    }
    static float pan_left(float pan);
    static float pan_right(float pan);

    Level level(size_t from = 0, size_t to = size_t(-1)) const;
    // Scales so the loudness nears rms_db without the peak passing peak_db.
    void normalise(double rms_db, double peak_db);
    void fade_in(double seconds);
    void fade_out(double seconds);
    // Removes any offset from zero and rumble below ~20 Hz.
    void high_pass_dc();
    // A gentle ceiling: samples near full scale bend instead of clipping.
    void soft_limit(float knee);

private:
    int _rate;
    std::vector<float> _left, _right;
};
