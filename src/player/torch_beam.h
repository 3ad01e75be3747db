#pragma once
// The flashlight's beam: wide and short near a wall, narrow and long in the
// open. A block ray every 0.25 s picks the wanted mode with a band between
// 7 m and 9.8 m in which the mode stays; the beam then moves towards it over
// 0.4 s.
#include <optional>

struct TorchLook {
    double angle_degrees;
    double range;
    double energy;
};

class TorchBeam {
public:
    static constexpr TorchLook NEAR{58.0, 13.0, 2.6};
    static constexpr TorchLook FAR{20.0, 42.0, 5.0};
    static constexpr double NEAR_DIST = 7.0;
    static constexpr double PROBE_PERIOD = 0.25;
    static constexpr double PROBE_LENGTH = NEAR_DIST * 1.6;
    static constexpr double FAR_DIST = NEAR_DIST * 1.4;
    static constexpr double RATE = 2.5;

    static TorchLook look(double far);

    // Made far (the first beam is the narrow one).
    void reset_far() { _far = 1.0, _want = 1.0, _probe = 0.0; }
    // Every frame with the beam shown; `probe` gives the distance to the
    // wall ahead (infinite for none) and runs only when due. True when the
    // look changed and must be applied.
    template <class Probe>
    bool update(double delta_seconds, Probe&& probe) {
        _probe -= delta_seconds;
        if (_probe <= 0.0) {
            _probe = PROBE_PERIOD;
            const double d = probe();
            if (d < NEAR_DIST) _want = 0.0;
            else if (d > FAR_DIST) _want = 1.0;
        }
        return _move(delta_seconds);
    }
    double far() const { return _far; }
    double wanted() const { return _want; }

private:
    bool _move(double delta_seconds);
    double _far = 1.0;
    double _want = 1.0;
    double _probe = 0.0;
};
