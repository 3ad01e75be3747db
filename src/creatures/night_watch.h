#pragma once
// Whether it is night at the player: the sun stands below -0.05 of the local
// up. The watch reports each change once, the first reading included when it
// is night, since everything that listens starts in the day.
#include <optional>

class NightWatch {
public:
    static constexpr double NIGHT_SUN = -0.05;

    // The new flag when this reading changed it, else nothing.
    std::optional<bool> update(double sun_height) {
        const bool night = sun_height < NIGHT_SUN;
        if (night == _night) return std::nullopt;
        _night = night;
        return night;
    }
    bool night() const { return _night; }

private:
    bool _night = false;
};
