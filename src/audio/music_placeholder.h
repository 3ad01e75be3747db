#pragma once
// The music node "Music": day and night music and the rain loop. Until the
// music player exists it only remembers what the World told it.
#include "engine/scene/node.h"

class Music final : public engine::Node {
public:
    Music() : engine::Node("Music") {}

    void set_rain(bool on) { _rain = on; }
    void set_rain_heavy(double heaviness) { _heavy = heaviness; }

    bool rain_on() const { return _rain; }
    double rain_heavy() const { return _heavy; }

private:
    bool _rain = false;
    double _heavy = 0.0;
};
