#pragma once
// The tests' rain listener: it counts the frames it was told of and keeps
// the last answer (rain on, how heavy).
#include "sky/rain_listener.h"

class FakeRainListener final : public RainListener {
public:
    void rain_changed(bool on, double how_heavy) override {
        ++calls;
        rain_on = on;
        heavy = how_heavy;
    }

    int calls = 0;
    bool rain_on = false;
    double heavy = 0.0;
};
