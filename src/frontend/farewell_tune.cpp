/*
 * Adds sine waves into one buffer of doubles, chords first and then the melody, and runs the
 * echoes, a closing fade and level scaling over the sum before it becomes 16-bit samples. start()
 * has a pool worker do this and leave the stream in a slot guarded by a mutex; take_if_done() can
 * be polled without blocking on the synthesis and gives the stream out once.
 */
#include "frontend/farewell_tune.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double RATE = FarewellTune::SONG_RATE;
constexpr double BAR = 3.8;
constexpr double BEAT = 0.95;
constexpr double CHORD_LENGTH = 5.3;  // a bar plus 1.5 s

constexpr double CHORDS[4][4] = {
    {110.0, 220.0, 261.63, 329.63},  // A minor
    {82.41, 164.81, 196.0, 246.94},  // E minor
    {87.31, 174.61, 220.0, 261.63},  // F major
    {110.0, 220.0, 261.63, 329.63},  // A minor
};

struct Note {
    double hz;
    double beats;
};
constexpr Note MELODY[] = {{659.25, 1}, {587.33, 1}, {523.25, 1}, {493.88, 1}, {440.0, 2}, {329.63, 2},
                           {349.23, 1}, {440.0, 1},  {523.25, 1}, {493.88, 1}, {440.0, 4}};

}  // namespace

std::vector<int16_t> FarewellTune::make_song() {
    const double two_pi = 2.0 * std::numbers::pi;
    const size_t n = size_t(RATE * LENGTH_SECONDS);
    std::vector<double> buf(n, 0.0);

    for (int c = 0; c < 4; ++c) {
        const size_t start = size_t(c * BAR * RATE);
        const size_t len = size_t(CHORD_LENGTH * RATE);
        for (double f : CHORDS[c]) {
            for (size_t i = 0; i < len && start + i < n; ++i) {
                const double t = double(i) / RATE;
                // Rises over 1 s and falls over the last 1.5 s. The fall starts at 3.8 s, just as
                // the next chord begins, so the two cross over.
                const double env = std::min(t / 1.0, 1.0) * std::clamp((CHORD_LENGTH - t) / 1.5, 0.0, 1.0);
                const double di = double(i);
                // The second sine is 0.4 % higher, so the pair beats slowly: 0.88 times a second
                // at 220 Hz.
                buf[start + i] +=
                    (std::sin(two_pi * f * di / RATE) + 0.5 * std::sin(two_pi * 1.004 * f * di / RATE)) * 0.045 * env;
            }
        }
    }

    double at_beats = 0.0;
    for (const Note& note : MELODY) {
        const size_t start = size_t(at_beats * BEAT * RATE);
        // Each note rings 2 s past its beats, under the ones that follow. The beats add up to 16,
        // or 15.2 s, the same as the four bars.
        const size_t len = size_t((note.beats * BEAT + 2.0) * RATE);
        const double w = two_pi * note.hz / RATE;
        for (size_t i = 0; i < len && start + i < n; ++i) {
            const double t = double(i) / RATE;
            const double env = std::min(t / 0.02, 1.0) * std::exp(-t / 1.15);
            const double di = double(i);
            buf[start + i] += (std::sin(w * di) + 0.32 * std::sin(2.0 * w * di) + 0.1 * std::sin(3.0 * w * di)) * 0.2 * env;
        }
        at_beats += note.beats;
    }

    // Each echo pass feeds on its own output, in rising order.
    const struct {
        double delay;
        double gain;
    } echoes[] = {{0.29, 0.3}, {0.47, 0.2}};
    for (const auto& e : echoes) {
        const size_t d = size_t(e.delay * RATE);
        // In the first pass a sample returns at 0.3 after 0.29 s and at 0.09 after 0.58 s.
        for (size_t i = d; i < n; ++i) buf[i] += buf[i - d] * e.gain;
    }

    const size_t m = size_t(3.0 * RATE);
    for (size_t k = 0; k < m && k < n; ++k) buf[n - m + k] *= 1.0 - double(k) / double(m);

    // Starting above zero keeps the division below defined for silence. The loudest sample ends
    // near 0.7 * 30000 = 21000.
    double peak = 0.001;
    for (double s : buf) peak = std::max(peak, std::abs(s));
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::trunc(std::clamp(buf[i] / peak * 0.7, -1.0, 1.0) * 30000.0));
    return out;
}

void FarewellTune::start(engine::WorkerPool& pool) {
    if (_pool) return;
    _pool = &pool;
    _slot = std::make_shared<Slot>();
    _task = pool.submit("farewell_tune", [slot = _slot] {
        auto stream = std::make_shared<engine::PcmStream>(make_song(), SONG_RATE, 1);
        // Taken only after the synthesis, so the lock is held just for the hand-over.
        engine::MutexLock lock(slot->mutex);
        slot->stream = std::move(stream);
    });
}

std::optional<engine::PcmStreamPtr> FarewellTune::take_if_done() {
    if (!_pool || _taken || !_pool->is_completed(_task)) return std::nullopt;
    _pool->wait(_task);
    _taken = true;
    engine::MutexLock lock(_slot->mutex);
    return _slot->stream;
}
